#include "drill.h"

#include "halloffame.h"
#include "platform/console.h"
#include "statistics.h"
#include "tasks.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

// The drill writes rows 1 to 24 only, so it plays in the 80 x 24 most terminals open at.
constexpr int LastRowUsed = 24;

void ShowGameTime(double gameTime)
{
    WriteLine("YOUR TIME WAS " + FixedText(gameTime, 2) + " SECONDS");
}

void PlayOneGame(DrillState& drill)
{
    ClearRegion();
    drill.GamesPlayed += 1;
    MakeTasks(drill.FirstFactor, drill.SecondFactor, drill.Product);
    drill.GameStart = TimeOfDaySeconds();
    AskTasks(drill.FirstFactor, drill.SecondFactor, drill.Product);
    drill.GameTime = SecondsSince(drill.GameStart);
    ShowGameTime(drill.GameTime);
    UpdateHallOfFame(drill.HallNames, drill.HallTimes, drill.GameTime, drill.GamesPlayed);
}

}  // namespace

int RunDrill()
{
    DrillState drill;
    ProgramStart = TimeOfDaySeconds();
    CheckCommandLine(drill.ArgumentCount);
    if (drill.ArgumentCount >= 1)
        return 0;
    SetTextMode(80, LastRowUsed);
    NormalColors();
    ShowBanner();
    SetTextRegion(1, 3, 80, LastRowUsed);
    drill.StatisticsFileName = "tablerun.sta";
    LoadStatistics(drill.StatisticsFileName, drill.HallNames, drill.HallTimes, drill.GamesPlayed);
    SeedRandomFromClock();
    for (;;) {
        AskReady(drill.Playing);
        if (!drill.Playing)
            break;
        PlayOneGame(drill);
    }
    SaveStatistics(drill.StatisticsFileName, drill.HallNames, drill.HallTimes, drill.GamesPlayed);
    ShowSummaryLine();
    return 0;
}

void AskReady(bool& playing)
{
    WriteLine("PRESS G WHEN READY TO GO, PRESS E TO EXIT");
    for (;;) {
        switch (ReadKeyCode()) {
        case 'g':
        case 'G':
            playing = true;
            return;
        case 'e':
        case 'E':
            playing = false;
            return;
        default:
            break;
        }
    }
}
