// SPDX-License-Identifier: MIT
// NO_COLOR: the games draw without colour, and what colour marked stays marked.
#include <gtest/gtest.h>

#include <string>

#include "drill_session.h"
#include "session_helpers.h"
#include "terminal_session.h"

namespace {

// Options that start a game with NO_COLOR=1 in its environment; the tests then check the bold and
// reverse attributes the game uses where it would otherwise use colour.
SessionOptions WithoutColour()
{
    SessionOptions options;
    options.Environment = {"NO_COLOR=1"};
    return options;
}

// Every cell of the screen in the terminal's own colours; the first coloured one otherwise.
std::string FirstColouredCell(TerminalSession* session, int rows, int columns)
{
    // Rows and columns count from 1, and the scan goes row by row, so the cell it reports is the
    // topmost coloured one, leftmost within its row.
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column) {
            const ScreenCell cell = CellAt(session, column, row);
            // A value of -1 in either channel is the terminal's default colour; any other value in
            // either channel makes the cell coloured.
            if (cell.Foreground != -1 || cell.Background != -1)
                return "column " + std::to_string(column) + ", row " + std::to_string(row);
        }
    // The empty string is the "nothing coloured" result the tests compare against.
    return "";
}

TEST(NoColor, TheDrillMarksTheNewEntryInReverseAndBrightTextInBold)
{
    SessionScope run(StartSession(ProgramPath("tablerun"), WithoutColour()));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    ASSERT_TRUE(PlayGame(run.Session, "JD")) << ScreenText(run.Session);
    EXPECT_EQ(FirstColouredCell(run.Session, 25, 80), "");
    // After the game named JD, row 4 holds the new entry: columns 1 to 3 (the place number) are
    // bold and not reversed, and columns 4 to 35 are reversed and not bold.
    for (int column = 1; column <= 35; ++column) {
        const ScreenCell cell = CellAt(run.Session, column, 4);
        EXPECT_EQ(cell.Reverse, column >= 4) << "the new entry's name, filler and time, column " << column;
        EXPECT_EQ(cell.Bold, column < 4) << "the place number is the normal (bright) text, column " << column;
    }
    EXPECT_FALSE(CellAt(run.Session, 4, 5).Reverse) << "an old entry is not marked";
    EXPECT_TRUE(CellAt(run.Session, 1, 1).Bold) << "the banner's yellow is bright";
    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(FirstColouredCell(run.Session, 25, 80), "") << "nor on the last screen left behind";
}

TEST(NoColor, TheGuessingGameMarksTheScoreInReverse)
{
    SessionScope run(StartSession(ProgramPath("basehunt"), WithoutColour()));
    ASSERT_TRUE(WaitForText(run.Session, 4, "(2/8/10/16)?"));
    SendKeys(run.Session, "16\r");
    ASSERT_TRUE(WaitForText(run.Session, 7, "SCORE:"));
    // The screen must settle, because the score's figure is written after "SCORE:" has appeared.
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    EXPECT_EQ(FirstColouredCell(run.Session, 25, 40), "");
    // "SCORE:" in columns 28 to 33 and its figure in 36 to 39; the two between are not written in highlight.
    for (int column = 28; column <= 39; ++column)
        EXPECT_EQ(CellAt(run.Session, column, 7).Reverse, column <= 33 || column >= 36) << "column " << column;
    EXPECT_FALSE(CellAt(run.Session, 28, 3).Reverse) << "GUESSES is not marked";
    EXPECT_TRUE(CellAt(run.Session, 28, 3).Bold);
}

}  // namespace
