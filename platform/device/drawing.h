#pragma once
// Drawing the screen model through curses: every cell into curses' screen,
// then one update that sends only what changed.

struct ScreenModel;

void DrawScreen(const ScreenModel& screen);
// The model last presented (it lives on, so it is always current), or none yet.
const ScreenModel* LastPresentedScreen();
// The terminal was too small for the screen when it was last drawn: play is paused.
bool EnlargeRequestShown();
