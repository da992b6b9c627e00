// SPDX-License-Identifier: MIT
#pragma once
// The terminal's cursor as a PC's while a game runs, the terminal's own at every way out: written
// straight to the terminal, as curses knows nothing of cursor colours and shapes.

// Once curses has read the terminal's description: learn how its cursor can be set. colors: the
// game is shown in colour, so the cursor may take colours too.
void TakeOverCursor(int descriptor, bool colors);
// After a drawing (curses may have switched screens, and some terminals keep a cursor shape
// with each): the PC's shape, in the colour of the text it stands on (a PC colour; -1 for the
// terminal's own colours). Only what changed is written.
void ShowGameCursor(int pcForeground);
// The terminal's own cursor again, for a stop or the end; the next drawing shows the PC's again.
void PutBackCursor();
