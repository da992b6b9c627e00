// SPDX-License-Identifier: MIT
#include "key_names.h"

#include <string>

#include "platform/terminal/utf8.h"

namespace {

// The browser's names of the keys a PC names (KeyboardEvent.key).
struct KeyName {
    std::string_view Name;
    NamedKey Key;
};

const KeyName KeyNames[] = {
    {"F1", NamedKey::F1},          {"F2", NamedKey::F2},         {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},          {"F5", NamedKey::F5},         {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},          {"F8", NamedKey::F8},         {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},        {"F11", NamedKey::F11},       {"F12", NamedKey::F12},
    {"ArrowUp", NamedKey::Up},     {"ArrowDown", NamedKey::Down}, {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right}, {"Home", NamedKey::Home},   {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp},  {"PageDown", NamedKey::PageDown}, {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},  {"Enter", NamedKey::Enter},   {"Backspace", NamedKey::Backspace},
    {"Clear", NamedKey::KeypadCentre},
};

// Named keys that type a character.
struct KeyCharacter {
    std::string_view Name;
    char32_t Character;
};

const KeyCharacter KeyCharacters[] = {{"Escape", 27}, {"Tab", 9}};

constexpr KeyCodes NoKey{};

KeyDown Codes(KeyCodes codes)
{
    return KeyDown{false, codes};
}

// Ctrl with a character gives its control code where the PC has one: Ctrl-A 1 ... Ctrl-_ 31.
KeyCodes ControlCodes(char32_t character)
{
    const char32_t upper = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    if (upper == ' ' || upper == '2')
        return KeyCodesForCharacter(0);
    if (upper >= '@' && upper <= '_')
        return KeyCodesForCharacter(upper - '@');
    return UnknownKey;
}

KeyDown ForCharacter(char32_t character, int modifiers)
{
    if ((modifiers & CtrlHeld) != 0 && (modifiers & AltHeld) != 0)
        return Codes(KeyCodesForCharacter(character));  // AltGr, as Windows reports it
    if ((modifiers & CtrlHeld) != 0)
        return character == 'c' || character == 'C' ? KeyDown{true, NoKey} : Codes(ControlCodes(character));
    if ((modifiers & AltHeld) != 0)
        return Codes(KeyCodesForAltCharacter(character));
    return Codes(KeyCodesForCharacter(character));
}

bool IsOneCharacter(std::string_view key)
{
    const unsigned char lead = static_cast<unsigned char>(key.front());
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length;
}

}  // namespace

KeyDown KeyCodesForKeyDown(std::string_view key, int modifiers)
{
    for (const KeyName& named : KeyNames)
        if (named.Name == key)
            return Codes(KeyCodesForNamedKey(named.Key, modifiers));
    if (key == "Tab" && modifiers == ShiftHeld)
        return Codes(KeyCodesForNamedKey(NamedKey::BackTab));
    for (const KeyCharacter& named : KeyCharacters)
        if (named.Name == key)
            return ForCharacter(named.Character, modifiers & ~ShiftHeld);
    if (key.empty() || !IsOneCharacter(key))
        return Codes(NoKey);  // Shift, Control, CapsLock, Dead and the like: no key of their own
    return ForCharacter(DecodeUtf8(std::string(key).c_str()), modifiers & ~ShiftHeld);
}
