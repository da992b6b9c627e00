// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/enlarge_request.h"

namespace {

// Joins the lines with single blanks, so a size wrapped at a blank reads whole again when
// searched: {"80 x", "24"} gives "80 x 24".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

TEST(EnlargeRequestLines, NamesBothSizesAndFitsEveryTerminalFromTenByFive)
{
    // Both needed sizes are tried against every terminal from 10 by 5 to 80 by 25. The request
    // must never have more lines than rows or a line wider than the terminal, and it must name
    // both the needed size and the current one.
    for (const TerminalSize needed : {TerminalSize{80, 24}, TerminalSize{40, 25}}) {
        for (int columns = 10; columns <= 80; ++columns) {
            for (int rows = 5; rows <= 25; ++rows) {
                const std::vector<std::string> lines = EnlargeRequestLines(needed, {columns, rows});
                const std::string where = std::to_string(columns) + " x " + std::to_string(rows);
                ASSERT_LE(static_cast<int>(lines.size()), rows) << where;
                for (const std::string& line : lines)
                    ASSERT_LE(static_cast<int>(line.size()), columns) << where << ": " << line;
                const std::string text = Joined(lines);
                ASSERT_NE(text.find(std::to_string(needed.Columns) + " x " + std::to_string(needed.Rows)),
                          std::string::npos) << where << ": " << text;
                ASSERT_NE(text.find(where), std::string::npos) << text;
            }
        }
    }
}

// Each expected list is the longest wording whose wrapped lines fit both the width and the rows.
// At 12 by 5 the long wording still fits, and at 12 by 4 it no longer does.
TEST(EnlargeRequestLines, TakesTheLongestWordingThatFits)
{
    const struct {
        TerminalSize Now;
        std::vector<std::string> Lines;
    } cases[] = {
        // One line where it fits in one.
        {{79, 24}, {"Please enlarge the terminal to 80 x 24 or more: it is 79 x 24 now."}},
        // Wrapped at blanks, never inside a size.
        {{38, 25}, {"Please enlarge the terminal to 80 x 24", "or more: it is 38 x 25 now."}},
        // Too few rows for the long wordings.
        {{12, 5}, {"Please", "enlarge the", "terminal to", "80 x 24; it", "is 12 x 5."}},
        {{12, 4}, {"Enlarge to", "80 x 24, now", "12 x 4"}},
        {{10, 5}, {"Enlarge to", "80 x 24,", "now 10 x 5"}},
        // Smaller than any wording: the shortest, cut to the width.
        {{6, 2}, {"Need 8", "0 x 24", ", have", " 6 x 2"}},
    };
    // Every case asks for 80 x 24. In the 6 by 2 case, the 24 characters of "Need 80 x 24, have 6
    // x 2" are cut into four 6-character lines, although there are only 2 rows.
    for (const auto& c : cases)
        EXPECT_EQ(EnlargeRequestLines({80, 24}, c.Now), c.Lines) << c.Now.Columns << " x " << c.Now.Rows;
}

}  // namespace
