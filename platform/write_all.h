// SPDX-License-Identifier: MIT
#pragma once
// The one loop that writes a whole byte string to a descriptor, for files and the terminal alike.
#include <cerrno>
#include <functional>
#include <poll.h>
#include <string_view>
#include <unistd.h>

// The system's write, or a stand-in a test puts in its place to make a write fail part way.
inline ssize_t (*WriteCall)(int descriptor, const void* bytes, std::size_t count) = ::write;

// Writes all of bytes from the descriptor's offset on, going on after interruptions and
// partial writes and waiting while a non-blocking descriptor is full. False, with errno set,
// when the descriptor fails, or (errno EINTR) as soon as stop says so after a write.
inline bool WriteAll(int descriptor, std::string_view bytes, const std::function<bool()>& stop = {})
{
    while (!bytes.empty()) {
        const ssize_t written = WriteCall(descriptor, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd output{descriptor, POLLOUT, 0};
            poll(&output, 1, -1);
        } else if (errno != EINTR) {
            return false;
        }
        if (stop && stop()) {
            errno = EINTR;
            return false;
        }
    }
    return true;
}
