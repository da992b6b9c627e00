#pragma once
// What the terminal delivers, turned into the PC's key codes: a character
// code, or 0 followed by a scan code for an extended key.
#include <string_view>

// Keys a terminal names rather than types.
enum class NamedKey {
    Enter, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
};

// One key's codes; Count 0 means the PC has no such key and it is dropped.
struct KeyCodes {
    int Count = 0;
    int Codes[2] = {0, 0};
};

KeyCodes KeyCodesForCharacter(char32_t character);
KeyCodes KeyCodesForNamedKey(NamedKey key);

// Collects the bytes of one UTF-8 character as they arrive.
struct Utf8Reader {
    char32_t Value = 0;
    int Missing = 0;  // continuation bytes still to come
};

enum class Utf8Step { Character, NeedMore, Dropped };

// Take one byte: Character with the character read, NeedMore, or Dropped for a
// byte that starts no character. A character cut short is dropped and the byte
// that cut it starts afresh, so no good character after a bad one is lost.
Utf8Step TakeUtf8Byte(Utf8Reader& reader, unsigned char byte, char32_t& character);

// Whether the characters that followed an Esc (at least one) make a whole
// escape sequence yet, so that an unknown sequence can be dropped as one key.
bool EscapeSequenceComplete(std::u32string_view afterEscape);
