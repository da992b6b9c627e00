// SPDX-License-Identifier: MIT
#pragma once
// Texts as tests compare them.
#include <string>

// The text without the blanks that fill it out to the right.
inline std::string TrimmedRight(std::string text)
{
    return text.erase(text.find_last_not_of(' ') + 1);
}
