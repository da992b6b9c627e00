// SPDX-License-Identifier: MIT
#include "basehunt/game.h"
#include "platform/program.h"

int main(int argc, char** argv)
{
    StartProgram(argc, argv);
    // RunGuessingGame's exit code is handed on to EndProgram.
    EndProgram(RunGuessingGame());
}
