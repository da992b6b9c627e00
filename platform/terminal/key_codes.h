// SPDX-License-Identifier: MIT
#pragma once
// Keys as a terminal delivers them (named keys with Shift, Alt or Ctrl, typed
// characters), turned into the PC's key codes.
#include "platform/keys.h"

// Keys a terminal names rather than types.
enum class NamedKey {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    Enter, Backspace, BackTab, KeypadCentre,
};

// Shift, Alt and Ctrl held with a key, as terminals number them (xterm's
// parameter less one).
enum Modifier { NoModifier = 0, ShiftHeld = 1, AltHeld = 2, CtrlHeld = 4 };

// One key's codes: one character code, or ExtendedKey and a scan code.
struct KeyCodes {
    int Count = 0;
    int Codes[2] = {0, 0};
};

constexpr KeyCodes UnknownKey{2, {ExtendedKey, UnknownScanCode}};

// A typed character's codes: its code page 437 code, or an unknown extended key.
KeyCodes KeyCodesForCharacter(char32_t character);
// A named key with modifiers (a sum of Modifier bits): the PC's codes where
// it has them, otherwise an unknown extended key.
KeyCodes KeyCodesForNamedKey(NamedKey key, int modifiers = NoModifier);
// Alt held with a typed character: the PC's codes for Alt and a letter, a digit, - or =.
KeyCodes KeyCodesForAltCharacter(char32_t character);
// A key given as the PC's codes, with Alt held as well: the PC's codes for it
// where it has them (Alt-F3, Alt-Up, Alt and a letter), otherwise an unknown
// extended key, as for a key that already has a modifier.
KeyCodes KeyCodesWithAlt(KeyCodes key);
