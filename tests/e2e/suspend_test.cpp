// SPDX-License-Identifier: MIT
// Ctrl-Z and the resume, stormed with random keys while the terminal's reader
// pauses: no run may be left blocked, and every run ends with the terminal restored.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "session_helpers.h"
#include "terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keys that keep a run going, whatever it waits for (no E, no Esc, no Ctrl-C),
// flow control and Ctrl-Z among them.
const char* const StormKeys[] = {
    "0", "1", "4", "9", "\r", "\x7f", "G", "g", "x", " ", "\x13", "\x11", "\x1a", "\x01",
};

// A file of /proc, or as much of it as could be read before the process went away.
std::string FileText(const std::string& path)
{
    std::string text;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t got; descriptor >= 0 && (got = read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    if (descriptor >= 0)
        close(descriptor);
    return text;
}

// The game: the shell's one child.
int GameProcess(TerminalSession* session)
{
    const std::string shell = std::to_string(ChildProcessId(session));
    const std::string children = FileText("/proc/" + shell + "/task/" + shell + "/children");
    return children.empty() ? -1 : std::stoi(children);
}

std::string Describe(int pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    return "stat: " + FileText(base + "/stat") + "wchan: " + FileText(base + "/wchan") +
           "\nsyscall: " + FileText(base + "/syscall") + "stack: " + FileText(base + "/stack");
}

char ProcessState(int pid)
{
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// Until the game has ended, taking in its output meanwhile (it is not our child: the shell or init reaps it).
bool GameEnds(TerminalSession* session, int game)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (char state = ProcessState(game); state != '?' && state != 'Z'; state = ProcessState(game)) {
        if (Clock::now() > deadline)
            return false;
        WaitUntilIdle(session, 20);
    }
    return true;
}

// Until the game runs again, a stop brought back with a line for the shell as often as it takes.
bool BringBack(TerminalSession* session, int game)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (int runningChecks = 0; runningChecks < 3;) {
        if (Clock::now() > deadline)
            return false;
        WaitUntilIdle(session, 100);
        const bool stopped = ProcessState(game) == 'T';
        if (stopped)
            SendKeys(session, "\r");
        runningChecks = stopped ? 0 : runningChecks + 1;
    }
    return true;
}

// The process group the game's terminal has in front.
int FrontProcessGroup(int pid)
{
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    int front = -1;  // after the state, the parent, group, session and terminal
    if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %*c %*d %*d %*d %*d %d", &front) != 1)
        return -1;
    return front;
}

// A resize is answered with a whole redraw: a game blocked anywhere cannot answer it.
bool AnswersAResize(TerminalSession* session)
{
    const size_t seen = RawOutput(session).size();
    ResizeTerminal(session, 24, 80);
    return WaitForScreenText(session, "TABLERUN") && WaitUntilIdle(session) && RawOutput(session).size() > seen;
}

// Takes in the game's output for a while, or lets it wait: a reader that pauses.
void ReadOrPause(TerminalSession* session, std::mt19937& random)
{
    if (random() % 2 == 0)
        WaitUntilIdle(session, static_cast<int>(random() % 30));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
}

// Random keys, Ctrl-Z among them, resumes from the test as well as from the shell, and pauses of the reader.
void Storm(TerminalSession* session, int game, std::mt19937& random, int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        const unsigned action = random() % 8;
        if (action < 5)
            SendKeys(session, StormKeys[random() % std::size(StormKeys)]);
        else if (action == 5)
            kill(game, SIGCONT);
        else
            ReadOrPause(session, random);
    }
}

struct RoundEnd {
    const char* Name;
    void (*Act)(TerminalSession* session, int game);
    bool ShellOutlivesGame;  // the terminal's modes can be read once the game is gone
};

const RoundEnd RoundEnds[] = {
    {"the window closes",
     [](TerminalSession* session, int game) {
         kill(game, SIGHUP);
         kill(ChildProcessId(session), SIGHUP);
     },
     false},
    {"kill from another shell, as kill %1 does",
     [](TerminalSession*, int game) {
         kill(game, SIGTERM);
         kill(game, SIGCONT);
     },
     true},
    {"fg, a resize in play, then the end",
     [](TerminalSession* session, int game) {
         EXPECT_TRUE(BringBack(session, game)) << Describe(game);
         EXPECT_TRUE(AnswersAResize(session)) << Describe(game) << ScreenText(session);
         kill(game, SIGTERM);
     },
     true},
};

// A shell that takes in the stop only after a continue came (a kill -CONT sent
// as the game stopped) takes the terminal from a game already running again: the
// game must hand it back in the shell's modes and stop, so that the shell's
// Enter still ends a line and its fg brings the game back.
TEST(Suspend, AShellLateToTakeInTheStopGetsTheTerminalInItsOwnModes)
{
    SessionScope run(StartSession(LATE_SHELL_PROBE_PATH, WithArguments({ProgramPath("tablerun")})));
    ASSERT_TRUE(WaitForText(run.Session, 3, "PRESS G")) << ScreenText(run.Session);
    const int game = GameProcess(run.Session);
    ASSERT_GT(game, 0);
    SendKeys(run.Session, "\x1a");
    const int shell = ChildProcessId(run.Session);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((FrontProcessGroup(game) != shell || ProcessState(game) != 'T') && Clock::now() < deadline)
        WaitUntilIdle(run.Session, 20);
    ASSERT_EQ(ProcessState(game), 'T') << "still running behind the shell\n" << Describe(game);
    const size_t seen = RawOutput(run.Session).size();
    SendKeys(run.Session, "\r");
    ASSERT_TRUE(WaitForText(run.Session, 3, "PRESS G")) << ScreenText(run.Session);
    EXPECT_NE(RawOutput(run.Session).find("SHELL: READ 0 BYTES", seen), std::string::npos) << "Enter ended the shell's line";
    ExpectKeyEndsTheRun(run.Session, "\x03", 255);
}

TEST(Suspend, RandomKeysAroundCtrlZAndTheResumeNeverLeaveTheGameBlocked)
{
    if (access("/bin/dash", X_OK) != 0)
        GTEST_SKIP() << "no /bin/dash to run the game under job control";
    const auto end = Clock::now() + std::chrono::seconds(60);
    std::mt19937 random(20260716);
    for (int round = 1; Clock::now() < end; ++round) {
        SessionScope run(StartSession("/bin/dash", WithArguments({"-c", UnderJobControl(ProgramPath("tablerun"))})));
        ASSERT_TRUE(WaitForText(run.Session, 3, "PRESS G")) << ScreenText(run.Session);
        const int game = GameProcess(run.Session);
        ASSERT_GT(game, 0);
        Storm(run.Session, game, random, 300 + static_cast<int>(random() % 1500));
        if (random() % 2 == 0) {  // a stop and a few keys typed to the shell after it
            SendKeys(run.Session, "\x1a");
            for (int i = 0; i < 50 && ProcessState(game) != 'T'; ++i)
                ReadOrPause(run.Session, random);
            Storm(run.Session, game, random, static_cast<int>(random() % 200));
        }
        const RoundEnd& how = RoundEnds[random() % std::size(RoundEnds)];
        const char state = ProcessState(game);
        how.Act(run.Session, game);
        const bool ended = GameEnds(run.Session, game);
        const std::string blocked = ended ? "" : Describe(game) + ScreenText(run.Session);
        SendKeys(run.Session, "\r");  // the shell's line, should it be waiting for one
        int code = -1;
        EXPECT_TRUE(WaitForExit(run.Session, code)) << "round " << round << ", " << how.Name;
        EXPECT_TRUE(ended) << "round " << round << ", " << how.Name << ", the game was " << state << "\n" << blocked;
        if (!ended) {
            kill(game, SIGKILL);
            return;
        }
        std::string difference;
        if (how.ShellOutlivesGame) {
            EXPECT_TRUE(TerminalModesRestored(run.Session, difference))
                << "round " << round << ", " << how.Name << ": " << difference;
        }
    }
}

}  // namespace
