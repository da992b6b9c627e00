#pragma once
// The statistics file that keeps the hall of fame and the games-played count between runs.
#include <string>

#include "drill.h"

void LoadStatistics(const std::string& fileName, HallNameTable& hallNames, HallTimeTable& hallTimes,
                    double& gamesPlayed);
void SaveStatistics(const std::string& fileName, const HallNameTable& hallNames, const HallTimeTable& hallTimes,
                    double gamesPlayed);
