// SPDX-License-Identifier: MIT
#pragma once
// Every text the programs keep holds at most 79 characters: a longer one keeps its first 79.
// And what the texts' readers take for a digit: 0 to 9 only, whatever the locale.
#include <cstddef>
#include <string_view>

constexpr std::size_t TextLimit = 79;

inline std::string_view FirstCharacters(std::string_view text)
{
    return text.substr(0, TextLimit);
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
