// SPDX-License-Identifier: MIT
#include "shared_statistics.h"

#include "tablerun/records/pending_save.h"
#include "platform/shared_file.h"

namespace {

// A pending save left by a run that is gone, saved as its hang-up save would have saved it; false
// when it could not be, so that it waits for the next run. A text that is no pending save is
// dropped: there is nothing in it to keep.
bool SaveLeftPending(const std::string& fileName, const std::string& save)
{
    std::optional<RunStatistics> left = ReadPendingSave(save);
    return !left || SaveQuietly(fileName, *left).empty();
}

// The file held, with what was found beside it dealt with: this run's pending save, saved
// meanwhile by another run, is no longer the run's to save, and those of runs that are gone go
// into the file. What the release is to store of that.
FileRelease Hold(const std::string& fileName, RunStatistics& statistics)
{
    const HeldFile held = HoldSharedFile(fileName, WaitSaidOnScreen(fileName));
    if (held.OwnSaveTaken)
        if (const std::optional<RunStatistics> saved = ReadPendingSave(*held.OwnSaveTaken))
            ForgetSavedByAnotherRun(statistics, *saved);
    FileRelease release;
    for (const PendingSaveLeft& left : held.PendingSavesLeft)
        if (SaveLeftPending(fileName, left.Save))
            release.RunsSaved.push_back(left.Run);
    return release;
}

// Released, keeping what the run has not saved as its pending save.
void Release(const std::string& fileName, const RunStatistics& statistics, FileRelease release)
{
    if (HasUnsavedResults(statistics))
        release.PendingSave = PendingSaveText(statistics);
    ReleaseSharedFile(fileName, release);
}

}  // namespace

RunStatistics LoadSharedStatistics(const std::string& fileName)
{
    RunStatistics statistics;
    const FileRelease release = Hold(fileName, statistics);
    statistics = LoadStatistics(fileName);
    Release(fileName, statistics, release);
    return statistics;
}

void KeepPendingSave(const std::string& fileName, RunStatistics& statistics)
{
    Release(fileName, statistics, Hold(fileName, statistics));
}

void CatchUpWithSharedFile(const std::string& fileName, RunStatistics& statistics)
{
    const FileRelease release = Hold(fileName, statistics);
    CatchUpWithFile(fileName, statistics);
    Release(fileName, statistics, release);
}

FileFault SaveSharedStatistics(const std::string& fileName, RunStatistics& statistics)
{
    const FileRelease release = Hold(fileName, statistics);
    const FileFault notSaved = SaveStatistics(fileName, statistics);
    Release(fileName, statistics, release);
    return notSaved;
}
