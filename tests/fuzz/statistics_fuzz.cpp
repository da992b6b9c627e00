// libFuzzer target for the statistics loader: any bytes either load or end the
// run with error 106, and whatever loads survives a save and a second load.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "double/fake_device.h"
#include "platform/console.h"
#include "tablerun/halloffame.h"
#include "tablerun/statistics.h"

namespace {

struct Loaded {
    HallNameTable Names;
    HallTimeTable Times{};
    double GamesPlayed = 0;
    bool Recognised = false;
};

Loaded Load(const std::string& bytes)
{
    Loaded loaded;
    loaded.Names.fill("NO NAME");
    loaded.Times.fill(EmptyTime);
    TextFile file{bytes, 0};
    loaded.Recognised = ReadStatistics(file, loaded.Names, loaded.Times, loaded.GamesPlayed);
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FakeReset();
    SetTextMode(80);
    try {
        const Loaded first = Load(std::string(reinterpret_cast<const char*>(data), size));
        if (!first.Recognised)
            return 0;
        const std::string saved = StatisticsText(first.Names, first.Times, first.GamesPlayed);
        const Loaded second = Load(saved);
        // Numbers keep 11 digits, so the second save, not the first load, must match.
        if (!second.Recognised || second.Names != first.Names ||
            StatisticsText(second.Names, second.Times, second.GamesPlayed) != saved)
            std::abort();
    } catch (const ProgramEnded& end) {
        if (end.ExitCode != 106)
            std::abort();
    }
    return 0;
}
