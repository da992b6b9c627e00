// SPDX-License-Identifier: MIT
#include "tablerun/records/statistics_file.h"

#include "platform/files/number_text.h"
#include "platform/files/textfile_save.h"

namespace {

const char StatisticsHeader[] = "<tablerun.sta>";
const char LineEnd[] = "\r\n";
// A run being ended has no screen or keys left, and gives up another run's lock after this long.
constexpr int QuietWaitMs = 3000;

// The number on the line the file stands on does not read, or the line is longer than any written.
FileFault InvalidNumberIn(const TextFile& file)
{
    return FileFault{InvalidNumericFormat, std::string(RunTimeErrorText(InvalidNumericFormat)) + " in " + file.Name +
                                               ", line " + std::to_string(file.Line)};
}

// After the header: up to 15 entries, then the count. None at the first number that does not read.
std::optional<Statistics> ReadTableAndCount(TextFile& file)
{
    Statistics read;
    int entries = 0;
    while (!FileAtEnd(file) && entries < HallSize) {
        HallEntry& entry = read.Hall[entries];
        entry.Name = ReadFileLine(file);
        const std::optional<double> time = ReadFileNumber(file);
        if (!time)
            return std::nullopt;
        entry.Time = *time;
        SkipRestOfLine(file);
        ++entries;
    }
    // A file that ends before its count line counts one game for every entry it holds.
    if (FileAtEnd(file)) {
        read.GamesPlayed = entries;
        return read;
    }
    const std::optional<double> count = ReadFileNumber(file);
    if (!count)
        return std::nullopt;
    read.GamesPlayed = *count;
    SkipRestOfLine(file);
    return read;
}

// Why the hall of fame was not saved, and what a player can do to keep the next run's games.
FileFault NotSaved(int errorNumber, const std::string& whatFailed)
{
    const char* remedy = errorNumber == DiskWriteError ? "make room on the disk or play from another folder"
                                                       : "play from a folder you can write to";
    return FileFault{errorNumber, whatFailed + "; to keep your games, " + remedy};
}

FileFault Denied(const std::string& fileName, const std::string& why)
{
    return NotSaved(FileAccessDenied, "cannot save " + fileName + ": " + why);
}

}  // namespace

StatisticsRead ReadStatistics(TextFile& file)
{
    if (ReadFileLine(file) != StatisticsHeader)
        return StatisticsRead{std::nullopt, file.Fault};
    const std::optional<Statistics> read = ReadTableAndCount(file);
    if (file.Fault.ErrorNumber != 0)
        return StatisticsRead{std::nullopt, file.Fault};
    if (!read || file.LineTooLong)
        return StatisticsRead{std::nullopt, InvalidNumberIn(file)};
    return StatisticsRead{read, {}};
}

StatisticsRead ReadStatisticsFile(const std::string& fileName, const LockWait& wait)
{
    if (!FileExists(fileName))
        return {};
    TextFile file = OpenToRead(fileName, wait);
    const StatisticsRead read = ReadStatistics(file);
    CloseFile(file);
    return read;
}

void CountGame(RunStatistics& statistics)
{
    statistics.Shown.GamesPlayed += 1;
    ++statistics.NewGames;
}

LockWait QuietWait()
{
    return LockWait{.GiveUpAfterMs = QuietWaitMs};
}

std::string SaveQuietly(const std::string& fileName, RunStatistics& statistics)
{
    return WriteStatistics(fileName, statistics, QuietWait()).Fault.WhatFailed;
}

SaveOutcome WriteStatistics(const std::string& fileName, RunStatistics& statistics, const LockWait& wait,
                            const std::function<void(const std::string& text)>& aboutToWrite)
{
    for (;;) {
        SaveOpening opening = OpenToSave(fileName, wait);
        std::optional<SaveTarget>& target = opening.Target;
        if (!target)
            return SaveOutcome{true, Denied(fileName, opening.DeniedBecause)};
        if (target->Content.LockGivenUp)
            return SaveOutcome{false, target->Content.Fault, true};
        const StatisticsRead onDisk = ReadStatistics(target->Content);
        // A planted link or someone else's file is written only when it is a hall of fame already.
        if (target->MayBeAnothers && !onDisk.Read) {
            CloseFile(*target);
            return SaveOutcome{true, Denied(fileName, "it may be another's file (another owner, or other names) and holds no hall of fame")};
        }
        const Statistics written = StatisticsToWrite(onDisk, statistics);
        const std::string text = StatisticsText(written);
        if (aboutToWrite)
            aboutToWrite(text);
        const Replaced replaced = ReplaceContent(*target, text);
        CloseFile(*target);
        if (replaced.AnotherRunMadeItFirst)
            continue;  // the first file is another run's: this save merges with it
        if (replaced.Fault.ErrorNumber != 0)
            return SaveOutcome{false, NotSaved(replaced.Fault.ErrorNumber, replaced.Fault.WhatFailed)};
        statistics = RunStatistics{written, written, {}, 0};
        return SaveOutcome{};
    }
}

Statistics Merged(Statistics onDisk, const RunStatistics& statistics)
{
    for (const HallEntry& entry : statistics.NewEntries)
        if (const std::optional<int> place = PlaceFor(onDisk.Hall, entry.Time))
            InsertEntry(onDisk.Hall, *place, entry);
    onDisk.GamesPlayed += statistics.NewGames;
    return onDisk;
}

Statistics StatisticsToWrite(const StatisticsRead& onDisk, const RunStatistics& statistics)
{
    // A foreign, damaged or unreadable file holds nothing to keep.
    if (!onDisk.Read || *onDisk.Read == statistics.Kept)
        return statistics.Shown;
    return Merged(*onDisk.Read, statistics);
}

std::string StatisticsText(const Statistics& statistics)
{
    std::string text = std::string(StatisticsHeader) + LineEnd;
    for (const HallEntry& entry : statistics.Hall)
        text += entry.Name + LineEnd + NumberText(entry.Time) + LineEnd;
    return text + NumberText(statistics.GamesPlayed) + LineEnd;
}
