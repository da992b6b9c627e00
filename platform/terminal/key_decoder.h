// SPDX-License-Identifier: MIT
#pragma once
// What a terminal sends for the keys typed, turned into the PC's key codes:
// UTF-8 characters, escape sequences in the forms terminals use (CSI with
// modifiers, SS3, the keypad in either mode, the Linux console's own), the key
// strings the terminal's description names, and Esc before any of these as
// that key with Alt.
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

// How much of a key the bytes at the front make.
enum class KeyProgress {
    NoKeyYet,    // no key begins here (from DecodeKey: there are no bytes)
    PartOfAKey,  // the start of a key whose rest has not come yet
    WholeKey,    // a whole key
};

struct FrontKey {
    KeyProgress Progress = KeyProgress::NoKeyYet;
    std::size_t Length = 0;  // the bytes a whole key takes
    KeyCodes Codes;          // its PC codes; none for bytes that make no key (a terminal's report)
};

// The key at the front of bytes. stalled: nothing more has come for a while, so
// what there is is taken as it is: a lone Esc is the Esc key, a sequence cut
// short one unknown extended key, a character cut short nothing; never part of a key.
// Strings a terminal sends unasked (OSC, DCS) are taken and give no key.
FrontKey DecodeKey(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled);

struct DecodedKeys {
    std::vector<int> Codes;  // the PC codes of the whole keys found, in order
    std::size_t Used = 0;    // bytes taken; the rest begin a key not yet whole
};

// The whole keys at the front of bytes, one DecodeKey after another.
DecodedKeys DecodeKeys(std::string_view bytes, const std::vector<TerminalKeyString>& terminalKeys, bool stalled);
