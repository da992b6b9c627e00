// SPDX-License-Identifier: MIT
#include "tablerun/records/hall_table.h"

#include <algorithm>

std::optional<int> PlaceFor(const HallTable& hall, double time)
{
    for (int i = 0; i < HallSize; ++i)
        if (hall[i].Time > time)
            return i + 1;
    return std::nullopt;
}

void InsertEntry(HallTable& hall, int place, const HallEntry& entry)
{
    for (int j = HallSize - 1; j >= place; --j)
        hall[j] = hall[j - 1];
    hall[place - 1] = entry;
}

bool IsPlayerName(std::string_view name)
{
    // The line prompt takes codes of 32 and above only, the code page's high half among them.
    return name.size() >= ShortestName && name.size() <= LongestName &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}
