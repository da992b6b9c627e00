// SPDX-License-Identifier: MIT
#include "key_codes.h"

#include <string_view>

#include "glyphs.h"

namespace {

constexpr KeyCodes Character(int code)
{
    return KeyCodes{1, {code, 0}};
}

constexpr KeyCodes Extended(int scanCode)
{
    return KeyCodes{2, {ExtendedKey, scanCode}};
}

constexpr int None = 0;  // the PC has no code for this key with these modifiers

// The PC's scan codes of a named key, alone and with Shift, Ctrl or Alt.
struct NamedKeyCodes {
    NamedKey Key;
    int Plain;
    int WithShift;
    int WithCtrl;
    int WithAlt;
};

const NamedKeyCodes NamedKeys[] = {
    {NamedKey::F1, 59, 84, 94, 104},      {NamedKey::F2, 60, 85, 95, 105},
    {NamedKey::F3, F3ScanCode, 86, 96, 106}, {NamedKey::F4, 62, 87, 97, 107},
    {NamedKey::F5, 63, 88, 98, 108},      {NamedKey::F6, 64, 89, 99, 109},
    {NamedKey::F7, 65, 90, 100, 110},     {NamedKey::F8, 66, 91, 101, 111},
    {NamedKey::F9, 67, 92, 102, 112},     {NamedKey::F10, 68, 93, 103, 113},
    {NamedKey::F11, 133, 135, 137, 139},  {NamedKey::F12, 134, 136, 138, 140},
    {NamedKey::Up, 72, None, 141, 152},   {NamedKey::Down, 80, None, 145, 160},
    {NamedKey::Left, 75, None, 115, 155}, {NamedKey::Right, 77, None, 116, 157},
    {NamedKey::Home, 71, None, 119, 151}, {NamedKey::End, 79, None, 117, 159},
    {NamedKey::PageUp, 73, None, 132, 153}, {NamedKey::PageDown, 81, None, 118, 161},
    {NamedKey::Insert, 82, None, 146, 162}, {NamedKey::Delete, 83, None, 147, 163},
    {NamedKey::BackTab, 15, None, None, None},  // Shift-Tab, as terminals name it
};

// Named keys that give a character rather than a scan code.
struct NamedCharacter {
    NamedKey Key;
    int Code;
};

const NamedCharacter NamedCharacters[] = {
    {NamedKey::Enter, EnterKey},
    {NamedKey::Backspace, BackspaceKey},
};

// Characters a terminal sends for keys whose PC code differs.
struct CharacterCodes {
    char32_t Character;
    KeyCodes Codes;
};

const CharacterCodes SpecialCharacters[] = {
    {0, Extended(3)},               // Ctrl-@ (Ctrl-Space), as the PC gives Ctrl-2
    {'\n', Character(EnterKey)},    // keypad Enter as alacritty sends it, and tmux with the keypad mode off
    {127, Character(BackspaceKey)},  // Backspace on most terminals
};

// Alt with a character: the scan code of the key that types it.
const std::string_view AltRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890-="};
const int AltRowFirstCodes[] = {16, 30, 44, 120};

int ScanCodeFor(NamedKeyCodes codes, int modifiers)
{
    switch (modifiers) {
    case NoModifier:
        return codes.Plain;
    case ShiftHeld:
        return codes.WithShift;
    case CtrlHeld:
        return codes.WithCtrl;
    case AltHeld:
        return codes.WithAlt;
    default:
        return None;  // the PC gives no code for two modifiers together
    }
}

}  // namespace

KeyCodes KeyCodesForCharacter(char32_t character)
{
    for (const CharacterCodes& special : SpecialCharacters)
        if (special.Character == character)
            return special.Codes;
    const int code = CodeForUnicode(character);
    return code < 0 ? UnknownKey : Character(code);
}

KeyCodes KeyCodesForNamedKey(NamedKey key, int modifiers)
{
    for (const NamedCharacter& named : NamedCharacters)
        if (named.Key == key && modifiers == NoModifier)
            return Character(named.Code);
    for (const NamedKeyCodes& named : NamedKeys) {
        if (named.Key != key)
            continue;
        const int scanCode = ScanCodeFor(named, modifiers);
        return scanCode == None ? UnknownKey : Extended(scanCode);
    }
    return UnknownKey;
}

KeyCodes KeyCodesForAltCharacter(char32_t character)
{
    const char32_t lower = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    for (int row = 0; row < static_cast<int>(std::size(AltRows)); ++row) {
        const std::size_t at = lower < 128 ? AltRows[row].find(static_cast<char>(lower)) : std::string_view::npos;
        if (at != std::string_view::npos)
            return Extended(AltRowFirstCodes[row] + static_cast<int>(at));
    }
    return UnknownKey;
}

KeyCodes KeyCodesWithAlt(KeyCodes key)
{
    if (key.Count == 1 && key.Codes[0] < 128)
        return KeyCodesForAltCharacter(static_cast<char32_t>(key.Codes[0]));  // code page 437 is ASCII there
    for (const NamedKeyCodes& named : NamedKeys)
        if (key.Count == 2 && named.Plain == key.Codes[1] && named.WithAlt != None)
            return Extended(named.WithAlt);
    return UnknownKey;
}
