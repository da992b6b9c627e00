// SPDX-License-Identifier: MIT
// Built without ALSA's headers (SOUND 0) the speaker is silent and a wait is only a wait.
#include "platform/device/speaker.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#if SOUND
#include "platform/device/alsa_library.h"
#endif
#include "platform/device/monotonic.h"

namespace {

constexpr unsigned SampleRate = 44100;
constexpr long long NanosecondsPerMillisecond = 1'000'000;
constexpr long long FeedStepNanoseconds = 5 * NanosecondsPerMillisecond;
constexpr long long LeadNanoseconds = 100 * NanosecondsPerMillisecond;  // twice the latency

enum SpeakerState { Unopened, Open, Silent };

struct Speaker {
    SpeakerState State = Unopened;
    int Frequency = 0;              // 0 while the speaker is off
    unsigned long long ToneAt = 0;  // samples of the current tone written so far, for its phase
    int TenthsCarried = 0;          // parts of a sample left over by earlier waits
    bool Cushioned = false;         // the stream's silence ahead is written
};

Speaker TheSpeaker;

// Samples that last the given milliseconds; the fractions add up over the run.
long SamplesFor(int milliseconds)
{
    const long long tenths = static_cast<long long>(milliseconds) * (SampleRate / 100) + TheSpeaker.TenthsCarried;
    TheSpeaker.TenthsCarried = static_cast<int>(tenths % 10);
    return static_cast<long>(tenths / 10);
}

// Samples the device may have been given by this far into a wait: what has
// played plus a lead. A device that takes samples faster than it plays them
// (a file) is held to the clock too, so a long tone is not written all at once.
long SamplesDueAfter(long long elapsedNanoseconds)
{
    return static_cast<long>((elapsedNanoseconds + LeadNanoseconds) / 1000 * SampleRate / 1'000'000);
}

}  // namespace

#if SOUND
namespace {

constexpr unsigned LatencyMicroseconds = 50000;
constexpr int16_t Level = 6000;  // about a fifth of full scale: a square wave is loud
constexpr long BlockSamples = 1024;
constexpr int RecoveriesPerFeed = 2;
// A stream that starts empty would run dry at the end of every wait by the
// little time the program spends between waits; this much silence ahead of
// the first samples takes that up.
constexpr long CushionSamples = SampleRate / 100;

const AlsaLibrary* Alsa = nullptr;  // loaded with the first tone; none on a machine without it
snd_pcm_t* Pcm = nullptr;           // the open stream

// ALSA writes its complaints to standard error, which would land on the game's screen.
void KeepAlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

// Start playing as soon as one period is queued, so a short tone is not held
// back until the buffer fills; and keep the buffer silent past the last
// samples, so a stream that runs dry does not repeat old sound.
bool StartAfterOnePeriod(snd_pcm_t* pcm)
{
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    snd_pcm_uframes_t boundary = 0;
    std::vector<unsigned char> storage(Alsa->snd_pcm_sw_params_sizeof());
    auto* params = reinterpret_cast<snd_pcm_sw_params_t*>(storage.data());
    return Alsa->snd_pcm_get_params(pcm, &bufferSize, &periodSize) >= 0 &&
           Alsa->snd_pcm_sw_params_current(pcm, params) >= 0 &&
           Alsa->snd_pcm_sw_params_get_boundary(params, &boundary) >= 0 &&
           Alsa->snd_pcm_sw_params_set_start_threshold(pcm, params, periodSize) >= 0 &&
           Alsa->snd_pcm_sw_params_set_silence_threshold(pcm, params, 0) >= 0 &&
           Alsa->snd_pcm_sw_params_set_silence_size(pcm, params, boundary) >= 0 &&
           Alsa->snd_pcm_sw_params(pcm, params) >= 0;
}

// The default device, or nullptr when there is none that takes our format.
snd_pcm_t* OpenDefaultDevice()
{
    Alsa->snd_lib_error_set_handler(KeepAlsaQuiet);
    snd_pcm_t* pcm = nullptr;
    if (Alsa->snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    if (Alsa->snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1,
                           LatencyMicroseconds) < 0 ||
        !StartAfterOnePeriod(pcm)) {
        Alsa->snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

void GoSilent()
{
    if (Pcm != nullptr) {
        Alsa->snd_pcm_drop(Pcm);
        Alsa->snd_pcm_close(Pcm);
    }
    Pcm = nullptr;
    TheSpeaker.State = Silent;
}

// After an underrun or a suspend the stream is made ready again; false for any other failure.
bool Recover(long error)
{
    if (error == -ESTRPIPE && Alsa->snd_pcm_resume(Pcm) >= 0)
        return true;
    TheSpeaker.Cushioned = false;
    return (error == -EPIPE || error == -ESTRPIPE) && Alsa->snd_pcm_prepare(Pcm) >= 0;
}

// The next samples of the current sound: a square wave, or silence while off or out of hearing.
void FillBlock(int16_t* block, long count, bool silent)
{
    const unsigned long long frequency = static_cast<unsigned long long>(TheSpeaker.Frequency);
    if (silent || frequency == 0 || frequency * 2 > SampleRate) {
        std::fill(block, block + count, int16_t{0});
        return;
    }
    for (long i = 0; i < count; ++i) {
        const unsigned long long halfPeriods = (TheSpeaker.ToneAt + i) * frequency * 2 / SampleRate;
        block[i] = halfPeriods % 2 == 0 ? Level : static_cast<int16_t>(-Level);
    }
}

// Writes up to wanted samples of the current sound, or of silence, as the
// device has room for them. Returns how many were written.
long WriteSamples(long wanted, bool silent)
{
    int16_t block[BlockSamples];
    long written = 0;
    int recoveries = 0;
    while (written < wanted && TheSpeaker.State == Open) {
        snd_pcm_sframes_t done = Alsa->snd_pcm_avail_update(Pcm);
        if (done >= 0) {
            const long count = std::min({wanted - written, static_cast<long>(done), BlockSamples});
            if (count == 0)
                break;
            FillBlock(block, count, silent);
            done = Alsa->snd_pcm_writei(Pcm, block, static_cast<snd_pcm_uframes_t>(count));
        }
        if (done == -EAGAIN)
            break;
        if (done < 0 && (recoveries++ == RecoveriesPerFeed || !Recover(done)))
            GoSilent();
        if (done > 0) {
            written += done;
            TheSpeaker.ToneAt += silent ? 0 : static_cast<unsigned long long>(done);
        }
    }
    return written;
}

long FeedSamples(long wanted)
{
    if (wanted <= 0)
        return 0;
    // A stream that ran dry since the last wait is made ready again first, and gets its cushion.
    const snd_pcm_sframes_t room = Alsa->snd_pcm_avail_update(Pcm);
    if (room < 0 && !Recover(room)) {
        GoSilent();
        return 0;
    }
    if (!TheSpeaker.Cushioned) {
        WriteSamples(CushionSamples, true);
        TheSpeaker.Cushioned = true;
    }
    return WriteSamples(wanted, false);
}

// The default device opened for the tones; false when there is none.
bool OpenSpeaker()
{
    Alsa = LoadAlsaLibrary();
    Pcm = Alsa != nullptr ? OpenDefaultDevice() : nullptr;
    return Pcm != nullptr;
}

}  // namespace
#else
namespace {

bool OpenSpeaker()
{
    return false;
}

long FeedSamples(long)
{
    return 0;
}

void GoSilent()
{
    TheSpeaker.State = Silent;
}

}  // namespace
#endif

void SpeakerToneOn(int frequency)
{
    if (TheSpeaker.State == Unopened)
        TheSpeaker.State = OpenSpeaker() ? Open : Silent;
    TheSpeaker.Frequency = frequency;
    TheSpeaker.ToneAt = 0;
}

void SpeakerToneOff()
{
    TheSpeaker.Frequency = 0;
}

SoundWait StartSoundWait(int milliseconds)
{
    const int length = std::max(milliseconds, 0);
    const long long start = MonotonicNanoseconds();
    return {start, start + length * NanosecondsPerMillisecond, TheSpeaker.State == Open ? SamplesFor(length) : 0, 0};
}

std::optional<long long> FeedSoundWait(SoundWait& wait)
{
    const long long now = MonotonicNanoseconds();
    if (now >= wait.Deadline)
        return std::nullopt;
    wait.Written += FeedSamples(std::min(wait.Samples, SamplesDueAfter(now - wait.Start)) - wait.Written);
    const bool feeding = wait.Written < wait.Samples && TheSpeaker.State == Open;
    return feeding ? std::min(now + FeedStepNanoseconds, wait.Deadline) : wait.Deadline;
}

void SpeakerShutdown()
{
    TheSpeaker.Frequency = 0;
    if (TheSpeaker.State == Open)
        GoSilent();
}
