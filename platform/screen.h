// SPDX-License-Identifier: MIT
#pragma once
// The text screen held in memory: the truth of what is shown. The terminal
// only ever presents this model, so every console rule is decided here.
#include <cstdint>

constexpr int ScreenRows = 25;
constexpr int ScreenMaxColumns = 80;

// PC colour numbers: foreground 0-15, background 0-7; -1 is the terminal's
// own default colour, which stands for the colours found at start-up.
struct CellColors {
    int8_t Foreground = -1;
    int8_t Background = -1;
    bool Blink = false;
};

inline bool operator==(const CellColors& a, const CellColors& b)
{
    return a.Foreground == b.Foreground && a.Background == b.Background && a.Blink == b.Blink;
}

struct Cell {
    unsigned char Code = ' ';  // code page 437
    CellColors Colors;
};

// A rectangle of the screen in 1-based screen columns and rows.
struct TextRegion {
    int Left = 1;
    int Top = 1;
    int Right = ScreenMaxColumns;
    int Bottom = ScreenRows;

    bool operator==(const TextRegion&) const = default;
};

struct ScreenModel {
    int Columns = ScreenMaxColumns;  // 40 or 80
    int RowsUsed = ScreenRows;       // rows the program ever writes, from the top: what a terminal must show
    Cell Cells[ScreenRows][ScreenMaxColumns];
    TextRegion Region;
    int CursorColumn = 1;  // screen coordinates
    int CursorRow = 1;
    CellColors Current;
    long Scrolls = 0;  // region scrolls so far, so line input can follow its echo
};

// Switch to 40 or 80 columns: clears, whole screen active, start-up colours, cursor home.
void ModelSetMode(ScreenModel& screen, int columns, int rowsUsed = ScreenRows);
// Make a screen rectangle the active region; the cursor goes to its top-left cell.
void ModelSetRegion(ScreenModel& screen, TextRegion region);
// Move the cursor to a region-relative position; a position outside the region is ignored.
void ModelGoto(ScreenModel& screen, int column, int row);
int ModelCursorColumn(const ScreenModel& screen);  // region-relative
int ModelCursorRow(const ScreenModel& screen);     // region-relative
void ModelClearRegion(ScreenModel& screen);
// Delete the cursor's line within the region; the bottom line becomes blank.
void ModelDeleteLine(ScreenModel& screen);
// Write one byte at the cursor. 8, 10 and 13 move the cursor; 7 is the caller's
// (the bell) and leaves the model alone; every other byte is shown as its glyph.
void ModelWrite(ScreenModel& screen, unsigned char code);
// Show any byte, a control code too, as its glyph at the cursor, which advances as after any glyph.
void ModelWriteGlyph(ScreenModel& screen, unsigned char code);
// Put a cell's code at a region-relative position in the current colours, cursor unmoved.
void ModelPut(ScreenModel& screen, int column, int row, unsigned char code);
