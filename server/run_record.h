// SPDX-License-Identifier: MIT
#pragma once
// The record of the saves the server has put into tablerun.sta, run by run, so that a save sent
// again (its answer lost, the server restarted meanwhile) changes nothing, and a later save of
// the same run adds only what came after the last one. It is kept beside tablerun.sta, in
// tablerun.sta.runs, a line at a time: before a save writes tablerun.sta, a line says what it is
// about to write (with a digest of the file's new text), and once written, a line says it is
// saved. A server killed between the two finds out when it starts again: the save is in the file
// when the file is what the save was about to write. The whole record is written anew, old runs
// left out, when the server starts.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/errors.h"

struct CommittedSave {
    int Save = 0;     // the number of the run's last save in the file
    int Games = 0;    // what that save held: the run's games ...
    int Entries = 0;  // ... and hall of fame entries so far
    long Day = 0;     // when it was saved, in days since 1970
    bool operator==(const CommittedSave&) const = default;
};

using CommittedRuns = std::unordered_map<std::string, CommittedSave>;

// A run not heard of for this long is forgotten: a page keeps a save waiting for weeks at most.
constexpr long DaysRunsAreKept = 60;
// And the most runs kept, the least recently saved forgotten first.
constexpr std::size_t MostRunsKept = 20000;

// The runs a record's text holds; lines that do not read (a line cut short by a kill) are passed
// over, and a run's highest save counts. A save the record ends on, about to be written when the
// server was killed, counts where fileDigest, tablerun.sta's as it stands, is its new text's.
CommittedRuns ReadRunRecord(std::string_view text, std::string_view fileDigest);
std::string RunRecordLine(const std::string& run, const CommittedSave& save);
std::string UnderWayLine(const std::string& run, const CommittedSave& save, std::string_view digest);
// A record's whole text: its first line, then a line a run.
std::string RunRecordText(const CommittedRuns& runs);
// 16 hexadecimal digits that tell one text from another (64-bit FNV-1a): the same in every build.
std::string TextDigest(std::string_view text);
void ForgetOldRuns(CommittedRuns& runs, long today);

struct RunRecord {
    std::string FileName;
    CommittedRuns Runs;
    std::size_t LinesAdded = 0;  // since the file was last written whole
};

struct RunRecordOpened {
    RunRecord Record;
    FileFault Fault;  // the record could not be read or written: the server may not start
};

// Reads the record file (none yet: an empty record), forgets old runs, and writes it whole again.
RunRecordOpened OpenRunRecord(const std::string& fileName, long today, std::string_view fileDigest);
// A save about to be written into tablerun.sta, whose new text has this digest: a line at the end.
FileFault RecordSaveUnderWay(RunRecord& record, const std::string& run, const CommittedSave& save,
                             std::string_view digest);
// A save just put into tablerun.sta: kept in memory, and added to the file in one write (the
// whole record written anew once many lines have been added). The file's fault, if any: the
// memory keeps the save all the same.
FileFault RecordSave(RunRecord& record, const std::string& run, const CommittedSave& save);
