// SPDX-License-Identifier: MIT
#pragma once
// The last screen written out as plain terminal text with colours, so that it
// stays on the terminal's main screen after the program has left its own.
#include <string>

#include "platform/screen.h"

// Rows from the first down to the last one showing a character (or above the
// cursor's row, if lower), each without its trailing blanks and ended by CR
// LF, so the terminal's cursor ends below them at the start of a line. A row
// wider than terminalColumns goes on several lines, broken between words, so
// that nothing is cut and no word is split (0: rows as they are). Colours are
// chosen for terminalColorCount colours and reset before every line end.
std::string FinalScreenText(const ScreenModel& screen, bool utf8, int terminalColorCount, int terminalColumns);
