// SPDX-License-Identifier: MIT
#pragma once
// The speaker on ALSA. The programs have one thread and a tone always sounds
// inside a wait (on, wait, off), so the wait itself feeds the samples: the
// sound is only ever as long as the waits it spans, counted in samples, while
// the waits themselves keep to the monotonic clock.
#include <optional>

void SpeakerToneOn(int frequency);
void SpeakerToneOff();

// A wait of some milliseconds, on the monotonic clock, and the samples it is to sound.
struct SoundWait {
    long long Start = 0;
    long long Deadline = 0;
    long Samples = 0;
    long Written = 0;
};

// While the device is open every wait writes exactly its own length of sound
// or silence, so tones and the gaps between them keep their lengths. What the
// device has no room for by the deadline is left out rather than let the
// sound fall behind the screen.
SoundWait StartSoundWait(int milliseconds);
// Give the device what is due by now; the moment to feed it again, or none
// once the wait is over.
std::optional<long long> FeedSoundWait(SoundWait& wait);
// On the way out of every run: silence a tone that may still sound and let the sound device go.
void SpeakerShutdown();
