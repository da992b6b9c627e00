// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "window_screen.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace {

// Cell codes the frames must use, named by their place in the frame.
constexpr unsigned char TopLeft = 201, TopRight = 187, BottomLeft = 200, BottomRight = 188;
constexpr unsigned char Horizontal = 205, Vertical = 186;

unsigned char CodeAt(int column, int row)
{
    return FakeCell(column, row).Code;
}

// The frames are drawn in window order. Drawing window 5 last decides where the cursor ends up, as
// the second test checks.
void DrawAllFrames(WindowTable& windows)
{
    for (int n = 1; n <= WindowCount; ++n)
        DrawFrame(windows, n);
}

// Whether the step ends the run as a program error does.
bool EndsAsAProgramError(const std::function<void()>& step)
{
    const std::optional<ProgramEnded> end = EndOfRun(step);
    return end && end->ExitCode == ProgramErrorExitCode;
}

// The five records come from FreshWindowScreen. Window 1 spans columns 1-26 and rows 2-25, and the
// other four are stacked in columns 27-40.
TEST(Frames, FiveFramesTileTheScreenBelowTheBannerRow)
{
    WindowTable windows = FreshWindowScreen();
    DrawAllFrames(windows);
    const struct {
        int Left, Top, Right, Bottom;
    } frames[] = {{1, 2, 26, 25}, {27, 2, 40, 11}, {27, 12, 40, 15}, {27, 16, 40, 18}, {27, 19, 40, 22}};
    for (auto f : frames) {
        SCOPED_TRACE(testing::Message() << "frame at " << f.Left << "," << f.Top);
        EXPECT_EQ(CodeAt(f.Left, f.Top), TopLeft);
        EXPECT_EQ(CodeAt(f.Right, f.Top), TopRight);
        EXPECT_EQ(CodeAt(f.Left, f.Bottom), BottomLeft);
        EXPECT_EQ(CodeAt(f.Right, f.Bottom), BottomRight);
        for (int column = f.Left + 1; column < f.Right; ++column) {
            EXPECT_EQ(CodeAt(column, f.Top), Horizontal);
            EXPECT_EQ(CodeAt(column, f.Bottom), Horizontal);
        }
        for (int row = f.Top + 1; row < f.Bottom; ++row) {
            EXPECT_EQ(CodeAt(f.Left, row), Vertical);
            EXPECT_EQ(CodeAt(f.Right, row), Vertical);
            // Column Left+1 of each inner row stays blank, because DrawFrame draws only the
            // border.
            EXPECT_EQ(CodeAt(f.Left + 1, row), ' ') << "the interior is not drawn";
        }
    }
    // Row 1 and rows 23-25 right of column 26 belong to no frame and stay blank.
    EXPECT_EQ(FakeRowText(1), Repeat(' ', 40)) << "row 1 is left for the banner";
    for (int row = 23; row <= 25; ++row)
        EXPECT_EQ(FakeRowText(row).substr(26), Repeat(' ', 14)) << "row " << row;
    EXPECT_EQ(FakeCell(1, 2).Colors.Foreground, 14) << "frames take the colours in force";
    // No frame covers cell (40,25), so drawing never writes the last cell and never makes the
    // screen scroll.
    EXPECT_EQ(ConsoleScreen().Scrolls, 0) << "the screen's bottom-right cell is never written";
}

TEST(Frames, AfterTheLastFrameTheCursorIsOnWindowFivesFirstCellOfTheWholeScreen)
{
    WindowTable windows = FreshWindowScreen();
    DrawAllFrames(windows);
    // Afterwards the region is the whole 40 by 25 screen. The cursor is at (28,20), window 5's
    // Left+1 and Top+1.
    EXPECT_EQ(ConsoleScreen().Region, (TextRegion{1, 1, 40, 25}));
    EXPECT_EQ(CursorColumn(), 28);
    EXPECT_EQ(CursorRow(), 20);
}

TEST(Frames, TheOneLineWindowHasOneVerticalCharacterOnEachSide)
{
    WindowTable windows = FreshWindowScreen();
    // Window 4 spans rows 16-18, which leaves only row 17 inside it.
    DrawFrame(windows, 4);
    EXPECT_EQ(CodeAt(27, 17), Vertical);
    EXPECT_EQ(CodeAt(40, 17), Vertical);
    EXPECT_EQ(CodeAt(27, 16), TopLeft);
    EXPECT_EQ(CodeAt(27, 18), BottomLeft);
}

TEST(Frames, ATwoColumnFrameIsOnlyCornersAndHasNoInterior)
{
    WindowTable windows = FreshWindowScreen();
    // windows[2] is window 3, since the table index is n-1. With columns 5 and 6 the frame can be
    // drawn, but it has no interior column to enter.
    windows[2] = WindowRecord{5, 3, 6, 7, 0};
    DrawFrame(windows, 3);
    EXPECT_EQ(CodeAt(5, 3), TopLeft);
    EXPECT_EQ(CodeAt(6, 3), TopRight);
    EXPECT_EQ(CodeAt(5, 7), BottomLeft);
    EXPECT_EQ(CodeAt(6, 7), BottomRight);
    EXPECT_EQ(CodeAt(5, 4), Vertical);
    // The error text is written from the cursor, here column 1 of row 10.
    MoveCursor(1, 10);
    ASSERT_TRUE(EndsAsAProgramError([&] { EnterWindow(windows, 3); }));
    EXPECT_EQ(FakeRowText(10).substr(0, 37), "Program error: Window 3 out of bounds");
}

TEST(Frames, ATwoRowFrameIsDrawnWithoutVerticalLines)
{
    WindowTable windows = FreshWindowScreen();
    // Rows 5 and 6 leave no interior row, so there are no side lines and clearing the window is a
    // program error.
    windows[1] = WindowRecord{10, 5, 14, 6, 0};
    DrawFrame(windows, 2);
    EXPECT_EQ(FakeRowText(5).substr(9, 5), "\xC9\xCD\xCD\xCD\xBB");
    EXPECT_EQ(FakeRowText(6).substr(9, 5), "\xC8\xCD\xCD\xCD\xBC");
    EXPECT_TRUE(EndsAsAProgramError([&] { ClearWindow(windows, 2); }));
}

TEST(Frames, AFrameOffTheScreenIsAProgramErrorAtTheCursorAndNothingIsDrawn)
{
    // Each record fails the bounds check in a different way.
    const WindowRecord offScreen[] = {
        {0, 2, 10, 5, 0},    // left of column 1
        {1, 0, 10, 5, 0},    // above row 1
        {70, 2, 81, 5, 0},   // past column 80
        {1, 20, 10, 26, 0},  // below row 25
        {10, 2, 10, 5, 0},   // no width
        {1, 9, 10, 9, 0},    // no height
    };
    for (const WindowRecord& bad : offScreen) {
        SCOPED_TRACE(testing::Message() << bad.Left << "," << bad.Top << "," << bad.Right << "," << bad.Bottom);
        WindowTable windows = FreshWindowScreen();
        windows[3] = bad;
        // The message starts at column 3 of row 20. Its 38 characters fill the row to column 40
        // and wrap the rest onto row 21. The line is then ended, which puts the cursor on row 22.
        MoveCursor(3, 20);
        ASSERT_TRUE(EndsAsAProgramError([&] { DrawFrame(windows, 4); }));
        EXPECT_EQ(FakeRowText(20), "  Program error: Window frame 4 out of b");
        EXPECT_EQ(FakeRowText(21), "ounds" + Repeat(' ', 35));
        EXPECT_EQ(CursorRow(), 22) << "the line is ended";
        // All other rows stay blank, showing that nothing of the frame was drawn.
        for (int row : {1, 2, 5, 19, 22, 25})
            EXPECT_EQ(FakeRowText(row), Repeat(' ', 40)) << "row " << row;
    }
}

TEST(Frames, AFrameWithinEightyColumnsPassesTheTestAlsoOnTheFortyColumnScreen)
{
    WindowTable windows = FreshWindowScreen();
    // A right edge at 80 passes on the 40-column screen, and the left corner is drawn.
    windows[0] = WindowRecord{30, 2, 80, 4, 0};
    DrawFrame(windows, 1);
    EXPECT_EQ(CodeAt(30, 2), TopLeft);
}

TEST(Frames, AWindowNumberOutsideTheTableIsAProgramError)
{
    WindowTable windows = FreshWindowScreen();
    // Window 6 lies beyond the five-entry table. The message names the frame for DrawFrame, but
    // only the window for EnterWindow.
    ASSERT_TRUE(EndsAsAProgramError([&] { DrawFrame(windows, 6); }));
    EXPECT_EQ(FakeRowText(1).substr(0, 37), "Program error: Window frame 6 out of ");
    // This call resets the fake screen and the cursor to row 1. Its returned table is discarded,
    // and `windows` is kept.
    FreshWindowScreen();
    ASSERT_TRUE(EndsAsAProgramError([&] { EnterWindow(windows, 0); }));
    EXPECT_EQ(FakeRowText(1).substr(0, 37), "Program error: Window 0 out of bounds");
}

TEST(Frames, TheInteriorErrorIsWrittenInTheRegionActiveBeforeTheTest)
{
    WindowTable windows = FreshWindowScreen();
    // Entering window 1 makes its interior the region: columns 2-25 and rows 3-24, which is 24
    // wide.
    EnterWindow(windows, 1);
    windows[1].Right = 28;  // window 2 shrunk to no interior column
    MoveCursor(3, 2);
    // The error is written in window 1's region from its cell (3,2). Two blanks plus 22 characters
    // fill 24 columns, so the text wraps to interior row 3.
    ASSERT_TRUE(EndsAsAProgramError([&] { EnterWindow(windows, 2); }));
    // Window 1's interior is 24 wide: the line wraps within it.
    EXPECT_EQ(InteriorRow(windows, 1, 2), "  Program error: Window ");
    EXPECT_EQ(InteriorLine(windows, 1, 3), "2 out of bounds");
}

TEST(Frames, EnterWindowMakesTheInteriorTheRegionWithTheCursorAtItsCorner)
{
    WindowTable windows = FreshWindowScreen();
    EnterWindow(windows, 2);
    // Window 2's interior is columns 28-39 and rows 3-10. Cursor positions are relative to it, so
    // its cell (1,1) is screen cell (28,3).
    EXPECT_EQ(ConsoleScreen().Region, (TextRegion{28, 3, 39, 10}));
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
    WriteText("x");
    EXPECT_EQ(CodeAt(28, 3), 'x');
}

TEST(Frames, ClearWindowBlanksTheInteriorKeepsTheFrameAndForgetsTheLines)
{
    WindowTable windows = FreshWindowScreen();
    DrawAllFrames(windows);
    WindowWrite(windows, 5, "FIRST");
    WindowWrite(windows, 5, "SECOND");
    ASSERT_EQ(windows[4].LinesUsed, 2);
    // Highlighting before the clear shows that the blanks take the colours in force (background
    // 2), while the frame keeps background 0.
    HighlightColors();
    ClearWindow(windows, 5);
    EXPECT_EQ(windows[4].LinesUsed, 0);
    EXPECT_EQ(InteriorRow(windows, 5, 1), Repeat(' ', 12));
    EXPECT_EQ(InteriorRow(windows, 5, 2), Repeat(' ', 12));
    EXPECT_EQ(FakeCell(30, 21).Colors.Background, 2) << "blanks in the colours in force";
    // Row 20 is window 5's first interior row: 12 blanks between the two side lines.
    EXPECT_EQ(FakeRowText(20).substr(26), "\xBA            \xBA");
    EXPECT_EQ(FakeCell(27, 20).Colors.Background, 0) << "the frame keeps its colours";
    WindowWrite(windows, 5, "THIRD");
    EXPECT_EQ(InteriorLine(windows, 5, 1), "THIRD");
}

}  // namespace
