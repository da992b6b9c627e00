// SPDX-License-Identifier: MIT
#include "tablerun/records/pending_save.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/files/number_text.h"
#include "platform/files/textfile.h"

namespace {

// The first line of every pending save; ReadFields rejects any text that does not begin with it.
const char PendingSaveHeader[] = "<tablerun.sta pending save>";
const char LineEnd[] = "\r\n";
constexpr double LongestGameTime = 86400;  // the game clock runs less than a day

// A whole number from min to max on a line of its own.
std::optional<int> ReadCount(TextFile& file, int min, int max)
{
    const std::optional<double> count = ReadFileNumber(file);
    SkipRestOfLine(file);
    // A fraction fails the floor test, so a count of 2.5 gives none, as does a whole count outside
    // min to max.
    if (!count || *count != std::floor(*count) || *count < min || *count > max)
        return std::nullopt;
    return static_cast<int>(*count);
}

std::optional<HallEntry> ReadEntry(TextFile& file)
{
    HallEntry entry;
    entry.Name = ReadFileLine(file);
    const std::optional<double> time = ReadFileNumber(file);
    SkipRestOfLine(file);
    // The name must pass the same test as a typed name, and the time must lie from 0 to under
    // 86400.
    if (!IsPlayerName(entry.Name) || !time || *time < 0 || *time >= LongestGameTime)
        return std::nullopt;
    entry.Time = *time;
    return entry;
}

// The text as read, without the check that it is the drill's own.
std::optional<RunStatistics> ReadFields(TextFile& file)
{
    if (ReadFileLine(file) != PendingSaveHeader)
        return std::nullopt;
    RunStatistics statistics;
    const std::optional<int> games = ReadCount(file, 0, INT_MAX);
    // Entries are read only once games is a valid count, and may not exceed it: 2 games cannot
    // have made 3 entries.
    const std::optional<int> entries = games ? ReadCount(file, 0, *games) : std::nullopt;
    if (!entries)
        return std::nullopt;
    statistics.NewGames = *games;
    for (int i = 0; i < *entries; ++i) {
        const std::optional<HallEntry> entry = ReadEntry(file);
        if (!entry)
            return std::nullopt;
        statistics.NewEntries.push_back(*entry);
    }
    // What follows the entries is the file as the run knew it, read by the statistics file's own
    // reader.
    const StatisticsRead kept = ReadStatistics(file);
    if (!kept.Read)
        return std::nullopt;
    statistics.Kept = *kept.Read;
    // Shown is rebuilt as a save would merge the new entries and games into Kept.
    statistics.Shown = Merged(statistics.Kept, statistics);
    return statistics;
}

}  // namespace

bool HasUnsavedResults(const RunStatistics& statistics)
{
    return statistics.NewGames > 0 || !statistics.NewEntries.empty();
}

std::string PendingSaveText(const RunStatistics& statistics)
{
    std::string text = std::string(PendingSaveHeader) + LineEnd + NumberText(statistics.NewGames) + LineEnd +
                       NumberText(static_cast<double>(statistics.NewEntries.size())) + LineEnd;
    for (const HallEntry& entry : statistics.NewEntries)
        text += entry.Name + LineEnd + NumberText(entry.Time) + LineEnd;
    return text + StatisticsText(statistics.Kept);
}

std::optional<RunStatistics> ReadPendingSave(std::string_view text)
{
    // The text is parsed from memory through the same readers used for files.
    TextFile file = TextInMemory(std::string(text));
    const std::optional<RunStatistics> read = ReadFields(file);
    // Written again it is the same text: no other line ends, number forms, or bytes after it.
    if (!read || PendingSaveText(*read) != text)
        return std::nullopt;
    return read;
}

void ForgetSavedByAnotherRun(RunStatistics& statistics, const RunStatistics& saved)
{
    // New entries are appended in play order, so those another run saved are the oldest: with 3
    // new entries and 2 saved, the first 2 are erased and 1 is left.
    const std::size_t entries = std::min(saved.NewEntries.size(), statistics.NewEntries.size());
    statistics.NewEntries.erase(statistics.NewEntries.begin(),
                                statistics.NewEntries.begin() + static_cast<std::ptrdiff_t>(entries));
    // With 5 new games and 3 saved, 2 remain; the max keeps the count from going below zero.
    statistics.NewGames = std::max(0, statistics.NewGames - saved.NewGames);
}
