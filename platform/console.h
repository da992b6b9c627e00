// SPDX-License-Identifier: MIT
#pragma once
// The text console the games write to and read from. Everything drawn goes
// into the screen model; the terminal is brought up to date whenever the
// program is about to wait, on the bell, and before it ends.
#include <string>
#include <string_view>

#include "screen.h"

// Before the first SetTextMode the console is the program's standard output,
// written as plain text: help and usage texts can be piped. A program that
// never writes the bottom rows says how many it uses, so that a terminal of
// that many rows is large enough.
void SetTextMode(int columns, int rowsUsed = ScreenRows);  // 40 or 80 columns
bool ConsoleIsScreen();         // a text mode has been set
int ScreenColumns();            // of the mode set: 40 or 80
int TerminalRows();             // the rows the terminal shows now, at most the screen's
bool StandardOutputIsTerminal();

void SetTextRegion(int left, int top, int right, int bottom);  // screen positions
void MoveCursor(int column, int row);                          // within the region
int CursorColumn();
int CursorRow();
void ClearRegion();
void DeleteLine();

// The PC's colour numbers (platform/pc_colors.h); a foreground plus Blink blinks.
void SetForeground(int color);
void SetBackground(int color);

void WriteChar(unsigned char code);
void WriteText(std::string_view text);
void WriteLineEnd();  // CR LF
void WriteLine(std::string_view text);
// Text that came from a file: every byte shown as its glyph, control codes too, so that none
// rings the bell or moves the cursor (on plain standard output, written as WriteText writes).
void WriteGlyphs(std::string_view text);
// Written where the cursor stands, which stays there for the next message; nothing on plain
// standard output, which cannot take it back.
void WriteInPlace(std::string_view text);
// A whole number right-aligned in a field; wider numbers are written in full.
void WriteInteger(long value, int width);
// A value in fixed-point notation, rounded half up, right-aligned in a field.
void WriteFixed(double value, int width, int decimals);
std::string FixedText(double value, int decimals);

// Bring the terminal up to date now.
void PresentConsole();

// One key code, waiting for it: a character code, or 0 followed by a scan code.
int ReadKeyCode();
// Ctrl-C typed since the last look: the run ends with 255, as it does at a key wait.
void CheckBreak();
// Discard every key typed ahead.
void DiscardTypedKeys();
// One line typed with echo: Backspace or Ctrl-S removes a character, Esc or
// Ctrl-A the whole line, Enter ends it and moves to the start of the next line.
// At most 126 characters can be typed; the first 79 are kept.
std::string ReadTextLine();

// The screen model itself, for the terminal backend and the test double.
ScreenModel& ConsoleScreen();
// Back to the state a program starts in (for the test double).
void ResetConsole();
