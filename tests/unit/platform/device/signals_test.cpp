// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device/signals.h"

namespace {

struct SignalCase {
    int Signal;
    PendingSignals Expected;
};

// The handlers only note; what was noted is taken once, but an ending stays.
TEST(TakePendingSignals, NotesEachSignalForTheFrontDoor)
{
    WatchSignals();
    TakePendingSignals();
    const SignalCase cases[] = {
        {SIGINT, {true, false, false, 0}},    // Ctrl-C
        {SIGTSTP, {false, true, false, 0}},   // Ctrl-Z, noted rather than stopping at once
        {SIGTTIN, {false, true, false, 0}},   // a read from the background: hand the terminal back
        {SIGWINCH, {false, false, true, 0}},  // a resize
        {SIGCONT, {false, false, true, 0}},   // continued after a stop
    };
    for (const SignalCase& c : cases) {
        raise(c.Signal);
        const PendingSignals taken = TakePendingSignals();
        EXPECT_EQ(taken.Break, c.Expected.Break) << c.Signal;
        EXPECT_EQ(taken.Suspend, c.Expected.Suspend) << c.Signal;
        EXPECT_EQ(taken.Redraw, c.Expected.Redraw) << c.Signal;
        EXPECT_EQ(taken.Ending, 0) << c.Signal;
        const PendingSignals again = TakePendingSignals();
        EXPECT_FALSE(again.Break || again.Suspend || again.Redraw) << c.Signal << ": taken twice";
    }
}

TEST(TakePendingSignals, KeepsAnEndingAndCountsEachOne)
{
    WatchSignals();
    const int before = EndingSignalsSoFar();
    raise(SIGTERM);
    raise(SIGHUP);
    EXPECT_EQ(TakePendingSignals().Ending, SIGHUP);
    EXPECT_EQ(TakePendingSignals().Ending, SIGHUP);  // the run ends: nothing takes that back
    EXPECT_EQ(EndingSignalsSoFar(), before + 2);
}

// Fills a pipe until its write end takes nothing more, as a terminal whose output is stopped.
void Fill(int output)
{
    fcntl(output, F_SETFL, O_NONBLOCK);
    const char block[4096] = {};
    while (write(output, block, sizeof block) > 0) {
    }
    while (write(output, block, 1) > 0) {
    }
    fcntl(output, F_SETFL, 0);
}

// The write end of a pipe that takes nothing more.
int FullPipe()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    Fill(fds[1]);
    return fds[1];
}

// One byte written as curses writes it: going on after every interruption, however long it waits.
bool WriteOneByte(int output)
{
    ssize_t written = write(output, "z", 1);
    while (written < 0 && errno == EINTR)
        written = write(output, "z", 1);
    return written == 1;
}

// Runs steps in a child process (the signal settings are the whole process's): its exit code.
int InChildProcess(int (*steps)())
{
    const pid_t child = fork();
    if (child == 0)
        _exit(steps());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(LetGoOfOnEnding, AnEndingLetsGoOfAnOutputThatTakesNothingAndOfNoOther)
{
    // 1: let go, and a write that would have waited for ever goes through at once.
    EXPECT_EQ(InChildProcess([] {
                  WatchSignals();
                  const int output = FullPipe();
                  LetGoOfOnEnding(output);
                  raise(SIGTERM);
                  return OutputLetGo() && write(output, "x", 1) == 1 ? 1 : 0;
              }),
              1);
    // 2: an output with room is kept.
    EXPECT_EQ(InChildProcess([] {
                  WatchSignals();
                  int fds[2];
                  if (pipe(fds) != 0)
                      return 3;
                  LetGoOfOnEnding(fds[1]);
                  raise(SIGHUP);
                  char got = 0;
                  return !OutputLetGo() && write(fds[1], "y", 1) == 1 && read(fds[0], &got, 1) == 1 && got == 'y'
                             ? 2
                             : 0;
              }),
              2);
}

TEST(BoundTheEndsWrites, WhenTheTimeIsUpAWaitingWriteIsLetGoAndOursGiveUp)
{
    EXPECT_EQ(InChildProcess([] {
                  WatchSignals();
                  const int output = FullPipe();
                  LetGoOfOnEnding(output);
                  BoundTheEndsWrites(100);
                  // Waits, as curses' write does on a stopped terminal, until the time is up.
                  return WriteOneByte(output) && OutputLetGo() && EndsTimeIsUp() ? 1 : 0;
              }),
              1);
}

// A slow terminal, or a run kept from the processor, still takes output when the time is up: the
// end's writes get another while, and only a terminal that then takes nothing is let go.
TEST(BoundTheEndsWrites, AnOutputThatTakesOutputWhenTheTimeIsUpIsKept)
{
    EXPECT_EQ(InChildProcess([] {
                  WatchSignals();
                  int fds[2];
                  if (pipe(fds) != 0)
                      return 3;
                  LetGoOfOnEnding(fds[1]);
                  BoundTheEndsWrites(50);
                  timespec rest{0, 300'000'000};  // six times the bound, the alarm coming meanwhile
                  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
                  }
                  if (OutputLetGo() || EndsTimeIsUp())
                      return 0;
                  Fill(fds[1]);
                  // Waits until the next look finds the output taking nothing and lets it go.
                  return WriteOneByte(fds[1]) && OutputLetGo() && EndsTimeIsUp() ? 1 : 0;
              }),
              1);
}

// A stop in a process group of its own, in the test's session, is a real stop
// that a continue ends; in a group with no parent in its session (as after the
// shell that ran it is gone) the kernel drops it, and the process must know.
TEST(StopProcess, SaysWhetherItWasStoppedAndContinued)
{
    struct Case {
        const char* Name;
        bool OwnSession;  // orphaned: no shell left that could continue it
        bool Stopped;
    };
    const Case cases[] = {{"a group a shell could bring back", false, true}, {"an orphaned group", true, false}};
    for (const Case& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.OwnSession ? setsid() < 0 : setpgid(0, 0) != 0)
                _exit(3);
            WatchSignals();
            _exit(StopProcess() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child) << c.Name;
        const bool stopped = WIFSTOPPED(status);
        if (stopped) {
            kill(child, SIGCONT);
            ASSERT_EQ(waitpid(child, &status, 0), child) << c.Name;
        }
        ASSERT_TRUE(WIFEXITED(status)) << c.Name;
        EXPECT_EQ(stopped, c.Stopped) << c.Name;
        EXPECT_EQ(WEXITSTATUS(status), c.Stopped ? 1 : 0) << c.Name << ": what it said";
    }
}

}  // namespace
