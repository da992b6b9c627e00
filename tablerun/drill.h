// SPDX-License-Identifier: MIT
#pragma once
// The drill's run state, owned by the main flow and handed to each step.
#include <array>
#include <cstdint>
#include <string>

#include "statistics.h"
#include "tasks.h"

struct DrillState {
    double ProgramStart = 0;  // time of day the run began
    int ArgumentCount = 0;
    std::string StatisticsFileName;
    RunStatistics AllTime;  // the hall of fame and the games played
    TaskSet Tasks;  // the current game's
    double GameStart = 0;
    double GameTime = 0;
};

// The whole run, from the command line to the summary line; returns the exit code.
int RunDrill();
// Waits for G (true: play) or E (false: end); other keys are ignored silently.
bool AskReady();
