#pragma once
// The one check every typed whole number goes through.
#include <cstdint>
#include <string_view>

// Is text a signed decimal integer of 16 bits? On success value is set and
// ok is true; otherwise ok is false and value is left exactly as it was.
void CheckInteger(std::string_view text, int16_t& value, bool& ok);
