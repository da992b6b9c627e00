// SPDX-License-Identifier: MIT
#include "locale_name.h"

#include <cctype>
#include <string>

bool LocaleNamesUtf8(std::string_view name)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - (dot + 1));
    // Spelt as the C library takes it: case and hyphens do not matter.
    std::string folded;
    for (char c : codeset)
        if (c != '-')
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return folded == "utf8";
}
