#pragma once
// The all-time table of the best times.
#include "drill.h"

constexpr double EmptyTime = 1e10;

// Enters a qualifying time with the player's name and shows the table with the games-played line.
void UpdateHallOfFame(HallNameTable& hallNames, HallTimeTable& hallTimes, double gameTime, double gamesPlayed);
