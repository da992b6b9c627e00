#include "game.h"

#include "base.h"
#include "platform/console.h"
#include "play.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"
#include "windows/windows.h"

int RunGuessingGame()
{
    RunState run;
    WindowTable windows = StandardWindows();
    ProgramStart = TimeOfDaySeconds();
    CheckCommandLine(run.ArgumentCount);
    if (run.ArgumentCount > 0)
        return 0;
    SetTextMode(40);
    NormalColors();
    ShowBanner();
    for (int16_t n = 1; n <= WindowCount; ++n)
        DrawFrame(windows, n);
    SeedRandomFromClock();
    run.ChosenBase = ChooseBase(windows);
    run.GamesStarted = 0;
    run.TopScore = 0;
    do {
        ++run.GamesStarted;
        PlayGame(windows, run.ChosenBase, run.GamesStarted, run.TopScore, run.Score, run.PlayAgain);
    } while (run.PlayAgain);
    SetTextMode(80);
    WriteLineEnd();
    ShowSummaryLine();
    return 0;
}

void ShowBanner()
{
    ClearRegion();
    WriteText(" BASEHUNT, Ver 1.2");
}
