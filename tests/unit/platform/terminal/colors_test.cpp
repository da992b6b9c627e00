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
        {{9, -1, false}, 0, {-1, -1, true, false}},     // no colour at all: bold still shows bright
    };
    for (const ColorsCase& c : cases) {
        const TerminalColors shown = TerminalColorsFor(c.Pc, c.ColorCount);
        EXPECT_EQ(shown.Foreground, c.Expected.Foreground);
        EXPECT_EQ(shown.Background, c.Expected.Background);
        EXPECT_EQ(shown.Bold, c.Expected.Bold);
        EXPECT_EQ(shown.Blink, c.Expected.Blink);
    }
}

TEST(SelectGraphicRendition, WritesEveryPartFromAReset)
{
    EXPECT_EQ(SelectGraphicRendition({11, 0, false, false}), "\x1b[0;93;40m");
    EXPECT_EQ(SelectGraphicRendition({3, 4, true, true}), "\x1b[0;1;5;33;44m");
    EXPECT_EQ(SelectGraphicRendition({-1, 2, false, false}), "\x1b[0;42m");
    EXPECT_EQ(SelectGraphicRendition({}), "\x1b[0m");
}

}  // namespace
