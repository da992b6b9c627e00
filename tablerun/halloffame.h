#pragma once
// The all-time table of the best times.
#include <string>

#include "drill.h"

constexpr double EmptyTime = 1e10;  // the time of an empty place

// Enters a qualifying time with the player's name and shows the table with the games-played line.
void UpdateHallOfFame(HallNameTable& hallNames, HallTimeTable& hallTimes, double gameTime, double gamesPlayed);
// Prompts until a name of 2 to 20 characters is typed; out: the name as typed.
void ReadPlayerName(std::string& name);
// Three rising tones for a place in the table.
void Fanfare();
