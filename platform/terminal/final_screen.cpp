#include "final_screen.h"

#include "colors.h"
#include "glyphs.h"

namespace {

const char* const ResetColors = "\x1b[0m";

bool IsBlankGlyph(unsigned char code)
{
    return code == ' ' || code == 0 || code == 255;
}

bool RowShowsCharacter(const ScreenModel& screen, int row)
{
    for (int column = 1; column <= screen.Columns; ++column)
        if (!IsBlankGlyph(screen.Cells[row - 1][column - 1].Code))
            return true;
    return false;
}

int LastRowToWrite(const ScreenModel& screen)
{
    int last = screen.CursorRow - 1;
    for (int row = ScreenRows; row > last; --row)
        if (RowShowsCharacter(screen, row))
            return row;
    return last;
}

// Trailing blanks are left out, coloured or not: written, they would make a
// narrower terminal wrap a row that holds less text than its width.
int LastCellToWrite(const ScreenModel& screen, int row)
{
    int column = screen.Columns;
    while (column > 0 && IsBlankGlyph(screen.Cells[row - 1][column - 1].Code))
        --column;
    return column;
}

void AppendRow(std::string& text, const ScreenModel& screen, int row, bool utf8, int colorCount)
{
    const TerminalColors plain;
    TerminalColors current;
    const int last = LastCellToWrite(screen, row);
    for (int column = 1; column <= last; ++column) {
        const Cell& cell = screen.Cells[row - 1][column - 1];
        const TerminalColors wanted = TerminalColorsFor(cell.Colors, colorCount);
        if (wanted != current)
            text += SelectGraphicRendition(wanted);
        current = wanted;
        if (utf8)
            text += GlyphUtf8(cell.Code);
        else
            text += GlyphAscii(cell.Code);
    }
    if (current != plain)
        text += ResetColors;
    text += "\r\n";
}

}  // namespace

std::string FinalScreenText(const ScreenModel& screen, bool utf8, int terminalColorCount)
{
    std::string text;
    const int lastRow = LastRowToWrite(screen);
    for (int row = 1; row <= lastRow; ++row)
        AppendRow(text, screen, row, utf8, terminalColorCount);
    return text;
}
