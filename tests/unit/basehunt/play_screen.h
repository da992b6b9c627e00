#pragma once
// The play screen on the test double: 40 columns, normal colours, the five
// play-screen windows (frames not drawn unless a test draws them).
#include <string>

#include "double/fake_device.h"
#include "platform/console.h"
#include "support/text.h"
#include "toolkit/startup.h"
#include "basehunt/layout.h"

inline WindowTable FreshPlayScreen()
{
    FakeReset();
    SetTextMode(40);
    NormalColors();
    return PlayScreenWindows();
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
