// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/terminal/colors.h"

namespace {

TEST(TerminalColorFor, SwapsRedAndBlue)
{
    // PC order: black blue green cyan red magenta brown grey, then the bright forms.
    const int terminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc)
        EXPECT_EQ(TerminalColorFor(pc), terminal[pc]) << "PC colour " << pc;
}

struct ColorsCase {
    CellColors Pc;
    int ColorCount;
    TerminalColors Expected;
};

TEST(TerminalColorsFor, UsesBrightColoursOrBold)
{
    const ColorsCase cases[] = {
        {{14, 0, false}, 256, {11, 0, false, false}},   // yellow on black: bright yellow
        {{14, 0, false}, 16, {11, 0, false, false}},
        {{14, 0, false}, 8, {3, 0, true, false}},       // eight colours: brown made bold
        {{0, 2, false}, 8, {0, 2, false, false}},       // black on green
        {{1, 4, true}, 256, {4, 1, false, true}},       // blue on red, blinking
        {{-1, -1, false}, 256, {-1, -1, false, false}}, // the terminal's own colours
        // No colours (NO_COLOR, or none to be had): what they marked stays marked.
        {{9, -1, false}, 0, {-1, -1, true, false}},        // bright text is bold
        {{14, 0, false}, 0, {-1, -1, true, false}},        // the normal colours: bold, no reverse on black
        {{0, 2, false}, 0, {-1, -1, false, false, true}},  // the highlight: reverse
        {{14, 0, true}, 0, {-1, -1, true, true}},          // a blinking bright text
        {{-1, -1, false}, 0, {-1, -1, false, false}},      // the terminal's own colours: nothing
    };
    for (const ColorsCase& c : cases)
        EXPECT_EQ(TerminalColorsFor(c.Pc, c.ColorCount), c.Expected)
            << c.Pc.Foreground << " on " << c.Pc.Background << " with " << c.ColorCount << " colours";
}

TEST(SelectGraphicRendition, WritesEveryPartFromAReset)
{
    EXPECT_EQ(SelectGraphicRendition({11, 0, false, false}), "\x1b[0;93;40m");
    EXPECT_EQ(SelectGraphicRendition({3, 4, true, true}), "\x1b[0;1;5;33;44m");
    EXPECT_EQ(SelectGraphicRendition({-1, 2, false, false}), "\x1b[0;42m");
    EXPECT_EQ(SelectGraphicRendition({}), "\x1b[0m");
    EXPECT_EQ(SelectGraphicRendition({-1, -1, true, false, true}), "\x1b[0;1;7m");
}

// A screen in the drill's colours, with a few cells in others.
ScreenModel ScreenIn(CellColors most, CellColors some, int someCells)
{
    ScreenModel screen;
    for (auto& row : screen.Cells)
        for (Cell& cell : row)
            cell.Colors = most;
    for (int c = 0; c < someCells; ++c)
        screen.Cells[3][c].Colors = some;
    return screen;
}

struct CommonPairCase {
    const char* What;
    ScreenModel Screen;
    int ColorCount;
    bool HasDefaults;
    ColorPair Expected;
};

TEST(CommonPair, IsWhatMostCellsWearUnlessOneNeedsTheTerminalsDefaults)
{
    const CellColors yellowOnBlack{14, 0, false};
    const CellColors blackOnGreen{0, 2, false};
    const CellColors startUp{};
    const CommonPairCase cases[] = {
        {"yellow on black, some highlighted", ScreenIn(yellowOnBlack, blackOnGreen, 30), 256, true, {11, 0}},
        {"mostly highlighted", ScreenIn(blackOnGreen, yellowOnBlack, 30), 256, true, {0, 2}},
        {"eight colours: bright yellow is brown", ScreenIn(yellowOnBlack, blackOnGreen, 30), 8, true, {3, 0}},
        {"one cell in the start-up colours", ScreenIn(yellowOnBlack, startUp, 1), 256, true, {-1, -1}},
        {"start-up colours without defaults", ScreenIn(yellowOnBlack, startUp, 1), 256, false, {11, 0}},
        {"no colours", ScreenIn(yellowOnBlack, blackOnGreen, 30), 0, true, {-1, -1}},
    };
    for (const CommonPairCase& c : cases)
        EXPECT_EQ(CommonPair(c.Screen, c.ColorCount, c.HasDefaults), c.Expected) << c.What;
}

TEST(ShownPair, IsLightGreyOnBlackWhereTheTerminalHasNoDefaults)
{
    EXPECT_EQ(ShownPair({-1, -1}, true), (ColorPair{-1, -1}));
    EXPECT_EQ(ShownPair({-1, -1}, false), (ColorPair{7, 0}));
    EXPECT_EQ(ShownPair({11, -1}, false), (ColorPair{11, 0}));
    EXPECT_EQ(ShownPair({-1, 4}, false), (ColorPair{7, 4}));
}

}  // namespace
