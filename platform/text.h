#pragma once
// Every text the programs keep holds at most 79 characters: a longer one keeps its first 79.
#include <cstddef>
#include <string_view>

constexpr std::size_t TextLimit = 79;

inline std::string_view FirstCharacters(std::string_view text)
{
    return text.substr(0, TextLimit);
}
