// SPDX-License-Identifier: MIT
#pragma once
// Keys read as bytes straight from the terminal and decoded here rather than
// by curses, which knows only the sequences of the terminal's description and
// drops the rest without a trace.
#include <optional>

// Take in what the terminal has to give without waiting; false when it has gone away.
bool TakeInTypedBytes(int descriptor);
// The next key's PC code from what was typed; a key begun is taken as it
// stands once nothing has followed it for a moment.
std::optional<int> NextKeyCode();
// When a key begun is to be taken as it stands (on the monotonic clock); -1 when none is begun.
long long KeyBegunUntil();
// Forget what was typed and read but not yet taken.
void ForgetKeys();
// Whether the character is among the bytes taken in and not yet decoded; if so, everything typed
// is forgotten, as a terminal's interrupt flushes what was typed.
bool InterruptTyped(char interrupt);
