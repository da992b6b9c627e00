// SPDX-License-Identifier: MIT
#include "screen_cells.h"

ScreenCells CellsOf(const ScreenModel& screen)
{
    ScreenCells cells{};
    // at moves on four bytes a cell, so the nth cell read starts at byte 4n.
    std::size_t at = 0;
    for (const auto& row : screen.Cells)
        for (const Cell& cell : row) {
            cells[at++] = cell.Code;
            // A colour of -1 becomes byte 0, the start-up colour; colour 7 becomes 8.
            cells[at++] = static_cast<std::uint8_t>(cell.Colors.Foreground + 1);
            cells[at++] = static_cast<std::uint8_t>(cell.Colors.Background + 1);
            cells[at++] = cell.Colors.Blink ? 1 : 0;
        }
    return cells;
}
