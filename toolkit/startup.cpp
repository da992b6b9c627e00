// SPDX-License-Identifier: MIT
#include "startup.h"

#include <random>
#include <string>
#include <vector>

#include "clock.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pc_colors.h"
#include "platform/program.h"
#include "platform/speaker.h"
#include "platform/text.h"

namespace {

// One generator shared by SeedRandom and RandomBetween; before any seeding it runs from the
// engine's default seed.
std::mt19937_64 Generator;


std::vector<std::string> SplitArguments(const char* tail)
{
    std::vector<std::string> arguments;
    std::string current;
    // Each character above code 32 joins the current argument, and any other ends it; the
    // terminating zero also ends the loop, so " a  ?" gives "a" and "?".
    for (const char* p = tail;; ++p) {
        const auto code = static_cast<unsigned char>(*p);
        if (code > 32) {
            current.push_back(*p);
            continue;
        }
        // Runs of blanks close only a non-empty argument, so they never yield empty ones.
        if (!current.empty())
            arguments.emplace_back(FirstCharacters(current));
        current.clear();
        if (code == 0)
            return arguments;
    }
}

}  // namespace

int CheckCommandLine(const CommandLineTexts& texts)
{
    const std::vector<std::string> arguments = SplitArguments(CommandTail());
    // Any list other than a lone "?" or nothing ends the run in ShowUsage, so only 0 or 1 is ever
    // returned.
    if (arguments.size() == 1 && arguments[0] == "?")
        ShowHelp(texts);
    else if (!arguments.empty())
        ShowUsage(texts);
    return static_cast<int>(arguments.size());
}

void ShowHelp(const CommandLineTexts& texts)
{
    // Piped, redirected or on a terminal that cannot show a screen (TERM=dumb), the help is plain text.
    if (texts.HelpOnItsOwnScreen && StandardOutputIsTerminal()) {
        SetTextMode(80);
        ClearRegion();
        NormalColors();
    }
    WriteLineEnd();
    for (const std::string& line : texts.HelpLines)
        WriteLine(line);
}

void ShowUsage(const CommandLineTexts& texts)
{
    WriteLineEnd();
    WriteLine("Usage: " + texts.ProgramName);
    WriteLine("   or: " + texts.ProgramName + " ?");
    EndProgram(UsageExitCode);
}

void NormalColors()
{
    SetForeground(Yellow);
    SetBackground(Black);
}

void HighlightColors()
{
    SetForeground(Black);
    SetBackground(Green);
}

void Beep()
{
    WriteChar(7);
}

void FlushKeyboard()
{
    DiscardTypedKeys();
}

void Tone(int frequency, int duration)
{
    SpeakerOn(frequency);
    WaitMilliseconds(duration);
    SpeakerOff();
    // The silence after SpeakerOff keeps back-to-back calls audibly apart.
    WaitMilliseconds(20);
}

void SeedRandomFromClock()
{
    // The time of day in hundredths, so the seed lies below 8640000; 10:00:00.50 seeds about
    // 3600050.
    SeedRandom(static_cast<uint64_t>(TimeOfDaySeconds() * 100));
}

void SeedRandom(uint64_t seed)
{
    Generator.seed(seed);
}

int32_t RandomBetween(int32_t low, int32_t high)
{
    if (low > high)
        return 0;
    const double u = std::generate_canonical<double, 53>(Generator);
    // Computed in double, so low INT32_MIN with high INT32_MAX gives 2^32 without overflow; for 1
    // to 6 the span is 6, and u = 0.99 gives 1 + 5 = 6.
    const double span = (static_cast<double>(high) - low) + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(u * span));
}
