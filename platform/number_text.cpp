#include "number_text.h"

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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string TakeDigits(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return std::string(text.substr(start, i - start));
}

long long ClampedExponent(const std::string& digits)
{
    long long exponent = 0;
    for (char c : digits)
        exponent = std::min(exponent * 10 + (c - '0'), ExponentClamp);
    return exponent;
}

// The value of significant digits times ten to the power exponent; false on overflow.
bool DecimalValue(const std::string& digits, long long exponent, double& value)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        value = 0;
        return true;
    }
    const std::string significant = digits.substr(first);
    const long long magnitude = static_cast<long long>(significant.size()) + exponent;
    if (magnitude > LargestMagnitude)
        return false;
    if (magnitude < SmallestMagnitude) {
        value = 0;
        return true;
    }
    const std::string text = significant + "e" + std::to_string(exponent);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = 0;  // too small to hold: it reads as zero, as on the old machine
        return magnitude <= 0;
    }
    return result.ec == std::errc{};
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
    RoundedDigits rounded{std::string(text.substr(0, 1)) + std::string(text.substr(2, SignificantDigits)), 0};
    std::from_chars(text.data() + SignificantDigits + 3 + (text[SignificantDigits + 3] == '+'),
                    text.data() + text.size(), rounded.Exponent);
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
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++i;
    const std::string whole = TakeDigits(text, i);
    const bool point = i < text.size() && text[i] == '.';
    if (point)
        ++i;
    const std::string fraction = point ? TakeDigits(text, i) : std::string();
    if (whole.empty() && !point)
        return std::nullopt;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::string digits = TakeDigits(text, i);
        if (digits.empty())
            return std::nullopt;
        exponent = negativeExponent ? -ClampedExponent(digits) : ClampedExponent(digits);
    }
    if (i != text.size())
        return std::nullopt;
    double magnitude = 0;
    if (!DecimalValue(whole + fraction, exponent - static_cast<long long>(fraction.size()), magnitude))
        return std::nullopt;
    return negative ? -magnitude : magnitude;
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
