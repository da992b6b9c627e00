// SPDX-License-Identifier: MIT
#pragma once
// Writing whole byte strings to a file descriptor, and plain text to standard output.
#include <string_view>

// Write all of bytes, going on after interruptions and partial writes; false
// with errno set when the descriptor fails, or when a hang-up or termination
// arrives meanwhile or the end's time for writing is up (errno EINTR).
bool WriteAllBytes(int descriptor, std::string_view bytes);
// Write text to standard output as plain terminal text; 0, or the errno of the failed write.
int WritePlainText(std::string_view text);
// Standard output is a terminal a screen can be drawn on: a known type that can move its cursor.
bool StandardOutputCanShowScreen();
