// SPDX-License-Identifier: MIT
// tablerun.sta as people keep it: linked, shared by a group or a class, written by two runs at
// once, of any size, and saved by a run that is hung up on or terminated.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "drill_session.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

// An owner other than root for the files and folders that are meant to be another user's.
const uid_t SomeoneElse = 4321;
// The group of the group-shared set-up, also given to nobody there as a supplementary group.
const gid_t Games = 60;

// The seed file with three entries and no count line, which a save writes back in full: a file
// that holds it is one the run has saved.
const char LoadedFile[] = "three-entries-no-count.sta";

// The bytes a save writes back from LoadedFile, taken from one ordinary run: it loads the seed,
// waits for the ready prompt on row 4, presses E and reads the file afterwards.
std::string SavedForm()
{
    // The lambda runs on the first call only; every later call returns the same string, an empty
    // one included.
    static const std::string saved = [] {
        TemporaryDirectory directory;
        WriteBytes(directory.Path / "tablerun.sta", CorpusFile(LoadedFile));
        SessionOptions options;
        options.WorkingDirectory = directory.Path;
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        // An empty string stands for a run that never got ready; the test asserts against it
        // before using it.
        if (!WaitForText(run.Session, 4, ReadyPrompt))
            return std::string();
        SendKeys(run.Session, "e");
        int code = -1;
        WaitForExit(run.Session, code);
        return ReadBytes(directory.Path / "tablerun.sta");
    }();
    return saved;
}

// lstat describes a symbolic link itself, not its target, so callers pass the file a name leads
// to; on failure the zeroed struct comes back.
struct stat StatusOf(const fs::path& path)
{
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

// One way people keep the statistics file, with how the drill is run against it: as root, or as
// nobody with Group added.
struct SaveSetUp {
    const char* Name;
    // Makes the working directory's tablerun.sta (in base/work) and returns the file it leads to.
    std::function<fs::path(const fs::path& base)> Make;
    bool AsNobody;
    // Cast to int for SessionOptions, -1 here stays -1 there.
    gid_t Group;  // nobody's supplementary group, or -1
};

// The seed written at file with the given owner, group and mode; an empty path when chown or chmod
// fails, which the test asserts against.
fs::path PlainFile(const fs::path& file, uid_t owner, gid_t group, mode_t mode)
{
    WriteBytes(file, CorpusFile(LoadedFile));
    if (chown(file.c_str(), owner, group) != 0 || chmod(file.c_str(), mode) != 0)
        return {};
    return file;
}

const SaveSetUp SaveSetUps[] = {
    {"a symbolic link to a file in another directory",
     [](const fs::path& base) {
         // The link is made before its target exists; PlainFile then writes the target through its
         // real path.
         fs::create_directory(base / "shared");
         fs::create_symlink(base / "shared/hall.sta", base / "work/tablerun.sta");
         return PlainFile(base / "shared/hall.sta", 0, 0, 0644);
     },
     false, static_cast<gid_t>(-1)},
    {"a hard link",
     [](const fs::path& base) {
         const fs::path file = PlainFile(base / "work/tablerun.sta", 0, 0, 0644);
         // The file now has two links; the test expects both to remain and both names to read the
         // saved form, so the save must write into this file rather than put a new one under the
         // name.
         fs::create_hard_link(file, base / "other name.sta");
         return file;
     },
     false, static_cast<gid_t>(-1)},
    {"a group-shared file saved by another member of the group",
     [](const fs::path& base) {
         // Folder and file belong to someone else's group, and the set-group-ID bit (02775) keeps
         // new files in that group; nobody may write the 0664 file only through the supplementary
         // group Games.
         chown((base / "work").c_str(), SomeoneElse, Games);
         chmod((base / "work").c_str(), 02775);
         return PlainFile(base / "work/tablerun.sta", SomeoneElse, Games, 0664);
     },
     true, Games},
    {"a writable file in a directory that may not be written",
     [](const fs::path& base) {
         // Anyone may write the file, but nobody may make or rename anything in the 0555 folder,
         // so only a write into the existing file can succeed.
         const fs::path file = PlainFile(base / "work/tablerun.sta", 0, 0, 0666);
         chmod((base / "work").c_str(), 0555);
         return file;
     },
     true, static_cast<gid_t>(-1)},
    {"another user's file in a sticky directory that everyone may write",
     [](const fs::path& base) {
         // In a sticky folder nobody may make files but may not remove or rename the one that
         // belongs to SomeoneElse.
         chmod((base / "work").c_str(), 01777);
         return PlainFile(base / "work/tablerun.sta", SomeoneElse, SomeoneElse, 0666);
     },
     true, static_cast<gid_t>(-1)},
};

TEST(SharedHall, ASaveWritesTheFileTheNameLeadsToAndLeavesItWhatItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make other users' files and to run the drill as nobody";
    // The expected bytes are taken before the loop, from a run as root on a plain file.
    ASSERT_FALSE(SavedForm().empty());
    for (const SaveSetUp& s : SaveSetUps) {
        SCOPED_TRACE(s.Name);
        TemporaryDirectory base;
        fs::create_directory(base.Path / "work");
        const fs::path file = s.Make(base.Path);
        ASSERT_FALSE(file.empty());
        // Recorded so the check afterwards can tell that the name is still a link exactly when it
        // was one.
        const bool linked = fs::is_symlink(base.Path / "work/tablerun.sta");
        const struct stat before = StatusOf(file);
        SessionOptions options;
        options.WorkingDirectory = base.Path / "work";
        options.RunAsNobody = s.AsNobody;
        options.NobodysGroup = static_cast<int>(s.Group);
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
        SendKeys(run.Session, "e");
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code));
        EXPECT_EQ(code, 0) << ScreenText(run.Session);
        // rfind with position 0 tests that row 6 begins with this text.
        EXPECT_EQ(Row(run.Session, 6).rfind(" DATE: ", 0), 0u) << ScreenText(run.Session);
        EXPECT_EQ(ReadBytes(file), SavedForm());
        EXPECT_EQ(ReadBytes(base.Path / "work/tablerun.sta"), SavedForm());
        EXPECT_EQ(fs::is_symlink(base.Path / "work/tablerun.sta"), linked);
        const struct stat after = StatusOf(file);
        // A file made anew and renamed over the name would belong to the runner, have its mode
        // from the umask and one link; these four checks catch that.
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        // Only the hard-link set-up makes this second name.
        if (fs::exists(base.Path / "other name.sta")) {
            EXPECT_EQ(ReadBytes(base.Path / "other name.sta"), SavedForm());
        }
    }
}

// Each test gets its own empty directory, which Statistics names the file in and Start runs the
// drill in.
class SharedHallFile : public testing::Test {
protected:
    fs::path Statistics() const { return Directory.Path / "tablerun.sta"; }
    TerminalSession* Start() const { return StartDrillIn(Directory.Path); }

    TemporaryDirectory Directory;
};

TEST_F(SharedHallFile, TwoRunsThatSaveOneAfterTheOtherKeepBothGamesInEitherOrder)
{
    // Both orders, since the run that saves second must merge with what the first one wrote rather
    // than overwrite it.
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first run ends first" : "the second run ends first");
        WriteBytes(Statistics(), CorpusFile("played.sta"));  // 41 games
        // Both runs load the same 41 games before either has played.
        SessionScope first(Start());
        SessionScope second(Start());
        ASSERT_TRUE(WaitForText(first.Session, 4, ReadyPrompt));
        ASSERT_TRUE(WaitForText(second.Session, 4, ReadyPrompt));
        ASSERT_TRUE(PlayGame(first.Session, "FIRST")) << ScreenText(first.Session);
        ASSERT_TRUE(PlayGame(second.Session, "SECOND")) << ScreenText(second.Session);
        // The list puts the run that ends first at the front.
        for (TerminalSession* session : {firstEndsFirst ? first.Session : second.Session,
                                         firstEndsFirst ? second.Session : first.Session})
            EXPECT_EQ(LeaveWithE(session), 0);
        SessionScope check(Start());
        ASSERT_TRUE(WaitForText(check.Session, 4, ReadyPrompt));
        ASSERT_TRUE(PlayGame(check.Session, "CHECK"));
        const std::string table = ScreenText(check.Session);
        EXPECT_NE(table.find(" FIRST "), std::string::npos) << table;
        EXPECT_NE(table.find(" SECOND "), std::string::npos) << table;
        // 41 loaded games, FIRST and SECOND, and the check run's own game.
        EXPECT_NE(table.find("GAME PLAYED 44 TIMES"), std::string::npos) << table;
    }
}

// The first run saves before the second finishes its game, so the second's hall of fame must be
// read from the file again after the game rather than kept from the start.
TEST_F(SharedHallFile, TheHallOfFameAfterAGameShowsWhatOtherRunsSavedMeanwhile)
{
    WriteBytes(Statistics(), CorpusFile("played.sta"));  // 41 games
    SessionScope first(Start());
    SessionScope second(Start());
    ASSERT_TRUE(WaitForText(first.Session, 4, ReadyPrompt));
    ASSERT_TRUE(WaitForText(second.Session, 4, ReadyPrompt));
    ASSERT_TRUE(PlayGame(first.Session, "FIRST")) << ScreenText(first.Session);
    ASSERT_EQ(LeaveWithE(first.Session), 0);
    ASSERT_TRUE(PlayGame(second.Session, "SECOND")) << ScreenText(second.Session);
    const std::string table = ScreenText(second.Session);
    EXPECT_NE(table.find(" FIRST "), std::string::npos) << "before the second run saves: " << table;
    // 41, FIRST and the second run's own game, shown before it has saved.
    EXPECT_NE(table.find("GAME PLAYED 43 TIMES"), std::string::npos) << table;
}

TEST_F(SharedHallFile, AHangUpAtTheHallOfFamePromptKeepsTheNewEntryAfterAnotherRunSaved)
{
    WriteBytes(Statistics(), CorpusFile("played.sta"));  // 41 games
    SessionScope first(Start());
    SessionScope second(Start());
    ASSERT_TRUE(WaitForText(first.Session, 4, ReadyPrompt));
    ASSERT_TRUE(WaitForText(second.Session, 4, ReadyPrompt));
    // The second run is brought to the hall of fame prompt with its entry named, then left waiting
    // there.
    SendKeys(second.Session, "g");
    ASSERT_TRUE(AnswerAllTasks(second.Session));
    ASSERT_TRUE(WaitForScreenText(second.Session, "GIVE YOUR NAME OR INITIALS? "));
    SendKeys(second.Session, "HUNG\r");
    ASSERT_TRUE(WaitForScreenText(second.Session, "PRESS ENTER FOR THE HALL OF FAME"));
    ASSERT_TRUE(PlayGame(first.Session, "SAVED")) << ScreenText(first.Session);
    ASSERT_EQ(LeaveWithE(first.Session), 0);
    // The hang-up comes after the first run has saved, so the second run's save must merge with
    // SAVED.
    SendSignal(second.Session, SIGHUP);
    int code = -1;
    ASSERT_TRUE(WaitForExit(second.Session, code));
    EXPECT_EQ(code, 128 + SIGHUP);
    const std::string saved = ReadBytes(Statistics());
    EXPECT_NE(saved.find("\r\nSAVED\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nHUNG\r\n"), std::string::npos) << "the entry made before the hang-up: " << saved;
    // The file ends in the games-played count, here 41 plus SAVED and HUNG; its last line is 19
    // bytes with the leading blank and the CR LF.
    EXPECT_EQ(saved.substr(saved.size() - 19), " 4.3000000000E+01\r\n");
}

// The folder belongs to root and the class group and carries the set-group-ID bit; the first
// pupil, as root, makes the file, and the second, as nobody in the class group, must still be able
// to write it.
TEST_F(SharedHallFile, ANewFileInAClassFolderIsTheClasssToShareWhateverTheUmask)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a group folder and to run the drill as nobody";
    const gid_t Class = 60;
    ASSERT_EQ(chown(Directory.Path.c_str(), 0, Class), 0);
    ASSERT_EQ(chmod(Directory.Path.c_str(), 02775), 0);
    // Under 022 a new file would be 0644 and closed to the group; the test expects 0664 all the
    // same.
    const mode_t umaskBefore = umask(022);
    struct Pupil {
        const char* Name;
        bool AsNobody;
    };
    // AA runs as root and makes the file; BB runs as nobody and saves into it.
    for (const Pupil& pupil : {Pupil{"AA", false}, Pupil{"BB", true}}) {
        SCOPED_TRACE(pupil.Name);
        SessionOptions options;
        options.WorkingDirectory = Directory.Path;
        options.RunAsNobody = pupil.AsNobody;
        options.NobodysGroup = static_cast<int>(Class);
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        ASSERT_TRUE(WaitForScreenText(run.Session, ReadyPrompt)) << ScreenText(run.Session);
        ASSERT_TRUE(PlayGame(run.Session, pupil.Name)) << ScreenText(run.Session);
        SendKeys(run.Session, "e");
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ScreenText(run.Session).find("DENIED"), std::string::npos) << ScreenText(run.Session);
    }
    umask(umaskBefore);
    const std::string saved = ReadBytes(Statistics());
    EXPECT_NE(saved.find("\r\nAA\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nBB\r\n"), std::string::npos) << saved;
    // The file did not exist before, so the count is AA's and BB's games.
    EXPECT_EQ(saved.substr(saved.size() - 19), " 2.0000000000E+00\r\n");
    const struct stat status = StatusOf(Statistics());
    // The owner stays the one whose run made the file.
    EXPECT_EQ(status.st_uid, 0u) << "the first pupil's file";
    EXPECT_EQ(status.st_gid, Class);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
}

// What /proc tells of a process: bytes it has read, and its peak resident memory in kB.
struct ProcessUse {
    // -1 when the field is not found or the run never got ready.
    long long BytesRead = -1;
    long long PeakKilobytes = -1;
};

// The number after the field's label: "rchar: 5000" gives 5000, and "VmHWM:\t 3200 kB" gives 3200
// because stoll skips the blanks and stops at the unit.
long long FieldOf(const std::string& text, const std::string& field)
{
    const std::size_t at = text.find(field);
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + field.size()));
}

// Reads /proc while the run waits at the ready prompt, before the scope ends the process; on a
// timeout of 60 s the use stays at -1 and screen is left as it was.
ProcessUse UseAtTheReadyPrompt(const fs::path& directory, std::string& screen)
{
    SessionOptions options;
    options.WorkingDirectory = directory;
    SessionScope run(StartSession(ProgramPath("tablerun"), options));
    if (!WaitForScreenText(run.Session, ReadyPrompt, 60000))
        return {};
    screen = ScreenText(run.Session);
    const std::string proc = "/proc/" + std::to_string(ChildProcessId(run.Session));
    return ProcessUse{FieldOf(ReadBytes(proc + "/io"), "rchar: "), FieldOf(ReadBytes(proc + "/status"), "VmHWM:")};
}

TEST_F(SharedHallFile, AHugeFileStartsLikeASmallOneAndAFifoDoesNotHang)
{
    WriteBytes(Statistics(), CorpusFile("played.sta"));
    std::string screen;
    const ProcessUse small = UseAtTheReadyPrompt(Directory.Path, screen);
    ASSERT_GE(small.BytesRead, 0) << screen;
    // The same start, then nothing but a hole up to 2 GiB.
    ASSERT_EQ(truncate(Statistics().c_str(), 2LL << 30), 0);
    const ProcessUse huge = UseAtTheReadyPrompt(Directory.Path, screen);
    ASSERT_GE(huge.BytesRead, 0) << screen;
    EXPECT_NE(screen.find("OBTAINED PREVIOUS STATISTICS FROM tablerun.sta"), std::string::npos);
    // Reading the hole would add close to 2 GiB; more than 1 MiB beyond the small start fails.
    EXPECT_LT(huge.BytesRead, small.BytesRead + (1 << 20)) << "bytes read before the ready prompt";
    // 16 * 1024 kB is 16 MiB more peak memory than the small start.
    EXPECT_LT(huge.PeakKilobytes, small.PeakKilobytes + 16 * 1024) << "peak memory at the ready prompt";

    fs::remove(Statistics());
    // A FIFO with no writer: opening it for reading would block, so the run must reach the prompt
    // without waiting on it.
    ASSERT_EQ(mkfifo(Statistics().c_str(), 0666), 0);
    SessionScope run(Start());
    ASSERT_TRUE(WaitForText(run.Session, 3, ReadyPrompt)) << ScreenText(run.Session);
    SendKeys(run.Session, "e");
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    // Exit code 5 matches the run-time error number on the screen.
    EXPECT_EQ(code, 5);
    EXPECT_EQ(Row(run.Session, 5), "ACCESS TO tablerun.sta DENIED BY MS-DOS") << "a FIFO is no statistics file";
    EXPECT_NE(RowsRunTogether(run.Session).find("tablerun: run-time error 5: " + SaveDenied("not a regular file")),
              std::string::npos)
        << ScreenText(run.Session);
    // The save refused, so the FIFO is still there and not replaced by a file.
    EXPECT_TRUE(fs::is_fifo(Statistics()));
}

// A header and a name, then a hole of 32 GiB where the time should be: a hole reads as zero bytes.
bool MakeHoleAfterAName(const fs::path& file)
{
    WriteBytes(file, "<tablerun.sta>\r\nJUNK\r\n");
    // 32LL << 30 is 34,359,738,368 bytes; false where the file system cannot hold that length, and
    // the test then skips.
    return truncate(file.c_str(), 32LL << 30) == 0;
}

TEST_F(SharedHallFile, AHoleWhereATimeShouldBeIsDamageAtTheStartAndAtTheSave)
{
    if (!MakeHoleAfterAName(Statistics()))
        GTEST_SKIP() << "no file of 32 GiB here";
    {
        SessionScope run(Start());
        int code = -1;
        // A run that read the whole hole would not end in time.
        ASSERT_TRUE(WaitForExit(run.Session, code)) << "still reading the hole: " << ScreenText(run.Session);
        EXPECT_EQ(code, 106);
        EXPECT_NE(ScreenText(run.Session).find("run-time error 106: invalid numeric format in tablerun.sta, line 3"),
                  std::string::npos)
            << ScreenText(run.Session);
        // A load that fails on damage leaves the file as it is.
        EXPECT_EQ(fs::file_size(Statistics()), 32ULL << 30) << "left as it was";
    }
    // The same damage done while a run plays: its save reads no further than the damage, and
    // puts the run's own table in place of what is no hall of fame any more.
    WriteBytes(Statistics(), CorpusFile("played.sta"));  // 41 games
    SessionScope run(Start());
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt));
    ASSERT_TRUE(PlayGame(run.Session, "HOLE")) << ScreenText(run.Session);
    // The file is damaged after the run loaded 41 games and played HOLE, so its save meets the
    // damage.
    ASSERT_TRUE(MakeHoleAfterAName(Statistics()));
    EXPECT_EQ(LeaveWithE(run.Session), 0) << ScreenText(run.Session);
    const std::string saved = ReadBytes(Statistics());
    EXPECT_NE(saved.find("\r\nHOLE\r\n"), std::string::npos) << saved.substr(0, 200);
    EXPECT_EQ(saved.find("JUNK"), std::string::npos) << "no name from the damaged file";
    // 42 is the run's own table: 41 loaded games and HOLE.
    EXPECT_EQ(saved.substr(saved.size() - 19), " 4.2000000000E+01\r\n");
}

// A run ended other than by E: what the file holds afterwards.
struct EndCase {
    // One way to end a run other than by E, with what the file must hold after it.
    const char* Name;
    int NamedGames;             // games played to the hall of fame and named AA, AB, ...
    bool StopAtTheNamePrompt;  // one more game, ended while its name is being typed
    std::string Ending;        // keys typed, or empty for the signal
    int Signal;
    int ExitCode;
    const char* Entries;  // the first name in the file (empty: none), or null: the file is as it was
    double GamesPlayed;
};

// Each run starts from default.sta, so each GamesPlayed counts this run's games, the unfinished
// game at the name prompt included.
const EndCase EndCases[] = {
    {"a hang-up at the ready prompt", 1, false, "", SIGHUP, 128 + SIGHUP, "AA", 1},
    {"a hang-up at the name prompt of a second game", 1, true, "", SIGHUP, 128 + SIGHUP, "AA", 2},
    {"a termination while a name is typed", 0, true, "", SIGTERM, 128 + SIGTERM, "", 1},
    {"Ctrl-C at the ready prompt", 1, false, "\x03", 0, 255, nullptr, 0},
};

TEST_F(SharedHallFile, AHangUpOrTerminationSavesQuietlyAndCtrlCSavesNothing)
{
    for (const EndCase& c : EndCases) {
        SCOPED_TRACE(c.Name);
        // Written anew for each case, since all but the Ctrl-C case save into it.
        WriteBytes(Statistics(), CorpusFile("default.sta"));
        SessionScope run(Start());
        ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt));
        for (int game = 0; game < c.NamedGames; ++game)
            ASSERT_TRUE(PlayGame(run.Session, std::string("A") + static_cast<char>('A' + game)))
                << ScreenText(run.Session);
        if (c.StopAtTheNamePrompt) {
            SendKeys(run.Session, "g");
            ASSERT_TRUE(AnswerAllTasks(run.Session));
            ASSERT_TRUE(WaitForScreenText(run.Session, "GIVE YOUR NAME OR INITIALS? "));
            SendKeys(run.Session, "ZZ");  // typed, never entered
        }
        // Waiting until the run is idle makes the signal or key arrive where the run waits for
        // input, not in the middle of drawing.
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        if (c.Ending.empty())
            SendSignal(run.Session, c.Signal);
        else
            SendKeys(run.Session, c.Ending);
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code));
        EXPECT_EQ(code, c.ExitCode);
        if (c.Entries == nullptr) {
            // Ctrl-C must leave the file byte for byte as it was.
            EXPECT_EQ(ReadBytes(Statistics()), CorpusFile("default.sta"));
            continue;
        }
        EXPECT_EQ(ScreenText(run.Session).find("SAVING STATISTICS"), std::string::npos) << "nothing said on the screen";
        const std::string saved = ReadBytes(Statistics());
        // The header is 16 bytes with its CR LF, so the first name runs from byte 16 to the next
        // CR.
        ASSERT_EQ(saved.rfind("<tablerun.sta>\r\n", 0), 0u) << saved;
        const std::string first = saved.substr(16, saved.find('\r', 16) - 16);
        // An empty Entries means the first entry was saved without a name, as NO NAME.
        EXPECT_EQ(first, *c.Entries ? c.Entries : "NO NAME");
        EXPECT_EQ(saved.find("ZZ"), std::string::npos) << "a name still being typed is left out";
        // With GamesPlayed 2 the last line must read " 2.0000000000E+00" and CR LF; the fixed
        // exponent +00 fits counts of one digit only.
        EXPECT_EQ(saved.substr(saved.size() - 19), " " + std::to_string(static_cast<int>(c.GamesPlayed)) +
                                                       ".0000000000E+00\r\n");
    }
}

}  // namespace
