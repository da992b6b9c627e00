// SPDX-License-Identifier: MIT
#pragma once
// The all-time table of the best times, as the statistics file keeps it, and the names a player
// may give it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr int HallSize = 15;
constexpr double EmptyTime = 1e10;  // the time of an empty place
constexpr std::size_t ShortestName = 2;
constexpr std::size_t LongestName = 20;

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
// A name as a player can type it at the name prompt: 2 to 20 characters, none of them a control code.
bool IsPlayerName(std::string_view name);
