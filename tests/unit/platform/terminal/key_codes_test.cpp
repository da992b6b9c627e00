// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/key_codes.h"
#include "platform/keys.h"

namespace {

// KeyCodes holds its codes in a fixed array with a Count. Copying only the first Count makes
// vectors compare by the codes actually set.
std::vector<int> Codes(KeyCodes keys)
{
    return std::vector<int>(keys.Codes, keys.Codes + keys.Count);
}

// 0 then 255, the extended-key pair these tests expect for any key the PC has no code for.
const std::vector<int> Unknown = {0, 255};

struct CharacterCase {
    char32_t Character;
    std::vector<int> Expected;
};

TEST(KeyCodesForCharacter, GivesThePcCodes)
{
    // A character gives its code page 437 value as one code, and an extended key gives 0 then a
    // second code. Line feed and DEL fold into Enter and Backspace. Ctrl-@ becomes 0 then 3, so
    // its 0 is not left as a lone extended prefix.
    const CharacterCase cases[] = {
        {U'a', {97}},
        {13, {13}},       // Enter
        {10, {13}},       // a line feed is Enter too: keypad Enter on some terminals
        {127, {8}},       // Backspace as most terminals send it
        {8, {8}},         // Backspace as the rest do
        {27, {27}},       // Esc
        {9, {9}},         // Tab
        {1, {1}},         // Ctrl-A
        {19, {19}},       // Ctrl-S
        {28, {28}},       // Ctrl-\, a key and not a signal
        {26, {26}},       // Ctrl-Z, should it arrive as a character
        {0, {0, 3}},      // Ctrl-@, an extended key on the PC
        {U'é', {130}},    // code page 437 has it
        {U'╔', {201}},
        {U'€', Unknown},  // code page 437 has none: a key nothing uses
        {0x1F600, Unknown},
        {0x85, Unknown},  // a C1 control
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesForCharacter(c.Character)), c.Expected) << "character " << static_cast<long>(c.Character);
}

struct NamedCase {
    NamedKey Key;
    // A bitwise OR of NoModifier, ShiftHeld, CtrlHeld and AltHeld. Any two held together give
    // Unknown.
    int Modifiers;
    std::vector<int> Expected;
};

TEST(KeyCodesForNamedKey, GivesThePcCodesWithAndWithoutModifiers)
{
    // F1 to F10 run 59 to 68 plain, 84 to 93 with Shift, 94 to 103 with Ctrl, and 104 to 113 with
    // Alt, so Shift-F10 is 84+9=93. F11 and F12 are 133 and 134.
    const NamedCase cases[] = {
        {NamedKey::Enter, NoModifier, {13}},        {NamedKey::Backspace, NoModifier, {8}},
        {NamedKey::F1, NoModifier, {0, 59}},        {NamedKey::F3, NoModifier, {0, 61}},
        {NamedKey::F10, NoModifier, {0, 68}},       {NamedKey::F11, NoModifier, {0, 133}},
        {NamedKey::F12, NoModifier, {0, 134}},      {NamedKey::Up, NoModifier, {0, 72}},
        {NamedKey::Down, NoModifier, {0, 80}},      {NamedKey::Left, NoModifier, {0, 75}},
        {NamedKey::Right, NoModifier, {0, 77}},     {NamedKey::Home, NoModifier, {0, 71}},
        {NamedKey::End, NoModifier, {0, 79}},       {NamedKey::PageUp, NoModifier, {0, 73}},
        {NamedKey::PageDown, NoModifier, {0, 81}},  {NamedKey::Insert, NoModifier, {0, 82}},
        {NamedKey::Delete, NoModifier, {0, 83}},
        {NamedKey::F1, ShiftHeld, {0, 84}},         {NamedKey::F10, ShiftHeld, {0, 93}},
        {NamedKey::F1, CtrlHeld, {0, 94}},          {NamedKey::F10, CtrlHeld, {0, 103}},
        {NamedKey::F1, AltHeld, {0, 104}},          {NamedKey::F10, AltHeld, {0, 113}},
        {NamedKey::Left, CtrlHeld, {0, 115}},       {NamedKey::Right, CtrlHeld, {0, 116}},
        {NamedKey::BackTab, NoModifier, {0, 15}},   // Shift-Tab
        {NamedKey::Up, ShiftHeld, Unknown},         // the PC has no code of its own for it
        {NamedKey::F3, ShiftHeld | CtrlHeld, Unknown},  // nor for two modifiers together
        {NamedKey::Enter, AltHeld, Unknown},
        {NamedKey::KeypadCentre, NoModifier, Unknown},
    };
    for (const NamedCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesForNamedKey(c.Key, c.Modifiers)), c.Expected)
            << "key " << static_cast<int>(c.Key) << " with " << c.Modifiers;
}

TEST(KeyCodesForAltCharacter, GivesTheScanCodeOfTheKeyThatTypesIt)
{
    // Alt with a letter gives the scan code of its key: the q to p row is 16 to 25, a to l is 30
    // to 38, and z to m is 44 to 50. Digits 1 to 0 give 120 to 129, then - and = give 130 and 131.
    const CharacterCase cases[] = {
        {U'q', {0, 16}}, {U'p', {0, 25}}, {U'a', {0, 30}}, {U'l', {0, 38}}, {U'z', {0, 44}}, {U'm', {0, 50}},
        {U'X', {0, 45}},   // Shift makes no difference
        {U'1', {0, 120}}, {U'0', {0, 129}}, {U'-', {0, 130}}, {U'=', {0, 131}},
        {U'[', Unknown}, {U'é', Unknown}, {13, Unknown},
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesForAltCharacter(c.Character)), c.Expected) << "character " << static_cast<long>(c.Character);
}

struct WithAltCase {
    // A key already turned into PC codes, to which Alt is added.
    KeyCodes Key;
    std::vector<int> Expected;
    const char* What;
};

TEST(KeyCodesWithAlt, GivesThePcCodesOfTheKeyWithAlt)
{
    // One-code characters go through the same scan-code table as Alt characters. Function keys add
    // 45, so F1 59 becomes 104 and F3 61 becomes 106, while F12 134 becomes 140. Cursor and
    // editing keys add 80, so Up 72 becomes 152 and Delete 83 becomes 163.
    const WithAltCase cases[] = {
        {{1, {'a'}}, {0, 30}, "Alt-a"},
        {{1, {'Z'}}, {0, 44}, "Alt-Z, Shift making no difference"},
        {{1, {'5'}}, {0, 124}, "Alt-5"},
        {{1, {'='}}, {0, 131}, "Alt-="},
        {{2, {0, 61}}, {0, 106}, "Alt-F3"},
        {{2, {0, 59}}, {0, 104}, "Alt-F1"},
        {{2, {0, 134}}, {0, 140}, "Alt-F12"},
        {{2, {0, 72}}, {0, 152}, "Alt-Up"},
        {{2, {0, 75}}, {0, 155}, "Alt-Left"},
        {{2, {0, 71}}, {0, 151}, "Alt-Home"},
        {{2, {0, 83}}, {0, 163}, "Alt-Delete"},
        {{1, {27}}, Unknown, "Alt-Esc: the PC has no code for it"},
        {{1, {13}}, Unknown, "Alt-Enter"},
        {{1, {8}}, Unknown, "Alt-Backspace"},
        {{1, {130}}, Unknown, "Alt-é"},
        {{2, {0, 15}}, Unknown, "Alt-Shift-Tab"},
        {{2, {0, 86}}, Unknown, "Alt-Shift-F3: two modifiers"},
        {{2, {0, 106}}, Unknown, "Alt with Alt-F3"},
        {{2, {0, 3}}, Unknown, "Alt-Ctrl-@"},
        {{2, {0, 255}}, Unknown, "Alt with a key the PC has no code for"},
    };
    // A key that already carries a modifier (Shift-Tab 15, Shift-F3 86, Alt-F3 106, Ctrl-@ 3) or
    // is itself unknown stays unknown, as do Esc, Enter, Backspace and non-ASCII characters.
    for (const WithAltCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesWithAlt(c.Key)), c.Expected) << c.What;
}

}  // namespace
