// SPDX-License-Identifier: MIT
#include "platform/program.h"
#include "tablerun/drill.h"

int main(int argc, char** argv)
{
    StartProgram(argc, argv);
    // RunDrill's result, the run's exit code, is handed to EndProgram.
    EndProgram(RunDrill());
}
