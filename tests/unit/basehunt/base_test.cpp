// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "basehunt/base.h"
#include "play_screen.h"

namespace {

// One text read in one base, with the value and the refusal ParseInBase must give for it.
struct ParseCase {
    const char* Text;
    int Base;
    int32_t Result;       // -1: no number
    const char* Refusal;  // why not; "" for a number
};

TEST(ParseInBase, EdgeCases)
{
    // Worked example: "c7b" in base 16 is 12*256 + 7*16 + 11 = 3195, and either letter case counts
    // as a digit. "7FFFFFFF" and "2147483647" are the largest accepted values, and one more
    // overflows. In base 32, "vV" is 31*32 + 31 = 1023. A letter that is a digit in some base up
    // to 32 but not in this one is an illegal digit; anything else is an illegal character. Empty
    // text in a legal base reads as 0, but an illegal base is refused even for empty text.
    const ParseCase cases[] = {
        {"c7b", 16, 3195, ""},
        {"C7B", 16, 3195, ""},
        {"7FFFFFFF", 16, 2147483647, ""},
        {"80000000", 16, -1, "OVERFLOW"},
        {"2147483647", 10, 2147483647, ""},
        {"2147483648", 10, -1, "OVERFLOW"},
        {"000000000FF", 16, 255, ""},
        {"0000000000000000000000000000000000000000001", 2, 1, ""},  // zeros never overflow
        {"1000000000000000000000000000000000000000000", 2, -1, "OVERFLOW"},
        {"11111111111", 2, 2047, ""},
        {"G", 16, -1, "ILLEGAL DIGIT G"},
        {"g", 16, -1, "ILLEGAL DIGIT g"},
        {"2", 2, -1, "ILLEGAL DIGIT 2"},
        {"Z", 10, -1, "ILLEGAL CHARACTER Z"},
        {"z", 32, -1, "ILLEGAL CHARACTER z"},
        {"W", 32, -1, "ILLEGAL CHARACTER W"},
        {"vV", 32, 1023, ""},
        {"19A", 8, -1, "ILLEGAL DIGIT A"},  // the rightmost fault, not the 9
        {"12x4", 10, -1, "ILLEGAL CHARACTER x"},
        {"-5", 10, -1, "ILLEGAL CHARACTER -"},
        {"+5", 10, -1, "ILLEGAL CHARACTER +"},
        {"1 2", 10, -1, "ILLEGAL CHARACTER  "},
        {"12 ", 10, -1, "ILLEGAL CHARACTER  "},
        {"\x82", 16, -1, "ILLEGAL CHARACTER \x82"},  // a byte beyond ASCII is shown as typed
        {"", 10, 0, ""},
        {"5", 1, -1, "ILLEGAL BASE"},
        {"5", 33, -1, "ILLEGAL BASE"},
        {"", 1, -1, "ILLEGAL BASE"},
        {"", 33, -1, "ILLEGAL BASE"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.Text << "\" in base " << c.Base);
        const NumberRead read = ParseInBase(c.Text, c.Base);
        // value_or(-1) turns "no number" into the -1 the table uses, so one comparison covers both
        // outcomes.
        EXPECT_EQ(read.Value.value_or(-1), c.Result);
        EXPECT_EQ(read.Refusal, c.Refusal);
    }
}

TEST(ParseInBase, OnlyTheFirst79CharactersAreRead)
{
    // 79 zeros then a stray letter: the letter is never looked at.
    EXPECT_EQ(ParseInBase(std::string(79, '0') + "x", 10).Value, 0);
    // Here the 7 is the 79th character and is still read; the x is the 80th and is ignored.
    EXPECT_EQ(ParseInBase(std::string(78, '0') + "7x", 10).Value, 7);
}

TEST(ParseInBase, EveryBaseFromTwoToThirtyTwoReadsItsDigits)
{
    for (int base = 2; base <= 32; ++base) {
        // The highest digit of the base followed by a 0 reads as (base-1)*base; for example, "V0"
        // in base 32 is 31*32 = 992.
        const char highest = "0123456789ABCDEFGHIJKLMNOPQRSTUV"[base - 1];
        const std::string text = std::string(1, highest) + "0";
        EXPECT_EQ(ParseInBase(text, base).Value, (base - 1) * base) << "base " << base;
    }
}

TEST(ChooseBase, AsksAgainWithABeepUntilTheAnswerIsAnOfferedBase)
{
    WindowTable windows = FreshPlayScreen();
    FakeKeys("3\r");
    FakeKey(13);
    FakeKeys("abc\r");
    FakeKeys("-16\r");
    FakeKeys("16\r");
    EXPECT_EQ(ChooseBase(windows), 16);
    EXPECT_EQ(FakeBells(), 4);
    EXPECT_EQ(InteriorLine(windows, 1, 1), "CHOOSE BASE");
    EXPECT_EQ(InteriorLine(windows, 1, 2), "(2/8/10/16)? 3");
    EXPECT_EQ(InteriorLine(windows, 1, 3), "CHOOSE BASE");
    EXPECT_EQ(InteriorLine(windows, 1, 4), "(2/8/10/16)?");
    EXPECT_EQ(InteriorLine(windows, 1, 10), "(2/8/10/16)? 16");
    EXPECT_EQ(windows[0].LinesUsed, 10);
}

// ChooseBase accepts a plus sign and leading zeros, although ParseInBase refuses "+5" as an
// illegal character.
TEST(ChooseBase, TakesEachOfferedBaseWithSignsAndZerosAllowed)
{
    const struct {
        const char* Typed;
        int Base;
    } answers[] = {{"2", 2}, {"8", 8}, {"10", 10}, {"+16", 16}, {"008", 8}};
    for (auto a : answers) {
        WindowTable windows = FreshPlayScreen();
        FakeKeys(std::string(a.Typed) + "\r");
        EXPECT_EQ(ChooseBase(windows), a.Base) << a.Typed;
        EXPECT_EQ(FakeBells(), 0);
    }
}

}  // namespace
