// SPDX-License-Identifier: MIT
#pragma once
// The drill's screen as the main flow leaves it before a game: 80 columns,
// yellow on black, rows 3 to 24 the active region.
#include "double/fake_device.h"
#include "platform/console.h"
#include "support/text.h"
#include "toolkit/startup.h"

inline void StartDrillScreen()
{
    FakeReset();
    SetTextMode(80);
    NormalColors();
    SetTextRegion(1, 3, 80, 24);
}

// A screen row without its trailing blanks.
inline std::string TrimmedRow(int row)
{
    return TrimmedRight(FakeRowText(row));
}
