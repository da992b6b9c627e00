/*
 * Tests both directions of the number text form. ParseNumberText accepts an optional sign, digits
 * with an optional point and an optional signed exponent, and returns nullopt for anything else,
 * including values too large for a double. NumberText writes every double as 17 characters: a sign
 * or blank, one digit, a point, ten digits, E, then a signed two-digit exponent. Values whose
 * exponent needs more digits are clamped to the nearest value the form holds, and that text must
 * parse again.
 */
#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace {

// Value is compared only for cases marked Valid; the others leave it at 0.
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

struct NumberTextCase {
    double Value;
    const char* Text;
};

// The expected texts trace the rounding at the eleventh significant digit. For example,
// 9.99999999995E+02 rounds its mantissa to 10.0000000000, so it is written as 1.0000000000 and the
// exponent rises from 02 to 03. Negative zero is written with a blank, like positive zero.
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

// Every case, including those whose rounding carries into the exponent, must stay exactly 17
// characters long.
TEST(NumberText, SeventeenCharactersWithElevenDigitsRoundedHalfUp)
{
    for (const NumberTextCase& c : NumberTextCases) {
        EXPECT_EQ(NumberText(c.Value), c.Text) << c.Value;
        EXPECT_EQ(NumberText(c.Value).size(), 17u);
    }
}

TEST(NumberText, BeyondTwoExponentDigitsTheNearestValueTheFormHoldsAndThatLoadsBack)
{
    // 1e100 and larger clamp to 9.9999999999E+99. At the small end, 5e-100 and above round up to
    // 1.0000000000E-99, and 4.9e-100 and below become zero.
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
        // A leading blank is dropped before parsing, because the parser refuses text that starts
        // with a blank. A leading minus sign is kept.
        EXPECT_TRUE(ParseNumberText(text.substr(text[0] == ' ' ? 1 : 0))) << c.Value;
    }
}

}  // namespace
