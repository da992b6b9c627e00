#include "statistics.h"

#include "halloffame.h"

// Nothing is kept between runs yet: every run starts from the defaults.
void LoadStatistics(const std::string&, HallNameTable& hallNames, HallTimeTable& hallTimes, double& gamesPlayed)
{
    hallNames.fill("NO NAME");
    hallTimes.fill(EmptyTime);
    gamesPlayed = 0;
}

void SaveStatistics(const std::string&, const HallNameTable&, const HallTimeTable&, double)
{
}
