// SPDX-License-Identifier: MIT
#include "base.h"

#include <string>

#include "layout.h"
#include "platform/text.h"
#include "toolkit/intcheck.h"
#include "toolkit/startup.h"

namespace {

// A digit's value is its position in this string, so base b accepts the first b characters: base
// 16 takes 0-9 and A-F.
constexpr std::string_view BaseDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr int LowestBase = 2;
constexpr int HighestBase = 32;
constexpr int OfferedBases[] = {2, 8, 10, 16};

// The digit value of a character, letters in either case; -1 for none.
int DigitValue(char c)
{
    // Lower-case letters are raised to capitals first, so "c7b" reads the same as "C7B".
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const std::size_t place = BaseDigits.find(upper);
    return place == std::string_view::npos ? -1 : static_cast<int>(place);
}

NumberRead Refused(const std::string& why)
{
    return NumberRead{std::nullopt, why};
}

bool Offered(int base)
{
    for (int offered : OfferedBases)
        if (offered == base)
            return true;
    return false;
}

}  // namespace

NumberRead ParseInBase(std::string_view text, int base)
{
    text = FirstCharacters(text);
    if (base < LowestBase || base > HighestBase)
        return Refused("ILLEGAL BASE");
    // Exact well past the limit; the weight stops growing once it passes
    // the limit, since any further non-zero digit overflows anyway.
    int64_t total = 0;
    int64_t weight = 1;
    // Reading from the last character lets the weight start at 1 and grow by base per digit: "1F"
    // in base 16 gives 15*1, then 1*16, total 31.
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        const int digit = DigitValue(*c);
        // This test comes before the negative one: "G" in base 16 has value 16 and reports ILLEGAL
        // DIGIT G, while "-" has no value (-1) and reports ILLEGAL CHARACTER -.
        if (digit >= base)
            return Refused(std::string("ILLEGAL DIGIT ") + *c);
        if (digit < 0)
            return Refused(std::string("ILLEGAL CHARACTER ") + *c);
        total += digit * weight;
        // Once past the limit the weight stays below GuessLimit*32, so digit*weight fits easily in
        // int64_t, and a zero digit adds nothing, which lets leading zeros through.
        if (weight <= GuessLimit)
            weight *= base;
        if (total > GuessLimit)
            return Refused("OVERFLOW");
    }
    // Text with no characters skips the loop and reads as 0.
    return NumberRead{static_cast<int32_t>(total), {}};
}

int ChooseBase(WindowTable& windows)
{
    for (;;) {
        WindowWrite(windows, MessageWindow, "CHOOSE BASE");
        // An answer that is not a whole number gives no value; it beeps and asks again, just as 3
        // or 12 would.
        const std::optional<int16_t> base = CheckInteger(WindowPrompt(windows, MessageWindow, "(2/8/10/16)? "));
        if (base && Offered(*base))
            return *base;
        Beep();
    }
}
