// SPDX-License-Identifier: MIT
#pragma once
// The speaker: a square wave that sounds until stopped. Silent when there is no sound device.

void SpeakerOn(int frequency);
void SpeakerOff();
