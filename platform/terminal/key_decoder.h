#pragma once
// What a terminal sends for the keys typed, turned into the PC's key codes:
// UTF-8 characters, escape sequences in the forms terminals use (CSI with
// modifiers, SS3, the keypad in either mode, the Linux console's own), Alt as
// Esc before a character, and the key strings the terminal's description names.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "key_codes.h"

// A key string from the terminal's description, checked before the usual forms.
struct TerminalKeyString {
    std::string Bytes;
    KeyCodes Codes;
};

struct DecodedKeys {
    std::vector<int> Codes;  // the PC codes of the whole keys found, in order
    std::size_t Used = 0;    // bytes taken; the rest begin a key not yet whole
};

// Decodes the whole keys at the front of bytes. stalled: nothing more has come
// for a while, so what remains is taken as it is: a lone Esc is the Esc key, a
// sequence cut short one unknown extended key, a character cut short nothing.
// Strings a terminal sends unasked (OSC, DCS) are taken and give no key.
DecodedKeys DecodeKeys(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled);
