#pragma once
// Called on the way out of every run: silences a tone that may still sound and lets the sound device go.

void DeviceSpeakerShutdown();
