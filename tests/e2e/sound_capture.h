// SPDX-License-Identifier: MIT
#pragma once
// Reads back what the ALSA file device captured (raw S16_LE, mono, 44100 Hz)
// and measures the tones in it: runs of sound separated by silence, each with
// the frequency its square wave's sign changes give and its length.
#include <cstdint>
#include <string>
#include <vector>

constexpr int CaptureSampleRate = 44100;

struct CapturedTone {
    double Frequency = 0;  // Hz; 0 when the run has fewer than two sign changes
    double StartMs = 0;    // from the start of the capture
    double LengthMs = 0;
};

// The capture's samples; empty when the file is missing or empty.
std::vector<int16_t> ReadCapturedSamples(const std::string& path);
// The tones in order. A tone ends where at least minimumGapMs of silence follows it.
std::vector<CapturedTone> SplitIntoTones(const std::vector<int16_t>& samples, double minimumGapMs = 2);
// Both steps for a capture file.
std::vector<CapturedTone> CapturedTones(const std::string& path);
// Silence between the end of one tone and the start of the next.
double GapMs(const CapturedTone& before, const CapturedTone& after);
