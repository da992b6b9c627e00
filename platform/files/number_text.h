// SPDX-License-Identifier: MIT
#pragma once
// Numbers as text files hold them.
#include <optional>
#include <string>
#include <string_view>

// An optional sign, digits and/or one point, an optional exponent (E or e, optional sign, digits).
// None for any other text or a value beyond the double range.
std::optional<double> ParseNumberText(std::string_view text);
// The 17-character form: sign blank or "-", d.dddddddddd, "E", exponent sign and two digits;
// 11 significant digits taken from 12, the twelfth rounding half up. A value beyond two
// exponent digits is written as the nearest value the form holds.
std::string NumberText(double value);
