#include "drill.h"

#include "halloffame.h"
#include "platform/console.h"
#include "statistics.h"
#include "tasks.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

void ShowGameTime(double gameTime)
{
    WriteLine("YOUR TIME WAS " + FixedText(gameTime, 2) + " SECONDS");
}

void PlayOneGame(DrillState& drill)
{
    ClearRegion();
    drill.Kept.GamesPlayed += 1;
    MakeTasks(drill.FirstFactor, drill.SecondFactor, drill.Product);
    drill.GameStart = TimeOfDaySeconds();
    AskTasks(drill.FirstFactor, drill.SecondFactor, drill.Product);
    drill.GameTime = SecondsSince(drill.GameStart);
    ShowGameTime(drill.GameTime);
    UpdateHallOfFame(drill.Kept.Hall, drill.GameTime, drill.Kept.GamesPlayed);
}

}  // namespace

int RunDrill()
{
    DrillState drill;
    ProgramStart = TimeOfDaySeconds();
    CheckCommandLine(drill.ArgumentCount);
    if (drill.ArgumentCount >= 1)
        return 0;
    SetTextMode(80);
    NormalColors();
    ShowBanner();
    SetTextRegion(1, 3, 80, 24);
    drill.StatisticsFileName = "tablerun.sta";
    drill.Kept = LoadStatistics(drill.StatisticsFileName);
    SeedRandomFromClock();
    for (;;) {
        AskReady(drill.Playing);
        if (!drill.Playing)
            break;
        PlayOneGame(drill);
    }
    SaveStatistics(drill.StatisticsFileName, drill.Kept);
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
