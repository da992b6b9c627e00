// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

ScreenModel FreshScreen(int columns)
{
    ScreenModel screen;
    ModelSetMode(screen, columns);
    return screen;
}

// Takes 1-based column and row, as the console counts them, and turns them into the 0-based
// row-then-column indices of Cells.
char At(const ScreenModel& screen, int column, int row)
{
    return static_cast<char>(screen.Cells[row - 1][column - 1].Code);
}

TEST(ScreenModel, WritingIntoTheRegionsBottomRightCellScrollsAtOnce)
{
    ScreenModel screen = FreshScreen(80);
    ModelSetRegion(screen, TextRegion{3, 5, 6, 6});  // 4 columns, 2 rows
    // Eight letters fill the 4 by 2 region exactly. Writing h into its bottom-right cell scrolls
    // at once, so abcd is lost, efgh moves up to screen row 5, and row 6 is left blank.
    for (char c : std::string("abcdefgh"))
        ModelWrite(screen, static_cast<unsigned char>(c));
    EXPECT_EQ(At(screen, 3, 5), 'e');
    EXPECT_EQ(At(screen, 6, 5), 'h');
    EXPECT_EQ(At(screen, 3, 6), ' ');
    // ModelCursorColumn and ModelCursorRow count from the region's top-left corner, so region
    // column 1, row 2 here is screen column 3, row 6.
    EXPECT_EQ(ModelCursorColumn(screen), 1);
    EXPECT_EQ(ModelCursorRow(screen), 2);
    EXPECT_EQ(screen.Scrolls, 1);
    EXPECT_EQ(At(screen, 2, 5), ' ') << "outside the region nothing moves";
}

TEST(ScreenModel, ACursorPositionOutsideTheRegionIsIgnored)
{
    ScreenModel screen = FreshScreen(80);
    ModelSetRegion(screen, TextRegion{10, 3, 19, 7});
    // The region is 10 columns by 5 rows and positions are relative to it. Each point below is
    // just past one edge or negative, so the cursor must stay at 4,2.
    ModelGoto(screen, 4, 2);
    const struct {
        int Column, Row;
    } outside[] = {{0, 1}, {1, 0}, {11, 1}, {1, 6}, {-3, 2}};
    for (auto p : outside) {
        ModelGoto(screen, p.Column, p.Row);
        EXPECT_EQ(ModelCursorColumn(screen), 4) << p.Column << "," << p.Row;
        EXPECT_EQ(ModelCursorRow(screen), 2) << p.Column << "," << p.Row;
    }
    // The region's last cell: relative 10,5 is screen column 10+10-1=19 and row 3+5-1=7, which the
    // CursorColumn and CursorRow fields hold.
    ModelGoto(screen, 10, 5);
    EXPECT_EQ(screen.CursorColumn, 19);
    EXPECT_EQ(screen.CursorRow, 7);
}

TEST(ScreenModel, ControlCodesMoveTheCursorAsTheConsoleDoes)
{
    ScreenModel screen = FreshScreen(40);
    ModelSetRegion(screen, TextRegion{5, 2, 14, 4});
    // Backspace at region column 1 stays there and does not wrap to the row above.
    ModelWrite(screen, 8);
    EXPECT_EQ(ModelCursorColumn(screen), 1) << "8 stops at column 1";
    ModelWrite(screen, 'x');
    ModelWrite(screen, 'y');
    ModelWrite(screen, 7);
    EXPECT_EQ(ModelCursorColumn(screen), 3) << "7 does not move the cursor";
    ModelWrite(screen, 8);
    EXPECT_EQ(ModelCursorColumn(screen), 2);
    ModelWrite(screen, 10);
    EXPECT_EQ(ModelCursorRow(screen), 2);
    EXPECT_EQ(ModelCursorColumn(screen), 2) << "10 moves down only";
    ModelWrite(screen, 13);
    EXPECT_EQ(ModelCursorColumn(screen), 1);
    // After the carriage return the cursor is at region column 1, row 2, which is screen column 5,
    // row 3. So these six codes land in Cells[2][4] to Cells[2][9], each stored as a glyph.
    for (unsigned char glyph : {0, 1, 6, 27, 127, 255})
        ModelWrite(screen, glyph);
    EXPECT_EQ(screen.Cells[2][4].Code, 0);
    EXPECT_EQ(screen.Cells[2][7].Code, 27) << "escape is a glyph, never a control sequence";
    EXPECT_EQ(screen.Cells[2][9].Code, 255);
    // The first line feed reaches region row 3, the last row. The second one scrolls instead of
    // moving.
    ModelWrite(screen, 10);
    ModelWrite(screen, 10);
    EXPECT_EQ(ModelCursorRow(screen), 3);
    EXPECT_EQ(screen.Scrolls, 1) << "10 on the last row scrolls";
}

TEST(ScreenModel, DeletingALineInsideARegionLeavesTheRestAlone)
{
    ScreenModel screen = FreshScreen(80);
    // Every screen row gets its own letter, A for row 1 through Y for row 25, so any row that
    // moved shows by its letter.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            screen.Cells[row - 1][column - 1].Code = static_cast<unsigned char>('A' + row - 1);
    ModelSetRegion(screen, TextRegion{20, 4, 29, 8});
    ModelGoto(screen, 3, 2);  // screen row 5
    screen.Current = CellColors{14, 0, false};
    // Deleting region row 2 (screen row 5, E) pulls F, G and H up, but only within columns 20 to
    // 29. Row D stays, and a blank line in the current colours opens at the region's bottom,
    // screen row 8.
    ModelDeleteLine(screen);
    EXPECT_EQ(At(screen, 20, 4), 'D');
    EXPECT_EQ(At(screen, 20, 5), 'F');
    EXPECT_EQ(At(screen, 29, 7), 'H');
    EXPECT_EQ(At(screen, 25, 8), ' ');
    EXPECT_EQ(screen.Cells[7][24].Colors, (CellColors{14, 0, false})) << "the new line has the current colours";
    EXPECT_EQ(At(screen, 19, 5), 'E') << "left of the region";
    EXPECT_EQ(At(screen, 30, 8), 'H') << "right of the region";
    EXPECT_EQ(At(screen, 20, 9), 'I') << "below the region";
}

TEST(ScreenModel, AModeSwitchClearsResetsTheRegionAndRestoresStartUpColours)
{
    ScreenModel screen = FreshScreen(80);
    screen.Current = CellColors{14, 0, true};
    // The region, the colours and the written x set before the switch must all be undone by it.
    ModelSetRegion(screen, TextRegion{1, 3, 80, 24});
    ModelWrite(screen, 'x');
    ModelSetMode(screen, 40);
    EXPECT_EQ(screen.Columns, 40);
    EXPECT_EQ(screen.Current, CellColors{});
    EXPECT_EQ(At(screen, 1, 3), ' ');
    EXPECT_EQ(screen.Cells[2][0].Colors, CellColors{});
    EXPECT_EQ(screen.Region.Top, 1);
    EXPECT_EQ(screen.Region.Right, 40);
    EXPECT_EQ(screen.Region.Bottom, 25);
    EXPECT_EQ(screen.CursorColumn, 1);
    EXPECT_EQ(screen.CursorRow, 1);
}

}  // namespace
