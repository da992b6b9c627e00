#pragma once
// The controlling terminal under curses: started on first use, handed back to
// the shell on Ctrl-Z, restored exactly as found when the program ends.

// Take over the terminal if not yet done; a run without one ends with error 152.
void StartTerminal();
bool TerminalActive();
// The terminal opened for reading keys without blocking.
int TerminalInputDescriptor();
// Discard what was typed and not yet read, even before the terminal is taken over.
void DiscardTerminalInput();
// Colours the terminal can show (0 without colour), and whether its own default colours can be used.
int TerminalColorCount();
bool TerminalHasDefaultColors();
// Give the terminal back to the shell for a stop.
void SuspendTerminal();
// Take it back after the stop; false with errno set when it cannot: EINTR when a
// signal came first, any other when the terminal is no longer ours (the shell that
// ran the program is gone).
bool ResumeTerminal();
// Take in the terminal's size, then draw the screen whole again.
void RedrawTerminal();
// Leave curses, write out the last screen, and put the terminal's modes back.
void RestoreTerminal();
