// SPDX-License-Identifier: MIT
// tablerun's tasks, hall of fame and statistics file, on a real terminal with real files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "drill_session.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;


// A working directory of the test's own, holding tablerun.sta when given one.
class DrillFiles : public testing::Test {
protected:
    // Makes a fresh directory under /tmp for each test; mkdtemp fills in the XXXXXX in place and
    // creates the directory with mode 0700.
    void SetUp() override
    {
        char pattern[] = "/tmp/tablerun-e2e-XXXXXX";
        Directory = mkdtemp(pattern);
        // Opened to everyone so that a run as nobody can still create and replace tablerun.sta
        // here; tests about a read-only folder narrow it again.
        chmod(Directory.c_str(), 0777);
    }
    // Removes the directory with every file a run or the test left in it, so no statistics carry
    // over to the next test.
    void TearDown() override { fs::remove_all(Directory); }

    fs::path Statistics() const { return fs::path(Directory) / "tablerun.sta"; }
    // Written in binary so that the corpus bytes, CR LF line ends included, reach the file
    // unchanged.
    void WriteStatistics(const std::string& bytes) const { std::ofstream(Statistics(), std::ios::binary) << bytes; }
    // Each run starts in the test's directory, which is where tablerun looks for tablerun.sta.
    SessionOptions Options() const
    {
        SessionOptions options;
        options.WorkingDirectory = Directory;
        return options;
    }
    // The program defaults to tablerun; another program such as prlimit can be given, with
    // tablerun passed in options.Arguments.
    TerminalSession* Start(const SessionOptions& options, const std::string& program = ProgramPath("tablerun"))
    {
        return StartSession(program, options);
    }

    // The path mkdtemp returned, set in SetUp and used by every helper above.
    std::string Directory;
};

TEST_F(DrillFiles, AFirstGameTakesPlaceOneShownInBlackOnGreenAndIsSaved)
{
    SessionScope run(Start(Options()));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    SendKeys(run.Session, "g");
    ASSERT_TRUE(WaitUntilIdle(run.Session));
    // Sent after g, so the first task's answer is refused; this refusal is the first of the two
    // bells counted below.
    SendKeys(run.Session, "1e3\r");  // refused with the bell, then the same task again
    ASSERT_TRUE(WaitForText(run.Session, 4, "ERROR IN INTEGER VALUE")) << ScreenText(run.Session);
    EXPECT_EQ(BellCount(run.Session), 1);
    ASSERT_TRUE(AnswerAllTasks(run.Session)) << ScreenText(run.Session);
    ASSERT_TRUE(WaitForScreenText(run.Session, "GIVE YOUR NAME OR INITIALS? ")) << ScreenText(run.Session);
    EXPECT_NE(ScreenText(run.Session).find("YOU HAVE MADE IT TO THE HALL OF FAME"), std::string::npos);
    SendKeys(run.Session, "J\r");
    ASSERT_TRUE(WaitForScreenText(run.Session, "MINIMUM 2, MAXIMUM 20 CHARACTERS"));
    SendKeys(run.Session, "JD\r");
    ASSERT_TRUE(WaitForScreenText(run.Session, "PRESS ENTER FOR THE HALL OF FAME"));
    SendKeys(run.Session, "\r");
    ASSERT_TRUE(WaitForText(run.Session, 22, ReadyPrompt)) << ScreenText(run.Session);
    // The second bell comes between the name prompt and the ready prompt, after the one-letter
    // name J was refused.
    EXPECT_EQ(BellCount(run.Session), 2);

    EXPECT_EQ(Row(run.Session, 3), "ALLTIME HALL OF FAME");
    // Place 1 is on row 4: " 1 JD", the padding, then the time, so the row is 35 characters long
    // and the time's last digit is in column 35.
    const std::regex entry(R"( 1 JD {20} +\d+\.\d\d)");  // the time ends in column 35
    EXPECT_TRUE(std::regex_match(Row(run.Session, 4), entry)) << Row(run.Session, 4);
    EXPECT_EQ(Row(run.Session, 4).size(), 35u) << Row(run.Session, 4);
    // The place number in columns 1 to 3 stays yellow on black; the new entry, from column 4 up to
    // column 35, is black on green.
    for (int column = 1; column <= 35; ++column) {
        const ScreenCell cell = CellAt(run.Session, column, 4);
        const bool highlighted = column >= 4;
        EXPECT_EQ(cell.Foreground, highlighted ? TerminalBlack : TerminalYellow) << "column " << column;
        EXPECT_EQ(cell.Background, highlighted ? TerminalGreen : TerminalBlack) << "column " << column;
    }
    // The highlight ends with the time and does not reach column 36.
    EXPECT_EQ(CellAt(run.Session, 36, 4).Background, TerminalBlack);
    // Empty places 2 to 15 sit on rows 5 to 18 and show only their number, right-aligned in two
    // columns: place 2 is " 2", place 10 is "10".
    for (int place = 2; place <= 15; ++place)
        EXPECT_EQ(Row(run.Session, 3 + place), (place < 10 ? " " : "") + std::to_string(place));
    EXPECT_EQ(Row(run.Session, 20), "GAME PLAYED 1 TIMES");
    EXPECT_EQ(Row(run.Session, 1), "TABLERUN, Ver 1.4, 11-Feb-88");

    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    const std::string saved = ReadBytes(Statistics());
    // rfind from position 0 checks a prefix: the file header, the name JD, then its time line,
    // which starts with a space.
    EXPECT_EQ(saved.rfind("<tablerun.sta>\r\nJD\r\n ", 0), 0u) << saved;
    // The game count ends the file: " 1.0000000000E+00" is 17 characters, and with CR LF that
    // makes the last 19 bytes.
    EXPECT_EQ(saved.substr(saved.size() - 19), " 1.0000000000E+00\r\n");
}

TEST_F(DrillFiles, ARunLeftAtOnceWritesTheDefaultFile)
{
    SessionScope run(Start(Options()));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt));
    SendKeys(run.Session, "E");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    // Even with no game played, the save writes the whole default table, 455 bytes.
    EXPECT_EQ(ReadBytes(Statistics()), CorpusFile("default.sta"));
    EXPECT_EQ(fs::file_size(Statistics()), 455u);
}

TEST_F(DrillFiles, ASavedCountComesBackAndGoesOnCounting)
{
    // The corpus holds 41 games, so one more game makes the count 42, saved as 4.2E+01.
    WriteStatistics(CorpusFile("played.sta"));  // 41 games, JD first with 23.45
    SessionScope run(Start(Options()));
    ASSERT_TRUE(WaitForText(run.Session, 3, "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta"));
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt));
    ASSERT_TRUE(PlayGame(run.Session, "AB")) << ScreenText(run.Session);
    EXPECT_EQ(Row(run.Session, 20), "GAME PLAYED 42 TIMES");
    // Row 5 is place 2, so JD at 23.45 moves down one place behind the new AB.
    EXPECT_EQ(Row(run.Session, 5).substr(0, 5), " 2 JD") << "a faster game goes first";
    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    const std::string saved = ReadBytes(Statistics());
    EXPECT_EQ(saved.substr(saved.size() - 19), " 4.2000000000E+01\r\n");
}

TEST_F(DrillFiles, AReadOnlyFileIsIgnoredAndLeftUnchanged)
{
    // Root ignores file modes, so the run goes as nobody, for whom the 0444 file below is
    // read-only.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the drill as nobody, for whom the file is read-only";
    WriteStatistics(CorpusFile("played.sta"));
    chmod(Statistics().c_str(), 0444);
    SessionOptions options = Options();
    options.RunAsNobody = true;
    SessionScope run(Start(options));
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << "no OBTAINED line: " << ScreenText(run.Session);
    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // The exit code is the run-time error number reported on screen.
    EXPECT_EQ(code, 5);
    EXPECT_EQ(Row(run.Session, 4), "SAVING STATISTICS TO tablerun.sta");
    EXPECT_EQ(Row(run.Session, 5), "ACCESS TO tablerun.sta DENIED BY MS-DOS");
    EXPECT_EQ(Row(run.Session, 6).rfind(" DATE: ", 0), 0u);
    // The report is too long for one row and wraps, so rows 7 and 8 are joined before comparing.
    EXPECT_EQ(Row(run.Session, 7) + Row(run.Session, 8), "tablerun: run-time error 5: " + SaveDenied("Permission denied"));
    EXPECT_EQ(BellCount(run.Session), 1);
    EXPECT_EQ(ReadBytes(Statistics()), CorpusFile("played.sta"));
}

// A player in a folder they may not write in (a read-only home, a class folder set up wrongly):
// the games cannot be kept, however the run ends, and standard error says why and what to do,
// once the terminal is the shell's again, below the run's last screen.
TEST_F(DrillFiles, AFolderThePlayerMayNotWriteInEndsEveryRunWithTheReasonOnStandardError)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the drill as nobody, for whom the folder is read-only";
    // The folder stays owned by root, so nobody can neither create tablerun.sta nor any other file
    // in it.
    chmod(Directory.c_str(), 0755);
    const struct {
        const char* Name;
        // A signal ends the run with 128 plus its number and a report without the run-time error
        // number; E ends with 5.
        int Signal;  // 0: E at the ready prompt after a game
        int ExitCode;
        std::string Report;
    } cases[] = {
        {"E", 0, 5, "tablerun: run-time error 5: " + SaveDenied("Permission denied")},
        {"the window closes", SIGHUP, 128 + SIGHUP, "tablerun: " + SaveDenied("Permission denied")},
        {"a kill from elsewhere", SIGTERM, 128 + SIGTERM, "tablerun: " + SaveDenied("Permission denied")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SessionOptions options = Options();
        options.RunAsNobody = true;
        SessionScope run(Start(options));
        ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
        ASSERT_TRUE(PlayGame(run.Session, "AB")) << ScreenText(run.Session);
        if (c.Signal == 0)
            SendKeys(run.Session, "e");
        else
            SendSignal(run.Session, c.Signal);
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code));
        EXPECT_EQ(code, c.ExitCode);
        // Rows are joined so a report wrapped over two rows is still found; only spaces may follow
        // it.
        const std::string screen = RowsRunTogether(run.Session);
        const size_t report = screen.find(c.Report);
        ASSERT_NE(report, std::string::npos) << ScreenText(run.Session);
        EXPECT_EQ(screen.find_first_not_of(' ', report + c.Report.size()), std::string::npos)
            << "one line, the last thing written\n" << ScreenText(run.Session);
        if (c.Signal == 0) {
            EXPECT_NE(screen.find("ACCESS TO tablerun.sta DENIED BY MS-DOS"), std::string::npos);
            EXPECT_NE(screen.find(" DATE: "), std::string::npos) << "the summary line as ever";
        }
        // The failed save in each case leaves no statistics file behind.
        EXPECT_FALSE(fs::exists(Statistics()));
    }
}

TEST_F(DrillFiles, AnInvalidNumberEndsTheRunWith106BeforeTheFirstGame)
{
    WriteStatistics(CorpusFile("invalid-comma.sta"));
    SessionScope run(Start(Options()));
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // The run ends while reading the file, before the ready prompt ever shows, and the file is not
    // rewritten.
    EXPECT_EQ(code, 106);
    EXPECT_NE(ScreenText(run.Session).find("tablerun: run-time error 106: invalid numeric format in tablerun.sta, line 3"),
              std::string::npos)
        << ScreenText(run.Session);
    EXPECT_EQ(ReadBytes(Statistics()), CorpusFile("invalid-comma.sta"));
    EXPECT_EQ(ScreenText(run.Session).find(ReadyPrompt), std::string::npos);
}

TEST_F(DrillFiles, ASaveThatRunsOutOfSpaceLeavesThePreviousFileAndEndsWith101)
{
    WriteStatistics(CorpusFile("played.sta"));
    SessionOptions options = Options();
    // prlimit runs tablerun with a file-size limit of 200 bytes, which the save of the 41-game
    // table cannot stay within.
    options.Arguments = {"--fsize=200", ProgramPath("tablerun")};  // a file may grow to 200 bytes only
    SessionScope run(Start(options, "/usr/bin/prlimit"));
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 101);
    EXPECT_EQ(ReadBytes(Statistics()), CorpusFile("played.sta"));
    // The directory holds exactly one entry, tablerun.sta with its old bytes, so no partly written
    // file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(Directory), {}), 1) << "no unfinished file is left";
    EXPECT_EQ(ScreenText(run.Session).find(" DATE: "), std::string::npos) << "no summary line after the error";
}

// Runs the drill in the test's directory and leaves it with E at once; false on a stall.
bool RunAndLeave(TerminalSession* session, int killAfterMicroseconds = -1)
{
    // Row 4 leaves room for a line reporting statistics read from an existing file; the exit code
    // itself is not checked.
    if (!WaitForText(session, 4, ReadyPrompt))
        return false;
    SendKeys(session, "e");
    if (killAfterMicroseconds >= 0) {
        // The moment of the kill, stepped across the save; no screen state is waited for here.
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds));
        // SIGKILL cannot be caught, so tablerun gets no chance to finish or clean up its save.
        SendSignal(session, SIGKILL);
    }
    int code = -1;
    return WaitForExit(session, code);
}

// The first run, left normally, records what a complete save writes; the old file lacks the count,
// so the two differ.
TEST_F(DrillFiles, ADrillKilledWhileSavingLeavesTheOldOrTheNewFile)
{
    const std::string old = CorpusFile("three-entries-no-count.sta");
    WriteStatistics(old);
    {
        SessionScope run(Start(Options()));
        ASSERT_TRUE(RunAndLeave(run.Session));
    }
    const std::string saved = ReadBytes(Statistics());  // the same table, written in full
    ASSERT_NE(saved, old);
    // The kill comes 0, 250, and so on up to 1750 microseconds after E; every time the file must
    // be the whole old one or the whole new one.
    for (int round = 0; round < 8; ++round) {
        WriteStatistics(old);
        SessionScope run(Start(Options()));
        ASSERT_TRUE(RunAndLeave(run.Session, 250 * round));
        const std::string now = ReadBytes(Statistics());
        EXPECT_TRUE(now == old || now == saved) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST_F(DrillFiles, ControlAndHighBytesInNamesAreShownAsGlyphs)
{
    // Each entry is a name line then a time line; escape sequences in the names would clear the
    // screen, set the title or turn text red if written raw. The count 3 becomes 4 after one game.
    WriteStatistics(std::string("<tablerun.sta>\r\n") +
                    "\x1b[2J\x1b]0;pwned\x1b\\\r\n99.5\x1b[2J\r\n"  // clear screen, set title
                    "\x1b[31mRED\x9b\xe9\xff\r\n99.75\r\n"            // red, an 8-bit CSI, high bytes
                    " 3.0000000000E+00\r\n");
    SessionScope run(Start(Options()));
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
    // ZZ's game is faster than 99.5 and takes place 1, moving the two stored names to rows 5 and
    // 6.
    ASSERT_TRUE(PlayGame(run.Session, "ZZ")) << ScreenText(run.Session);
    EXPECT_EQ(Row(run.Session, 1), "TABLERUN, Ver 1.4, 11-Feb-88") << "nothing cleared the screen";
    EXPECT_EQ(Row(run.Session, 3), "ALLTIME HALL OF FAME");
    // ESC is shown as ←; the name is 15 characters, so 3 + 15 + 12 spaces + 5 keeps the time
    // ending in column 35.
    EXPECT_EQ(Row(run.Session, 5), " 2 ←[2J←]0;pwned←\\" + std::string(12, ' ') + "99.50");
    // The 8-bit CSI and the two high bytes show as code page 437 glyphs; 3 + 11 + 16 + 5 again
    // makes 35 columns.
    EXPECT_EQ(Row(run.Session, 6), " 3 ←[31mRED¢Θ\u00a0" + std::string(16, ' ') + "99.75");
    // Not a new entry, so no highlight, and the embedded red sequence changed no colour.
    for (int column = 4; column <= 35; ++column)
        EXPECT_EQ(CellAt(run.Session, column, 6).Foreground, TerminalYellow) << "column " << column;
    // Neither the title sequence nor the red sequence reached the terminal as raw bytes.
    EXPECT_EQ(RawOutput(run.Session).find("pwned\x1b\\"), std::string::npos) << "no title was set";
    EXPECT_EQ(RawOutput(run.Session).find("\x1b[31mRED"), std::string::npos);
    EXPECT_EQ(Row(run.Session, 20), "GAME PLAYED 4 TIMES");
}

TEST_F(DrillFiles, ABellOrABackspaceInAStoredNameIsAGlyphAndItsTimeStaysInItsColumn)
{
    WriteStatistics(std::string("<tablerun.sta>\r\n") + "RING\aRING\r\n99.5\r\nBACK\bSPACE\r\n99.75\r\n" +
                    " 3.0000000000E+00\r\n");
    SessionScope run(Start(Options()));
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
    ASSERT_TRUE(PlayGame(run.Session, "ZZ")) << ScreenText(run.Session);
    // The bell shows as • and the backspace as ◘; each still counts one column, so 3 + 9 + 18 + 5
    // and 3 + 10 + 17 + 5 both end the time in column 35.
    EXPECT_EQ(Row(run.Session, 5), " 2 RING•RING" + std::string(18, ' ') + "99.50");
    EXPECT_EQ(Row(run.Session, 6), " 3 BACK◘SPACE" + std::string(17, ' ') + "99.75");
    EXPECT_EQ(BellCount(run.Session), 0) << "the name rang no bell";
}

}  // namespace
