// SPDX-License-Identifier: MIT
#include "colors.h"

#include <map>

#include "platform/pc_colors.h"

int TerminalColorFor(int pcColor)
{
    // Green and the bright bit stay where they are while bits 1 and 4 trade places: brown 6
    // becomes 3, light blue 9 becomes 12.
    const int rest = pcColor & ~(Red | Blue);
    return rest | ((pcColor & Red) ? Blue : 0) | ((pcColor & Blue) ? Red : 0);
}

TerminalColors TerminalColorsFor(CellColors colors, int terminalColorCount)
{
    TerminalColors shown;
    shown.Blink = colors.Blink;
    if (colors.Foreground >= 0) {
        const bool bright = (colors.Foreground & BrightColors) != 0;
        // Below 16 colours a bright foreground loses its bright bit and shows as bold: yellow 14
        // becomes 6, then terminal 3.
        shown.Bold = bright && terminalColorCount < 16;
        shown.Foreground = TerminalColorFor(shown.Bold ? colors.Foreground & ~BrightColors : colors.Foreground);
    }
    if (colors.Background >= 0)
        shown.Background = TerminalColorFor(colors.Background & 7);
    if (terminalColorCount < 8) {
        // Under 8 colours, none included, only a background above black is marked, by reverse; a
        // default background of -1 never is, and bold is kept.
        shown.Reverse = colors.Background > Black;
        shown.Foreground = shown.Background = -1;
    }
    return shown;
}

std::string SelectGraphicRendition(const TerminalColors& colors)
{
    // Starting from 0 resets every attribute, so nothing set earlier carries over; foregrounds 8
    // to 15 take the 90s, terminal 12 giving 94.
    std::string sequence = "\x1b[0";
    if (colors.Bold)
        sequence += ";1";
    if (colors.Blink)
        sequence += ";5";
    if (colors.Reverse)
        sequence += ";7";
    if (colors.Foreground >= BrightColors)
        sequence += ";" + std::to_string(90 + colors.Foreground - BrightColors);
    else if (colors.Foreground >= 0)
        sequence += ";" + std::to_string(30 + colors.Foreground);
    if (colors.Background >= 0)
        sequence += ";" + std::to_string(40 + colors.Background);
    return sequence + "m";
}

ColorPair ShownPair(const TerminalColors& colors, bool terminalHasDefaults)
{
    if (terminalHasDefaults)
        return {colors.Foreground, colors.Background};
    // Where the terminal cannot show its defaults, -1 becomes light grey and black in the
    // terminal's numbers.
    return {colors.Foreground < 0 ? TerminalColorFor(LightGrey) : colors.Foreground,
            colors.Background < 0 ? TerminalColorFor(Black) : colors.Background};
}

ColorPair CommonPair(const ScreenModel& screen, int terminalColorCount, bool terminalHasDefaults)
{
    std::map<std::pair<int, int>, int> counts;
    for (int r = 0; r < screen.RowsUsed; ++r) {
        for (int c = 0; c < screen.Columns; ++c) {
            const ColorPair pair =
                ShownPair(TerminalColorsFor(screen.Cells[r][c].Colors, terminalColorCount), terminalHasDefaults);
            // A default colour left in any cell means the default pair, whatever the other cells
            // wear.
            if (pair.Foreground < 0 || pair.Background < 0)
                return {};
            ++counts[{pair.Foreground, pair.Background}];
        }
    }
    std::pair<int, int> common{-1, -1};
    int most = 0;
    // The map runs in ascending order and only a strictly larger count replaces the leader, so a
    // tie goes to the lowest foreground, then background.
    for (const auto& [pair, count] : counts) {
        if (count > most) {
            common = pair;
            most = count;
        }
    }
    return {common.first, common.second};
}
