// SPDX-License-Identifier: MIT
#include "halloffame.h"

#include <algorithm>

#include "platform/console.h"
#include "toolkit/startup.h"

namespace {

constexpr std::size_t NameField = 22;  // name and filler blanks: times line up for names up to this
constexpr int TimeField = 10;
// The file keeps 11 significant digits, so no greater count is kept exactly; a greater one
// shows as this, and the games-played line stays on one row.
constexpr double LargestCountShown = 99999999999;

struct Note {
    int Frequency;
    int Duration;
};

const Note FanfareNotes[] = {{200, 100}, {300, 100}, {400, 200}};

HallEntry EnterTime(HallTable& hall, int place, double gameTime)
{
    WriteLine("YOU HAVE MADE IT TO THE HALL OF FAME");
    Fanfare();
    const HallEntry entry{ReadPlayerName(), gameTime};
    InsertEntry(hall, place, entry);
    return entry;
}

void ShowEntry(const HallEntry& entry, bool highlighted)
{
    if (highlighted)
        HighlightColors();
    WriteGlyphs(entry.Name);  // a name from the file may hold any byte, the bell's among them
    if (entry.Name.size() < NameField)
        WriteText(std::string(NameField - entry.Name.size(), ' '));
    WriteFixed(entry.Time, TimeField, 2);
    WriteLineEnd();
}

}  // namespace

std::optional<HallEntry> UpdateHallOfFame(HallTable& hall, double gameTime, double gamesPlayed,
                                          std::vector<HallEntry>& entriesToSave)
{
    const std::optional<int> place = EnterGameTime(hall, gameTime, entriesToSave);
    ShowHallOfFame(hall, place, gamesPlayed);
    if (!place)
        return std::nullopt;
    return hall[*place - 1];
}

std::optional<int> EnterGameTime(HallTable& hall, double gameTime, std::vector<HallEntry>& entriesToSave)
{
    const std::optional<int> place = PlaceFor(hall, gameTime);
    if (place)
        entriesToSave.push_back(EnterTime(hall, *place, gameTime));
    return place;
}

void ShowHallOfFame(const HallTable& hall, std::optional<int> place, double gamesPlayed)
{
    WriteLine("PRESS ENTER FOR THE HALL OF FAME");
    ReadTextLine();  // what is typed does not matter: only the Enter
    ClearRegion();
    WriteLine("ALLTIME HALL OF FAME");
    for (int i = 1; i <= HallSize; ++i) {
        WriteInteger(i, 2);
        WriteChar(' ');
        if (hall[i - 1].Time < EmptyTime)
            ShowEntry(hall[i - 1], i == place);
        else
            WriteLineEnd();
        NormalColors();
    }
    WriteLineEnd();
    const double countShown = std::clamp(gamesPlayed, -LargestCountShown, LargestCountShown);
    WriteLine("GAME PLAYED " + FixedText(countShown, 0) + " TIMES");
    WriteLineEnd();
}

std::string ReadPlayerName()
{
    for (;;) {
        WriteText("GIVE YOUR NAME OR INITIALS? ");
        const std::string name = ReadTextLine();
        if (name.size() >= ShortestName && name.size() <= LongestName)
            return name;
        Beep();
        WriteLine("MINIMUM 2, MAXIMUM 20 CHARACTERS");
    }
}

void Fanfare()
{
    for (const Note& note : FanfareNotes)
        Tone(note.Frequency, note.Duration);
}
