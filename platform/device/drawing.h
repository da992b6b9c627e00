// SPDX-License-Identifier: MIT
#pragma once
// Drawing the screen model through curses: only the cells that changed into
// curses' screen, then one update that sends only what changed.

struct ScreenModel;

void DrawScreen(const ScreenModel& screen);
// The terminal was too small for the screen when it was last drawn: play is paused.
bool EnlargeRequestShown();
// The enlarge request shows and the screen now fits: drawing it ends the pause.
bool DrawingClearsRequest(const ScreenModel& screen);
