// SPDX-License-Identifier: MIT
#pragma once
// How a wait for a file lock another run holds goes on. A run at play waits as long as it takes,
// saying so on the screen, and the player can end it; a run being ended soon gives up.
#include <string>

struct LockWait {
    std::string Notice;   // shown where the next message goes once a wait lasts half a second
    bool Ending = false;  // the run is ending by a signal: no screen, no keys, a few seconds at most
};
