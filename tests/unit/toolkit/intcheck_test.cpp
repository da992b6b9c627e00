// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "toolkit/intcheck.h"

namespace {

struct IntegerCase {
    std::string Text;
    bool Ok;
    int Value;  // when Ok
};

// Each case gives CheckInteger one text, and the result must match Ok. Value is compared only for
// accepted texts.
TEST(CheckInteger, AcceptsAndRejectsLikeTheTypedIntegerRules)
{
    // The length cases show how the limit works. A '5' after these 37 zeros makes 38 characters
    // and is accepted, while one more zero makes 39 and is rejected. After a minus, 38 characters
    // are already rejected, but after a plus the same 38 pass.
    const std::string zeros37(37, '0');
    // The accepted range is that of int16_t, so -32768 passes and 32768 does not.
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"+0", true, 0},
        {"-0", true, 0},
        {"007", true, 7},
        {"32767", true, 32767},
        {"+32767", true, 32767},
        {"32768", false, 0},
        {"-32768", true, -32768},
        {"-32769", false, 0},
        {zeros37 + "5", true, 5},                        // 38 characters
        {"0" + zeros37 + "5", false, 0},                 // 39 characters
        {"-" + std::string(35, '0') + "5", true, -5},    // 37 characters
        {"-" + std::string(36, '0') + "5", false, 0},    // 38 characters after a minus
        {"+" + std::string(36, '0') + "5", true, 5},     // the same digits after a plus
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"5-", false, 0},
        {" 5", false, 0},
        {"5 5", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"12.0", false, 0},
        {"0x10", false, 0},
        {std::string(99, '9'), false, 0},                // judged on its first 79 characters
        {"99999999999999999999999999999999999999", false, 0},  // 38 digits: no overflow on the way
    };
    // The text is printed in quotes so that leading and trailing blanks show in a failure message.
    for (const IntegerCase& c : cases) {
        const std::optional<int16_t> value = CheckInteger(c.Text);
        EXPECT_EQ(value.has_value(), c.Ok) << '"' << c.Text << '"';
        // Testing `value` as well keeps a mismatch already reported by the line above from
        // dereferencing an empty optional.
        if (c.Ok && value) {
            EXPECT_EQ(*value, c.Value) << '"' << c.Text << '"';
        }
    }
}

}  // namespace
