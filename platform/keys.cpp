/*
 * Turns terminal input into the key codes the rest of the program takes. A plain character becomes
 * a count of one and its code; an extended key becomes a count of two, a zero and a scan code.
 * Bytes are decoded one at a time as UTF-8, and escape sequences are judged complete by the
 * character that follows the escape. The reader passed to TakeUtf8Byte carries a partial character
 * from call to call, so bytes must be fed to it in order.
 */
#include "keys.h"

#include "glyphs.h"

namespace {

struct NamedKeyCodes {
    NamedKey Key;
    KeyCodes Codes;
};

constexpr KeyCodes Character(int code)
{
    return KeyCodes{1, {code, 0}};
}

// A zero first code marks the key as extended; F1, for example, becomes {2, {0, 59}}.
constexpr KeyCodes Extended(int scanCode)
{
    return KeyCodes{2, {0, scanCode}};
}

const NamedKeyCodes NamedKeys[] = {
    {NamedKey::Enter, Character(13)},   {NamedKey::Backspace, Character(8)},
    {NamedKey::F1, Extended(59)},       {NamedKey::F2, Extended(60)},
    {NamedKey::F3, Extended(61)},       {NamedKey::F4, Extended(62)},
    {NamedKey::F5, Extended(63)},       {NamedKey::F6, Extended(64)},
    {NamedKey::F7, Extended(65)},       {NamedKey::F8, Extended(66)},
    {NamedKey::F9, Extended(67)},       {NamedKey::F10, Extended(68)},
    {NamedKey::F11, Extended(133)},     {NamedKey::F12, Extended(134)},
    {NamedKey::Up, Extended(72)},       {NamedKey::Down, Extended(80)},
    {NamedKey::Left, Extended(75)},     {NamedKey::Right, Extended(77)},
    {NamedKey::Home, Extended(71)},     {NamedKey::End, Extended(79)},
    {NamedKey::PageUp, Extended(73)},   {NamedKey::PageDown, Extended(81)},
    {NamedKey::Insert, Extended(82)},   {NamedKey::Delete, Extended(83)},
};

// Characters a terminal sends for keys whose PC code differs.
struct CharacterCodes {
    char32_t Character;
    KeyCodes Codes;
};

// These are searched before CodeForUnicode, so they override whatever code it would give; 127, for
// example, becomes the code of 8.
const CharacterCodes SpecialCharacters[] = {
    {0, Extended(3)},     // Ctrl-@ (Ctrl-Space), as the PC gives Ctrl-2
    {127, Character(8)},  // Backspace on most terminals
};

// Lead bytes of UTF-8 characters of two, three and four bytes (C0, C1 and
// F5 up only ever start overlong or impossible forms).
struct Utf8Lead {
    unsigned char First;
    unsigned char Last;
    unsigned char ValueBits;
    int Continuations;
};

// ValueBits keeps the lead byte's share of the value. For 0xE2, 0xE2 & 0x0F gives 2, with two
// continuation bytes to follow.
const Utf8Lead Utf8Leads[] = {
    {0xC2, 0xDF, 0x1F, 1},
    {0xE0, 0xEF, 0x0F, 2},
    {0xF0, 0xF4, 0x07, 3},
};

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

constexpr char32_t Escape = 27;
constexpr std::size_t LongestSequence = 32;  // beyond this it is noise, not a key

bool IsFinalByte(char32_t c)
{
    return c >= 0x40 && c <= 0x7E;
}

bool IsParameterOrIntermediate(char32_t c)
{
    return c >= 0x20 && c <= 0x3F;
}

// ESC [ parameters intermediates final; the Linux console's F1-F5 are ESC [ [ letter.
bool ControlSequenceComplete(std::u32string_view afterBracket)
{
    if (afterBracket.empty())
        return false;
    // This is the console's ESC [ [ letter form: "[A" is complete at two characters.
    if (afterBracket.front() == '[')
        return afterBracket.size() >= 2;
    const char32_t last = afterBracket.back();
    // A byte outside the parameter range also ends the sequence, so a malformed one is not waited
    // on forever.
    return IsFinalByte(last) || !IsParameterOrIntermediate(last);
}

// Strings the terminal sends (OSC, DCS) end with BEL or ESC backslash.
bool StringSequenceComplete(std::u32string_view body)
{
    if (body.empty())
        return false;
    const char32_t last = body.back();
    // BEL is 7; the other ending is ESC followed by a backslash.
    return last == 7 || (last == '\\' && body.size() >= 2 && body[body.size() - 2] == Escape);
}

}  // namespace

KeyCodes KeyCodesForCharacter(char32_t character)
{
    for (const CharacterCodes& special : SpecialCharacters)
        if (special.Character == character)
            return special.Codes;
    const int code = CodeForUnicode(character);
    return code < 0 ? KeyCodes{} : Character(code);
}

KeyCodes KeyCodesForNamedKey(NamedKey key)
{
    for (const NamedKeyCodes& named : NamedKeys)
        if (named.Key == key)
            return named.Codes;
    return KeyCodes{};
}

Utf8Step TakeUtf8Byte(Utf8Reader& reader, unsigned char byte, char32_t& character)
{
    // A continuation byte counts only while a character is under way; otherwise it falls through
    // and is dropped below.
    if (reader.Missing > 0 && IsContinuation(byte)) {
        // Each continuation adds six bits. For E2 82 AC the value goes 2, then 0x82, then 0x20AC.
        reader.Value = (reader.Value << 6) | (byte & 0x3F);
        if (--reader.Missing > 0)
            return Utf8Step::NeedMore;
        character = reader.Value;
        return Utf8Step::Character;
    }
    // Any other byte abandons a partial character and is read afresh, so the byte itself is not
    // lost.
    reader = Utf8Reader{};
    for (const Utf8Lead& lead : Utf8Leads) {
        if (byte >= lead.First && byte <= lead.Last) {
            reader.Value = byte & lead.ValueBits;
            reader.Missing = lead.Continuations;
            break;
        }
    }
    if (reader.Missing > 0)
        return Utf8Step::NeedMore;
    // A stray continuation or an impossible lead is dropped; bytes below 0x80 are ASCII.
    if (byte >= 0x80)
        return Utf8Step::Dropped;
    character = byte;
    return Utf8Step::Character;
}

bool EscapeSequenceComplete(std::u32string_view afterEscape)
{
    if (afterEscape.empty())
        return false;
    // Thirty-two characters end a sequence whatever they hold.
    if (afterEscape.size() >= LongestSequence)
        return true;
    const std::u32string_view rest = afterEscape.substr(1);
    switch (afterEscape.front()) {
    case '[':
        return ControlSequenceComplete(rest);
    case 'O':
        // ESC O takes exactly one more character, as in ESC O P.
        return rest.size() == 1;
    case ']':
    case 'P':
        return StringSequenceComplete(rest);
    default:
        return true;  // Alt and a key: two characters
    }
}
