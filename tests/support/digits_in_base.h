// SPDX-License-Identifier: MIT
#pragma once
// How a player types a number in a base, for tests that play basehunt.
#include <string>

inline std::string InBase(long value, int base)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % base]);
        value /= base;
    } while (value > 0);
    return digits;
}
