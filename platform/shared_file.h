// SPDX-License-Identifier: MIT
#pragma once
// Files a device keeps in storage of its own and shares between runs (a browser's storage, shared
// by its tabs), and the pending saves kept beside them. The program reads and writes such a file
// in its folder as any other, while it holds it: holding makes the folder's copy the stored one and
// keeps other runs waiting; releasing stores what the program wrote, with its pending saves, in one
// step. A run that may be ended at any moment without a word (a page) keeps what it would save now
// as its pending save, and the next run to hold the file saves the pending save of one that is
// gone. A terminal's files are the folder's own: holding one is at once and finds nothing.
#include <string>

#include "platform/files/lock_wait.h"
#include "held_file.h"

// Waits while another run holds the file, as wait says (a wait at play never gives up).
HeldFile HoldSharedFile(const std::string& name, const LockWait& wait);
void ReleaseSharedFile(const std::string& name, const FileRelease& release);
