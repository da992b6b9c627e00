// SPDX-License-Identifier: MIT
#pragma once
// The statistics file that keeps the hall of fame and the games-played count between runs.
#include <optional>
#include <string>
#include <vector>

#include "halloffame.h"
#include "platform/files/textfile.h"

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

// Said while another run keeps the file locked.
LockWait WaitSaidOnScreen(const std::string& fileName);
// A present file with the right header gives the table and the count, and the line saying so.
// A missing, read-only or foreign file gives the defaults silently.
RunStatistics LoadStatistics(const std::string& fileName);
StatisticsRead ReadStatistics(TextFile& file);
// What other runs sharing the file have saved since it was read, merged into what the run shows,
// so that a new time is placed among the standings the save will write.
void CatchUpWithFile(const std::string& fileName, RunStatistics& statistics);
// A game starts: one more game played.
void CountGame(RunStatistics& statistics);
// Says it saves, then saves (see WriteStatistics), or says on the screen that the file may not be
// written. A save that fails part way ends the run with its run-time error; a file that may not be
// written is the fault returned, for the run to end with once its summary line is shown; none when saved.
FileFault SaveStatistics(const std::string& fileName, RunStatistics& statistics);
struct SaveOutcome {
    bool Denied = false;  // the file may be neither written nor created: nothing was written
    FileFault Fault;      // why the file was not saved, as standard error tells it; number 0 when saved
};

// The save itself, with nothing on the screen but a wait for the lock (as wait says): under the
// file's lock, what the run added goes into the file as it now stands. Once saved, the file
// holds all the run knows.
SaveOutcome WriteStatistics(const std::string& fileName, RunStatistics& statistics, const LockWait& wait);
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
