// SPDX-License-Identifier: MIT
#include "platform/files/number_text.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SignificantDigits = 11;
constexpr int LargestExponent = 99;
constexpr double HalfOfSmallest = 5e-100;  // half of 1.0000000000E-99
// Beyond these decimal magnitudes a double overflows or is zero anyway; clamping
// keeps the exponent arithmetic small whatever a file holds.
constexpr long long ExponentClamp = 100000;
constexpr long long LargestMagnitude = 309;
constexpr long long SmallestMagnitude = -330;

// The leading digits of a text, and the text after them.
struct DigitsAndRest {
    std::string_view Digits;
    std::string_view Rest;
};

DigitsAndRest TakeDigits(std::string_view text)
{
    const std::size_t end = std::min(text.find_first_not_of("0123456789"), text.size());
    return {text.substr(0, end), text.substr(end)};
}

// A sign, if the text starts with one, and the text after it.
struct SignAndRest {
    bool Negative = false;
    std::string_view Rest;
};

SignAndRest TakeSign(std::string_view text)
{
    if (text.empty() || (text[0] != '+' && text[0] != '-'))
        return {false, text};
    return {text[0] == '-', text.substr(1)};
}

long long ClampedExponent(std::string_view digits)
{
    long long exponent = 0;
    for (char c : digits)
        exponent = std::min(exponent * 10 + (c - '0'), ExponentClamp);
    return exponent;
}

// A number as its digits, without the point, and the power of ten that scales them.
struct DecimalNumber {
    bool Negative = false;
    std::string Digits;
    long long Exponent = 0;
};

// The exponent part ("E-5"), or 0 for none; none when it is there but malformed
// or anything follows it.
std::optional<long long> ReadExponent(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text[0] != 'E' && text[0] != 'e')
        return std::nullopt;
    const SignAndRest sign = TakeSign(text.substr(1));
    const DigitsAndRest digits = TakeDigits(sign.Rest);
    if (digits.Digits.empty() || !digits.Rest.empty())
        return std::nullopt;
    const long long exponent = ClampedExponent(digits.Digits);
    return sign.Negative ? -exponent : exponent;
}

std::optional<DecimalNumber> ReadDecimal(std::string_view text)
{
    const SignAndRest sign = TakeSign(text);
    const DigitsAndRest whole = TakeDigits(sign.Rest);
    const bool point = !whole.Rest.empty() && whole.Rest[0] == '.';
    const DigitsAndRest fraction = point ? TakeDigits(whole.Rest.substr(1)) : DigitsAndRest{{}, whole.Rest};
    if (whole.Digits.empty() && !point)
        return std::nullopt;
    const std::optional<long long> exponent = ReadExponent(fraction.Rest);
    if (!exponent)
        return std::nullopt;
    return DecimalNumber{sign.Negative, std::string(whole.Digits) + std::string(fraction.Digits),
                         *exponent - static_cast<long long>(fraction.Digits.size())};
}

// The double nearest to digits times ten to the power exponent, or none when it
// overflows; strtod_l in the C locale rounds correctly whatever LC_NUMERIC the player has.
std::optional<double> NearestDouble(const std::string& digits, long long exponent)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    const std::string text = digits + "e" + std::to_string(exponent);
    const double value = strtod_l(text.c_str(), nullptr, cLocale);
    if (std::isinf(value))
        return std::nullopt;
    return value;  // too small to hold reads as zero, as on the old machine
}

// The magnitude of significant digits times ten to the power exponent; none on overflow.
std::optional<double> DecimalValue(const std::string& digits, long long exponent)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0.0;
    const std::string significant = digits.substr(first);
    const long long magnitude = static_cast<long long>(significant.size()) + exponent;
    if (magnitude > LargestMagnitude)
        return std::nullopt;
    if (magnitude < SmallestMagnitude)
        return 0.0;
    return NearestDouble(significant, exponent);
}

struct RoundedDigits {
    std::string Digits;  // eleven significant digits
    int Exponent = 0;
};

RoundedDigits ElevenDigits(double magnitude)
{
    // Twelve significant digits first, correctly rounded from the binary value...
    char expanded[64];
    const auto result = std::to_chars(expanded, expanded + sizeof expanded, magnitude, std::chars_format::scientific,
                                      SignificantDigits);
    const std::string_view text(expanded, static_cast<std::size_t>(result.ptr - expanded));
    RoundedDigits rounded{std::string(text.substr(0, 1)) + std::string(text.substr(2, SignificantDigits)),
                          static_cast<int>(*ReadExponent(text.substr(SignificantDigits + 2)))};
    // ...then cut to eleven, the twelfth raising the eleventh and carrying on up.
    std::string& digits = rounded.Digits;
    const bool roundUp = digits.back() >= '5';
    digits.pop_back();
    std::size_t carry = roundUp ? digits.size() : 0;
    while (carry > 0 && digits[carry - 1] == '9')
        digits[--carry] = '0';
    if (carry > 0) {
        ++digits[carry - 1];
    } else if (roundUp) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++rounded.Exponent;
    }
    return rounded;
}

}  // namespace

std::optional<double> ParseNumberText(std::string_view text)
{
    const std::optional<DecimalNumber> number = ReadDecimal(text);
    if (!number)
        return std::nullopt;
    const std::optional<double> magnitude = DecimalValue(number->Digits, number->Exponent);
    if (!magnitude)
        return std::nullopt;
    return number->Negative ? -*magnitude : *magnitude;
}

std::string NumberText(double value)
{
    const char sign = value < 0 ? '-' : ' ';
    const RoundedDigits rounded = ElevenDigits(std::fabs(value));
    // Two exponent digits is all the form has: beyond them, the nearest value it can hold.
    if (rounded.Exponent > LargestExponent)
        return std::string(1, sign) + "9.9999999999E+99";
    if (rounded.Exponent < -LargestExponent)
        return std::fabs(value) >= HalfOfSmallest ? std::string(1, sign) + "1.0000000000E-99" : " 0.0000000000E+00";
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%c%c.%sE%c%02d", sign, rounded.Digits[0], rounded.Digits.c_str() + 1,
                  rounded.Exponent < 0 ? '-' : '+', std::abs(rounded.Exponent));
    return formatted;
}
