// SPDX-License-Identifier: MIT
#include "game.h"

#include <algorithm>

#include "base.h"
#include "layout.h"
#include "platform/console.h"
#include "play.h"
#include "texts.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"
#include "windows/windows.h"

int RunGuessingGame()
{
    RunState run;
    WindowTable windows = PlayScreenWindows();
    run.ProgramStart = TimeOfDaySeconds();
    // A positive count ends the run with 0 before any text mode is set, so what was written stays
    // on plain standard output.
    run.ArgumentCount = CheckCommandLine(GuessingGameTexts());
    if (run.ArgumentCount > 0)
        return 0;
    SetTextMode(40);
    NormalColors();
    ShowBanner();
    for (int n = 1; n <= WindowCount; ++n)
        DrawFrame(windows, n);
    SeedRandomFromClock();
    run.ChosenBase = ChooseBase(windows);
    run.GamesStarted = 0;
    run.TopScore = 0;
    // The loop always plays at least one game, and each game is given the best score of the games
    // before it.
    do {
        ++run.GamesStarted;
        const GameResult game = PlayGame(windows, run.ChosenBase, run.GamesStarted, run.TopScore);
        run.TopScore = std::max(run.TopScore, game.Score);
        run.PlayAgain = game.PlayAgain;
    } while (run.PlayAgain);
    // The screen goes back to 80 columns before the summary line is written.
    SetTextMode(80);
    WriteLineEnd();
    ShowSummaryLine(run.ProgramStart);
    return 0;
}

void ShowBanner()
{
    ClearRegion();
    WriteText(" BASEHUNT, Ver 1.2");
}
