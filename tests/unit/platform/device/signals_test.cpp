// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>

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

}  // namespace
