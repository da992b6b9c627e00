// SPDX-License-Identifier: MIT
#pragma once
// The play screen on the test double: 40 columns, normal colours, the five
// play-screen windows (frames not drawn unless a test draws them).
#include "basehunt/layout.h"
#include "unit/windows/window_screen.h"

inline WindowTable FreshPlayScreen()
{
    FakeReset();
    SetTextMode(40);
    NormalColors();
    return PlayScreenWindows();
}
