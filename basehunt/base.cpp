#include "base.h"

#include <string>

#include "toolkit/intcheck.h"
#include "toolkit/startup.h"

namespace {

constexpr std::string_view BaseDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr std::size_t TextLimit = 79;
constexpr int16_t LowestBase = 2;
constexpr int16_t HighestBase = 32;
constexpr int16_t MessageWindow = 1;
constexpr int16_t OfferedBases[] = {2, 8, 10, 16};

// The digit value of a character, letters in either case; -1 for none.
int DigitValue(char c)
{
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const std::size_t place = BaseDigits.find(upper);
    return place == std::string_view::npos ? -1 : static_cast<int>(place);
}

int32_t Refuse(WindowTable& windows, const std::string& message)
{
    WindowWrite(windows, MessageWindow, message);
    Beep();
    return -1;
}

bool Offered(int16_t base)
{
    for (int16_t offered : OfferedBases)
        if (offered == base)
            return true;
    return false;
}

}  // namespace

int32_t ParseInBase(WindowTable& windows, std::string_view text, int16_t base)
{
    text = text.substr(0, TextLimit);
    if (base < LowestBase || base > HighestBase)
        return Refuse(windows, "ILLEGAL BASE");
    // Exact well past the limit; the weight stops growing once it passes
    // the limit, since any further non-zero digit overflows anyway.
    int64_t total = 0;
    int64_t weight = 1;
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        const int digit = DigitValue(*c);
        if (digit >= base)
            return Refuse(windows, std::string("ILLEGAL DIGIT ") + *c);
        if (digit < 0)
            return Refuse(windows, std::string("ILLEGAL CHARACTER ") + *c);
        total += digit * weight;
        if (weight <= GuessLimit)
            weight *= base;
        if (total > GuessLimit)
            return Refuse(windows, "OVERFLOW");
    }
    return static_cast<int32_t>(total);
}

int16_t ChooseBase(WindowTable& windows)
{
    for (;;) {
        WindowWrite(windows, MessageWindow, "CHOOSE BASE");
        std::string answer;
        WindowPrompt(windows, MessageWindow, "(2/8/10/16)? ", answer);
        const std::optional<int16_t> base = CheckInteger(answer);
        if (base && Offered(*base))
            return *base;
        Beep();
    }
}
