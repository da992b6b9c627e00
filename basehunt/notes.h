// SPDX-License-Identifier: MIT
#pragma once
// Notes by name, octave and length on the speaker, and the victory tune.
#include <string_view>

// The frequency in whole Hz of a note number (1 for c to 12 for b) in an octave; middle c starts octave 4.
int NoteFrequency(int noteNumber, int octave);
// Sounds a note such as "c", "a " or "f#" for 400 / length ms, then 20 ms of
// silence. A name that is no note ends the run as a program error.
void PlayNote(std::string_view name, int octave, int length);
void VictoryTune();
