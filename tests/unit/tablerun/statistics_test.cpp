// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "drill_directory.h"
#include "platform/errors.h"
#include "support/files.h"
#include "tablerun/halloffame.h"
#include "tablerun/statistics.h"

namespace {

namespace fs = std::filesystem;

// The file name every test here reads and writes in the drill directory; each expected message
// names it too.
const char FileName[] = "tablerun.sta";

// The bytes a save of the defaults writes: the header, fifteen pairs of "NO NAME" and 1.0E+10,
// then a zero count, each line ended by CR LF. That makes 16 + 15 × (9 + 19) + 19 = 455 bytes, the
// size checked below.
std::string DefaultFile()
{
    std::string text = "<tablerun.sta>\r\n";
    for (int i = 0; i < 15; ++i)
        text += "NO NAME\r\n 1.0000000000E+10\r\n";
    return text + " 0.0000000000E+00\r\n";
}

// The exit code of a step that ends the run, and its report; -1 when it returns.
int EndOf(const std::function<void()>& step, std::string* report = nullptr)
{
    // EndOfRun runs the step and gives back an end only when the step ended the run. The report is
    // filled only then, and only if a place for it was passed.
    const std::optional<ProgramEnded> end = EndOfRun(step);
    if (end && report != nullptr)
        *report = end->Report;
    return end ? end->ExitCode : -1;
}

// Each helper binds one file operation to FileName in the directory the fixture provides, so the
// tests name no paths.
class StatisticsFile : public DrillDirectory {
protected:
    static std::string Contents() { return ReadBytes(FileName); }
    static void Write(const std::string& bytes) { WriteBytes(FileName, bytes); }
    static RunStatistics Load() { return LoadStatistics(FileName); }
    // The fault is handed back for the tests that check a refusal; the others leave it unused and
    // judge by the screen and the bytes.
    static FileFault Save(RunStatistics& run) { return SaveStatistics(FileName, run); }
};

// Checks every place from `from` to the end of the table. The index is streamed so a failure names
// the place.
void ExpectDefaults(const Statistics& s, int from = 0)
{
    for (int i = from; i < HallSize; ++i)
        EXPECT_EQ(s.Hall[i], HallEntry{}) << i;
}

TEST_F(StatisticsFile, WithNoFileTheDefaultsAreSavedByteForByte)
{
    RunStatistics run = Load();
    const Statistics& s = run.Shown;
    ExpectDefaults(s);
    EXPECT_EQ(s.GamesPlayed, 0);
    // Row 3 is where the load's message would appear, so an empty row shows that a missing file is
    // not reported.
    EXPECT_EQ(TrimmedRow(3), "") << "nothing is said at start-up";
    Save(run);
    EXPECT_EQ(TrimmedRow(3), "SAVING STATISTICS TO tablerun.sta");
    EXPECT_EQ(Contents(), DefaultFile());
    EXPECT_EQ(Contents().size(), 455u);
    // The same bytes are in the corpus, so the fuzz corpus and this test agree on what a default
    // file is.
    EXPECT_EQ(Contents(), CorpusFile("default.sta"));
    EXPECT_EQ(FakeBells(), 0);
}

// The file as saved, with its line ends as an editor or git may have left them.
std::string WithLineEnds(const std::string& saved, const std::string& lineEnd, bool everyOther)
{
    // Splits the saved text at each CR LF and puts lineEnd in its place. With everyOther, every
    // second line keeps CR LF, so "A\r\nB\r\nC\r\n" with "\n" becomes "A\nB\r\nC\n". Text after
    // the last CR LF is dropped; a saved file ends with one.
    std::string text;
    bool other = false;
    // The condition finds the next line end. After each line, the step moves past its two bytes
    // and flips `other`.
    for (std::size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2, other = !other)
        text += saved.substr(at, end - at) + (everyOther && other ? std::string("\r\n") : lineEnd);
    return text;
}

TEST_F(StatisticsFile, AFileSavedAfterLoadingHoldsTheSameTableWhateverItsLineEnds)
{
    const std::string played = CorpusFile("played.sta");
    const struct {
        const char* Name;
        std::string Bytes;
    } forms[] = {
        {"CR LF, as saved", played},
        {"LF alone", CorpusFile("lf-only.sta")},
        {"CR alone", WithLineEnds(played, "\r", false)},
        {"LF and CR LF mixed", WithLineEnds(played, "\n", true)},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.Name);
        // The screen is restarted for each form, so row 3 shows only this load's message.
        StartDrillScreen();
        Write(form.Bytes);
        RunStatistics run = Load();
        const Statistics s = run.Shown;
        EXPECT_EQ(TrimmedRow(3), "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta");
        EXPECT_EQ(s.Hall[0].Name, "JD");
        EXPECT_EQ(s.Hall[0].Time, 23.45);
        EXPECT_EQ(s.Hall[1].Name, "ANNA MARIA");
        // A name of two blanks loads as it stands: names are not trimmed.
        EXPECT_EQ(s.Hall[2].Name, "  ");
        EXPECT_EQ(s.GamesPlayed, 41);
        ExpectDefaults(s, 3);
        Save(run);
        // Whichever line ends were read, the save writes the corpus file's CR LF bytes again.
        EXPECT_EQ(Contents(), played) << "written back with CR LF";
    }
}

TEST_F(StatisticsFile, EveryNumberIsWrittenBackInTheSeventeenCharacterForm)
{
    // A plain number, a signed number, and an exponent followed by blanks and other text all read
    // as 23.45. The file has three pairs and no count line.
    Write("<tablerun.sta>\r\nAB\r\n23.45\r\nCD\r\n+23.45\r\nEF\r\n2.345E1  more\r\n");
    RunStatistics run = Load();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run.Shown.Hall[i].Time, 23.45) << i;
    // The count is set so the last line written can be checked.
    run.Shown.GamesPlayed = 7;
    Save(run);
    const std::string saved = Contents();
    // 66 bytes are the header (16) plus three names of 4 bytes each and two numbers of 19 bytes
    // each. Every number is written as a blank, one digit, a point, ten digits and a signed
    // two-digit exponent.
    EXPECT_EQ(saved.substr(0, 66), "<tablerun.sta>\r\nAB\r\n 2.3450000000E+01\r\nCD\r\n 2.3450000000E+01\r\nEF\r\n");
    EXPECT_EQ(saved.substr(saved.size() - 19), " 7.0000000000E+00\r\n");
}

TEST_F(StatisticsFile, AForeignFileIsIgnoredSilentlyAndReplacedAtTheEnd)
{
    // An upper-case header, a header with a blank, and an empty file are each taken for someone
    // else's file. Each loads the defaults without a message, and a save overwrites it with the
    // default bytes.
    for (const char* foreign : {"upper-case-header.sta", "header-with-blank.sta", "empty.sta"}) {
        SCOPED_TRACE(foreign);
        StartDrillScreen();
        Write(CorpusFile(foreign));
        RunStatistics run = Load();
        ExpectDefaults(run.Shown);
        EXPECT_EQ(run.Shown.GamesPlayed, 0);
        EXPECT_EQ(TrimmedRow(3), "");
        Save(run);
        EXPECT_EQ(Contents(), DefaultFile());
    }
}

TEST_F(StatisticsFile, AFileEndingAfterItsHeaderGivesTheDefaultsWithTheMessage)
{
    // A header alone is recognised, so the message shows, but every place keeps its default.
    Write(CorpusFile("header-only.sta"));
    const Statistics s = Load().Shown;
    ExpectDefaults(s);
    EXPECT_EQ(s.GamesPlayed, 0);
    EXPECT_EQ(TrimmedRow(3), "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta");
}

TEST_F(StatisticsFile, ThreeEntriesWithoutACountLineCountThreeGames)
{
    Write(CorpusFile("three-entries-no-count.sta"));
    const Statistics s = Load().Shown;
    EXPECT_EQ(s.Hall[0].Name, "AB");
    EXPECT_EQ(s.Hall[0].Time, 12.5);
    EXPECT_EQ(s.Hall[2].Name, "EF");
    EXPECT_EQ(s.Hall[2].Time, 14);
    ExpectDefaults(s, 3);
    // With no count line, the count comes out as the number of entries read.
    EXPECT_EQ(s.GamesPlayed, 3);
}

TEST_F(StatisticsFile, TheEndOfFileMarkEndsTheFile)
{
    Write(CorpusFile("end-of-file-mark.sta"));
    const Statistics s = Load().Shown;
    EXPECT_EQ(s.Hall[0].Name, "JD");
    // Everything after the corpus file's end-of-file mark is ignored, so only the first entry and
    // a count of one are read.
    ExpectDefaults(s, 1);
    EXPECT_EQ(s.GamesPlayed, 1);
}

TEST_F(StatisticsFile, ALongNameLoadsAsItsFirst79Characters)
{
    Write(CorpusFile("long-name.sta"));
    const Statistics s = Load().Shown;
    // The name is cut to 79 characters, and the time on the next line is still read.
    EXPECT_EQ(s.Hall[0].Name, std::string(79, 'N'));
    EXPECT_EQ(s.Hall[0].Time, 1.5);
    EXPECT_EQ(s.GamesPlayed, 1);
}

// Bytes read by this process so far, as the kernel counts them.
long long BytesReadSoFar()
{
    // rchar in /proc/self/io counts every byte this process has read, this read included. -1
    // stands for a missing field. stoll stops at the line end after the digits.
    const std::string io = ReadBytes("/proc/self/io");
    const std::size_t at = io.find("rchar: ");
    return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

TEST_F(StatisticsFile, AnInvalidNumberOrAnEndlessLineEndsTheRunWith106NamingTheFileAndLine)
{
    const std::string header = "<tablerun.sta>\r\n";
    const std::string played = CorpusFile("played.sta");
    const struct {
        const char* Name;
        std::string Bytes;
        int Line;
    } cases[] = {
        {"a comma in a time", CorpusFile("invalid-comma.sta"), 3},
        {"letters for a time", CorpusFile("invalid-letters.sta"), 3},
        {"letters for the count", CorpusFile("invalid-count.sta"), 32},
        {"a name longer than any line written", header + std::string(70000, 'x') + "\r\n 1.5\r\n", 2},
        {"the header, then zero bytes and no line end", header + std::string(8 << 20, '\0'), 2},
        {"a count with an endless tail", played.substr(0, played.size() - 2) + " " + std::string(70000, 'y'), 32},
        {"a name, then a hole of zero bytes", header + "AB\r\n" + std::string(8 << 20, '\0') + "1.5\r\n", 3},
        {"a name, then more blanks than any file holds", header + "AB\r\n" + std::string(70000, ' ') + "1.5\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StartDrillScreen();
        Write(c.Bytes);
        std::string report;
        // The reads are measured around the load. Staying under 1 MiB on files of up to 8 MiB
        // shows that reading stops at the damage instead of taking in the whole line.
        const long long before = BytesReadSoFar();
        EXPECT_EQ(EndOf([] { Load(); }, &report), 106);
        EXPECT_LT(BytesReadSoFar() - before, 1 << 20) << "the file is read no further than its damage";
        EXPECT_EQ(report, "run-time error 106: invalid numeric format in tablerun.sta, line " + std::to_string(c.Line));
        // A damaged file is left exactly as it was.
        EXPECT_EQ(Contents(), c.Bytes);
        EXPECT_EQ(TrimmedRow(3), "") << "no message before the error";
    }
}

// A step in a child process, as InChild runs it; a step that ends the run reports "ended N"
// and the end's report.
std::string InChildRun(const std::function<std::string()>& work, int& status)
{
    // The string the work hands back is what InChild gives to the parent. A step that ends the run
    // becomes "ended N: report" instead.
    return InChild(
        [&work] {
            std::string report;
            const std::optional<ProgramEnded> end = EndOfRun([&] { report = work(); });
            return end ? "ended " + std::to_string(end->ExitCode) + ": " + end->Report : report;
        },
        status);
}

// What a save that may not write the file hands back for the run's end.
std::string Refusal(const FileFault& fault)
{
    // The error number and the text, joined by a blank.
    return std::to_string(fault.ErrorNumber) + " " + fault.WhatFailed;
}

// The refusal a save gives when the user nobody may not write here, formatted as Refusal does.
const std::string DeniedForNobody =
    "5 cannot save tablerun.sta: Permission denied; to keep your games, play from a folder you can write to";

std::string ScreenReport()
{
    // Rows 3 to 5 and the bell count are joined, so a single comparison checks each message, the
    // blank row after them and the one bell.
    return TrimmedRow(3) + "|" + TrimmedRow(4) + "|" + TrimmedRow(5) + "|bells " + std::to_string(FakeBells());
}

TEST_F(StatisticsFile, AReadOnlyFileIsIgnoredAndLeftUnchangedWithTheAccessMessage)
{
    // Root passes every permission check, so only a child that drops to nobody meets the read-only
    // file.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to the user nobody, for whom the file is read-only";
    Write(CorpusFile("played.sta"));
    // Readable by every user, writable by none.
    chmod(FileName, 0444);
    int status = 0;
    const std::string report = InChildRun(
        [] {
            if (!DropToNobody())
                return std::string("cannot drop privileges");
            StartDrillScreen();
            RunStatistics run = Load();
            // Compares with the default table to record whether anything was taken from the file.
            // The expected "defaults" shows that a file this user may not write is not loaded
            // either.
            const std::string loaded = run.Shown == Statistics{} ? "defaults" : "loaded";
            // A counted game gives the save something new to write.
            CountGame(run);
            const FileFault refused = Save(run);
            return loaded + "|" + ScreenReport() + "|" + Refusal(refused);
        },
        status);
    // A status of 0 means the child finished its work and exited normally.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(report, "defaults|SAVING STATISTICS TO tablerun.sta|ACCESS TO tablerun.sta DENIED BY MS-DOS||bells 1|" +
                          DeniedForNobody);
    EXPECT_EQ(Contents(), CorpusFile("played.sta"));
}

TEST_F(StatisticsFile, AFileThatCannotBeCreatedGivesTheAccessMessage)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to the user nobody, for whom the directory is read-only";
    // The directory belongs to root and nobody may not create entries in it.
    chmod(".", 0755);
    int status = 0;
    const std::string report = InChildRun(
        [] {
            if (!DropToNobody())
                return std::string("cannot drop privileges");
            StartDrillScreen();
            RunStatistics run = Load();
            const FileFault refused = Save(run);
            return ScreenReport() + "|" + Refusal(refused) + "|quietly: " + SaveQuietly(FileName, run);
        },
        status);
    EXPECT_EQ(report, "SAVING STATISTICS TO tablerun.sta|ACCESS TO tablerun.sta DENIED BY MS-DOS||bells 1|" +
                          DeniedForNobody + "|quietly: " + DeniedForNobody.substr(2));
    EXPECT_FALSE(fs::exists(FileName));
}

TEST_F(StatisticsFile, ASaveThatFailsPartWayLeavesThePreviousFileAndEndsWith101)
{
    Write(CorpusFile("played.sta"));
    int status = 0;
    const std::string report = InChildRun(
        [] {
            // The limit is set inside the child, so the test process keeps its own. The played
            // file is larger than 100 bytes, so the new file's write fails part way.
            const rlimit small{100, 100};  // the new file may not grow past 100 bytes
            setrlimit(RLIMIT_FSIZE, &small);
            StartDrillScreen();
            RunStatistics run = Load();
            CountGame(run);
            Save(run);
            return std::string("saved");
        },
        status);
    EXPECT_EQ(report, "ended 101: run-time error 101: cannot write tablerun.sta: File too large; to keep your games, "
                      "make room on the disk or play from another folder");
    // The earlier file survives whole, so the save writes somewhere else before replacing it.
    EXPECT_EQ(Contents(), CorpusFile("played.sta"));
    // A single entry, tablerun.sta, remains in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1) << "the unfinished file is removed";
}

// A game of a run that takes a place with name and time, through the drill's own steps: the game
// counted as it starts, then the time entered in the hall of fame under the name typed at its
// prompt, and Enter for the table.
void Play(RunStatistics& run, const std::string& name, double time)
{
    // The game is counted before any keys are read, as when it starts.
    CountGame(run);
    // The first Enter ends the name, the second answers the prompt for the table.
    FakeKeys(name + "\r\r");
    UpdateHallOfFame(run.Shown.Hall, time, run.Shown.GamesPlayed, run.NewEntries);
    // No keys left shows that the name prompt and the table prompt were both reached.
    EXPECT_EQ(FakeKeysLeft(), 0) << name << ": the time took a place and the name was asked for";
}

// The entries fill the first places in the order given, and the rest keep their defaults. More
// entries than HallSize would copy past the table.
Statistics WithEntries(std::initializer_list<HallEntry> entries, double gamesPlayed)
{
    Statistics s;
    std::copy(entries.begin(), entries.end(), s.Hall.begin());
    s.GamesPlayed = gamesPlayed;
    return s;
}

TEST(StatisticsToWrite, TheFileAsItNowStandsWithWhatTheRunAdded)
{
    StartDrillScreen();
    const Statistics loaded = WithEntries({{"AA", 20}, {"BB", 30}}, 5);
    // The run starts as if it had read `loaded`, with no entries of its own and no games.
    RunStatistics run{loaded, loaded, {}, 0};
    Play(run, "US", 25);
    Play(run, "US2", 40);
    // 2e9 is below the default time of 1.0E+10, so SLOW takes a place only while a default place
    // remains.
    Play(run, "SLOW", 2e9);  // a place only while the table has empty ones
    // Fifteen entries of time 1, each better than any time the run entered.
    const Statistics fullOfBetter = [] {
        Statistics s;
        s.Hall.fill(HallEntry{"FAST", 1});
        s.GamesPlayed = 100;
        return s;
    }();
    const struct {
        const char* Name;
        StatisticsRead OnDisk;
        Statistics Written;
    } cases[] = {
        {"unchanged since the run read it: the run's own, exactly", {loaded, {}}, run.Shown},
        {"a foreign file holds nothing to keep", {std::nullopt, {}}, run.Shown},
        {"a damaged file neither", {std::nullopt, {InvalidNumericFormat, "damaged"}}, run.Shown},
        {"another run saved meanwhile: its entries stay first on equal times",
         {WithEntries({{"AA", 20}, {"CC", 25}, {"BB", 30}}, 6), {}},
         WithEntries({{"AA", 20}, {"CC", 25}, {"US", 25}, {"BB", 30}, {"US2", 40}, {"SLOW", 2e9}}, 9)},
        {"entries that no longer earn a place are left out, the games still count", {fullOfBetter, {}},
         [&] {
             Statistics s = fullOfBetter;
             // None of the run's three entries beats time 1, but its three games are still added:
             // 100 + 3.
             s.GamesPlayed = 103;
             return s;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisticsText(StatisticsToWrite(c.OnDisk, run)), StatisticsText(c.Written)) << c.Name;
}

TEST_F(StatisticsFile, TwoRunsSharingTheFileLoseNothingOfEachOtherInEitherOrder)
{
    // Both orders of saving are tried, so the tie at 30 is placed by save order in each.
    for (const bool firstSavesFirst : {true, false}) {
        SCOPED_TRACE(firstSavesFirst ? "first run saves first" : "second run saves first");
        Write(CorpusFile("played.sta"));  // 41 games, JD with 23.45 first
        RunStatistics first = Load();
        RunStatistics second = Load();
        Play(first, "ONE", 30);
        Play(second, "TWO", 30);
        Play(second, "TWO AGAIN", 10);
        Save(firstSavesFirst ? first : second);
        Save(firstSavesFirst ? second : first);
        const Statistics saved = Load().Shown;
        const std::string firstOfEqual = firstSavesFirst ? "ONE" : "TWO";
        const std::string secondOfEqual = firstSavesFirst ? "TWO" : "ONE";
        // Ten beats JD's 23.45, and both 30s come after JD and before ANNA MARIA.
        EXPECT_EQ(saved.Hall[0], (HallEntry{"TWO AGAIN", 10}));
        EXPECT_EQ(saved.Hall[1].Name, "JD");
        EXPECT_EQ(saved.Hall[2].Name, firstOfEqual) << "on equal times the entry saved earlier stays first";
        EXPECT_EQ(saved.Hall[3].Name, secondOfEqual);
        EXPECT_EQ(saved.Hall[4].Name, "ANNA MARIA");
        // The 41 games in the file plus the three played make 44.
        EXPECT_EQ(saved.GamesPlayed, 44);
    }
}

TEST_F(StatisticsFile, ASecondSaveOfARunAddsNothingTwice)
{
    RunStatistics run = Load();
    Play(run, "JD", 23.45);
    Save(run);
    const std::string once = Contents();
    // A second save adds neither the entry nor the game again, so the bytes and the count stay the
    // same.
    Save(run);
    EXPECT_EQ(Contents(), once);
    EXPECT_EQ(Load().Shown.GamesPlayed, 1);
}

bool ScreenShows(const std::string& text)
{
    // Searches all 25 rows for a row whose trimmed text matches exactly.
    for (int row = 1; row <= 25; ++row)
        if (TrimmedRow(row) == text)
            return true;
    return false;
}

TEST_F(StatisticsFile, AnEntryMadeIsSavedByARunEndedAtTheHallOfFamePrompt)
{
    Write(CorpusFile("played.sta"));  // 41 games, JD with 23.45 first
    RunStatistics run = Load();
    CountGame(run);
    // With the keys exhausted at the table prompt, the hall-of-fame step throws. By then the entry
    // is already among the run's new entries.
    FakeKeys("LATE\r");  // the name, and then no Enter for the table: the run is ended there
    EXPECT_THROW(UpdateHallOfFame(run.Shown.Hall, 5, run.Shown.GamesPlayed, run.NewEntries), OutOfScriptedKeys);
    EXPECT_TRUE(ScreenShows("PRESS ENTER FOR THE HALL OF FAME"));
    RunStatistics other = Load();  // another run saves meanwhile
    CountGame(other);
    // The other run's save adds its game first, so the late save must merge with a file that has
    // changed.
    Save(other);
    // An empty result from the quiet save means it wrote the file. The total is 41 + 1 + 1 = 43
    // games, with LATE at 5 in first place.
    EXPECT_EQ(SaveQuietly(FileName, run), "");
    const Statistics saved = Load().Shown;
    EXPECT_EQ(saved.Hall[0], (HallEntry{"LATE", 5}));
    EXPECT_EQ(saved.Hall[1].Name, "JD");
    EXPECT_EQ(saved.GamesPlayed, 43);
}

TEST_F(StatisticsFile, EveryCorpusFileLoadsAndWhatASaveWritesLoadsBack)
{
    // The corpus is found relative to this source file, whatever directory the tests run in.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(__FILE__).parent_path() / "../../fuzz/corpus")) {
        const std::string name = entry.path().filename();
        SCOPED_TRACE(name);
        StartDrillScreen();
        Write(CorpusFile(name));
        RunStatistics first;
        const int end = EndOf([&first] { first = Load(); });
        // rfind at position 0 is a prefix test: every corpus file named invalid-… must end the run
        // with 106.
        if (name.rfind("invalid-", 0) == 0) {
            EXPECT_EQ(end, 106);
            continue;
        }
        ASSERT_EQ(end, -1);
        const Statistics loaded = first.Shown;
        Save(first);
        const std::string saved = Contents();
        RunStatistics second;
        // The saved bytes are loaded again. The names and the rewritten text must match, so a
        // second save writes what the first did.
        ASSERT_EQ(EndOf([&second] { second = Load(); }), -1) << "a saved file always loads";
        for (int i = 0; i < HallSize; ++i)
            EXPECT_EQ(second.Shown.Hall[i].Name, loaded.Hall[i].Name);
        // Numbers are kept to 11 digits: what was saved once comes back the same ever after.
        EXPECT_EQ(StatisticsText(second.Shown), saved);
    }
}

}  // namespace

namespace {

// Another process holds the file's lock for a while; returns once it has it, with the child's id.
pid_t HoldLockFor(const char* file, int milliseconds)
{
    // The pipe lets the parent wait until the child has tried the lock.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t holder = fork();
    if (holder == 0) {
        // The lock is the child's own: fcntl record locks belong to a process, so the parent's
        // load meets it as a lock held by another.
        const int descriptor = open(file, O_RDWR);
        // Zeroed start and length cover the whole file.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool held = fcntl(descriptor, F_SETLK, &lock) == 0;
        // _exit leaves the child without running the parent's exit handlers or flushing its
        // buffers.
        if (write(ready[1], "x", 1) != 1 || !held)
            _exit(1);
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
        _exit(0);
    }
    char byte = 0;
    // The parent returns once the byte arrives, or gives -1 if none comes.
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    return started ? holder : -1;
}

TEST_F(StatisticsFile, AWaitForTheLockIsNoticedAndLeavesNothingBehindOnTheRow)
{
    // A foreign file makes the load silent, so anything on row 3 can only come from the wait.
    Write(CorpusFile("upper-case-header.sta"));  // foreign: the load itself says nothing
    const pid_t holder = HoldLockFor(FileName, 300);
    ASSERT_GT(holder, 0);
    const RunStatistics run = Load();
    // Reaps the holder, so it is gone before the next test.
    waitpid(holder, nullptr, 0);
    ExpectDefaults(run.Shown);
    EXPECT_GE(FakeNowMs(), 500) << "waited long enough for the notice to show";
    // Row 3 ends as 80 blanks: the notice is written over once the lock is taken.
    EXPECT_EQ(FakeRowText(3), std::string(80, ' ')) << "the notice is cleared where the next message goes";
    EXPECT_EQ(CursorRow(), 1) << "the cursor stays where the next message goes";
}

}  // namespace
