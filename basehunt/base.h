#pragma once
// Numbers typed in a base, and the choice of the run's base.
#include <cstdint>
#include <string_view>

#include "windows/windows.h"

// The largest value a guess may have.
constexpr int32_t GuessLimit = 2147483647;

// Reads text as a number in base (2 to 32), right to left. On a fault the
// message goes to window 1 with a beep and the result is -1.
int32_t ParseInBase(WindowTable& windows, std::string_view text, int16_t base);
// Asks in window 1 until the answer is 2, 8, 10 or 16.
int16_t ChooseBase(WindowTable& windows);
