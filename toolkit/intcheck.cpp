// SPDX-License-Identifier: MIT
#include "intcheck.h"

#include <algorithm>

#include "platform/text.h"

namespace {

// Only the first character of a well-formed text may be one of these.
bool IsSign(char c)
{
    return c == '+' || c == '-';
}

}  // namespace

std::optional<int16_t> CheckInteger(std::string_view text)
{
    text = FirstCharacters(text);
    if (text.empty())
        return std::nullopt;
    const bool negative = text[0] == '-';
    // A sign may stand only first, every other character must be a digit, and at least one digit
    // is needed, so "+" and "1-2" fail while "+007" passes.
    const bool wellFormed = text.size() <= (negative ? 37u : 38u) &&
                            std::none_of(text.begin() + 1, text.end(), IsSign) &&
                            std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || IsSign(c); }) &&
                            std::any_of(text.begin(), text.end(), IsDigit);
    if (!wellFormed)
        return std::nullopt;
    double number = 0;  // holds every 38-digit text without overflow
    for (char c : text.substr(IsSign(text[0]) ? 1 : 0))
        number = number * 10 + (c - '0');
    if (negative)
        number = -number;
    // The range is checked on the double before the cast, so the conversion is exact: "-32768"
    // gives -32768 and "32768" gives none.
    if (number < -32768 || number > 32767)
        return std::nullopt;
    return static_cast<int16_t>(number);
}
