#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "drill_screen.h"
#include "tablerun/halloffame.h"
#include "tablerun/statistics.h"

namespace {

namespace fs = std::filesystem;

const char FileName[] = "tablerun.sta";
const fs::path Corpus = fs::path(__FILE__).parent_path() / "../../fuzz/corpus";

std::string DefaultFile()
{
    std::string text = "<tablerun.sta>\r\n";
    for (int i = 0; i < 15; ++i)
        text += "NO NAME\r\n 1.0000000000E+10\r\n";
    return text + " 0.0000000000E+00\r\n";
}

std::string CorpusFile(const std::string& name)
{
    std::ifstream in(Corpus / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test runs in a fresh current directory, as the drill looks for its file there.
class StatisticsFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/statistics-test-XXXXXX";
        Directory = mkdtemp(pattern);
        chmod(Directory.c_str(), 0777);  // reachable when a test drops to an unprivileged user
        Previous = fs::current_path();
        fs::current_path(Directory);
        StartDrillScreen();
    }
    void TearDown() override
    {
        fs::current_path(Previous);
        fs::remove_all(Directory);
    }

    static std::string Contents()
    {
        std::ifstream in(FileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& bytes) { std::ofstream(FileName, std::ios::binary) << bytes; }
    static Statistics Load() { return LoadStatistics(FileName); }
    static void Save(const Statistics& s) { SaveStatistics(FileName, s); }
    // The exit code of a load or save that ends the run, and its report; -1 when it returns.
    static int EndOf(const std::function<void()>& step, std::string* report = nullptr)
    {
        try {
            step();
        } catch (const ProgramEnded& end) {
            if (report != nullptr)
                *report = end.Report;
            return end.ExitCode;
        }
        return -1;
    }

    std::string Directory;
    fs::path Previous;
};

void ExpectDefaults(const Statistics& s, int from = 0)
{
    for (int i = from; i < HallSize; ++i)
        EXPECT_EQ(s.Hall[i], HallEntry{}) << i;
}

TEST_F(StatisticsFile, WithNoFileTheDefaultsAreSavedByteForByte)
{
    const Statistics s = Load();
    ExpectDefaults(s);
    EXPECT_EQ(s.GamesPlayed, 0);
    EXPECT_EQ(TrimmedRow(3), "") << "nothing is said at start-up";
    Save(s);
    EXPECT_EQ(TrimmedRow(3), "SAVING STATISTICS TO tablerun.sta");
    EXPECT_EQ(Contents(), DefaultFile());
    EXPECT_EQ(Contents().size(), 455u);
    EXPECT_EQ(Contents(), CorpusFile("default.sta"));
    EXPECT_EQ(FakeBells(), 0);
}

TEST_F(StatisticsFile, AFileSavedAfterLoadingHoldsTheSameTable)
{
    Write(CorpusFile("played.sta"));
    const Statistics s = Load();
    EXPECT_EQ(TrimmedRow(3), "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta");
    EXPECT_EQ(s.Hall[0].Name, "JD");
    EXPECT_EQ(s.Hall[0].Time, 23.45);
    EXPECT_EQ(s.Hall[2].Name, "  ");
    EXPECT_EQ(s.GamesPlayed, 41);
    ExpectDefaults(s, 3);
    Save(s);
    EXPECT_EQ(Contents(), CorpusFile("played.sta"));
}

TEST_F(StatisticsFile, EveryNumberIsWrittenBackInTheSeventeenCharacterForm)
{
    Write("<tablerun.sta>\r\nAB\r\n23.45\r\nCD\r\n+23.45\r\nEF\r\n2.345E1  more\r\n");
    Statistics s = Load();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.Hall[i].Time, 23.45) << i;
    s.GamesPlayed = 7;
    Save(s);
    const std::string saved = Contents();
    EXPECT_EQ(saved.substr(0, 66), "<tablerun.sta>\r\nAB\r\n 2.3450000000E+01\r\nCD\r\n 2.3450000000E+01\r\nEF\r\n");
    EXPECT_EQ(saved.substr(saved.size() - 19), " 7.0000000000E+00\r\n");
}

TEST_F(StatisticsFile, AForeignFileIsIgnoredSilentlyAndReplacedAtTheEnd)
{
    for (const char* foreign : {"upper-case-header.sta", "header-with-blank.sta", "lf-only.sta", "empty.sta"}) {
        SCOPED_TRACE(foreign);
        StartDrillScreen();
        Write(CorpusFile(foreign));
        const Statistics s = Load();
        ExpectDefaults(s);
        EXPECT_EQ(s.GamesPlayed, 0);
        EXPECT_EQ(TrimmedRow(3), "");
        Save(s);
        EXPECT_EQ(Contents(), DefaultFile());
    }
}

TEST_F(StatisticsFile, AFileEndingAfterItsHeaderGivesTheDefaultsWithTheMessage)
{
    Write(CorpusFile("header-only.sta"));
    const Statistics s = Load();
    ExpectDefaults(s);
    EXPECT_EQ(s.GamesPlayed, 0);
    EXPECT_EQ(TrimmedRow(3), "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta");
}

TEST_F(StatisticsFile, ThreeEntriesWithoutACountLineCountThreeGames)
{
    Write(CorpusFile("three-entries-no-count.sta"));
    const Statistics s = Load();
    EXPECT_EQ(s.Hall[0].Name, "AB");
    EXPECT_EQ(s.Hall[0].Time, 12.5);
    EXPECT_EQ(s.Hall[2].Name, "EF");
    EXPECT_EQ(s.Hall[2].Time, 14);
    ExpectDefaults(s, 3);
    EXPECT_EQ(s.GamesPlayed, 3);
}

TEST_F(StatisticsFile, TheEndOfFileMarkEndsTheFile)
{
    Write(CorpusFile("end-of-file-mark.sta"));
    const Statistics s = Load();
    EXPECT_EQ(s.Hall[0].Name, "JD");
    ExpectDefaults(s, 1);
    EXPECT_EQ(s.GamesPlayed, 1);
}

TEST_F(StatisticsFile, ALongNameLoadsAsItsFirst79Characters)
{
    Write(CorpusFile("long-name.sta"));
    const Statistics s = Load();
    EXPECT_EQ(s.Hall[0].Name, std::string(79, 'N'));
    EXPECT_EQ(s.Hall[0].Time, 1.5);
    EXPECT_EQ(s.GamesPlayed, 1);
}

TEST_F(StatisticsFile, AnInvalidNumberEndsTheRunWith106NamingTheFileAndLine)
{
    const struct {
        const char* File;
        int Line;
    } cases[] = {
        {"invalid-comma.sta", 3},
        {"invalid-letters.sta", 3},
        {"invalid-count.sta", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        StartDrillScreen();
        Write(CorpusFile(c.File));
        std::string report;
        EXPECT_EQ(EndOf([] { Load(); }, &report), 106);
        EXPECT_EQ(report, "run-time error 106: invalid numeric format in tablerun.sta, line " + std::to_string(c.Line));
        EXPECT_EQ(Contents(), CorpusFile(c.File));
        EXPECT_EQ(TrimmedRow(3), "") << "no message before the error";
    }
}

// Runs work in a child process; its report comes back through a pipe. A run that ends gives
// "ended N". Out: the child's exit code, or 128 plus the signal that ended it.
std::string InChild(const std::function<std::string()>& work, int& status)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string report;
        try {
            report = work();
        } catch (const ProgramEnded& end) {
            report = "ended " + std::to_string(end.ExitCode);
        }
        if (write(fds[1], report.data(), report.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return report;
}

bool DropToNobody()
{
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

std::string ScreenReport()
{
    return TrimmedRow(3) + "|" + TrimmedRow(4) + "|" + TrimmedRow(5) + "|bells " + std::to_string(FakeBells());
}

TEST_F(StatisticsFile, AReadOnlyFileIsIgnoredAndLeftUnchangedWithTheAccessMessage)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to the user nobody, for whom the file is read-only";
    Write(CorpusFile("played.sta"));
    chmod(FileName, 0444);
    int status = 0;
    const std::string report = InChild(
        [] {
            if (!DropToNobody())
                return std::string("cannot drop privileges");
            StartDrillScreen();
            Statistics s = Load();
            const std::string loaded = s.GamesPlayed == 0 && s.Hall[0].Name == "NO NAME" ? "defaults" : "loaded";
            s.GamesPlayed = 1;
            Save(s);
            return loaded + "|" + ScreenReport();
        },
        status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(report, "defaults|SAVING STATISTICS TO tablerun.sta|ACCESS TO tablerun.sta DENIED BY MS-DOS||bells 1");
    EXPECT_EQ(Contents(), CorpusFile("played.sta"));
}

TEST_F(StatisticsFile, AFileThatCannotBeCreatedGivesTheAccessMessage)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to the user nobody, for whom the directory is read-only";
    chmod(".", 0755);
    int status = 0;
    const std::string report = InChild(
        [] {
            if (!DropToNobody())
                return std::string("cannot drop privileges");
            StartDrillScreen();
            Save(Load());
            return ScreenReport();
        },
        status);
    EXPECT_EQ(report, "SAVING STATISTICS TO tablerun.sta|ACCESS TO tablerun.sta DENIED BY MS-DOS||bells 1");
    EXPECT_FALSE(fs::exists(FileName));
}

TEST_F(StatisticsFile, ASaveThatFailsPartWayLeavesThePreviousFileAndEndsWith101)
{
    Write(CorpusFile("played.sta"));
    int status = 0;
    const std::string report = InChild(
        [] {
            const rlimit small{100, 100};  // the new file may not grow past 100 bytes
            setrlimit(RLIMIT_FSIZE, &small);
            StartDrillScreen();
            Statistics s = Load();
            s.GamesPlayed = 42;
            Save(s);
            return std::string("saved");
        },
        status);
    EXPECT_EQ(report, "ended 101");
    EXPECT_EQ(Contents(), CorpusFile("played.sta"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1) << "the unfinished file is removed";
}

TEST_F(StatisticsFile, AProcessKilledDuringSavesLeavesAWholeFile)
{
    Statistics odd;
    odd.Hall.fill(HallEntry{"ODD", 1});
    odd.GamesPlayed = 1;
    Statistics even = odd;
    even.Hall.fill(HallEntry{"EVEN AND A LITTLE LONGER", 1});
    even.GamesPlayed = 2;
    Save(odd);
    const std::string oddFile = Contents();
    Save(even);
    const std::string evenFile = Contents();
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            for (long i = 0;; ++i)
                Save(i % 2 ? odd : even);
        }
        usleep(static_cast<useconds_t>(500 + round * 250));  // the moment of the kill, not a wait for a state
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string now = Contents();
        EXPECT_TRUE(now == oddFile || now == evenFile) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST_F(StatisticsFile, EveryCorpusFileLoadsAndWhatASaveWritesLoadsBack)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(Corpus)) {
        const std::string name = entry.path().filename();
        SCOPED_TRACE(name);
        StartDrillScreen();
        Write(CorpusFile(name));
        Statistics first;
        const int end = EndOf([&first] { first = Load(); });
        if (name.rfind("invalid-", 0) == 0) {
            EXPECT_EQ(end, 106);
            continue;
        }
        ASSERT_EQ(end, -1);
        Save(first);
        const std::string saved = Contents();
        Statistics second;
        ASSERT_EQ(EndOf([&second] { second = Load(); }), -1) << "a saved file always loads";
        for (int i = 0; i < HallSize; ++i)
            EXPECT_EQ(second.Hall[i].Name, first.Hall[i].Name);
        // Numbers are kept to 11 digits: what was saved once comes back the same ever after.
        EXPECT_EQ(StatisticsText(second), saved);
    }
}

}  // namespace
