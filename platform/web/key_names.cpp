// SPDX-License-Identifier: MIT
#include "key_names.h"

#include <string>

#include "platform/terminal/utf8.h"

namespace {

// The browser's names of the keys the games take (KeyboardEvent.key). The other function keys,
// Tab and the browser's shortcuts are left to the browser, so that a keyboard user can reload,
// zoom, go back and move between the page's controls while a game runs.
struct KeyName {
    std::string_view Name;
    NamedKey Key;
};

const KeyName KeyNames[] = {
    {"F3", NamedKey::F3},          {"Enter", NamedKey::Enter},   {"Backspace", NamedKey::Backspace},
    {"ArrowUp", NamedKey::Up},     {"ArrowDown", NamedKey::Down}, {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right}, {"Home", NamedKey::Home},   {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp},  {"PageDown", NamedKey::PageDown}, {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},  {"Clear", NamedKey::KeypadCentre},
};

constexpr char32_t Escape = 27;

// Ctrl with these letters is the games' own: C is Ctrl-Break, and the drill's line input takes
// S to remove a character and A to remove the line. Ctrl with any other key is the browser's.
const char32_t ControlLetters[] = {'A', 'C', 'S'};

constexpr KeyCodes NoKey{};

KeyDown Codes(KeyCodes codes)
{
    return KeyDown{false, codes};
}

bool IsOneCharacter(std::string_view key)
{
    const unsigned char lead = static_cast<unsigned char>(key.front());
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length;
}

// The one character a key types, or 0 for a named key (Shift, Tab, F5, Dead and the like).
char32_t TypedCharacter(std::string_view key)
{
    if (key.empty() || !IsOneCharacter(key))
        return 0;
    return DecodeUtf8(std::string(key).c_str());
}

KeyDown ForControl(char32_t character)
{
    const char32_t upper = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    for (const char32_t letter : ControlLetters)
        if (upper == letter)
            return upper == 'C' ? KeyDown{true, NoKey} : Codes(KeyCodesForCharacter(upper - '@'));
    return Codes(NoKey);
}

}  // namespace

KeyDown KeyCodesForKeyDown(std::string_view key, int modifiers)
{
    const bool ctrl = (modifiers & CtrlHeld) != 0;
    const bool alt = (modifiers & AltHeld) != 0;
    const char32_t typed = TypedCharacter(key);
    if (ctrl && alt)  // AltGr, as Windows reports it: the character it types
        return Codes(typed != 0 ? KeyCodesForCharacter(typed) : NoKey);
    if (alt)
        return Codes(NoKey);
    if (ctrl)
        return ForControl(typed);
    if (key == "F3" && modifiers != NoModifier)
        return Codes(NoKey);
    for (const KeyName& named : KeyNames)
        if (named.Name == key)
            return Codes(KeyCodesForNamedKey(named.Key, modifiers));
    if (key == "Escape")
        return Codes(KeyCodesForCharacter(Escape));
    return Codes(typed != 0 ? KeyCodesForCharacter(typed) : NoKey);
}
