// libFuzzer target for the statistics file: any bytes either load, are foreign, or are refused
// with error 106, and whatever a save then writes loads back to the same table and count.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "platform/number_text.h"
#include "platform/textfile.h"
#include "tablerun/statistics.h"

namespace {

StatisticsRead Read(std::string bytes)
{
    TextFile file = TextInMemory(std::move(bytes));
    return ReadStatistics(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const StatisticsRead first = Read(std::string(reinterpret_cast<const char*>(data), size));
    if (!first.Read) {
        if (first.Fault.ErrorNumber != 0 && first.Fault.ErrorNumber != InvalidNumericFormat)
            std::abort();
        return 0;
    }
    const std::string saved = StatisticsText(*first.Read);
    const StatisticsRead second = Read(saved);
    // Numbers keep 11 digits, so the second save, not the first load, must match the first save.
    if (!second.Read || second.Fault.ErrorNumber != 0 || StatisticsText(*second.Read) != saved)
        std::abort();
    for (int i = 0; i < HallSize; ++i)
        if (second.Read->Hall[i].Name != first.Read->Hall[i].Name)
            std::abort();
    // Every number text stands on a line of its own in exactly 17 characters.
    for (int i = 0; i < HallSize; ++i)
        if (NumberText(second.Read->Hall[i].Time).size() != 17)
            std::abort();
    if (NumberText(second.Read->GamesPlayed).size() != 17)
        std::abort();
    return 0;
}
