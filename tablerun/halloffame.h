// SPDX-License-Identifier: MIT
#pragma once
// The all-time table of the best times.
#include <array>
#include <optional>
#include <string>
#include <vector>

constexpr int HallSize = 15;
constexpr double EmptyTime = 1e10;  // the time of an empty place

struct HallEntry {
    std::string Name = "NO NAME";
    double Time = EmptyTime;
};

inline bool operator==(const HallEntry& a, const HallEntry& b)
{
    return a.Name == b.Name && a.Time == b.Time;
}

// Place 1 is entry 0. A fresh table holds 15 empty places.
using HallTable = std::array<HallEntry, HallSize>;

// The place (1 to 15) a time earns: the first whose time is greater, so ties stay with the
// older entry. None when the table holds 15 times as good or better.
std::optional<int> PlaceFor(const HallTable& hall, double time);
// Puts the entry at place; the entries from there move down one and the last one drops out.
void InsertEntry(HallTable& hall, int place, const HallEntry& entry);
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
