// SPDX-License-Identifier: MIT
#include "speaker.h"

#include "console.h"
#include "device.h"

void SpeakerOn(int frequency)
{
    // Presenting first means the screen is current when the tone starts.
    PresentConsole();
    DeviceToneOn(frequency);
}

void SpeakerOff()
{
    DeviceToneOff();
}
