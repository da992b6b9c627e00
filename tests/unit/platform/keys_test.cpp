#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

std::vector<int> Codes(KeyCodes keys)
{
    return std::vector<int>(keys.Codes, keys.Codes + keys.Count);
}

struct CharacterCase {
    char32_t Character;
    std::vector<int> Expected;
};

TEST(KeyCodesForCharacter, GivesThePcCodes)
{
    const CharacterCase cases[] = {
        {U'a', {97}},
        {13, {13}},       // Enter
        {127, {8}},       // Backspace as most terminals send it
        {8, {8}},         // Backspace as the rest do
        {27, {27}},       // Esc
        {9, {9}},         // Tab
        {1, {1}},         // Ctrl-A
        {19, {19}},       // Ctrl-S
        {26, {26}},       // Ctrl-Z, should it arrive as a character
        {0, {0, 3}},      // Ctrl-@, an extended key on the PC
        {U'é', {130}},    // code page 437 has it
        {U'╔', {201}},
        {U'€', {}},       // code page 437 has none: dropped
        {0x1F600, {}},
        {0x85, {}},       // a C1 control
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesForCharacter(c.Character)), c.Expected) << "character " << static_cast<long>(c.Character);
}

struct NamedCase {
    NamedKey Key;
    std::vector<int> Expected;
};

TEST(KeyCodesForNamedKey, GivesZeroAndTheScanCode)
{
    const NamedCase cases[] = {
        {NamedKey::Enter, {13}},     {NamedKey::Backspace, {8}},
        {NamedKey::F1, {0, 59}},     {NamedKey::F3, {0, 61}},        {NamedKey::F10, {0, 68}},
        {NamedKey::F11, {0, 133}},   {NamedKey::F12, {0, 134}},
        {NamedKey::Up, {0, 72}},     {NamedKey::Down, {0, 80}},      {NamedKey::Left, {0, 75}},
        {NamedKey::Right, {0, 77}},  {NamedKey::Home, {0, 71}},      {NamedKey::End, {0, 79}},
        {NamedKey::PageUp, {0, 73}}, {NamedKey::PageDown, {0, 81}},  {NamedKey::Insert, {0, 82}},
        {NamedKey::Delete, {0, 83}},
    };
    for (const NamedCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesForNamedKey(c.Key)), c.Expected) << "key " << static_cast<int>(c.Key);
}

// Feeds bytes through one reader; the characters read, with -1 for each dropped byte.
std::vector<long> ReadUtf8(const std::string& bytes)
{
    Utf8Reader reader;
    std::vector<long> read;
    for (char b : bytes) {
        char32_t character = 0;
        const Utf8Step step = TakeUtf8Byte(reader, static_cast<unsigned char>(b), character);
        if (step == Utf8Step::Character)
            read.push_back(static_cast<long>(character));
        else if (step == Utf8Step::Dropped)
            read.push_back(-1);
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
        {"a\xffz", {'a', -1, 'z'}},              // a byte that starts nothing
        {"\x80z", {-1, 'z'}},                    // a stray continuation
        {"\xc3z", {'z'}},                        // cut short: the cutting byte still counts
        {"\xe2\x95\xc3\xa9", {0xE9}},            // cut short by the start of another
        {"\xc0\xaf", {-1, -1}},                  // an overlong form
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(ReadUtf8(c.Bytes), c.Expected) << "bytes " << testing::PrintToString(std::string(c.Bytes));
}

struct SequenceCase {
    std::u32string AfterEscape;
    bool Complete;
};

TEST(EscapeSequenceComplete, FindsTheEndOfUnknownSequences)
{
    const SequenceCase cases[] = {
        {U"[", false},
        {U"[1;5", false},
        {U"[1;5A", true},
        {U"[200~", true},
        {U"[[", false},        // the Linux console's F1 to F5 are ESC [ [ letter
        {U"[[A", true},
        {U"O", false},
        {U"OP", true},
        {U"a", true},          // Alt and a key
        {U"]0;title", false},  // a string, until BEL or ESC backslash
        {U"]0;title\x07", true},
        {U"]0;t\x1b\\", true},
        {U"[\x01", true},      // a control character breaks it off
        {U"[" + std::u32string(40, U'1'), true},  // endless parameters are noise
    };
    for (const SequenceCase& c : cases)
        EXPECT_EQ(EscapeSequenceComplete(c.AfterEscape), c.Complete) << "sequence of " << c.AfterEscape.size();
}

}  // namespace
