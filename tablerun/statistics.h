#pragma once
// The statistics file that keeps the hall of fame and the games-played count between runs.
#include <optional>
#include <string>

#include "halloffame.h"
#include "platform/textfile.h"

struct Statistics {
    HallTable Hall;
    double GamesPlayed = 0;
};

// A present file with the right header gives the table and the count, and the line saying so.
// A missing, read-only or foreign file gives the defaults silently.
Statistics LoadStatistics(const std::string& fileName);
// What a statistics file holds: the statistics, none for a foreign file (its first line is not
// the header), or the fault of a damaged or unreadable one.
struct StatisticsRead {
    std::optional<Statistics> Read;
    FileFault Fault;
};

StatisticsRead ReadStatistics(TextFile& file);
// Writes the whole table and the count, or says on the screen that the file may not be written.
void SaveStatistics(const std::string& fileName, const Statistics& statistics);
// The file's text: the header, 15 name and time lines, the count; every line ends CR LF.
std::string StatisticsText(const Statistics& statistics);
