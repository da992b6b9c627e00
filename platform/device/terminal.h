// SPDX-License-Identifier: MIT
#pragma once
// The controlling terminal under curses: started on first use, handed back to
// the shell on Ctrl-Z, restored exactly as found when the program ends.
#include <optional>
#include <string>

struct ScreenModel;

// Why the terminal could not be taken over: the run-time error to end with, and its report.
struct TerminalFault {
    int ExitCode = 0;
    std::string Report;
};

// Take over the terminal if not yet done (the locale chosen first: curses takes
// the character set at start-up); the fault when there is none to play on.
std::optional<TerminalFault> StartTerminal();
bool TerminalActive();
// The character the terminal interrupts with (Ctrl-C), where the game reads it as a key because
// the terminal is not its controlling terminal and its signal keys are off; -1 elsewhere.
int BreakCharacter();
// The terminal opened for reading keys without blocking.
int TerminalInputDescriptor();
// Discard what was typed and not yet read, even before the terminal is taken over.
void DiscardTerminalInput();
// Colours the terminal can show (0 without colour), and whether its own default colours can be used.
int TerminalColorCount();
bool TerminalHasDefaultColors();
// The rows the terminal shows now.
int TerminalRowsShown();
void RingBell();
// Give the terminal back to the shell for a stop.
void SuspendTerminal();
enum class Resumed {
    Yes,
    InBackground,  // the shell has the terminal: stop again until its fg
    TerminalLost,  // the terminal is no longer ours (the shell that ran the program is gone)
};
// Take it back after the stop.
Resumed ResumeTerminal();
// Whether the terminal is ours to use, rather than the shell's while we run in the background.
bool TerminalInFront();
// Take in the terminal's size, so that the next drawing writes the whole
// screen again; false when the terminal is not taken over.
bool TakeInTerminalSize();
// Send curses' pending changes.
void UpdateTerminal();
// Leave curses, write out the last screen (if any), and put the terminal's modes back.
void RestoreTerminal(const ScreenModel* lastScreen);
