#include "basehunt/game.h"
#include "platform/program.h"

int main(int argc, char** argv)
{
    SetCommandTail(argc, argv);
    EndProgram(RunGuessingGame());
}
