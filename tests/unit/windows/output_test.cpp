// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_screen.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace {

// The letters cycle through A-Z, so every cut point in a line can be seen.
std::string Letters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text.push_back(static_cast<char>('A' + i % 26));
    return text;
}

struct WriteCase {
    const char* What;
    int Window;
    std::string Text;
    // Each expected line is compared through InteriorLine, which drops trailing blanks. An empty
    // string means a blank row.
    std::vector<std::string> Shown;  // the interior's lines from the top, trailing blanks dropped
    int LinesUsed;
};

TEST(WindowWrite, OneTextIntoAnEmptyWindow)
{
    // Window 1's interior is 24 wide, and a line holds 23 characters, so 79 characters make
    // 23+23+23+10. Window 4 holds 11 on its single line, so 12 characters are cut to 8 plus "...".
    // In the two-line windows, 23 characters make 11+11+1, and the first line scrolls out. Cutting
    // 24 characters gives 20 letters plus "...".
    const WriteCase cases[] = {
        {"W - 1 characters fill one line", 1, Repeat('a', 23), {Repeat('a', 23), ""}, 1},
        {"W characters need a second line", 1, Repeat('a', 23) + "z", {Repeat('a', 23), "z", ""}, 2},
        {"79 characters are four lines", 1, Letters(79),
         {Letters(23), Letters(46).substr(23), Letters(69).substr(46), Letters(79).substr(69), ""}, 4},
        {"past 79 characters the rest is dropped", 1, Letters(79) + "!!!",
         {Letters(23), Letters(46).substr(23), Letters(69).substr(46), Letters(79).substr(69), ""}, 4},
        {"exactly the capacity is not cut", 4, "12345678901", {"12345678901"}, 1},
        {"one past the capacity ends in ...", 4, "123456789012", {"12345678..."}, 1},
        {"capacity of a two-line window, uncut", 3, Letters(23), {Letters(22).substr(11), "W"}, 2},
        {"24 characters in a two-line window", 5, Letters(24), {"LMNOPQRST..", "."}, 2},
        {"an empty text is one blank line", 1, "", {"", ""}, 1},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.What);
        WindowTable windows = FreshWindowScreen();
        WindowWrite(windows, c.Window, c.Text);
        for (std::size_t row = 0; row < c.Shown.size(); ++row)
            EXPECT_EQ(InteriorLine(windows, c.Window, static_cast<int>(row) + 1), c.Shown[row]) << "row " << row + 1;
        EXPECT_EQ(windows[c.Window - 1].LinesUsed, c.LinesUsed);
        const WindowRecord& w = windows[c.Window - 1];
        // On every interior row the last column stays blank, even when a line is full.
        for (int row = 1; row < w.Bottom - w.Top; ++row)
            EXPECT_EQ(InteriorRow(windows, c.Window, row).back(), ' ') << "the last column stays empty";
    }
}

TEST(WindowWrite, TheCursorStandsAfterTheLastCharacterInTheEnteredWindow)
{
    WindowTable windows = FreshWindowScreen();
    WindowWrite(windows, 1, Repeat('x', 30));
    EXPECT_EQ(ConsoleScreen().Region.Left, 2);
    EXPECT_EQ(ConsoleScreen().Region.Top, 3);
    EXPECT_EQ(CursorColumn(), 8);
    EXPECT_EQ(CursorRow(), 2);
}

TEST(WindowWrite, LinesPileUpBelowEachOtherInTheColoursInForce)
{
    WindowTable windows = FreshWindowScreen();
    WindowWrite(windows, 1, "CHOOSE BASE");
    HighlightColors();
    WindowWrite(windows, 1, "TOO SMALL");
    EXPECT_EQ(InteriorLine(windows, 1, 1), "CHOOSE BASE");
    EXPECT_EQ(InteriorLine(windows, 1, 2), "TOO SMALL");
    // Screen row 3 holds the first line, written in normal colours with background 0. Row 4 holds
    // the second, written in highlight colours with background 2.
    EXPECT_EQ(FakeCell(2, 3).Colors.Background, 0);
    EXPECT_EQ(FakeCell(2, 4).Colors.Background, 2);
    EXPECT_EQ(windows[0].LinesUsed, 2);
}

TEST(WindowWrite, AFullWindowMovesUpOneLineForEachNewLine)
{
    WindowTable windows = FreshWindowScreen();
    DrawFrame(windows, 1);
    for (int i = 1; i <= 22; ++i)
        WindowWrite(windows, 1, "LINE " + std::to_string(i));
    ASSERT_EQ(windows[0].LinesUsed, 22);
    EXPECT_EQ(InteriorLine(windows, 1, 22), "LINE 22");
    WindowWrite(windows, 1, "LINE 23");
    WindowWrite(windows, 1, "LINE 24");
    EXPECT_EQ(windows[0].LinesUsed, 22);
    EXPECT_EQ(InteriorLine(windows, 1, 1), "LINE 3");
    EXPECT_EQ(InteriorLine(windows, 1, 21), "LINE 23");
    EXPECT_EQ(InteriorLine(windows, 1, 22), "LINE 24");
    // Only the interior moves: the frame's top row, bottom row and side lines stay as drawn.
    EXPECT_EQ(FakeRowText(2).substr(0, 26), "\xC9" + Repeat('\xCD', 24) + "\xBB") << "the frame stays";
    EXPECT_EQ(FakeRowText(25).substr(0, 26), "\xC8" + Repeat('\xCD', 24) + "\xBC");
    EXPECT_EQ(FakeRowText(24)[25], '\xBA');
}

TEST(WindowWrite, WindowFourAlwaysShowsTheLatestText)
{
    WindowTable windows = FreshWindowScreen();
    // Window 4 has one interior line. Each write replaces the last and LinesUsed stays 1.
    for (const char* guess : {"2047", "256", "7"})
        WindowWrite(windows, 4, guess);
    EXPECT_EQ(InteriorRow(windows, 4, 1), "7" + Repeat(' ', 11));
    EXPECT_EQ(windows[3].LinesUsed, 1);
    // Row 16 would hold window 4's top border. It stays blank because frames are not drawn here
    // and scrolling writes nothing above the interior.
    EXPECT_EQ(FakeRowText(16).substr(26), Repeat(' ', 14)) << "nothing moves out above it";
}

TEST(WindowWrite, ScrollWindowBlanksTheBottomLineAndPutsTheCursorThere)
{
    WindowTable windows = FreshWindowScreen();
    WindowWrite(windows, 3, "ONE");
    WindowWrite(windows, 3, "TWO");
    // Window 3 has two interior rows. After the scroll, TWO is on row 1, row 2 is blank, and the
    // cursor is at its start.
    ScrollWindow(windows, 3);
    EXPECT_EQ(InteriorLine(windows, 3, 1), "TWO");
    EXPECT_EQ(InteriorLine(windows, 3, 2), "");
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 2);
}

TEST(WindowWrite, AWindowWithoutInteriorIsAProgramErrorAfterNothingIsWritten)
{
    WindowTable windows = FreshWindowScreen();
    // Bottom = Top + 1 leaves no interior row.
    windows[3].Bottom = windows[3].Top + 1;
    MoveCursor(1, 24);
    // The error ends the run before any of "256" is written. The message is written at the cursor,
    // column 1 of row 24.
    const std::optional<ProgramEnded> end = EndOfRun([&windows] { WindowWrite(windows, 4, "256"); });
    ASSERT_TRUE(end) << "the run goes on";
    EXPECT_EQ(end->ExitCode, ProgramErrorExitCode);
    EXPECT_EQ(FakeRowText(24).substr(0, 37), "Program error: Window 4 out of bounds");
}

}  // namespace
