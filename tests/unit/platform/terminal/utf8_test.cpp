// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/utf8.h"

namespace {

constexpr long Dropped = -1;
constexpr long Refused = -2;

// Feeds bytes through one reader: the characters read, Dropped for each byte
// dropped and Refused for each whole form refused.
std::vector<long> ReadUtf8(const std::string& bytes)
{
    Utf8Reader reader;
    std::vector<long> read;
    for (char b : bytes) {
        const Utf8Taken taken = TakeUtf8Byte(reader, static_cast<unsigned char>(b));
        if (taken.Step == Utf8Step::Character)
            read.push_back(static_cast<long>(taken.Character));
        else if (taken.Step == Utf8Step::Dropped)
            read.push_back(Dropped);
        else if (taken.Step == Utf8Step::Refused)
            read.push_back(Refused);
    }
    return read;
}

struct Utf8Case {
    const char* Bytes;
    std::vector<long> Expected;
};

TEST(TakeUtf8Byte, ReadsCharactersAndLosesNothingGoodAfterABadByte)
{
    const Utf8Case cases[] = {
        {"az", {'a', 'z'}},
        {"\xc3\xa9", {0xE9}},
        {"\xe2\x95\x94", {0x2554}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"a\xffz", {'a', Dropped, 'z'}},         // a byte that starts nothing
        {"\x80z", {Dropped, 'z'}},               // a stray continuation
        {"\xf8\x80z", {Dropped, Dropped, 'z'}},  // no form has five bytes any more
        {"\xc3z", {'z'}},                        // cut short: the cutting byte still counts
        {"\xe2\x95\xc3\xa9", {0xE9}},            // cut short by the start of another
        {"\xe0\x80z", {'z'}},                    // an overlong form cut short is only cut short
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(ReadUtf8(c.Bytes), c.Expected) << "bytes " << testing::PrintToString(std::string(c.Bytes));
}

struct FormCase {
    const char* Bytes;
    long Expected;  // the character, or Refused
    const char* What;
};

// Each form is followed by a z, which must still arrive on its own.
TEST(TakeUtf8Byte, RefusesFormsThatCarryNoCharacterAsAWholeAndReadsTheirNeighbours)
{
    const FormCase cases[] = {
        {"\xe0\x80\xaf", Refused, "/ in three bytes"},
        {"\xe0\x80\x8d", Refused, "carriage return in three bytes"},
        {"\xc0\xaf", Refused, "/ in two bytes"},
        {"\xc1\xbf", Refused, "DEL in two bytes"},
        {"\xf0\x80\x80\xaf", Refused, "/ in four bytes"},
        {"\xe0\x9f\xbf", Refused, "U+07FF in three bytes"},
        {"\xf0\x8f\xbf\xbf", Refused, "U+FFFF in four bytes"},
        {"\xed\xa0\x80", Refused, "the first surrogate, U+D800"},
        {"\xed\xbf\xbf", Refused, "the last surrogate, U+DFFF"},
        {"\xf4\x90\x80\x80", Refused, "U+110000, one past the last character"},
        {"\xf5\x80\x80\x80", Refused, "a lead byte past U+10FFFF"},
        {"\xf7\xbf\xbf\xbf", Refused, "the last four-byte form"},
        {"\xc2\x80", 0x80, "the least two-byte character"},
        {"\xc2\xa0", 0xA0, "no-break space"},
        {"\xdf\xbf", 0x7FF, "the last two-byte character"},
        {"\xe0\xa0\x80", 0x800, "the least three-byte character"},
        {"\xed\x9f\xbf", 0xD7FF, "just below the surrogates"},
        {"\xee\x80\x80", 0xE000, "just above the surrogates"},
        {"\xef\xbf\xbd", 0xFFFD, "the replacement character"},
        {"\xf0\x90\x80\x80", 0x10000, "the least four-byte character"},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, "the last character"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(ReadUtf8(std::string(c.Bytes) + "z"), (std::vector<long>{c.Expected, 'z'})) << c.What;
}

TEST(DecodeUtf8, GivesTheFirstCharacterOrTheReplacementCharacter)
{
    const FormCase cases[] = {
        {"A\xe2\x95\x94", 'A', "ASCII"},
        {"\xe2\x95\x94" "A", 0x2554, "a frame corner"},
        {"\xe0\x80\xaf", 0xFFFD, "an overlong form"},
        {"\xe2\x95", 0xFFFD, "a character cut short by the text's end"},
        {"", 0xFFFD, "nothing"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(static_cast<long>(DecodeUtf8(c.Bytes)), c.Expected) << c.What;
}

}  // namespace
