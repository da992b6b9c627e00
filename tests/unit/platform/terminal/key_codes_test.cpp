#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/keys.h"

namespace {

std::vector<int> Codes(KeyCodes keys)
{
    return std::vector<int>(keys.Codes, keys.Codes + keys.Count);
}

const std::vector<int> Unknown = {0, 255};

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
    int Modifiers;
    std::vector<int> Expected;
};

TEST(KeyCodesForNamedKey, GivesThePcCodesWithAndWithoutModifiers)
{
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
    const CharacterCase cases[] = {
        {U'q', {0, 16}}, {U'p', {0, 25}}, {U'a', {0, 30}}, {U'l', {0, 38}}, {U'z', {0, 44}}, {U'm', {0, 50}},
        {U'X', {0, 45}},   // Shift makes no difference
        {U'1', {0, 120}}, {U'0', {0, 129}}, {U'-', {0, 130}}, {U'=', {0, 131}},
        {U'[', Unknown}, {U'é', Unknown}, {13, Unknown},
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(Codes(KeyCodesForAltCharacter(c.Character)), c.Expected) << "character " << static_cast<long>(c.Character);
}

// 32 bytes make one unknown key; the rest of the 40 digits and the final are keys again.
std::vector<int> EndlessParameters()
{
    std::vector<int> codes = Unknown;
    codes.insert(codes.end(), 10, '1');
    codes.push_back('~');
    return codes;
}

struct DecodeCase {
    std::string Bytes;
    std::vector<int> Expected;
    const char* What;
};

void ExpectDecoded(const DecodeCase& c, const std::vector<TerminalKeyString>& terminalKeys = {})
{
    const DecodedKeys decoded = DecodeKeys(c.Bytes, terminalKeys, true);
    EXPECT_EQ(decoded.Codes, c.Expected) << c.What;
    EXPECT_EQ(decoded.Used, c.Bytes.size()) << c.What << ": every byte is taken once nothing more comes";
}

TEST(DecodeKeys, TurnsWhatTerminalsSendIntoThePcCodes)
{
    const DecodeCase cases[] = {
        {"g1 \r", {'g', '1', ' ', 13}, "characters, one code each"},
        {"\x7f\x08", {8, 8}, "Backspace both ways"},
        {"\x1c", {28}, "Ctrl-\\"},
        {"\xc3\xa9\xe2\x82\xac", {130, 0, 255}, "é, then € which code page 437 lacks"},
        {"\x1b", {27}, "a lone Esc"},
        {"\x1b\x1b", {27, 27}, "Esc twice"},
        // Cursor keys in both cursor modes, and Home and End in their several forms.
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}, "cursor keys, normal mode"},
        {"\x1bOA\x1bOD", {0, 72, 0, 75}, "cursor keys, application mode"},
        {"\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}, "Home and End"},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0, 82, 0, 83, 0, 73, 0, 81}, "Insert, Delete, PgUp, PgDn"},
        // Function keys: xterm, VT220 and the Linux console.
        {"\x1bOP\x1bOR\x1b[15~\x1b[21~", {0, 59, 0, 61, 0, 63, 0, 68}, "F1, F3, F5, F10"},
        {"\x1b[11~\x1b[13~\x1b[23~\x1b[24~", {0, 59, 0, 61, 0, 133, 0, 134}, "F1, F3, F11, F12 as VT220"},
        {"\x1b[[A\x1b[[C\x1b[[E", {0, 59, 0, 61, 0, 63}, "F1, F3, F5 on the Linux console"},
        // Modifiers: 1;m with m - 1 the sum of Shift 1, Alt 2, Ctrl 4.
        {"\x1b[1;2R", {0, 86}, "Shift-F3, xterm"},
        {"\x1b[25~", {0, 86}, "Shift-F3, VT220 and rxvt (F13)"},
        {"\x1b[34~", {0, 93}, "Shift-F10 (F20)"},
        {"\x1b[13;2~", {0, 86}, "Shift-F3 as F3 with a modifier"},
        {"\x1b[1;5P\x1b[21;5~", {0, 94, 0, 103}, "Ctrl-F1, Ctrl-F10"},
        {"\x1b[1;3Q\x1b[24;3~", {0, 105, 0, 140}, "Alt-F2, Alt-F12"},
        {"\x1bO2P", {0, 84}, "Shift-F1 from an older xterm"},
        {"\x1b[1;5D\x1b[1;5C", {0, 115, 0, 116}, "Ctrl-Left, Ctrl-Right"},
        {"\x1bOd\x1bOc", {0, 115, 0, 116}, "Ctrl-Left, Ctrl-Right from rxvt"},
        {"\x1b[1;5A", {0, 141}, "Ctrl-Up"},
        {"\x1b[11^", {0, 94}, "Ctrl-F1 from rxvt"},
        {"\x1b[Z", {0, 15}, "Shift-Tab"},
        {"\x1b[1;2A", Unknown, "Shift-Up: no code of its own"},
        {"\x1b[1;6R", Unknown, "Ctrl-Shift-F3"},
        // Alt as Esc before a character.
        {"\x1bx", {0, 45}, "Alt-x"},
        {"\x1bG\x1b" "e", {0, 34, 0, 18}, "Alt-G and Alt-e: their scan codes, not their letters"},
        {"\x1b\xc3\xa9", Unknown, "Alt-é"},
        {"\x1bP", {0, 25}, "Alt-P alone, though ESC P may start a string"},
        // The keypad in application mode.
        {"\x1bOM", {13}, "keypad Enter"},
        {"\x1bOp\x1bOq\x1bOy", {'0', '1', '9'}, "keypad digits"},
        {"\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn", {'+', '-', '*', '/', '.'}, "keypad operators and point"},
        {"\x1b[E\x1bOE", {0, 255, 0, 255}, "keypad 5 without NumLock"},
        // Sequences nothing knows: one unknown key each, and the bytes after them are keys again.
        {"\x1b[99z", Unknown, "an unknown CSI final"},
        {"\x1b[?1;2c", Unknown, "a device attributes report"},
        {"\x1b[12;40R", Unknown, "a cursor position report is not Shift-F3"},
        {"\x1b[1;5" "\x01" "a", {0, 255, 1, 'a'}, "a control character breaks a sequence off"},
        {"\x1b[" + std::string(40, '1') + "~", EndlessParameters(), "endless parameters are noise"},
        {"\x1b[1;5", Unknown, "a sequence cut short"},
        {"\x1b[", Unknown, "Alt-[ or a sequence cut short"},
        {"\x1b]0;title\x07" "a", {'a'}, "an OSC string gives no key"},
        {"\x1bP1$r0m\x1b\\b", {'b'}, "a DCS string gives no key"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c);
}

// A form that carries no character is one key nothing uses, and the z after it is a z.
TEST(DecodeKeys, AFormThatCarriesNoCharacterIsOneUnknownKey)
{
    const std::vector<int> UnknownThenZ = {0, 255, 'z'};
    const DecodeCase cases[] = {
        {"\xe0\x80\xafz", UnknownThenZ, "/ in three bytes is not /"},
        {"\xe0\x80\x8dz", UnknownThenZ, "carriage return in three bytes is not Enter"},
        {"\xc0\xafz", UnknownThenZ, "/ in two bytes"},
        {"\xc1\xbfz", UnknownThenZ, "DEL in two bytes is not Backspace"},
        {"\xf0\x80\x80\xafz", UnknownThenZ, "/ in four bytes"},
        {"\xed\xa0\x80z", UnknownThenZ, "a surrogate"},
        {"\xf4\x90\x80\x80z", UnknownThenZ, "past U+10FFFF"},
        {"\xf5\x80\x80\x80z", UnknownThenZ, "a lead byte past U+10FFFF"},
        {"\x1b\xc1\xb8z", UnknownThenZ, "Alt with x in two bytes is not Alt-x"},
        {"\xe0\x80z", {'z'}, "cut short: nothing, as for any character cut short"},
        {"\xc2\xa0z", {255, 'z'}, "no-break space, which code page 437 has"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c);
}

TEST(DecodeKeys, TriesTheTerminalDescriptionsKeyStringsFirst)
{
    const std::vector<TerminalKeyString> terminalKeys = {
        {"\x1b[M", KeyCodes{2, {0, 61}}},     // an odd terminal's F3
        {"\x1b[M~", KeyCodes{2, {0, 62}}},    // and its F4: the longest string wins
    };
    const DecodeCase cases[] = {
        {"\x1b[M", {0, 61}, "the description's F3"},
        {"\x1b[M~", {0, 62}, "the description's F4"},
        {"\x1b[M\x1b[M~", {0, 61, 0, 62}, "one after the other"},
        {"\x1b[A", {0, 72}, "the usual forms still work"},
    };
    for (const DecodeCase& c : cases)
        ExpectDecoded(c, terminalKeys);
}

struct PartCase {
    std::string Bytes;
    std::vector<int> Codes;  // before anything more comes
    std::size_t Used;
    const char* What;
};

TEST(DecodeKeys, WaitsForTheRestOfAKeyUntilNothingMoreComes)
{
    const PartCase cases[] = {
        {"\x1b", {}, 0, "Esc or the start of a sequence"},
        {"\x1b[1;5", {}, 0, "a CSI sequence so far"},
        {"\x1bO", {}, 0, "an SS3 sequence so far"},
        {"\x1b[[", {}, 0, "a Linux console key so far"},
        {"\x1b]0;title", {}, 0, "a string so far"},
        {"a\xe2\x82", {'a'}, 1, "a character so far"},
        {"a\x1b[A\x1b", {'a', 0, 72}, 4, "whole keys go ahead of a part"},
    };
    for (const PartCase& c : cases) {
        const DecodedKeys decoded = DecodeKeys(c.Bytes, {}, false);
        EXPECT_EQ(decoded.Codes, c.Codes) << c.What;
        EXPECT_EQ(decoded.Used, c.Used) << c.What;
    }
}

}  // namespace
