// SPDX-License-Identifier: MIT
#include "screen.h"

namespace {

// Blanks columns left to right of a 1-based screen row in the colours current at the call, not the
// cells' old ones; the minus ones turn screen coordinates into array indices.
void BlankRow(ScreenModel& screen, int row, int left, int right)
{
    for (int column = left; column <= right; ++column)
        screen.Cells[row - 1][column - 1] = Cell{' ', screen.Current};
}

// The region's rows from this one down move up a row; its bottom row becomes blank.
void MoveRowsUp(ScreenModel& screen, int fromRow)
{
    const TextRegion& r = screen.Region;
    // Rows are copied top-down, each from the row below, so every source is read before it is
    // overwritten; only the region's columns move. With rows 5 to 10 and fromRow 7, rows 7 to 9
    // take 8 to 10 and row 10 is blanked; with fromRow at the bottom only that row is blanked.
    for (int row = fromRow; row < r.Bottom; ++row)
        for (int column = r.Left; column <= r.Right; ++column)
            screen.Cells[row - 1][column - 1] = screen.Cells[row][column - 1];
    BlankRow(screen, r.Bottom, r.Left, r.Right);
}

void ScrollRegionUp(ScreenModel& screen)
{
    MoveRowsUp(screen, screen.Region.Top);
    // Only whole-region scrolls are counted here; a deleted line is not.
    ++screen.Scrolls;
}

void LineFeed(ScreenModel& screen)
{
    // At the region's bottom row the cursor stays put and the content scrolls instead; the column
    // never changes.
    if (screen.CursorRow < screen.Region.Bottom)
        ++screen.CursorRow;
    else
        ScrollRegionUp(screen);
}

void ShowGlyph(ScreenModel& screen, unsigned char code)
{
    screen.Cells[screen.CursorRow - 1][screen.CursorColumn - 1] = Cell{code, screen.Current};
    // At the region's right edge the cursor wraps to its left edge and feeds a line, which may
    // scroll: with Right 80, a glyph at column 80 sends the cursor to the next row's column Left.
    if (screen.CursorColumn < screen.Region.Right) {
        ++screen.CursorColumn;
        return;
    }
    screen.CursorColumn = screen.Region.Left;
    LineFeed(screen);
}

}  // namespace

void ModelSetMode(ScreenModel& screen, int columns, int rowsUsed)
{
    screen.Columns = columns;
    screen.RowsUsed = rowsUsed;
    // The colours are reset before the blanking below, so the blanks wear the start-up colours;
    // all 80 columns are blanked even in 40-column mode.
    screen.Current = CellColors{};
    for (int row = 1; row <= ScreenRows; ++row)
        BlankRow(screen, row, 1, ScreenMaxColumns);
    ModelSetRegion(screen, TextRegion{1, 1, columns, ScreenRows});
}

void ModelSetRegion(ScreenModel& screen, TextRegion region)
{
    screen.Region = region;
    screen.CursorColumn = region.Left;
    screen.CursorRow = region.Top;
}

void ModelGoto(ScreenModel& screen, int column, int row)
{
    const TextRegion& r = screen.Region;
    // The bounds are the region's width and height: with Left 11 and Right 30, column 20 is screen
    // column 30 and column 21 is refused.
    if (column < 1 || row < 1 || column > r.Right - r.Left + 1 || row > r.Bottom - r.Top + 1)
        return;
    screen.CursorColumn = r.Left + column - 1;
    screen.CursorRow = r.Top + row - 1;
}

int ModelCursorColumn(const ScreenModel& screen)
{
    return screen.CursorColumn - screen.Region.Left + 1;
}

int ModelCursorRow(const ScreenModel& screen)
{
    return screen.CursorRow - screen.Region.Top + 1;
}

void ModelClearRegion(ScreenModel& screen)
{
    const TextRegion& r = screen.Region;
    for (int row = r.Top; row <= r.Bottom; ++row)
        BlankRow(screen, row, r.Left, r.Right);
    screen.CursorColumn = r.Left;
    screen.CursorRow = r.Top;
}

void ModelDeleteLine(ScreenModel& screen)
{
    MoveRowsUp(screen, screen.CursorRow);
}

void ModelWrite(ScreenModel& screen, unsigned char code)
{
    switch (code) {
    case 7:
        return;
    case 8:
        // A backspace stops at the region's left edge and never goes back up a row.
        if (screen.CursorColumn > screen.Region.Left)
            --screen.CursorColumn;
        return;
    case 10:
        LineFeed(screen);
        return;
    case 13:
        screen.CursorColumn = screen.Region.Left;
        return;
    default:
        ShowGlyph(screen, code);
    }
}

void ModelWriteGlyph(ScreenModel& screen, unsigned char code)
{
    ShowGlyph(screen, code);
}

void ModelPut(ScreenModel& screen, int column, int row, unsigned char code)
{
    const TextRegion& r = screen.Region;
    // One of the twos takes off the region's offset, the other makes the index 0-based: with Left
    // 11, column 1 is index 10, screen column 11.
    screen.Cells[r.Top + row - 2][r.Left + column - 2] = Cell{code, screen.Current};
}
