#include "intcheck.h"

#include <algorithm>

namespace {

constexpr std::size_t TextLimit = 79;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

}  // namespace

void CheckInteger(std::string_view text, int16_t& value, bool& ok)
{
    text = text.substr(0, TextLimit);
    ok = !text.empty();
    if (!ok)
        return;
    const bool negative = text[0] == '-';
    if (text.size() > (negative ? 37u : 38u))
        ok = false;
    if (std::any_of(text.begin() + 1, text.end(), IsSign))
        ok = false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || IsSign(c); }))
        ok = false;
    if (std::none_of(text.begin(), text.end(), IsDigit))
        ok = false;
    if (!ok)
        return;
    double number = 0;  // holds every 38-digit text without overflow
    for (char c : text.substr(IsSign(text[0]) ? 1 : 0))
        number = number * 10 + (c - '0');
    if (negative)
        number = -number;
    if (number < -32768 || number > 32767) {
        ok = false;
        return;
    }
    value = static_cast<int16_t>(number);
}
