// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound_capture.h"
#include "terminal_session.h"

namespace {

struct ToneCase {
    int Frequency;
    int DurationMs;
};

constexpr int GapAfterToneMs = 20;

std::vector<std::string> ProbeArguments(const std::vector<ToneCase>& tones)
{
    std::vector<std::string> arguments;
    for (const ToneCase& t : tones) {
        arguments.push_back(std::to_string(t.Frequency));
        arguments.push_back(std::to_string(t.DurationMs));
    }
    return arguments;
}

// The milliseconds the probe reports for its tones, or -1 when it did not finish them.
long ReportedMs(TerminalSession* session)
{
    const std::string screen = ScreenText(session);
    const size_t at = screen.find("DONE IN ");
    return at == std::string::npos ? -1 : std::atol(screen.c_str() + at + 8);
}

// Runs the probe through its tones to its end. Out: the tones captured, the time it
// reported and everything it wrote to the terminal.
void RunProbe(const std::vector<ToneCase>& tones, SessionOptions options, std::vector<CapturedTone>& captured,
              long& reportedMs, std::string& output)
{
    options.Arguments = ProbeArguments(tones);
    TerminalSession* session = StartSession(TONE_PROBE_PATH, options);
    const bool done = WaitForScreenText(session, "DONE IN");
    reportedMs = ReportedMs(session);
    SendKeys(session, "x");
    int exitCode = -1;
    const bool ended = WaitForExit(session, exitCode);
    const bool written = WaitForSoundCapture(session);
    captured = CapturedTones(SoundCapturePath(session));
    output = RawOutput(session);
    EndSession(session);
    ASSERT_TRUE(done) << output;
    ASSERT_TRUE(ended);
    ASSERT_TRUE(written) << "the capture was still being written";
    EXPECT_EQ(exitCode, 0);
}

long TotalMs(const std::vector<ToneCase>& tones)
{
    long total = 0;
    for (const ToneCase& t : tones)
        total += t.DurationMs + GapAfterToneMs;
    return total;
}

// Square wave samples as the speaker writes them, for checking the analysis itself.
void AppendSquareWave(std::vector<int16_t>& samples, int frequency, int lengthMs)
{
    const long count = static_cast<long>(lengthMs) * CaptureSampleRate / 1000;
    for (long i = 0; i < count; ++i)
        samples.push_back(i * frequency * 2 / CaptureSampleRate % 2 == 0 ? 6000 : -6000);
}

void AppendSilence(std::vector<int16_t>& samples, int lengthMs)
{
    samples.insert(samples.end(), static_cast<size_t>(lengthMs) * CaptureSampleRate / 1000, 0);
}

TEST(SoundCapture, SplitsAtSilenceAndMeasuresEachTone)
{
    std::vector<int16_t> samples;
    AppendSilence(samples, 10);
    AppendSquareWave(samples, 130, 100);
    AppendSilence(samples, 20);
    AppendSquareWave(samples, 523, 50);
    AppendSilence(samples, 1);  // shorter than a gap: the same tone goes on
    AppendSquareWave(samples, 523, 50);
    AppendSilence(samples, 200);
    AppendSquareWave(samples, 1000, 30);
    const std::vector<CapturedTone> tones = SplitIntoTones(samples);

    ASSERT_EQ(tones.size(), 3u);
    EXPECT_NEAR(tones[0].StartMs, 10, 0.1);
    EXPECT_NEAR(tones[0].LengthMs, 100, 0.1);
    EXPECT_NEAR(tones[0].Frequency, 130, 0.5);
    EXPECT_NEAR(GapMs(tones[0], tones[1]), 20, 0.1);
    EXPECT_NEAR(tones[1].LengthMs, 101, 0.1);
    EXPECT_NEAR(GapMs(tones[1], tones[2]), 200, 0.1);
    EXPECT_NEAR(tones[2].LengthMs, 30, 0.1);
    EXPECT_NEAR(tones[2].Frequency, 1000, 2);
}

TEST(Sound, EachToneHasTheFrequencyAndLengthAsked)
{
    const std::vector<ToneCase> tones = {
        {400, 200},   // the toolkit's own example
        {130, 100},   // a guess too small
        {523, 50},    // a guess too large
        {440, 133},   // 5865.3 samples: the fraction must not pile up
        {1000, 30},   // shorter than the device's latency
        {466, 100},   // right after a short one, as in the victory tune
    };
    std::vector<CapturedTone> captured;
    long reportedMs = 0;
    std::string output;
    RunProbe(tones, SessionOptions{}, captured, reportedMs, output);

    ASSERT_EQ(captured.size(), tones.size());
    for (size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE("tone " + std::to_string(i + 1));
        // Sign changes give the pitch to well under a hertz; a square wave at
        // 44100 Hz can only place them on whole samples, a 0.1% error at 1 kHz.
        EXPECT_NEAR(captured[i].Frequency, tones[i].Frequency, std::max(1.0, tones[i].Frequency * 0.002));
        EXPECT_NEAR(captured[i].LengthMs, tones[i].DurationMs, 1.0);
        if (i > 0) {
            EXPECT_NEAR(GapMs(captured[i - 1], captured[i]), GapAfterToneMs, 1.0);
        }
    }
    EXPECT_GE(reportedMs, TotalMs(tones));
}

TEST(Sound, NoSoundDeviceLeavesTheRunSilentAndTheWaitsWhole)
{
    // A HOME without an ALSA configuration, and a card that no machine has,
    // so the default device cannot open and ALSA has something to complain about.
    char home[] = "/tmp/sound_test_home.XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    SessionOptions options;
    options.Environment = {std::string("HOME=") + home, "ALSA_CARD=NoSuchCard"};
    const std::vector<ToneCase> tones = {{400, 200}, {130, 100}};
    std::vector<CapturedTone> captured;
    long reportedMs = 0;
    std::string output;
    RunProbe(tones, options, captured, reportedMs, output);
    rmdir(home);

    EXPECT_EQ(output.find("ALSA"), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot"), std::string::npos) << output;
    EXPECT_TRUE(captured.empty());
    EXPECT_GE(reportedMs, TotalMs(tones));
}

const std::string HideLibasound = std::string("LD_PRELOAD=") + HIDE_LIBASOUND_SHIM_PATH;

TEST(Sound, WithoutLibasoundTheRunIsSilentAndTheWaitsWhole)
{
    SessionOptions options;
    options.Environment = {HideLibasound};
    const std::vector<ToneCase> tones = {{400, 200}, {130, 100}};
    std::vector<CapturedTone> captured;
    long reportedMs = 0;
    std::string output;
    RunProbe(tones, options, captured, reportedMs, output);
    EXPECT_TRUE(captured.empty()) << "nothing reached the sound device";
    EXPECT_GE(reportedMs, TotalMs(tones));
}

bool LibasoundLoaded(TerminalSession* session)
{
    std::ifstream maps("/proc/" + std::to_string(ChildProcessId(session)) + "/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("/libasound.so") != std::string::npos;
}

// Until the process ALSA writes the capture through has opened it, so that the run's end can no
// longer catch it before it is under way; false when the deadline, a bound for giving up, passes.
bool CaptureUnderWay(TerminalSession* session)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(SoundCapturePath(session))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WaitUntilIdle(session, 20);  // takes in the program's output meanwhile
    }
    return true;
}

struct LoadCase {
    const char* Machine;
    std::vector<std::string> Environment;
    bool LoadedByTheTone;
};

TEST(Sound, LibasoundIsLoadedWithTheFirstToneAndTheGameNeedsItNot)
{
    const LoadCase cases[] = {
        {"with libasound", {}, true},
        {"without libasound", {HideLibasound}, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Machine);
        SessionOptions options;
        options.Environment = c.Environment;
        SessionScope run(StartSession(ProgramPath("basehunt"), options));
        ASSERT_TRUE(WaitForText(run.Session, 4, "(2/8/10/16)?")) << ScreenText(run.Session);
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        EXPECT_FALSE(LibasoundLoaded(run.Session)) << "not at the start";
        SendKeys(run.Session, "10\r");
        ASSERT_TRUE(WaitForScreenText(run.Session, "YOUR GUESS?"));
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        SendKeys(run.Session, "100\r");
        ASSERT_TRUE(WaitForScreenText(run.Session, "TOO SMALL")) << "the game goes on";
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        EXPECT_EQ(LibasoundLoaded(run.Session), c.LoadedByTheTone);
        if (c.LoadedByTheTone) {
            ASSERT_TRUE(CaptureUnderWay(run.Session));
        }
        SendKeys(run.Session, "\x03");
        int exitCode = -1;
        ASSERT_TRUE(WaitForExit(run.Session, exitCode));
        EXPECT_EQ(exitCode, 255);
        // The capture is whole once the run has let go of the sound device.
        ASSERT_TRUE(WaitForSoundCapture(run.Session));
        EXPECT_EQ(CapturedTones(SoundCapturePath(run.Session)).size(), c.LoadedByTheTone ? 1u : 0u);
    }
}

TEST(Sound, TheDrillRunsWithoutLibasound)
{
    SessionOptions options;
    options.Environment = {HideLibasound};
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    ASSERT_TRUE(WaitForText(run.Session, 3, "PRESS G WHEN READY TO GO, PRESS E TO EXIT")) << ScreenText(run.Session);
    SendKeys(run.Session, "E");
    int exitCode = -1;
    ASSERT_TRUE(WaitForExit(run.Session, exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST(Sound, TerminationEndsARunInTheMiddleOfALongTone)
{
    SessionOptions options;
    options.Arguments = ProbeArguments({{440, 600000}});
    TerminalSession* session = StartSession(TONE_PROBE_PATH, options);
    ASSERT_TRUE(WaitForScreenText(session, "SOUNDING"));
    ASSERT_TRUE(WaitUntilIdle(session));  // inside the tone's wait
    SendSignal(session, SIGTERM);
    int exitCode = 0;
    // The tone would hold the run for ten minutes; the default deadline is far shorter.
    EXPECT_TRUE(WaitForExit(session, exitCode));
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(session, difference)) << difference;
    EndSession(session);
}

}  // namespace
