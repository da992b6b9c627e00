// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/terminal/locale_name.h"

namespace {

// Each case pairs a locale name with whether it counts as UTF-8. The character set must follow a
// dot, may be spelt with or without the hyphen and in any case, and may carry an @ modifier after
// it.
TEST(LocaleNamesUtf8, ReadsTheCharacterSetAfterTheDotHoweverItIsSpelt)
{
    const struct {
        const char* Name;
        bool Utf8;
    } cases[] = {
        {"en_US.UTF-8", true},       {"en_US.utf8", true},      {"de_DE.Utf-8", true},
        {"C.UTF-8", true},           {"sr_RS.UTF-8@latin", true}, {"xx_YY.UTF8", true},
        {"C", false},                {"POSIX", false},          {"", false},
        {"en_US", false},            {"UTF-8", false},          {"en_US.ISO-8859-1", false},
        {"en_US.UTF-16", false},     {"en_US.utf8x", false},    {"en_US@utf8", false},
    };
    // The name is streamed after a mismatch so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(LocaleNamesUtf8(c.Name), c.Utf8) << '"' << c.Name << '"';
}

}  // namespace
