// SPDX-License-Identifier: MIT
#include "sound_capture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Below this a sample counts as silence, so a dithered or resampled capture still splits cleanly.
constexpr int SilenceLevel = 64;

bool IsSilent(int16_t sample)
{
    return std::abs(static_cast<int>(sample)) < SilenceLevel;
}

double SamplesToMs(double samples)
{
    return samples * 1000.0 / CaptureSampleRate;
}

// The first sign change lies at a half period's boundary and so does the last:
// between them lie whole half periods, which measures the frequency to a
// fraction of a hertz even for a 50 ms tone.
double FrequencyOf(const std::vector<int16_t>& samples, size_t first, size_t end)
{
    long changes = 0;
    size_t firstChange = 0;
    size_t lastChange = 0;
    int sign = 0;
    for (size_t i = first; i < end; ++i) {
        if (IsSilent(samples[i]))
            continue;
        const int now = samples[i] > 0 ? 1 : -1;
        if (sign != 0 && now != sign) {
            if (changes++ == 0)
                firstChange = i;
            lastChange = i;
        }
        sign = now;
    }
    if (changes < 2)
        return 0;
    return (changes - 1) * CaptureSampleRate / (2.0 * static_cast<double>(lastChange - firstChange));
}

}  // namespace

std::vector<int16_t> ReadCapturedSamples(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const unsigned low = static_cast<unsigned char>(bytes[2 * i]);
        const unsigned high = static_cast<unsigned char>(bytes[2 * i + 1]);
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    }
    return samples;
}

std::vector<CapturedTone> SplitIntoTones(const std::vector<int16_t>& samples, double minimumGapMs)
{
    const size_t minimumGap = std::max<size_t>(1, static_cast<size_t>(minimumGapMs * CaptureSampleRate / 1000.0));
    std::vector<CapturedTone> tones;
    size_t i = 0;
    while (i < samples.size()) {
        while (i < samples.size() && IsSilent(samples[i]))
            ++i;
        if (i == samples.size())
            break;
        const size_t first = i;
        size_t end = i;  // one past the last sound of this tone
        while (i < samples.size() && i - end < minimumGap) {
            if (!IsSilent(samples[i]))
                end = i + 1;
            ++i;
        }
        tones.push_back({FrequencyOf(samples, first, end), SamplesToMs(static_cast<double>(first)),
                         SamplesToMs(static_cast<double>(end - first))});
        i = end;
    }
    return tones;
}

std::vector<CapturedTone> CapturedTones(const std::string& path)
{
    return SplitIntoTones(ReadCapturedSamples(path));
}

double GapMs(const CapturedTone& before, const CapturedTone& after)
{
    return after.StartMs - (before.StartMs + before.LengthMs);
}
