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

std::optional<Statistics> Load(const std::string& bytes)
{
    TextFile file{bytes, 0};
    return ReadStatistics(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FakeReset();
    SetTextMode(80);
    try {
        const std::optional<Statistics> first = Load(std::string(reinterpret_cast<const char*>(data), size));
        if (!first)
            return 0;
        const std::string saved = StatisticsText(*first);
        const std::optional<Statistics> second = Load(saved);
        // Numbers keep 11 digits, so the second save, not the first load, must match.
        if (!second || StatisticsText(*second) != saved)
            std::abort();
        for (int i = 0; i < HallSize; ++i)
            if (second->Hall[i].Name != first->Hall[i].Name)
                std::abort();
    } catch (const ProgramEnded& end) {
        if (end.ExitCode != 106)
            std::abort();
    }
    return 0;
}
