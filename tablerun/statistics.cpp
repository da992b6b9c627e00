#include "statistics.h"

#include "halloffame.h"
#include "platform/console.h"
#include "toolkit/startup.h"

namespace {

const char StatisticsHeader[] = "<tablerun.sta>";
const char DefaultName[] = "NO NAME";
const char LineEnd[] = "\r\n";

}  // namespace

void LoadStatistics(const std::string& fileName, HallNameTable& hallNames, HallTimeTable& hallTimes,
                    double& gamesPlayed)
{
    hallNames.fill(DefaultName);
    hallTimes.fill(EmptyTime);
    gamesPlayed = 0;
    if (!FileExists(fileName))
        return;
    TextFile file;
    ReadWholeFile(fileName, file);
    if (ReadStatistics(file, hallNames, hallTimes, gamesPlayed))
        WriteLine("OBTAINED PREVIOUS STATISTICS FROM " + fileName);
}

bool ReadStatistics(TextFile& file, HallNameTable& hallNames, HallTimeTable& hallTimes, double& gamesPlayed)
{
    std::string header;
    ReadFileLine(file, header);
    if (header != StatisticsHeader)
        return false;
    int entries = 0;
    while (!FileAtEnd(file) && entries < HallSize) {
        ReadFileLine(file, hallNames[entries]);
        ReadFileNumber(file, hallTimes[entries]);
        SkipRestOfLine(file);
        ++entries;
    }
    // A file that ends before its count line counts one game for every entry it holds.
    if (FileAtEnd(file)) {
        gamesPlayed = entries;
        return true;
    }
    ReadFileNumber(file, gamesPlayed);
    SkipRestOfLine(file);
    return true;
}

void SaveStatistics(const std::string& fileName, const HallNameTable& hallNames, const HallTimeTable& hallTimes,
                    double gamesPlayed)
{
    WriteLine("SAVING STATISTICS TO " + fileName);
    if (ReplaceWholeFile(fileName, StatisticsText(hallNames, hallTimes, gamesPlayed)))
        return;
    WriteLine("ACCESS TO " + fileName + " DENIED BY MS-DOS");
    Beep();
}

std::string StatisticsText(const HallNameTable& hallNames, const HallTimeTable& hallTimes, double gamesPlayed)
{
    std::string text = std::string(StatisticsHeader) + LineEnd;
    for (int i = 0; i < HallSize; ++i)
        text += hallNames[i] + LineEnd + NumberText(hallTimes[i]) + LineEnd;
    return text + NumberText(gamesPlayed) + LineEnd;
}
