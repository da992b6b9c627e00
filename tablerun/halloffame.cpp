#include "halloffame.h"

#include "platform/console.h"
#include "toolkit/startup.h"

namespace {

constexpr int NoPlace = 0;
constexpr std::size_t ShortestName = 2;
constexpr std::size_t LongestName = 20;
constexpr std::size_t NameField = 22;  // name and filler blanks: times line up for names up to this
constexpr int TimeField = 10;

struct Note {
    int Frequency;
    int Duration;
};

const Note FanfareNotes[] = {{200, 100}, {300, 100}, {400, 200}};

// The first place (1-based) whose time is strictly greater, so ties stay with the older entry.
int PlaceFor(const HallTimeTable& hallTimes, double gameTime)
{
    for (int i = 0; i < HallSize; ++i)
        if (hallTimes[i] > gameTime)
            return i + 1;
    return NoPlace;
}

void EnterTime(HallNameTable& hallNames, HallTimeTable& hallTimes, int place, double gameTime)
{
    WriteLine("YOU HAVE MADE IT TO THE HALL OF FAME");
    Fanfare();
    std::string name;
    ReadPlayerName(name);
    for (int j = HallSize - 1; j >= place; --j) {
        hallNames[j] = hallNames[j - 1];
        hallTimes[j] = hallTimes[j - 1];
    }
    hallNames[place - 1] = name;
    hallTimes[place - 1] = gameTime;
}

void ShowEntry(const std::string& name, double time, bool highlighted)
{
    if (highlighted)
        HighlightColors();
    WriteText(name);
    if (name.size() < NameField)
        WriteText(std::string(NameField - name.size(), ' '));
    WriteFixed(time, TimeField, 2);
    WriteLineEnd();
}

void ShowHallOfFame(const HallNameTable& hallNames, const HallTimeTable& hallTimes, int place, double gamesPlayed)
{
    WriteLine("PRESS ENTER FOR THE HALL OF FAME");
    std::string ignored;
    ReadTextLine(ignored);
    ClearRegion();
    WriteLine("ALLTIME HALL OF FAME");
    for (int i = 1; i <= HallSize; ++i) {
        WriteInteger(i, 2);
        WriteChar(' ');
        if (hallTimes[i - 1] < EmptyTime)
            ShowEntry(hallNames[i - 1], hallTimes[i - 1], i == place);
        else
            WriteLineEnd();
        NormalColors();
    }
    WriteLineEnd();
    WriteLine("GAME PLAYED " + FixedText(gamesPlayed, 0) + " TIMES");
    WriteLineEnd();
}

}  // namespace

void UpdateHallOfFame(HallNameTable& hallNames, HallTimeTable& hallTimes, double gameTime, double gamesPlayed)
{
    const int place = PlaceFor(hallTimes, gameTime);
    if (place != NoPlace)
        EnterTime(hallNames, hallTimes, place, gameTime);
    ShowHallOfFame(hallNames, hallTimes, place, gamesPlayed);
}

void ReadPlayerName(std::string& name)
{
    for (;;) {
        WriteText("GIVE YOUR NAME OR INITIALS? ");
        ReadTextLine(name);
        if (name.size() >= ShortestName && name.size() <= LongestName)
            return;
        Beep();
        WriteLine("MINIMUM 2, MAXIMUM 20 CHARACTERS");
    }
}

void Fanfare()
{
    for (const Note& note : FanfareNotes)
        Tone(note.Frequency, note.Duration);
}
