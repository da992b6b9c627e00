// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "basehunt/panel.h"
#include "play_screen.h"
#include "toolkit/clock.h"

namespace {

bool Highlighted(int column, int row)
{
    const Cell cell = FakeCell(column, row);
    // Highlighted means black on colour 2, and Normal means colour 14 on black without blink.
    return cell.Colors.Foreground == 0 && cell.Colors.Background == 2;
}

bool Normal(int column, int row)
{
    const Cell cell = FakeCell(column, row);
    return cell.Colors.Foreground == 14 && cell.Colors.Background == 0 && !cell.Colors.Blink;
}

TEST(ShowBoardLabels, LabelsTheScorePanelAndNamesTheBase)
{
    const struct {
        int Base;
        const char* Name;
    } bases[] = {{2, "BINARY"}, {8, "OCTAL"}, {10, "DECIMAL"}, {16, "HEXADECIMAL"}, {12, ""}};
    for (auto b : bases) {
        SCOPED_TRACE(b.Base);
        WindowTable windows = FreshPlayScreen();
        WindowWrite(windows, 3, "OLD");
        ShowBoardLabels(windows, b.Base);
        EXPECT_EQ(InteriorLine(windows, 2, 1), "GUESSES:");
        EXPECT_EQ(InteriorLine(windows, 2, 3), "TIME:");
        EXPECT_EQ(InteriorLine(windows, 2, 5), "SCORE:");
        EXPECT_EQ(InteriorLine(windows, 2, 7), "TOP:");
        EXPECT_EQ(InteriorLine(windows, 3, 1), "GUESS");
        EXPECT_EQ(InteriorLine(windows, 3, 2), b.Name);
        // The "OLD" text is gone and window 3 counts no lines used, so the first guess is written
        // at its top.
        EXPECT_EQ(windows[2].LinesUsed, 0);
    }
    // Screen columns 28 to 33 on row 7 hold exactly the six characters of "SCORE:".
    for (int column = 28; column <= 33; ++column)
        EXPECT_TRUE(Highlighted(column, 7)) << "SCORE: column " << column;
    EXPECT_TRUE(Normal(28, 3));
    EXPECT_TRUE(Normal(34, 7)) << "only the label is highlighted";
    EXPECT_TRUE(Normal(28, 9));
}

TEST(ScoreFor, FourHundredTenLessTenAGuessAndOneASecondNeverBelowZero)
{
    const struct {
        int Guesses;
        int32_t Seconds;
        int Score;
    } cases[] = {{0, 0, 410}, {1, 0, 400}, {3, 25, 355}, {40, 10, 0}, {41, 0, 0}, {41, 1, 0},
                 {200, 0, 0}, {0, 409, 1}, {0, 411, 0}, {0, 86399, 0}};
    for (auto c : cases)
        EXPECT_EQ(ScoreFor(c.Guesses, c.Seconds), c.Score) << c.Guesses << " guesses, " << c.Seconds << " s";
}

TEST(GameSeconds, RoundsHalvesUpAndSurvivesMidnight)
{
    const struct {
        int StartH, StartM, StartS, StartC;
        long long AfterMs;
        int32_t Seconds;
    } cases[] = {
        {10, 0, 0, 0, 0, 0},       {10, 0, 0, 0, 490, 0},     {10, 0, 0, 21, 500, 1},
        {10, 0, 0, 0, 1490, 1},    {10, 0, 0, 0, 1500, 2},    {23, 59, 50, 0, 20000, 20},
        {23, 59, 59, 50, 500, 1},  {23, 59, 59, 99, 10, 0},   {0, 0, 0, 0, 86399990, 86400},
    };
    for (auto c : cases) {
        FakeReset();
        FakeSetTimeOfDay(c.StartH, c.StartM, c.StartS, c.StartC);
        const double start = TimeOfDaySeconds();
        FakeAdvanceMs(c.AfterMs);
        EXPECT_EQ(GameSeconds(start), c.Seconds)
            << c.StartH << ":" << c.StartM << ":" << c.StartS << "." << c.StartC << " + " << c.AfterMs << " ms";
    }
}

TEST(ShowScorePanel, WritesTheFiguresRightAlignedWithTheScoreHighlighted)
{
    WindowTable windows = FreshPlayScreen();
    ShowBoardLabels(windows, 16);
    const double start = TimeOfDaySeconds();
    FakeAdvanceMs(25400);
    // 25.4 s shows as 25, and with 3 guesses this gives 410 - 30 - 25 = 355.
    EXPECT_EQ(ShowScorePanel(windows, 3, start), 355);
    EXPECT_EQ(InteriorRow(windows, 2, 1), "GUESSES:   3");
    EXPECT_EQ(InteriorRow(windows, 2, 3), "TIME:     25");
    EXPECT_EQ(InteriorRow(windows, 2, 5), "SCORE:   355");
    EXPECT_EQ(InteriorRow(windows, 2, 7), "TOP:        ") << "no top score until a game is over";
    // Columns 36 to 39 are the four-wide figure field that ends each 12-column row.
    for (int column = 36; column <= 39; ++column) {
        EXPECT_TRUE(Highlighted(column, 7)) << "score figure, column " << column;
        EXPECT_TRUE(Normal(column, 5)) << "time figure, column " << column;
    }
    // Row 4 lies between the figures, and normal colours there show the highlight was switched off
    // after the score.
    EXPECT_TRUE(Normal(28, 4)) << "the colours are back to normal";
}

TEST(ShowScorePanel, ATimeOfFiveDigitsWrapsOntoTheNextRow)
{
    WindowTable windows = FreshPlayScreen();
    ShowBoardLabels(windows, 10);
    const double start = TimeOfDaySeconds();
    // With 12345 s, the 12-column row holds only "TIME:   1234", so the fifth digit wraps onto the
    // next interior line. The score falls below zero and shows 0.
    FakeAdvanceMs(12345 * 1000LL);
    EXPECT_EQ(ShowScorePanel(windows, 0, start), 0);
    EXPECT_EQ(InteriorRow(windows, 2, 3), "TIME:   1234");
    EXPECT_EQ(InteriorLine(windows, 2, 4), "5");
    EXPECT_EQ(InteriorRow(windows, 2, 5), "SCORE:     0");
}

TEST(ShowTopScore, WritesTheFigureOnTheTopRowInNormalColours)
{
    WindowTable windows = FreshPlayScreen();
    ShowBoardLabels(windows, 8);
    ShowTopScore(windows, 387);
    EXPECT_EQ(InteriorRow(windows, 2, 7), "TOP:     387");
    // Column 39 on row 9 holds the last digit of the top score.
    EXPECT_TRUE(Normal(39, 9));
}

}  // namespace
