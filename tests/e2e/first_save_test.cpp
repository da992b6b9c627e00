// SPDX-License-Identifier: MIT
// The first tablerun.sta of all is born whole: a run killed at any step of making it leaves no
// file or a whole one, never an empty one, and two runs making it at once keep both their games.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "drill_session.h"
#include "save_steps.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

// Each strace test checks for this binary and skips when it cannot be run.
const char Strace[] = "/usr/bin/strace";

// Counts the entries whose name holds ".saving-", the names these tests look for to find new files
// a save left behind; each match adds 1 through the bool.
int NewFilesLeft(const fs::path& directory)
{
    int left = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        left += entry.path().filename().string().find(".saving-") != std::string::npos;
    return left;
}

// For each step in FirstSaveSteps, tablerun runs under strace with the arguments KillAtStep builds
// for it, then a plain run in the same directory must finish what was left.
TEST(FirstSave, AKillAtAnyStepLeavesNoFileOrAWholeOneAndNothingElse)
{
    if (access(Strace, X_OK) != 0)
        GTEST_SKIP() << "needs strace (Debian package strace) to kill the run at each step";
    for (const SaveStep& step : FirstSaveSteps) {
        SCOPED_TRACE(std::string(step.Call) + " " + std::to_string(step.Occurrence));
        TemporaryDirectory directory;
        const fs::path file = directory.Path / "tablerun.sta";
        SessionOptions options;
        // The program path goes last, after strace's own options, as the command strace runs.
        options.Arguments = KillAtStep(directory.Path, step, true);
        options.Arguments.push_back(ProgramPath("tablerun"));
        options.WorkingDirectory = directory.Path;
        options.Environment = {UntracedLeaks};
        {
            // The inner block ends the killed session before the file is looked at.
            SessionScope run(StartSession(Strace, options));
            ASSERT_TRUE(WaitForScreenText(run.Session, ReadyPrompt)) << ScreenText(run.Session);
            // The harness reports death by a signal as 128 plus its number, so SIGKILL here shows
            // the run was killed at the step and did not end by itself.
            EXPECT_EQ(LeaveWithE(run.Session), 128 + SIGKILL) << "killed at the step";
        }
        // A kill before the file is named may leave no file; any file there must be byte for byte
        // the default.
        if (fs::exists(file)) {
            EXPECT_EQ(ReadBytes(file), CorpusFile("default.sta")) << "a whole file, or none";
        }
        // An untraced run must then leave the default file and no stray new files, whatever the
        // killed run left.
        SessionScope next(StartDrillIn(directory.Path));
        ASSERT_TRUE(WaitForScreenText(next.Session, ReadyPrompt)) << ScreenText(next.Session);
        EXPECT_EQ(LeaveWithE(next.Session), 0);
        EXPECT_EQ(ReadBytes(file), CorpusFile("default.sta"));
        EXPECT_EQ(NewFilesLeft(directory.Path), 0) << "after the next run";
    }
}

// Whether the process holds a file without a name in the directory: a first save's new file.
bool HoldsANamelessFile(int process, const fs::path& directory)
{
    std::error_code error;
    // A descriptor's target ends in "(deleted)" when its file has no name in the file system; the
    // error_code form stops quietly if the process is gone.
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        // The target must start with the directory and a slash, so nameless files held elsewhere
        // do not count.
        if (target.rfind(directory.string() + "/", 0) == 0 && target.find("(deleted)") != std::string::npos)
            return true;
    }
    return false;
}

bool Traced(int process)
{
    const std::string status = ReadBytes("/proc/" + std::to_string(process) + "/status");
    const std::size_t at = status.find("TracerPid:");
    // Ten characters skip "TracerPid:" and stoi skips the tab after it; any nonzero pid means a
    // tracer is attached.
    return at != std::string::npos && std::stoi(status.substr(at + 10)) != 0;
}

// strace, attached to a running drill, holds its naming of a new file for five seconds, and logs
// what that naming came to.
pid_t HoldNaming(int drill, const fs::path& log)
{
    // The child becomes strace; 127 is its exit code if exec fails.
    const pid_t tracer = fork();
    if (tracer == 0) {
        // Only linkat is traced, each entry into it is delayed by 5,000,000 µs, which is five
        // seconds, and strace attaches with -p to the running drill.
        execl(Strace, Strace, "-e", "quiet=all", "-o", log.c_str(), "-e", "trace=linkat", "-e",
              "inject=linkat:delay_enter=5000000", "-p", std::to_string(drill).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Polls every 10 ms, for 10 s at most, until the drill shows a tracer; it returns either way,
    // so the caller checks again.
    for (int look = 0; look < 1000 && !Traced(drill); ++look)
        usleep(10000);
    return tracer;
}

TEST(FirstSave, TwoRunsMakingTheFirstFileAtOnceKeepBothGames)
{
    if (access(Strace, X_OK) != 0)
        GTEST_SKIP() << "needs strace (Debian package strace) to hold one run at the moment it names its file";
    TemporaryDirectory directory;
    TemporaryDirectory logs;
    SessionOptions options;
    options.WorkingDirectory = directory.Path;
    options.Environment = {UntracedLeaks};
    // The two runs share one directory and neither has a tablerun.sta to start from.
    SessionScope first(StartSession(ProgramPath("tablerun"), options));
    SessionScope second(StartDrillIn(directory.Path));
    ASSERT_TRUE(WaitForScreenText(first.Session, ReadyPrompt)) << ScreenText(first.Session);
    ASSERT_TRUE(WaitForScreenText(second.Session, ReadyPrompt)) << ScreenText(second.Session);
    // Both games are played before either run saves; the save comes only when E is pressed.
    ASSERT_TRUE(PlayGame(first.Session, "FIRST")) << ScreenText(first.Session);
    ASSERT_TRUE(PlayGame(second.Session, "SECOND")) << ScreenText(second.Session);
    // The first run's save makes its new file, and waits to name it; the second run saves meanwhile.
    const int drill = ChildProcessId(first.Session);
    const pid_t tracer = HoldNaming(drill, logs.Path / "held");
    // Without the tracer attached before E, the first run's naming would not be held and the two
    // saves would not overlap.
    ASSERT_TRUE(Traced(drill));
    SendKeys(first.Session, "e");
    for (int look = 0; look < 1000 && !HoldsANamelessFile(drill, directory.Path); ++look)
        usleep(10000);
    EXPECT_TRUE(HoldsANamelessFile(drill, directory.Path)) << "the first run has made its new file";
    // The second run's linkat is not held, so it exits while the first run still waits, and its
    // file takes the name.
    EXPECT_EQ(LeaveWithE(second.Session), 0);
    EXPECT_TRUE(fs::exists(directory.Path / "tablerun.sta")) << "the second run named its file first";
    int code = -1;
    // A longer wait, to cover the five-second hold.
    EXPECT_TRUE(WaitForExit(first.Session, code, 20000));
    // Reaps the strace child.
    waitpid(tracer, nullptr, 0);
    EXPECT_EQ(code, 0);
    const std::string saved = ReadBytes(directory.Path / "tablerun.sta");
    EXPECT_NE(saved.find("\r\nFIRST\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nSECOND\r\n"), std::string::npos) << saved;
    // The last 19 bytes hold the count of games played, which with both games kept is 2.
    EXPECT_EQ(saved.substr(saved.size() - 19), " 2.0000000000E+00\r\n");
    // EEXIST in the log shows the first run's held linkat found the name already taken.
    EXPECT_NE(ReadBytes(logs.Path / "held").find("EEXIST"), std::string::npos)
        << "the first run found the name taken, and merged: " << ReadBytes(logs.Path / "held");
    EXPECT_EQ(NewFilesLeft(directory.Path), 0);
}

}  // namespace
