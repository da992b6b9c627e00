// SPDX-License-Identifier: MIT
#pragma once
// The statistics file that keeps the hall of fame and the games-played count between runs: its
// text, its reading, and the save that merges a run's games into it as it stands. Nothing here
// knows a screen: a caller that has one hands in how a lock wait goes on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files/lock_wait.h"
#include "platform/files/textfile.h"
#include "tablerun/records/hall_table.h"

// Its name, in the folder where runs play (and a class server keeps it).
constexpr char StatisticsFileName[] = "tablerun.sta";

struct Statistics {
    HallTable Hall;
    double GamesPlayed = 0;
};

inline bool operator==(const Statistics& a, const Statistics& b)
{
    return a.Hall == b.Hall && a.GamesPlayed == b.GamesPlayed;
}

// A run's statistics: as shown to the player, as the file held them when last read or written,
// and what the run has added since, which a save merges into the file as it then stands.
struct RunStatistics {
    Statistics Shown;
    Statistics Kept;
    std::vector<HallEntry> NewEntries;
    int NewGames = 0;
};

// What a statistics file holds: the statistics, none for a foreign file (its first line is not
// the header), or the fault of a damaged or unreadable one.
struct StatisticsRead {
    std::optional<Statistics> Read;
    FileFault Fault;
};

struct SaveOutcome {
    bool Denied = false;  // the file may be neither written nor created: nothing was written
    FileFault Fault;      // why the file was not saved, as standard error tells it; number 0 when saved
    bool LockGivenUp = false;  // another run kept the file locked longer than the wait: nothing was written
};

StatisticsRead ReadStatistics(TextFile& file);
// What the file holds now, read under the lock runs share; a missing file holds nothing.
StatisticsRead ReadStatisticsFile(const std::string& fileName, const LockWait& wait);
// A game starts: one more game played.
void CountGame(RunStatistics& statistics);
// The wait of a save with nobody to tell: another run's lock is given up after a few seconds.
LockWait QuietWait();
// The save itself, with nothing on the screen but a wait for the lock (as wait says): under the
// file's lock, what the run added goes into the file as it now stands. Once saved, the file
// holds all the run knows. aboutToWrite, where given, is told the file's new text just before it
// is written, while the lock is held (a server notes what it saves before it can be killed).
SaveOutcome WriteStatistics(const std::string& fileName, RunStatistics& statistics, const LockWait& wait,
                            const std::function<void(const std::string& text)>& aboutToWrite = {});
// The save of a run that a hang-up or termination ends: nothing on the screen, a lock given up
// after a few seconds. What kept it from saving, for standard error; empty when it saved.
std::string SaveQuietly(const std::string& fileName, RunStatistics& statistics);
// The run's entries placed in onDisk as if played after everything in it (on equal times the
// file's entry stays first), and its games added.
Statistics Merged(Statistics onDisk, const RunStatistics& statistics);
// Statistics to write over the file's: the run's own where the file holds what the run last
// knew of it (or nothing of use); otherwise the file's, with the run's entries and games added.
Statistics StatisticsToWrite(const StatisticsRead& onDisk, const RunStatistics& statistics);
// The file's text: the header, 15 name and time lines, the count; every line ends CR LF.
std::string StatisticsText(const Statistics& statistics);
