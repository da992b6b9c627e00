// SPDX-License-Identifier: MIT
#include "notes.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/text.h"
#include "toolkit/startup.h"

namespace {

// Twelve two-character slots, c to b; a name must start a slot.
constexpr std::string_view NoteNames = "c c#d d#e f f#g g#a a#b ";
constexpr double LowestPitch = 61.74;  // semitone 0, the b below c of octave 2
const double SemitoneStep = std::pow(2.0, 1.0 / 12);
constexpr int WholeNoteMs = 400;

struct TuneNote {
    const char* Name;
    int Octave;
    int Length;
};

const TuneNote Victory[] = {
    {"c ", 4, 4}, {"e ", 4, 4}, {"g ", 4, 4}, {"a ", 4, 4}, {"a#", 4, 4}, {"a ", 4, 8}, {"g ", 4, 4},
    {"d ", 4, 4}, {"f#", 4, 4}, {"a ", 4, 4}, {"b ", 4, 4}, {"c ", 5, 4}, {"b ", 4, 8}, {"a ", 4, 4},
};
constexpr int NotesBeforePause = 7;
constexpr int PauseMs = 200;

// A wrong call in the program, never the player's doing.
[[noreturn]] void NoteError()
{
    WriteLine("Program error");
    EndProgram(ProgramErrorExitCode);
}

// Slot 1 to 12 that the name starts, or 0 when it starts none.
int NoteNumber(std::string_view name)
{
    const std::size_t place = name.empty() ? std::string_view::npos : NoteNames.find(name);
    if (place == std::string_view::npos || place % 2 != 0)
        return 0;
    return static_cast<int>(place / 2 + 1);
}

}  // namespace

int NoteFrequency(int noteNumber, int octave)
{
    const int semitone = noteNumber + 12 * (octave - 2);
    return static_cast<int>(LowestPitch * std::pow(SemitoneStep, semitone));
}

void PlayNote(std::string_view name, int octave, int length)
{
    const int noteNumber = NoteNumber(FirstCharacters(name));
    // A length below 1 would divide by zero or ask for a negative wait.
    if (noteNumber == 0 || length < 1)
        NoteError();
    Tone(NoteFrequency(noteNumber, octave), WholeNoteMs / length);
}

void VictoryTune()
{
    for (int i = 0; i < static_cast<int>(std::size(Victory)); ++i) {
        if (i == NotesBeforePause)
            WaitMilliseconds(PauseMs);
        PlayNote(Victory[i].Name, Victory[i].Octave, Victory[i].Length);
    }
}
