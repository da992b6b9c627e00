// SPDX-License-Identifier: MIT
#pragma once
// A browser's key events as the PC's key codes, through the tables the terminal uses.
#include <string_view>

#include "platform/terminal/key_codes.h"

// What one keydown means to a game: codes to queue, Ctrl-Break, or nothing (the browser keeps it).
struct KeyDown {
    bool IsBreak = false;
    KeyCodes Codes;  // Count 0: not a key the games see
};

// A keydown's `key` value with its modifiers (a sum of Modifier bits).
KeyDown KeyCodesForKeyDown(std::string_view key, int modifiers);
