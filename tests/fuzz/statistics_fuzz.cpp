// SPDX-License-Identifier: MIT
// libFuzzer target for the statistics file: any bytes either load, are foreign, or are refused
// with error 106, and whatever a save then writes loads back to the same table and count. The
// bytes are then rewritten in place on disk with a write that fails at a byte they choose: the
// file must hold its old bytes again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files/number_text.h"
#include "platform/files/textfile.h"
#include "platform/files/textfile_save.h"
#include "support/failing_writes.h"
#include "support/files.h"
#include "tablerun/records/statistics_file.h"

namespace {

StatisticsRead Read(std::string bytes)
{
    TextFile file = TextInMemory(std::move(bytes));
    return ReadStatistics(file);
}

// The file with a second name, so that a save rewrites it where it is.
const std::filesystem::path& InPlaceFile()
{
    static const TemporaryDirectory directory;
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = directory.Path / "tablerun.sta";
        WriteBytes(path, "");
        std::filesystem::create_hard_link(path, directory.Path / "second name");
        return path;
    }();
    return file;
}

// Over old bytes, new ones, with a write that fails part way: the old bytes must stay.
void FailedRewriteKeepsTheOld(const std::string& old, const std::string& replacement)
{
    const std::filesystem::path& path = InPlaceFile();
    WriteBytes(path, old);
    std::optional<SaveTarget> file = OpenToSave(path, {}).Target;
    if (!file)
        std::abort();
    FailingWrites failing;
    failing.After = static_cast<long long>(std::hash<std::string>{}(old) % replacement.size());
    FileFault fault;
    {
        const WritesFailingOnce failingWrites(failing);
        fault = ReplaceContent(*file, replacement).Fault;
    }
    CloseFile(*file);
    if (fault.ErrorNumber == 0 || ReadBytes(path) != old)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const StatisticsRead first = Read(bytes);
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
    Statistics next = *second.Read;
    next.GamesPlayed += 1;
    FailedRewriteKeepsTheOld(bytes, StatisticsText(next));
    return 0;
}
