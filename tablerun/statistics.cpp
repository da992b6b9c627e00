#include "statistics.h"

#include "platform/console.h"
#include "toolkit/startup.h"

namespace {

const char StatisticsHeader[] = "<tablerun.sta>";
const char LineEnd[] = "\r\n";

}  // namespace

Statistics LoadStatistics(const std::string& fileName)
{
    if (!FileExists(fileName))
        return {};
    TextFile file;
    ReadWholeFile(fileName, file);
    const std::optional<Statistics> read = ReadStatistics(file);
    if (!read)
        return {};
    WriteLine("OBTAINED PREVIOUS STATISTICS FROM " + fileName);
    return *read;
}

std::optional<Statistics> ReadStatistics(TextFile& file)
{
    std::string header;
    ReadFileLine(file, header);
    if (header != StatisticsHeader)
        return std::nullopt;
    Statistics read;
    int entries = 0;
    while (!FileAtEnd(file) && entries < HallSize) {
        HallEntry& entry = read.Hall[entries];
        ReadFileLine(file, entry.Name);
        ReadFileNumber(file, entry.Time);
        SkipRestOfLine(file);
        ++entries;
    }
    // A file that ends before its count line counts one game for every entry it holds.
    if (FileAtEnd(file)) {
        read.GamesPlayed = entries;
        return read;
    }
    ReadFileNumber(file, read.GamesPlayed);
    SkipRestOfLine(file);
    return read;
}

void SaveStatistics(const std::string& fileName, const Statistics& statistics)
{
    WriteLine("SAVING STATISTICS TO " + fileName);
    if (ReplaceWholeFile(fileName, StatisticsText(statistics)))
        return;
    WriteLine("ACCESS TO " + fileName + " DENIED BY MS-DOS");
    Beep();
}

std::string StatisticsText(const Statistics& statistics)
{
    std::string text = std::string(StatisticsHeader) + LineEnd;
    for (const HallEntry& entry : statistics.Hall)
        text += entry.Name + LineEnd + NumberText(entry.Time) + LineEnd;
    return text + NumberText(statistics.GamesPlayed) + LineEnd;
}
