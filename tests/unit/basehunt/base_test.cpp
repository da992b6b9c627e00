#include <gtest/gtest.h>

#include <string>

#include "basehunt/base.h"
#include "play_screen.h"

namespace {

struct ParseCase {
    const char* Text;
    int Base;
    int32_t Result;
    const char* Message;  // the line written to window 1; "" for none
};

TEST(ParseInBase, EdgeCases)
{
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
        WindowTable windows = FreshPlayScreen();
        EXPECT_EQ(ParseInBase(windows, c.Text, static_cast<int16_t>(c.Base)), c.Result);
        const bool refused = c.Message[0] != '\0';
        EXPECT_EQ(InteriorRow(windows, 1, 1).substr(0, std::string(c.Message).size()), c.Message);
        EXPECT_EQ(windows[0].LinesUsed, refused ? 1 : 0);
        EXPECT_EQ(FakeBells(), refused ? 1 : 0);
    }
}

TEST(ParseInBase, OnlyTheFirst79CharactersAreRead)
{
    WindowTable windows = FreshPlayScreen();
    // 79 zeros then a stray letter: the letter is never looked at.
    EXPECT_EQ(ParseInBase(windows, std::string(79, '0') + "x", 10), 0);
    EXPECT_EQ(FakeBells(), 0);
    EXPECT_EQ(ParseInBase(windows, std::string(78, '0') + "7x", 10), 7);
}

TEST(ParseInBase, EveryBaseFromTwoToThirtyTwoReadsItsDigits)
{
    WindowTable windows = FreshPlayScreen();
    for (int base = 2; base <= 32; ++base) {
        const char highest = "0123456789ABCDEFGHIJKLMNOPQRSTUV"[base - 1];
        const std::string text = std::string(1, highest) + "0";
        EXPECT_EQ(ParseInBase(windows, text, static_cast<int16_t>(base)), (base - 1) * base) << "base " << base;
    }
    EXPECT_EQ(FakeBells(), 0);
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

TEST(ChooseBase, TakesEachOfferedBaseWithSignsAndZerosAllowed)
{
    const struct {
        const char* Typed;
        int16_t Base;
    } answers[] = {{"2", 2}, {"8", 8}, {"10", 10}, {"+16", 16}, {"008", 8}};
    for (auto a : answers) {
        WindowTable windows = FreshPlayScreen();
        FakeKeys(std::string(a.Typed) + "\r");
        EXPECT_EQ(ChooseBase(windows), a.Base) << a.Typed;
        EXPECT_EQ(FakeBells(), 0);
    }
}

}  // namespace
