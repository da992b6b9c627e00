#pragma once
// The statistics file that keeps the hall of fame and the games-played count between runs.
#include <string>

#include "drill.h"
#include "platform/textfile.h"

// Defaults first; then a present file with the right header gives the table and the count,
// and the line saying so. A missing, read-only or foreign file leaves the defaults silently.
void LoadStatistics(const std::string& fileName, HallNameTable& hallNames, HallTimeTable& hallTimes,
                    double& gamesPlayed);
// Reads a file already in memory; false, with nothing read, when its first line is not the header.
bool ReadStatistics(TextFile& file, HallNameTable& hallNames, HallTimeTable& hallTimes, double& gamesPlayed);
// Writes the whole table and the count, or says on the screen that the file may not be written.
void SaveStatistics(const std::string& fileName, const HallNameTable& hallNames, const HallTimeTable& hallTimes,
                    double gamesPlayed);
// The file's text: the header, 15 name and time lines, the count; every line ends CR LF.
std::string StatisticsText(const HallNameTable& hallNames, const HallTimeTable& hallTimes, double gamesPlayed);
