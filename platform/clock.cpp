// SPDX-License-Identifier: MIT
#include "clock.h"

#include "console.h"
#include "device.h"

ClockReading ReadClock()
{
    return DeviceClock();
}

void WaitMilliseconds(int milliseconds)
{
    // Pending output is presented first, so whatever was drawn shows during the wait.
    PresentConsole();
    DeviceSleepMilliseconds(milliseconds);
}
