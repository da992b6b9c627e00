// SPDX-License-Identifier: MIT
#pragma once
// The one check every typed whole number goes through.
#include <cstdint>
#include <optional>
#include <string_view>

// The value of a signed decimal integer of 16 bits, or none for any other text.
std::optional<int16_t> CheckInteger(std::string_view text);
