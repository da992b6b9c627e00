// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/word_breaks.h"
#include "support/text.h"

namespace {

// The rows a line takes, each piece as the text it holds.
std::vector<std::string> Rows(const std::string& line, int width)
{
    std::vector<std::string> rows;
    // PiecesBetweenWords yields offsets into the line rather than text, so substr turns each piece
    // back into its row for readable expectations.
    for (const LinePiece& piece : PiecesBetweenWords(line, width))
        rows.push_back(line.substr(static_cast<std::size_t>(piece.Start), static_cast<std::size_t>(piece.Length)));
    return rows;
}

// Blanks that fit stay at a row's end and blanks past the edge are dropped. For example, "one two
// three" at width 8 gives "one two " with its blank kept, while at width 7 the blank after "two"
// falls at the break. A width of 0 keeps the whole line, an empty line still gives one empty row,
// and a word wider than the row is cut at the edge.
TEST(PiecesBetweenWords, BreaksBeforeTheWordThatWouldNotFit)
{
    const struct {
        const char* Why;
        std::string Line;
        int Width;
        std::vector<std::string> Expected;
    } cases[] = {
        {"a line that fits", "one two", 7, {"one two"}},
        {"an empty line", "", 5, {""}},
        {"no width known", "one two three", 0, {"one two three"}},
        {"a word that ends at the edge, its blank falls at the break", "one two three", 7, {"one two", "three"}},
        {"the blank after the edge falls too", "abc de", 3, {"abc", "de"}},
        {"a blank that fits stays at the row's end", "one two three", 8, {"one two ", "three"}},
        {"several blanks: those that fit stay, the rest fall", "one    two", 5, {"one  ", "two"}},
        {"several blanks inside a row are kept", "a   b c", 5, {"a   b", "c"}},
        {"a word wider than a row is cut at the edge", "abcdefghij xy", 4, {"abcd", "efgh", "ij ", "xy"}},
        {"a long word after a short one starts its own row", "ab cdefgh", 4, {"ab ", "cdef", "gh"}},
        {"blanks at the very end make no empty row", "abc def   ", 4, {"abc ", "def "}},
        {"leading blanks are the line's own", "  indented text", 10, {"  indented", "text"}},
        {"width one", "a bc", 1, {"a", "b", "c"}},
        {"many rows", "aa bb cc dd ee", 5, {"aa bb", "cc dd", "ee"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.Line, c.Width), c.Expected) << c.Why;
}

TEST(PiecesBetweenWords, AtEveryWidthTheRowsReadAsTheLineWithNoWordCut)
{
    // Its longest word has 11 letters; joined again by one blank, the rows give the line back.
    const std::string line = "Basehunt is an educational variation of the good old number guessing game.";
    // Below 11 the longest word would have to be cut, and rejoining the rows would no longer give
    // the line back.
    for (int width = 11; width <= 80; ++width) {
        std::string joined;
        for (const std::string& row : Rows(line, width)) {
            // Rows may end in blanks that fit, so the width bound is checked on the untrimmed row.
            EXPECT_LE(static_cast<int>(row.size()), width) << row;
            // Rejoining with one blank after trimming restores the line exactly, because the line
            // has single blanks only and none at its start.
            joined += (joined.empty() ? "" : " ") + TrimmedRight(row);
        }
        EXPECT_EQ(joined, line) << "width " << width;
    }
}

}  // namespace
