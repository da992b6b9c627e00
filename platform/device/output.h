#pragma once
// Writing whole byte strings to a file descriptor.
#include <string_view>

// Write all of bytes, going on after interruptions and partial writes; false
// with errno set when the descriptor fails, or when a hang-up or termination
// arrives meanwhile (errno EINTR).
bool WriteAllBytes(int descriptor, std::string_view bytes);
