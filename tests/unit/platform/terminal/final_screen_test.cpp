// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/final_screen.h"

namespace {

ScreenModel ScreenWith(int columns)
{
    ScreenModel screen;
    ModelSetMode(screen, columns);
    return screen;
}

// Each byte goes through ModelWrite, so \r and \n act as control codes, as on the console.
void Write(ScreenModel& screen, const std::string& text)
{
    for (char c : text)
        ModelWrite(screen, static_cast<unsigned char>(c));
}

TEST(FinalScreenText, WritesRowsDownToTheLastTextAndEndsBelowIt)
{
    ScreenModel screen = ScreenWith(80);
    Write(screen, "ONE\r\n\r\nTHREE");
    // Moving the cursor to the top shows that the output still ends on the line below the last
    // text, not at the cursor.
    ModelGoto(screen, 1, 1);
    EXPECT_EQ(FinalScreenText(screen, true, 256, 80), "ONE\r\n\r\nTHREE\r\n");
}

TEST(FinalScreenText, GoesDownToTheCursorRowSoThePromptComesWhereItWas)
{
    ScreenModel screen = ScreenWith(80);
    // The cursor ends on row 3, so the output runs down to it with two line ends even though rows
    // 2 and 3 are empty. An untouched screen, with its cursor at 1,1, gives an empty string.
    Write(screen, "SUMMARY\r\n\r\n");
    EXPECT_EQ(FinalScreenText(screen, true, 256, 80), "SUMMARY\r\n\r\n");
    EXPECT_EQ(FinalScreenText(ScreenWith(80), true, 256, 80), "");
}

TEST(FinalScreenText, ColoursEveryChangeAndResetsBeforeTheLineEnd)
{
    ScreenModel screen = ScreenWith(40);
    screen.Current = CellColors{14, 0, false};
    Write(screen, "AB");
    screen.Current = CellColors{0, 2, false};
    Write(screen, "C");
    // Text in the start-up colours needs no rendition. Each colour change writes a full sequence
    // from a reset, and a plain reset comes before the line end.
    EXPECT_EQ(FinalScreenText(screen, true, 256, 80),
              "\x1b[0;93;40mAB\x1b[0;30;42mC"
              "\x1b[0m\r\n");
}

TEST(FinalScreenText, KeepsColouredBlanksBetweenTextButDropsEveryTrailingBlank)
{
    ScreenModel screen = ScreenWith(80);
    Write(screen, "X");
    screen.Current = CellColors{7, 1, false};
    Write(screen, "  Y  ");
    // The blanks before Y carry a blue background and are kept. The two after Y are trailing and
    // dropped even though they are coloured.
    EXPECT_EQ(FinalScreenText(screen, true, 256, 80), "X\x1b[0;37;44m  Y\x1b[0m\r\n");
}

TEST(FinalScreenText, WritesARowThatFitsWholeAndUsesAsciiOutsideUtf8)
{
    ScreenModel screen = ScreenWith(80);
    Write(screen, std::string(75, '-') + "\xc9\xcd\xcd\xbb\x1b");
    EXPECT_EQ(FinalScreenText(screen, false, 0, 80), std::string(75, '-') + "+==+?\r\n") << "all 80 columns";
    EXPECT_EQ(FinalScreenText(screen, true, 256, 80).substr(75),
              "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97\xe2\x86\x90\r\n");
}

TEST(FinalScreenText, BreaksARowWiderThanTheTerminalBetweenWordsColouringEachPieceAlone)
{
    ScreenModel screen = ScreenWith(80);
    // "ONE TWO " takes 8 columns, yellow THREE 5 more, and the 20 trailing blanks are dropped. At
    // width 10 the row breaks after the blank. At 7 that blank no longer fits and goes. At 13
    // (8+5) everything fits on one line. Each yellow piece is reset before its own line end.
    Write(screen, "ONE TWO ");
    screen.Current = CellColors{14, 0, false};
    Write(screen, "THREE");
    Write(screen, std::string(20, ' '));
    EXPECT_EQ(FinalScreenText(screen, true, 256, 10), "ONE TWO \r\n\x1b[0;93;40mTHREE\x1b[0m\r\n");
    EXPECT_EQ(FinalScreenText(screen, true, 256, 7), "ONE TWO\r\n\x1b[0;93;40mTHREE\x1b[0m\r\n");
    EXPECT_EQ(FinalScreenText(screen, true, 256, 13), "ONE TWO \x1b[0;93;40mTHREE\x1b[0m\r\n");
}

}  // namespace
