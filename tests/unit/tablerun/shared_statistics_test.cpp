// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "drill_directory.h"
#include "tablerun/halloffame.h"
#include "tablerun/records/pending_save.h"
#include "tablerun/shared_statistics.h"

namespace {

namespace fs = std::filesystem;

const char FileName[] = "tablerun.sta";

Statistics WithEntries(std::initializer_list<HallEntry> entries, double gamesPlayed)
{
    Statistics s;
    std::copy(entries.begin(), entries.end(), s.Hall.begin());
    s.GamesPlayed = gamesPlayed;
    return s;
}

// The pending save of a run that knew the file as kept and then played these.
std::string PendingSaveOf(const Statistics& kept, std::vector<HallEntry> entries, int games)
{
    RunStatistics run{kept, kept, std::move(entries), games};
    run.Shown = Merged(kept, run);
    return PendingSaveText(run);
}

// On a device that shares files through storage of its own: the double's holds find what a test
// says they find.
class SharedStatistics : public DrillDirectory {
protected:
    // What the file holds, as its text: a difference shows as lines.
    static std::string OnDisk() { return StatisticsText(LoadStatistics(FileName).Shown); }
    static void Write(const Statistics& s) { WriteBytes(FileName, StatisticsText(s)); }
    // A game of the run as the drill plays it: counted and kept as it starts, then its time
    // entered under the name typed and kept again.
    static void Play(RunStatistics& run, const std::string& name, double time)
    {
        CountGame(run);
        KeepPendingSave(FileName, run);
        FakeKeys(name + "\r");
        EnterGameTime(run.Shown.Hall, time, run.NewEntries);
        KeepPendingSave(FileName, run);
    }
};

TEST_F(SharedStatistics, RunsGoneWithoutSavingAreSavedIntoTheFileBeforeItIsLoaded)
{
    const Statistics file = WithEntries({{"ANN", 20}}, 1);
    Write(file);
    FakeHoldFinds(HeldFile{{{"gone-1", PendingSaveOf(file, {{"BO", 15}}, 2)},
                            {"gone-2", PendingSaveOf(WithEntries({}, 0), {{"CY", 30}}, 1)},
                            {"gone-3", "not a pending save"}},
                           std::nullopt});
    const RunStatistics run = LoadSharedStatistics(FileName);
    const Statistics merged = WithEntries({{"BO", 15}, {"ANN", 20}, {"CY", 30}}, 4);
    EXPECT_EQ(StatisticsText(run.Shown), StatisticsText(merged)) << "each merged into the file as it then stood, once";
    EXPECT_EQ(OnDisk(), StatisticsText(merged));
    EXPECT_EQ(TrimmedRow(3), "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta");
    ASSERT_EQ(FakeReleases().size(), 1u);
    const FileRelease& release = FakeReleases()[0].Release;
    EXPECT_EQ(release.RunsSaved, (std::vector<std::string>{"gone-1", "gone-2", "gone-3"}))
        << "the one that was no pending save is dropped too: it holds nothing to keep";
    EXPECT_FALSE(release.PendingSave) << "a run that has played nothing keeps no pending save";
}

TEST_F(SharedStatistics, APendingSaveThatCannotBeSavedWaitsForTheNextRun)
{
    fs::create_directory(FileName);  // no file the drill may write
    FakeHoldFinds(HeldFile{{{"gone", PendingSaveOf(WithEntries({}, 0), {{"BO", 15}}, 1)}}, std::nullopt});
    LoadSharedStatistics(FileName);
    ASSERT_EQ(FakeReleases().size(), 1u);
    EXPECT_TRUE(FakeReleases()[0].Release.RunsSaved.empty());
}

TEST_F(SharedStatistics, TheRunKeepsWhatItWouldSaveAsItPlaysAndNothingOnceSaved)
{
    Write(WithEntries({{"ANN", 20}}, 1));
    RunStatistics run = LoadSharedStatistics(FileName);
    Play(run, "BO", 15);
    ASSERT_EQ(FakeReleases().size(), 3u);
    const Statistics kept = WithEntries({{"ANN", 20}}, 1);
    EXPECT_EQ(FakeReleases()[1].Release.PendingSave, PendingSaveOf(kept, {}, 1)) << "the game counted as it starts";
    EXPECT_EQ(FakeReleases()[2].Release.PendingSave, PendingSaveOf(kept, {{"BO", 15}}, 1)) << "its entry made";
    EXPECT_EQ(OnDisk(), StatisticsText(kept)) << "the file is the run's to write at E";

    SaveSharedStatistics(FileName, run);
    EXPECT_EQ(OnDisk(), StatisticsText(WithEntries({{"BO", 15}, {"ANN", 20}}, 2)));
    EXPECT_FALSE(FakeReleases().back().Release.PendingSave) << "saved: no pending save is left";
}

TEST_F(SharedStatistics, GamesAnotherRunSavedForThisOneAreCountedOnce)
{
    Write(WithEntries({{"ANN", 20}}, 1));
    RunStatistics run = LoadSharedStatistics(FileName);
    Play(run, "BO", 15);
    const std::string taken = *FakeReleases().back().Release.PendingSave;
    // Another run took this one for gone and saved its pending save, as a hang-up save would.
    std::optional<RunStatistics> other = ReadPendingSave(taken);
    ASSERT_TRUE(other);
    ASSERT_EQ(SaveQuietly(FileName, *other), "");
    const Statistics savedByOther = WithEntries({{"BO", 15}, {"ANN", 20}}, 2);
    ASSERT_EQ(OnDisk(), StatisticsText(savedByOther));

    FakeHoldFinds(HeldFile{{}, taken});
    Play(run, "CY", 25);
    EXPECT_EQ(FakeReleases().back().Release.PendingSave, PendingSaveOf(WithEntries({{"ANN", 20}}, 1), {{"CY", 25}}, 1))
        << "the run's pending save holds only what came after";
    SaveSharedStatistics(FileName, run);
    EXPECT_EQ(OnDisk(), StatisticsText(WithEntries({{"BO", 15}, {"ANN", 20}, {"CY", 25}}, 3)));

}

TEST_F(SharedStatistics, TheHallOfFameShownAfterAGameHoldsWhatOthersSavedMeanwhile)
{
    RunStatistics run = LoadSharedStatistics(FileName);
    CountGame(run);
    KeepPendingSave(FileName, run);
    Write(WithEntries({{"ANN", 20}}, 1));  // another run's save
    CatchUpWithSharedFile(FileName, run);
    EXPECT_EQ(StatisticsText(run.Shown), StatisticsText(WithEntries({{"ANN", 20}}, 2)));
    EXPECT_EQ(FakeReleases().back().Release.PendingSave, PendingSaveOf(WithEntries({}, 0), {}, 1));
}

}  // namespace
