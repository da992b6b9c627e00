// SPDX-License-Identifier: MIT
#pragma once
// What reading and saving text files share: locks that runs sharing a file honour (POSIX
// record locks, which network file systems keep too), and faults in the system's words.
#include <string>

#include "platform/errors.h"
#include "platform/files/lock_wait.h"

enum class LockKind { Shared, Exclusive };

// The fault of the call that just failed (by errno), e.g. "cannot write tablerun.sta: No space
// left on device"; reading tells the error number of an I/O error.
FileFault FaultOf(const char* action, const std::string& name, bool reading);
// An ending run gave up waiting for another run's lock on the file.
FileFault LockNotGot(const std::string& name);
bool IsRegularFile(int descriptor);
// Locks the whole open file, waiting as wait says while another run holds a lock that
// conflicts; false when an ending run gave up. A file system without locks is used without them.
bool LockWhole(int descriptor, LockKind kind, const LockWait& wait);
// Whether the name still leads to the open file: a lock is held on a file, not a name, and
// another run's save may have put a new file in its place.
bool NameLeadsTo(const std::string& name, int descriptor);
