// SPDX-License-Identifier: MIT
#pragma once
// Saving a text file so that nothing of it is lost: under the lock of runs that share it,
// atomically where that changes nothing else about the file, in place where it would.
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/files/lock_wait.h"
#include "platform/files/textfile.h"

// A file opened to be saved, locked against other runs' saves: what it holds now, and where
// the save goes.
struct SaveTarget {
    TextFile Content;         // read from its start; its descriptor is the one the save writes through
    std::string Path;         // where the name leads, links followed; empty when that cannot be told
    // In a folder others may plant files in, and maybe not the player's to write (several links,
    // another owner, reached through a link): written only where it already holds what this
    // program writes.
    bool MayBeAnothers = false;
    // Where there is no file yet (Content is then empty): the new file the save fills and then
    // names, and the leftover's name it has meanwhile where it cannot be made without one.
    int FirstFile = -1;
    std::string FirstFileName;
};

// What a save came to.
struct Replaced {
    FileFault Fault;
    // There was no file, and another run made it first: nothing was written. The save starts
    // over on that file, to merge with what it holds.
    bool AnotherRunMadeItFirst = false;
};

// A file opened for a save, or why it may not be saved.
struct SaveOpening {
    std::optional<SaveTarget> Target;
    std::string DeniedBecause;  // without a target: the system's reason ("Permission denied"), or ours
};

// Opens the file the name leads to for a save and locks it, so that runs sharing it save one at
// a time; where there is none, a new file is made to become it. No target when the file can neither be
// opened for writing nor made, is no regular file, or is reached through a symbolic link planted
// in a folder others may write in; nor is one made where a link in such a folder leads. An
// ending run that gave up waiting for the lock gets the file closed, with the content's Fault
// set. A read of the content makes the wait's look between chunks.
SaveOpening OpenToSave(const std::string& name, const LockWait& wait);
// Makes bytes the file's whole content. Where the result cannot be told from the old file
// rewritten (same owner, group and mode, one link, a directory we may write in), a new file is
// written beside it, flushed and renamed over it; otherwise, or where there is no space for a new
// copy, the file itself is rewritten in one write, in the room reserved for it first. A failure is
// returned and leaves the old content: a rewrite that fails part way puts the old bytes back
// first. A first file is written and flushed before it gets its name, so it is never seen empty
// or cut short. A file too large for the process's size limit is a failure like any other,
// whatever the process does with the signal that limit raises.
Replaced ReplaceContent(SaveTarget& target, std::string_view bytes);
// Closes the file, which gives up its lock; a first file not named by then is gone.
void CloseFile(SaveTarget& target);
