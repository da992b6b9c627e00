// SPDX-License-Identifier: MIT
#pragma once
// Numbers typed in a base, and the choice of the run's base.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windows/windows.h"

// The largest value a guess may have.
constexpr int32_t GuessLimit = 2147483647;

// A text read as a number, or the line that says why it is none ("ILLEGAL DIGIT G", "OVERFLOW").
struct NumberRead {
    std::optional<int32_t> Value;
    std::string Refusal;
};

// Reads text as a number in base (2 to 32), right to left, stopping at the first fault.
NumberRead ParseInBase(std::string_view text, int base);
// Asks in window 1 until the answer is 2, 8, 10 or 16.
int ChooseBase(WindowTable& windows);
