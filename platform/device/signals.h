// SPDX-License-Identifier: MIT
#pragma once
// Signals are only noted by their handlers; the device's front door takes what
// arrived and acts on it at the next key wait, present, write or tone.

// What arrived since it was last taken.
struct PendingSignals {
    bool Break = false;    // Ctrl-C
    bool Suspend = false;  // Ctrl-Z, or a read from the background
    bool Redraw = false;   // a resize, or a continue after a stop
    int Ending = 0;        // a hang-up or termination: its number; once come, it stays
};

// Install the handlers once; curses must find them in place so that it does
// not install its own, which would end the process without our clean-up.
void WatchSignals();
// What arrived since the last call; the flags are cleared, an ending stays.
PendingSignals TakePendingSignals();
// How many hang-ups and terminations have arrived: a write that blocks gives
// up when one more arrives while it waits.
int EndingSignalsSoFar();
// Curses retries a write a signal cuts short for as long as the terminal takes nothing, and no
// other step of the run comes meanwhile. The descriptor named here, the one curses draws
// through, is let go (pointed at /dev/null, so that what curses writes goes nowhere at once) by a
// hang-up or termination that finds the terminal taking no output, and when the end's time for
// writing runs out.
void LetGoOfOnEnding(int descriptor);
bool OutputLetGo();
// From now on, the end's writes to the terminal have this long at a time: when it is up and the
// terminal takes nothing, curses' descriptor is let go and a write of our own gives up
// (EndsTimeIsUp); a terminal that takes output gets another while.
void BoundTheEndsWrites(int milliseconds);
bool EndsTimeIsUp();
// Stop the process as Ctrl-Z would, returning once it is continued; false when
// it was not stopped at all, as in a process group no shell is left to continue
// (an orphaned one), where the kernel drops the stop.
bool StopProcess();
// From here on, setting the terminal's modes or writing to it from the
// background goes ahead instead of stopping the process (SIGTTOU): the terminal
// can then be handed back to the shell from wherever the run stands, and
// whether it is ours is asked rather than waited for.
void SetTheTerminalFromTheBackground();
// Block until the descriptor has input, a watched signal arrives or the
// monotonic clock reaches until (-1: no limit); false when the descriptor is
// hung up or broken.
bool WaitForInputOrSignal(int descriptor, long long until = -1);
// Block until the monotonic clock reaches the moment given (nanoseconds, as
// MonotonicNanoseconds counts them) or a watched signal arrives; at once when
// an ending has already arrived.
void WaitForSignalUntil(long long monotonicNanoseconds);
