// SPDX-License-Identifier: MIT
// A tiny program for the speaker's end-to-end tests: sounds the tones named
// on its command line (pairs of frequency in Hz and duration in ms) through
// the real device layer, shows how long they took, and ends at the next key.
#include <chrono>
#include <cstdlib>

#include "platform/console.h"
#include "platform/program.h"
#include "toolkit/startup.h"

int main(int argc, char** argv)
{
    SetTextMode(80);
    WriteLine("SOUNDING");
    PresentConsole();  // the terminal's start-up is not part of the first tone
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i + 1 < argc; i += 2)
        Tone(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    WriteText("DONE IN ");
    WriteInteger(static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()), 1);
    WriteLine(" MS");
    ReadKeyCode();
    EndProgram(0);
}
