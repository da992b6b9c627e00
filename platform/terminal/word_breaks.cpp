// SPDX-License-Identifier: MIT
#include "word_breaks.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ';
}

// Whether a row may end before position at: between a word and a blank, either way round.
bool MayBreakBefore(std::string_view line, int at)
{
    return IsBlank(line[at - 1]) || IsBlank(line[at]);
}

// Where the row starting at start ends: the last place it may, or the row's edge inside a long word.
int RowEnd(std::string_view line, int start, int width)
{
    for (int end = start + width; end > start; --end)
        if (MayBreakBefore(line, end))
            return end;
    return start + width;
}

}  // namespace

std::vector<LinePiece> PiecesBetweenWords(std::string_view line, int width)
{
    const int length = static_cast<int>(line.size());
    std::vector<LinePiece> pieces;
    int start = 0;
    while (width > 0 && length - start > width) {
        const int end = RowEnd(line, start, width);
        pieces.push_back({start, end - start});
        start = end;
        while (start < length && IsBlank(line[start]))
            ++start;
    }
    if (pieces.empty() || start < length)
        pieces.push_back({start, length - start});
    return pieces;
}
