// SPDX-License-Identifier: MIT
#pragma once
// The hall of fame on the screen: a place earned, the name asked for, the table shown.
#include <optional>
#include <string>
#include <vector>

#include "tablerun/records/hall_table.h"

// Enters a qualifying time with the player's name and shows the table with the games-played
// line. The entry made goes into the table and into entriesToSave in one step, before the table
// waits for Enter, so that a run ended at that prompt saves it too. Returns the entry, if any.
std::optional<HallEntry> UpdateHallOfFame(HallTable& hall, double gameTime, double gamesPlayed,
                                          std::vector<HallEntry>& entriesToSave);
// Its two halves. A qualifying time entered with the player's name, into the table and into
// entriesToSave; the place it took, if any.
std::optional<int> EnterGameTime(HallTable& hall, double gameTime, std::vector<HallEntry>& entriesToSave);
// Waits for Enter, then shows the table with the entry at place highlighted, and the games-played line.
void ShowHallOfFame(const HallTable& hall, std::optional<int> place, double gamesPlayed);
// Prompts until a name of 2 to 20 characters is typed, and returns it as typed.
std::string ReadPlayerName();
// Three rising tones for a place in the table.
void Fanfare();
