#include "statistics.h"

#include "platform/console.h"
#include "platform/program.h"
#include "toolkit/startup.h"

namespace {

const char StatisticsHeader[] = "<tablerun.sta>";
const char LineEnd[] = "\r\n";

// The number on the line the file stands on does not read.
FileFault InvalidNumberIn(const TextFile& file)
{
    return FileFault{InvalidNumericFormat, std::string(RunTimeErrorText(InvalidNumericFormat)) + " in " + file.Name +
                                               ", line " + std::to_string(file.Line)};
}

// After the header: up to 15 entries, then the count. None at the first number that does not read.
std::optional<Statistics> ReadTableAndCount(TextFile& file)
{
    Statistics read;
    int entries = 0;
    while (!FileAtEnd(file) && entries < HallSize) {
        HallEntry& entry = read.Hall[entries];
        entry.Name = ReadFileLine(file);
        const std::optional<double> time = ReadFileNumber(file);
        if (!time)
            return std::nullopt;
        entry.Time = *time;
        SkipRestOfLine(file);
        ++entries;
    }
    // A file that ends before its count line counts one game for every entry it holds.
    if (FileAtEnd(file)) {
        read.GamesPlayed = entries;
        return read;
    }
    const std::optional<double> count = ReadFileNumber(file);
    if (!count)
        return std::nullopt;
    read.GamesPlayed = *count;
    SkipRestOfLine(file);
    return read;
}

}  // namespace

Statistics LoadStatistics(const std::string& fileName)
{
    if (!FileExists(fileName))
        return {};
    TextFile file = OpenToRead(fileName);
    const StatisticsRead read = ReadStatistics(file);
    CloseFile(file);
    if (read.Fault.ErrorNumber != 0)
        RunTimeError(read.Fault.ErrorNumber, read.Fault.WhatFailed);
    if (!read.Read)
        return {};
    WriteLine("OBTAINED PREVIOUS STATISTICS FROM " + fileName);
    return *read.Read;
}

StatisticsRead ReadStatistics(TextFile& file)
{
    if (ReadFileLine(file) != StatisticsHeader)
        return StatisticsRead{std::nullopt, file.Fault};
    const std::optional<Statistics> read = ReadTableAndCount(file);
    if (file.Fault.ErrorNumber != 0)
        return StatisticsRead{std::nullopt, file.Fault};
    if (!read)
        return StatisticsRead{std::nullopt, InvalidNumberIn(file)};
    return StatisticsRead{read, {}};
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
