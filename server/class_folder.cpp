// SPDX-License-Identifier: MIT
#include "server/class_folder.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>

#include "platform/files/textfile.h"
#include "tablerun/records/pending_save.h"

namespace {

constexpr int Ok = 200;
constexpr int NoContent = 204;
constexpr int Forbidden = 403;
constexpr int InternalServerError = 500;
constexpr int ServiceUnavailable = 503;
constexpr int InsufficientStorage = 507;
constexpr int RetryAfterLockSeconds = 3;
// A file the drill writes is under 3 KB; a hand-edited one may hold more after the count, which
// the drill never reads.
constexpr std::size_t MostFileBytesAnswered = 1024 * 1024;
const char RecordFileName[] = "tablerun.sta.runs";
const char FileType[] = "application/octet-stream";

long Today()
{
    return static_cast<long>(std::time(nullptr) / (24 * 60 * 60));
}

Answer FileBytes(std::string bytes)
{
    return Answer{Ok, std::move(bytes), FileType};
}

Answer NotDone(int status, const std::string& words)
{
    std::cerr << "pcgames-server: " << words << '\n';
    return Answer{status, words + "\n"};
}

Answer Busy(const FileFault& fault)
{
    Answer answer = NotDone(ServiceUnavailable, fault.WhatFailed);
    answer.RetryAfterSeconds = RetryAfterLockSeconds;
    return answer;
}

// A run's committed save as a pending save of as many games and entries, for the drill's
// ForgetSavedByAnotherRun: only how many count.
RunStatistics AsPendingSave(const CommittedSave& committed)
{
    RunStatistics saved;
    saved.NewGames = committed.Games;
    saved.NewEntries.resize(static_cast<std::size_t>(committed.Entries));
    return saved;
}

// What a save adds to the file: the games and entries of the run after those already in the
// file. The table the page says it last knew is the page's word alone, and plays no part: the
// save merges into the file as it stands, or into a fresh table where there is no hall of fame.
RunStatistics AddedBy(const RunResults& results, const CommittedRuns& runs)
{
    RunStatistics added = results.Statistics;
    if (const auto committed = runs.find(results.Run); committed != runs.end())
        ForgetSavedByAnotherRun(added, AsPendingSave(committed->second));
    added.Kept = Statistics{};
    added.Shown = Merged(added.Kept, added);
    return added;
}

struct FileBytesRead {
    std::string Bytes;  // up to one byte over what is answered: enough to tell a file too large
    FileFault Fault;
    bool LockGivenUp = false;
};

// The file's bytes as they stand, read under the lock runs share; none where there is no file.
FileBytesRead ReadFileBytesNow(const LockWait& wait)
{
    TextFile file = OpenToRead(StatisticsFileName, wait);
    FileBytesRead read{ReadFileBytes(file, MostFileBytesAnswered + 1), file.Fault, file.LockGivenUp};
    CloseFile(file);
    return read;
}

// The file as it stands after a save that wrote nothing: its bytes, none where there is no file.
Answer FileAfterSave()
{
    const Answer file = ClassFileAnswer();
    return file.Status == NoContent ? FileBytes({}) : file;
}

}  // namespace

bool HoldFolderAlone()
{
    // Held until the process ends; a file system without such locks holds none.
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder < 0 || flock(folder, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

ClassFolderOpened OpenClassFolder()
{
    ClassFolderOpened opened;
    // As a run starts: waiting for a run that saves, and stopping at a file the drill would stop at,
    // for the teacher to mend first.
    const StatisticsRead read = ReadStatisticsFile(StatisticsFileName, LockWait{});
    if (read.Fault.ErrorNumber != 0) {
        opened.Fault = read.Fault;
        return opened;
    }
    // A save under way when the server was killed is in the file where the file is what it was writing.
    const std::string digest = FileExists(StatisticsFileName) ? TextDigest(ReadFileBytesNow(LockWait{}).Bytes) : "";
    RunRecordOpened record = OpenRunRecord(RecordFileName, Today(), digest);
    opened.Folder.Record = std::move(record.Record);
    opened.Fault = record.Fault;
    return opened;
}

Answer ClassFileAnswer()
{
    if (!FileExists(StatisticsFileName))
        return Answer{NoContent, {}};
    const FileBytesRead now = ReadFileBytesNow(QuietWait());
    if (now.LockGivenUp)
        return Busy(now.Fault);
    if (now.Fault.ErrorNumber != 0)
        return NotDone(InternalServerError, RunTimeErrorReport(now.Fault.ErrorNumber, now.Fault.WhatFailed));
    std::string bytes = now.Bytes;
    if (bytes.size() > MostFileBytesAnswered) {
        const StatisticsRead read = ReadStatisticsFile(StatisticsFileName, QuietWait());
        bytes = read.Read ? StatisticsText(*read.Read) : bytes.substr(0, MostFileBytesAnswered);
    }
    return FileBytes(std::move(bytes));
}

Answer SaveAnswer(ClassFolder& folder, const RunResults& results)
{
    const auto committed = folder.Record.Runs.find(results.Run);
    if (committed != folder.Record.Runs.end() && results.Save <= committed->second.Save)
        return FileAfterSave();
    RunStatistics added = AddedBy(results, folder.Record.Runs);
    const CommittedSave save{results.Save, results.Statistics.NewGames,
                             static_cast<int>(results.Statistics.NewEntries.size()), Today()};
    std::string saved;
    if (HasUnsavedResults(added)) {
        const auto noteSaveUnderWay = [&](const std::string& text) {
            if (const FileFault fault = RecordSaveUnderWay(folder.Record, results.Run, save, TextDigest(text));
                fault.ErrorNumber != 0)
                std::cerr << "pcgames-server: " << fault.WhatFailed << '\n';
        };
        const SaveOutcome outcome = WriteStatistics(StatisticsFileName, added, QuietWait(), noteSaveUnderWay);
        if (outcome.Denied)
            return NotDone(Forbidden, std::string("ACCESS TO ") + StatisticsFileName + " DENIED BY MS-DOS\n" +
                                          outcome.Fault.WhatFailed);
        if (outcome.LockGivenUp)
            return Busy(outcome.Fault);
        if (outcome.Fault.ErrorNumber != 0)
            return NotDone(InsufficientStorage, RunTimeErrorReport(outcome.Fault.ErrorNumber, outcome.Fault.WhatFailed));
        saved = StatisticsText(added.Kept);
    }
    if (const FileFault fault = RecordSave(folder.Record, results.Run, save); fault.ErrorNumber != 0)
        std::cerr << "pcgames-server: " << fault.WhatFailed
                  << " (the save is in tablerun.sta; sent again after a restart, it could count twice)\n";
    return saved.empty() ? FileAfterSave() : FileBytes(std::move(saved));
}
