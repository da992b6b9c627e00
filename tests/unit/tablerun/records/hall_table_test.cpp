// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tablerun/records/hall_table.h"

namespace {

TEST(IsPlayerName, TakesWhatTheNamePromptTakes)
{
    const struct {
        std::string Name;
        bool Taken;
    } cases[] = {
        {"JD", true},
        {"  ", true},                           // two blanks are a name
        {std::string(20, 'A'), true},
        {"\x7f\x80\xe1", true},                 // the code page's house, C cedilla and sharp s
        {"J", false},
        {"", false},
        {std::string(21, 'A'), false},
        {"J\aD", false},                        // the bell: no key types it at the prompt
        {std::string("J\0D", 3), false},
        {"JD\r", false},
        {"\x1a" "AB", false},                   // the end-of-file mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlayerName(c.Name), c.Taken) << '"' << c.Name << '"';
}

}  // namespace
