#pragma once
// Signals are only noted by their handlers; the program's own flow acts on
// them at the next key wait, present or console write.

// Install the handlers once; curses must find them in place so that it does
// not install its own, which would end the process without our clean-up.
void WatchSignals();
// The end by hang-up or termination: the run's ending work, then 128 plus the signal.
[[noreturn]] void EndBySignal(int signalNumber);
// Act on what arrived: end on hang-up or termination, stop on Ctrl-Z, redraw
// after a resize or a resume. Ctrl-C is left for TakeBreakSignal.
void ActOnSignals();
// How many hang-ups and terminations have arrived: a write that blocks gives
// up when one more arrives while it waits.
int EndingSignalsSoFar();
// Ctrl-C arrived since the last call.
bool TakeBreakSignal();
// Block until the descriptor has input, a watched signal arrives or the
// monotonic clock reaches until (-1: no limit); false when the descriptor is
// hung up or broken.
bool WaitForInputOrSignal(int descriptor, long long until = -1);
// Block until the monotonic clock reaches the moment given (nanoseconds, as
// MonotonicNanoseconds counts them) or a watched signal arrives; at once when
// an ending signal is already waiting to be acted on.
void WaitForSignalUntil(long long monotonicNanoseconds);
