// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/files/number_text.h"

namespace {

struct ParseCase {
    const char* Text;
    bool Valid;
    double Value;
};

const ParseCase ParseCases[] = {
    {"23.45", true, 23.45},
    {"+23.45", true, 23.45},
    {"2.345E1", true, 23.45},
    {"2345e-2", true, 23.45},
    {"-7", true, -7},
    {"5.", true, 5},
    {".5", true, 0.5},
    {"-.5E+1", true, -5},
    {".", true, 0},  // digits on either side of the point are optional
    {" 1.0000000000E+10", false, 0},  // the reader has skipped blanks before it gets here
    {"1.0000000000E+10", true, 1e10},
    {"0.0000000000E+00", true, 0},
    {"000000000000000000000000000000000000000001", true, 1},
    {"1e-400", true, 0},  // too small for a double: zero
    {"1e99999999999999999999", false, 0},
    {"1.8e308", false, 0},
    {"", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"e5", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"1E5.0", false, 0},
    {"23,45", false, 0},
    {"abc", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
    {"1..2", false, 0},
    {"+-1", false, 0},
    {"1d5", false, 0},
    {"5-", false, 0},
};

TEST(ParseNumberText, TheFormsOfTheOldReaderAndNoOthers)
{
    for (const ParseCase& c : ParseCases) {
        const std::optional<double> value = ParseNumberText(c.Text);
        EXPECT_EQ(value.has_value(), c.Valid) << "\"" << c.Text << "\"";
        if (c.Valid && value) {
            EXPECT_DOUBLE_EQ(*value, c.Value) << "\"" << c.Text << "\"";
        }
    }
}

struct ExactCase {
    const char* Text;
    double Value;
};

// The double nearest the text, ties to the even one: the hard cases of decimal reading.
const ExactCase ExactCases[] = {
    {"9007199254740993", 0x1p53},                              // halfway between two doubles: the even one
    {"9007199254740995", 0x1.0000000000002p53},                // halfway, and the even one is above
    {"9007199254740993.0000000000000000000001", 0x1.0000000000001p53},  // past halfway by a hair
    {"0.1", 0x1.999999999999ap-4},
    {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},     // the largest subnormal
    {"2.2250738585072014E-308", 0x1p-1022},                    // the smallest normal
    {"4.9406564584124654e-324", 0x0.0000000000001p-1022},     // the smallest subnormal
    {"2.4703282292062327e-324", 0},                            // just under half of it: zero
    {"2.4703282292062329e-324", 0x0.0000000000001p-1022},     // just over half of it
    {"1.7976931348623157e308", 0x1.fffffffffffffp1023},       // the largest double
    {"1.7976931348623158e308", 0x1.fffffffffffffp1023},       // still rounds down to it
    {"179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000",
     0x1.fffffffffffffp1023},
    {"0.0000000001e10", 1},
    {"1.2345678901E+99", 1.2345678901e99},
    {"-9.9999999999E-99", -9.9999999999e-99},
    {"8.6399990000E+04", 86399.99},
};

TEST(ParseNumberText, TheNearestDoubleTiesToEven)
{
    for (const ExactCase& c : ExactCases) {
        EXPECT_EQ(ParseNumberText(c.Text), std::optional<double>(c.Value)) << "\"" << c.Text << "\"";
    }
    EXPECT_FALSE(ParseNumberText("1.7976931348623159e308"));  // rounds to infinity
}

double RandomDouble(std::mt19937_64& random)
{
    for (;;) {
        const double value = std::bit_cast<double>(random() >> 1);  // any finite positive double
        if (std::isfinite(value))
            return value;
    }
}

std::string Scientific(double value, int precision)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
    return std::string(text, result.ptr);
}

TEST(ParseNumberText, ReadsBackEveryDoubleFromItsSeventeenDigitsAndItsShortestForm)
{
    std::mt19937_64 random(16);
    for (int i = 0; i < 20000; ++i) {
        const double value = RandomDouble(random);
        EXPECT_EQ(ParseNumberText(Scientific(value, 16)), value) << Scientific(value, 16);
        char shortest[64];
        const auto result = std::to_chars(shortest, shortest + sizeof shortest, value);
        EXPECT_EQ(ParseNumberText(std::string(shortest, result.ptr)), value) << std::string(shortest, result.ptr);
    }
}

// The exact decimal midpoint of a double and the next one up reads as the one of them
// with an even last bit; the midpoint is exact in a long double that is wider than a double.
TEST(ParseNumberText, TheExactMidpointOfTwoDoublesReadsAsTheEvenOne)
{
    if constexpr (std::numeric_limits<long double>::digits <= std::numeric_limits<double>::digits) {
        GTEST_SKIP() << "long double is no wider than double here";
    } else {
        std::mt19937_64 random(61);
        for (int i = 0; i < 2000; ++i) {
            const double below = i % 2 == 0 ? RandomDouble(random) : std::bit_cast<double>(random() >> 12);  // odd rows: subnormals
            const double above = std::nextafter(below, std::numeric_limits<double>::infinity());
            if (std::isinf(above))
                continue;
            const long double midpoint = (static_cast<long double>(below) + above) / 2;
            char text[1200];
            std::snprintf(text, sizeof text, "%.1100Le", midpoint);  // every digit of it
            const double even = std::bit_cast<std::uint64_t>(below) % 2 == 0 ? below : above;
            EXPECT_EQ(ParseNumberText(text), even) << text;
        }
    }
}

struct NumberTextCase {
    double Value;
    const char* Text;
};

const NumberTextCase NumberTextCases[] = {
    {1e10, " 1.0000000000E+10"},
    {23.45, " 2.3450000000E+01"},
    {3, " 3.0000000000E+00"},
    {0, " 0.0000000000E+00"},
    {-0.0, " 0.0000000000E+00"},
    {-23.45, "-2.3450000000E+01"},
    {0.000123, " 1.2300000000E-04"},
    {1.23456789015, " 1.2345678902E+00"},       // the twelfth digit 5 goes up
    {1.23456789014, " 1.2345678901E+00"},
    {9.99999999995E+02, " 1.0000000000E+03"},   // the carry runs into the exponent
    {9.99999999994E+02, " 9.9999999999E+02"},
    {99999999999.5, " 1.0000000000E+11"},
    {9.99999999995E-01, " 1.0000000000E+00"},
    {9.99999999995E-10, " 1.0000000000E-09"},
    {-9.99999999995E+09, "-1.0000000000E+10"},
    {86399.99, " 8.6399990000E+04"},
};

TEST(NumberText, SeventeenCharactersWithElevenDigitsRoundedHalfUp)
{
    for (const NumberTextCase& c : NumberTextCases) {
        EXPECT_EQ(NumberText(c.Value), c.Text) << c.Value;
        EXPECT_EQ(NumberText(c.Value).size(), 17u);
    }
}

TEST(NumberText, BeyondTwoExponentDigitsTheNearestValueTheFormHoldsAndThatLoadsBack)
{
    const NumberTextCase cases[] = {
        {1e100, " 9.9999999999E+99"},
        {-1e150, "-9.9999999999E+99"},
        {1.7976931348623157e308, " 9.9999999999E+99"},  // would round past the largest double
        {9.99999999995e99, " 9.9999999999E+99"},        // rounds up to an exponent of 100
        {9.99999999994e99, " 9.9999999999E+99"},
        {1e-99, " 1.0000000000E-99"},
        {6e-100, " 1.0000000000E-99"},
        {-5e-100, "-1.0000000000E-99"},
        {4.9e-100, " 0.0000000000E+00"},
        {-2.5e-123, " 0.0000000000E+00"},
    };
    for (const NumberTextCase& c : cases) {
        const std::string text = NumberText(c.Value);
        EXPECT_EQ(text, c.Text) << c.Value;
        EXPECT_TRUE(ParseNumberText(text.substr(text[0] == ' ' ? 1 : 0))) << c.Value;
    }
}

}  // namespace
