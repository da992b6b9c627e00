// SPDX-License-Identifier: MIT
#pragma once
// The class folder's tablerun.sta, as the server hands it to the pages and saves what they send:
// with the drill's own reading, merge and save, as a terminal run in the same folder does. The
// server works in that folder, so the file has the name a run gives it.
#include <string>

#include "platform/errors.h"
#include "server/run_record.h"
#include "server/run_results.h"

// What the server answers: an HTTP status and its body.
struct Answer {
    int Status = 0;
    std::string Body;
    const char* ContentType = "text/plain; charset=utf-8";
    int RetryAfterSeconds = 0;  // 0: none said
};

struct ClassFolder {
    RunRecord Record;
};

struct ClassFolderOpened {
    ClassFolder Folder;
    FileFault Fault;  // the hall of fame does not load, or the record cannot be kept: no start
};

// Keeps any other class server out of the folder the server works in while it runs: each would
// take the other's saves, sent again, for new ones. False when another is there already.
bool HoldFolderAlone();
// The folder the server works in, made ready: its tablerun.sta loads as a run would load it, and
// the record of the runs saved is read.
ClassFolderOpened OpenClassFolder();
// 200 with the file's bytes as they stand, read under the lock runs share (a file too large for
// an answer is sent as the drill reads it); 204 where there is none the drill would load.
Answer ClassFileAnswer();
// The run's results merged into the file as it stands, under the lock, by the drill's save: only
// what the run added since its last save the file holds; a save already in the file changes
// nothing. 200 with the file's bytes after it, or why nothing was saved.
Answer SaveAnswer(ClassFolder& folder, const RunResults& results);
