// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "server/class_folder.h"
#include "support/files.h"
#include "tablerun/records/pending_save.h"

namespace {

namespace fs = std::filesystem;

// Two distinct 32-character run identifiers let the folder tell saves from different runs apart.
const std::string RunA = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string RunB = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// Entries fill the start of Hall in the order given, so callers list them lowest value first, as
// the saved file orders them.
Statistics Table(std::vector<HallEntry> entries, double games)
{
    Statistics statistics;
    std::copy(entries.begin(), entries.end(), statistics.Hall.begin());
    statistics.GamesPlayed = games;
    return statistics;
}

// A run's results as its page sends them: every game and entry since the run started, and the
// table it last knew (a fresh one unless said).
RunResults Results(const std::string& run, int save, int games, std::vector<HallEntry> entries, Statistics kept = {})
{
    RunStatistics statistics;
    statistics.Kept = kept;
    statistics.NewGames = games;
    statistics.NewEntries = std::move(entries);
    // Shown is derived with Merged so the request agrees with what a page would display.
    statistics.Shown = Merged(kept, statistics);
    // The results pass through PendingSaveText and ReadRunResults, the same text form and parser a
    // real request takes, with run and save as query fields.
    const RunResultsRead read = ReadRunResults(SaveRequest{{{"run", run}, {"save", std::to_string(save)}},
                                                           "text/plain", PendingSaveText(statistics)});
    // On refusal the reason is printed and an empty RunResults is returned, so the caller's checks
    // fail rather than crash.
    EXPECT_TRUE(read.Results) << read.Refused.Reason;
    return read.Results.value_or(RunResults{});
}

// The server's folder: a fresh one, worked in as the server works in it.
class ClassFolderTest : public ::testing::Test {
protected:
    TemporaryDirectory Directory;
    // Before is captured while the member is constructed, ahead of SetUp changing directory.
    // TearDown restores it before Directory is destroyed and removed.
    fs::path Before = fs::current_path();
    ClassFolder Folder;

    void SetUp() override
    {
        // The folder works on the current directory, and File reads tablerun.sta by relative name.
        fs::current_path(Directory.Path);
        Open();
    }
    void TearDown() override { fs::current_path(Before); }
    void Open()
    {
        // Open runs again later to stand for a restarted server. Its ASSERT only leaves Open, not
        // the test.
        ClassFolderOpened opened = OpenClassFolder();
        ASSERT_EQ(opened.Fault.ErrorNumber, 0) << opened.Fault.WhatFailed;
        Folder = std::move(opened.Folder);
    }
    static std::string File() { return ReadBytes("tablerun.sta"); }
    Answer Save(const RunResults& results) { return SaveAnswer(Folder, results); }
};

TEST_F(ClassFolderTest, ASaveMergesTheRunsGamesAndEntriesAndAnswersTheFileAsSaved)
{
    // 204 means there is no file yet.
    EXPECT_EQ(ClassFileAnswer().Status, 204) << "no file yet";
    const Answer first = Save(Results(RunA, 1, 1, {{"ANN", 20}}));
    EXPECT_EQ(first.Status, 200);
    EXPECT_EQ(first.Body, StatisticsText(Table({{"ANN", 20}}, 1)));
    EXPECT_EQ(File(), first.Body);
    EXPECT_STREQ(first.ContentType, "application/octet-stream");

    const Answer other = Save(Results(RunB, 1, 2, {{"BO", 12.34}}));
    // Run B's two games add to run A's one for 3. BO, at 12.34, sorts ahead of ANN at 20.
    EXPECT_EQ(other.Body, StatisticsText(Table({{"BO", 12.34}, {"ANN", 20}}, 3)));
    const Answer read = ClassFileAnswer();
    EXPECT_EQ(read.Status, 200);
    EXPECT_EQ(read.Body, File());
}

TEST_F(ClassFolderTest, ASaveAlreadyInTheFileChangesNothingAndALaterOneAddsOnlyWhatCameAfter)
{
    Save(Results(RunA, 1, 1, {{"ANN", 20}}));
    const std::string once = File();
    EXPECT_EQ(Save(Results(RunA, 1, 1, {{"ANN", 20}})).Body, once) << "sent again";
    EXPECT_EQ(File(), once);
    // Counts run from the start of the run, so save 2 adds only the 2 games and the ANN 18 entry
    // that came after save 1. The file holds 3 games, not 4.
    Save(Results(RunA, 2, 3, {{"ANN", 20}, {"ANN", 18}}));
    const std::string twice = StatisticsText(Table({{"ANN", 18}, {"ANN", 20}}, 3));
    EXPECT_EQ(File(), twice);
    EXPECT_EQ(Save(Results(RunA, 1, 1, {{"ANN", 20}})).Body, twice) << "an older save, sent late";
    EXPECT_EQ(File(), twice);

    Open();  // the server started again
    // After reopening, save 2 is still known as saved, so sending it again adds nothing.
    EXPECT_EQ(Save(Results(RunA, 2, 3, {{"ANN", 20}, {"ANN", 18}})).Body, twice);
    EXPECT_EQ(File(), twice) << "the record of runs saved outlives the server";
    Save(Results(RunA, 3, 4, {{"ANN", 20}, {"ANN", 18}, {"ANN", 19}}));
    EXPECT_EQ(File(), StatisticsText(Table({{"ANN", 18}, {"ANN", 19}, {"ANN", 20}}, 4)));
}

TEST_F(ClassFolderTest, TheTableAPageSaysItKnewIsNotTakenIntoTheFile)
{
    // The run claims it knew 99999 games and two CHEAT entries. The file must hold only what the
    // runs themselves sent.
    const Statistics made = Table({{"CHEAT", 0.01}, {"CHEAT", 0.02}}, 99999);
    Save(Results(RunA, 1, 1, {{"ANN", 20}}, made));
    EXPECT_EQ(File(), StatisticsText(Table({{"ANN", 20}}, 1)));
    Save(Results(RunB, 1, 1, {{"BO", 21}}, made));
    EXPECT_EQ(File(), StatisticsText(Table({{"ANN", 20}, {"BO", 21}}, 2)));
}

TEST_F(ClassFolderTest, AFileThatMayNotBeWrittenIsRefusedWithTheDrillsWordsAndLeftAlone)
{
    // A directory in the file's place makes writing fail. The answer is 403 with fixed words
    // followed by the system's reason.
    fs::create_directory("tablerun.sta");
    const Answer answer = Save(Results(RunA, 1, 1, {{"ANN", 20}}));
    EXPECT_EQ(answer.Status, 403);
    EXPECT_TRUE(answer.Body.starts_with("ACCESS TO tablerun.sta DENIED BY MS-DOS\n")) << answer.Body;
    EXPECT_NE(answer.Body.find("Is a directory"), std::string::npos) << answer.Body;
    EXPECT_TRUE(fs::is_directory("tablerun.sta"));
    fs::remove("tablerun.sta");
    // The same save 1 succeeds now, so the refusal did not record it as saved.
    EXPECT_EQ(Save(Results(RunA, 1, 1, {{"ANN", 20}})).Status, 200) << "the refused save was not counted as saved";
}

TEST_F(ClassFolderTest, AFileAnotherRunKeepsLockedIsAnsweredWithRetryAndLeftAlone)
{
    Save(Results(RunA, 1, 1, {{"ANN", 20}}));
    const std::string before = File();
    int status = 0;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // fcntl locks belong to a process, so the lock must be held in a child to conflict with this
    // process. The pipe makes the parent wait until the child holds it.
    const pid_t holder = fork();
    if (holder == 0) {
        // Another run's save, under way: the file's whole exclusive lock, held until killed.
        const int descriptor = open("tablerun.sta", O_RDWR);
        struct flock lock {};
        // With l_start and l_len left at 0, the write lock covers the whole file.
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        fcntl(descriptor, F_SETLKW, &lock);
        if (write(ready[1], "x", 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    const Answer save = Save(Results(RunA, 2, 2, {{"ANN", 20}}));
    const Answer read = ClassFileAnswer();
    // The child is killed and reaped before the checks, so its lock is released even if an
    // expectation fails.
    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(save.Status, 503);
    EXPECT_GT(save.RetryAfterSeconds, 0);
    EXPECT_NE(save.Body.find("another run kept tablerun.sta locked"), std::string::npos) << save.Body;
    // Reading is refused too while the lock is held, and the file stays unchanged.
    EXPECT_EQ(read.Status, 503) << "not even read while another run rewrites it";
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Save(Results(RunA, 2, 2, {{"ANN", 20}})).Status, 200) << "sent again once the lock is free";
    // The resent save 2 brings the count to 2 games, with a single ANN entry.
    EXPECT_EQ(File(), StatisticsText(Table({{"ANN", 20}}, 2)));
}

TEST_F(ClassFolderTest, AForeignFileIsReplacedAsARunReplacesItAndALargeOneIsAnsweredAsTheDrillReadsIt)
{
    WriteBytes("tablerun.sta", "a letter to the class\r\n");
    // Contents the folder did not write are answered unchanged, and the next save replaces them.
    EXPECT_EQ(ClassFileAnswer().Body, "a letter to the class\r\n") << "as it stands: the page reads it as a run would";
    Save(Results(RunA, 1, 1, {{"ANN", 20}}));
    EXPECT_EQ(File(), StatisticsText(Table({{"ANN", 20}}, 1)));

    const std::string saved = File();
    WriteBytes("tablerun.sta", saved + std::string(3 * 1024 * 1024, ' '));
    // Only what the reader takes from the file is answered, not the 3 MiB of trailing blanks.
    EXPECT_EQ(ClassFileAnswer().Body, saved);
}

TEST_F(ClassFolderTest, AFileTheDrillWouldStopAtKeepsTheServerFromStarting)
{
    WriteBytes("tablerun.sta", "<tablerun.sta>\r\nANN\r\n23,45\r\n");
    const ClassFolderOpened opened = OpenClassFolder();
    EXPECT_EQ(opened.Fault.ErrorNumber, 106);
    EXPECT_NE(opened.Fault.WhatFailed.find("line 3"), std::string::npos) << opened.Fault.WhatFailed;
}

TEST_F(ClassFolderTest, OneServerAFolder)
{
    EXPECT_TRUE(HoldFolderAlone());
    // A second claim on the same folder is refused while the first holds it.
    EXPECT_FALSE(HoldFolderAlone());
}

}  // namespace
