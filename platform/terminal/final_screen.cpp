// SPDX-License-Identifier: MIT
#include "final_screen.h"

#include "colors.h"
#include "glyphs.h"
#include "word_breaks.h"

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

// The row's codes as the line breaker reads them: a blank glyph is a blank.
std::string RowCodes(const ScreenModel& screen, int row, int last)
{
    std::string codes;
    for (int column = 1; column <= last; ++column) {
        const unsigned char code = screen.Cells[row - 1][column - 1].Code;
        codes.push_back(IsBlankGlyph(code) ? ' ' : static_cast<char>(code));
    }
    return codes;
}

void AppendPiece(std::string& text, const ScreenModel& screen, int row, LinePiece piece, bool utf8, int colorCount)
{
    const TerminalColors plain;
    TerminalColors current;
    for (int column = piece.Start + 1; column <= piece.Start + piece.Length; ++column) {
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

// A row wider than the terminal goes on as many lines as it needs, broken between words.
void AppendRow(std::string& text, const ScreenModel& screen, int row, bool utf8, int colorCount, int columns)
{
    const std::string codes = RowCodes(screen, row, LastCellToWrite(screen, row));
    for (const LinePiece& piece : PiecesBetweenWords(codes, columns))
        AppendPiece(text, screen, row, piece, utf8, colorCount);
}

}  // namespace

std::string FinalScreenText(const ScreenModel& screen, bool utf8, int terminalColorCount, int terminalColumns)
{
    std::string text;
    const int lastRow = LastRowToWrite(screen);
    for (int row = 1; row <= lastRow; ++row)
        AppendRow(text, screen, row, utf8, terminalColorCount, terminalColumns);
    return text;
}
