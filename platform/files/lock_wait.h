// SPDX-License-Identifier: MIT
#pragma once
// How a wait for a file lock another run holds goes on. The files know nothing of a screen or
// keys: what only the caller can do while it waits is handed in as plain functions, and a caller
// without a screen (a run being ended, a server) hands in none.
#include <functional>
#include <string>
#include <string_view>

struct LockWait {
    // Between two looks at the lock, and between two chunks of a read under it: may end the run
    // (a break key, a hang-up). None: nothing to look at.
    void (*Look)() = nullptr;
    // The pause between two looks. None: a plain sleep.
    void (*Pause)(int milliseconds) = nullptr;
    // Shows Notice where the next message goes once a wait has lasted half a second, and blanks
    // of its length once the lock is got. None: nothing is said.
    void (*Say)(std::string_view text) = nullptr;
    std::string Notice = {};
    // A wait given up after this long (a run being ended); below 0: as long as it takes.
    int GiveUpAfterMs = -1;
};

// Looks again and again whether got() says the file is had, rather than blocking, so that the
// caller can act on keys and signals meanwhile; a look every 50 ms, as wait says. False when the
// wait was given up.
bool WaitUntil(const std::function<bool()>& got, const LockWait& wait);
