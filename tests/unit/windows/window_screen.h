// SPDX-License-Identifier: MIT
#pragma once
// Five framed windows on the test double's 40-column screen in normal colours: a tall one on the
// left below row 1 and four stacked on the right, the shape a game gives them (frames not drawn
// unless a test draws them).
#include <string>

#include "double/fake_device.h"
#include "platform/console.h"
#include "support/text.h"
#include "toolkit/startup.h"
#include "windows/windows.h"

inline WindowTable FreshWindowScreen()
{
    FakeReset();
    SetTextMode(40);
    NormalColors();
    return WindowTable{{
        {1, 2, 26, 25, 0},
        {27, 2, 40, 11, 0},
        {27, 12, 40, 15, 0},
        {27, 16, 40, 18, 0},
        {27, 19, 40, 22, 0},
    }};
}

// Interior row `row` of window n, all its columns.
inline std::string InteriorRow(const WindowTable& windows, int n, int row)
{
    const WindowRecord& w = windows[n - 1];
    return FakeRowText(w.Top + row).substr(w.Left, w.Right - w.Left - 1);
}

// The same row without its trailing blanks.
inline std::string InteriorLine(const WindowTable& windows, int n, int row)
{
    return TrimmedRight(InteriorRow(windows, n, row));
}

inline std::string Repeat(char c, int count)
{
    return std::string(count, c);
}
