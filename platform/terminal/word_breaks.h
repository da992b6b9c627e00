// SPDX-License-Identifier: MIT
#pragma once
// Lines of text broken between words to fit a terminal narrower than they are,
// where the terminal itself would wrap them in the middle of a word.
#include <string_view>
#include <vector>

// A stretch of a line that goes on a row of its own.
struct LinePiece {
    int Start = 0;
    int Length = 0;
};

// The pieces a line of one-column characters takes on rows of width columns.
// A piece ends before a word that would not fit; the blanks before that word
// stay at the end of the piece as far as they fit, the rest fall at the break.
// A word wider than a whole row is cut at the row's end. A line that fits, an
// empty line and a width below 1 give one piece: the line as it is.
std::vector<LinePiece> PiecesBetweenWords(std::string_view line, int width);
