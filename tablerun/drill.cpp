// SPDX-License-Identifier: MIT
#include "drill.h"

#include <algorithm>

#include "halloffame.h"
#include "platform/console.h"
#include "platform/program.h"
#include "shared_statistics.h"
#include "tasks.h"
#include "texts.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

// The drill writes rows 1 to 24 only, so it plays in the 80 x 24 most terminals open at, and
// in fewer rows (a tmux pane under its status line) while a whole hall of fame screen fits:
// its title, 15 places, the count between blank lines and the ready prompt, from row 3.
constexpr int LastRowUsed = 24;
constexpr int FewestRows = 23;

// The text region ends at the terminal's last row, so on a shorter terminal it scrolls a row earlier.
int LastRow()
{
    return std::clamp(TerminalRows(), FewestRows, LastRowUsed);
}

void ShowGameTime(double gameTime)
{
    WriteLine("YOUR TIME WAS " + FixedText(gameTime, 2) + " SECONDS");
}

void PlayOneGame(DrillState& drill)
{
    ClearRegion();
    CountGame(drill.AllTime);
    KeepPendingSave(drill.StatisticsFileName, drill.AllTime);
    drill.Tasks = MakeTasks();
    drill.GameStart = TimeOfDaySeconds();
    AskTasks(drill.Tasks);
    drill.GameTime = SecondsSince(drill.GameStart);
    ShowGameTime(drill.GameTime);
    CatchUpWithSharedFile(drill.StatisticsFileName, drill.AllTime);
    Statistics& shown = drill.AllTime.Shown;
    const std::optional<int> place = EnterGameTime(shown.Hall, drill.GameTime, drill.AllTime.NewEntries);
    if (place)
        KeepPendingSave(drill.StatisticsFileName, drill.AllTime);
    ShowHallOfFame(shown.Hall, place, shown.GamesPlayed);
}

}  // namespace

int RunDrill()
{
    DrillState drill;
    drill.ProgramStart = TimeOfDaySeconds();
    drill.ArgumentCount = CheckCommandLine(DrillTexts());
    if (drill.ArgumentCount >= 1)
        return 0;
    const int lastRow = LastRow();
    SetTextMode(80, lastRow);
    NormalColors();
    ShowBanner();
    SetTextRegion(1, 3, 80, lastRow);
    drill.StatisticsFileName = StatisticsFileName;
    drill.AllTime = LoadSharedStatistics(drill.StatisticsFileName);
    // A run ended by closing its terminal or by a kill from elsewhere keeps its games too.
    WhenEndedBySignal([&drill] { return SaveQuietly(drill.StatisticsFileName, drill.AllTime); });
    SeedRandomFromClock();
    while (AskReady())
        PlayOneGame(drill);
    const FileFault notSaved = SaveSharedStatistics(drill.StatisticsFileName, drill.AllTime);
    WhenEndedBySignal({});
    ShowSummaryLine(drill.ProgramStart);
    // The run went as ever on the screen, but a class script must see that its games are lost.
    if (notSaved.ErrorNumber != 0)
        RunTimeError(notSaved.ErrorNumber, notSaved.WhatFailed);
    return 0;
}

bool AskReady()
{
    WriteLine("PRESS G WHEN READY TO GO, PRESS E TO EXIT");
    for (;;) {
        switch (ReadKeyCode()) {
        case 'g':
        case 'G':
            return true;
        case 'e':
        case 'E':
            return false;
        default:
            break;
        }
    }
}
