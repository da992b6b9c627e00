#include "game.h"

#include <cstdint>

#include "toolkit/clock.h"
#include "toolkit/startup.h"

// Only the command line so far: the game itself comes next.
int RunGuessingGame()
{
    int16_t argumentCount = 0;
    ProgramStart = TimeOfDaySeconds();
    CheckCommandLine(argumentCount);
    return 0;
}
