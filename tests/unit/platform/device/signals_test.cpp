// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>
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
