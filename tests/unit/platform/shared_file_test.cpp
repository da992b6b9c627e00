// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "double/fake_device.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/shared_file.h"
#include "support/text.h"

namespace {

const char Notice[] = "WAITING FOR tablerun.sta";

// A wait at play, as the drill makes it.
LockWait AtPlay()
{
    // CheckBreak, WaitMilliseconds and WriteInPlace are passed as the wait's callbacks, and Notice
    // is the text the wait may show at the cursor.
    return LockWait{CheckBreak, WaitMilliseconds, WriteInPlace, Notice};
}

void StartScreen()
{
    FakeReset();
    SetTextMode(80);
    WriteText("SAVING ");
}

// The rows 1 shows while another run holds the file for this many looks, and after.
struct Wait {
    std::set<std::string> RowsSeen;
    std::string RowAfter;
    // Fake clock time at the moment the hold got the file.
    long long HeldAtMs = 0;
};

Wait HoldWhileBusy(int looks)
{
    StartScreen();
    Wait wait;
    // The next looks find the file busy. At each look the callback records row 1, so RowsSeen
    // gathers every distinct state the row passed through during the wait.
    FakeHoldBusy(looks, [&wait] { wait.RowsSeen.insert(TrimmedRight(FakeRowText(1))); });
    // What the hold finds once it has the file: one pending save entry, which the check below
    // counts.
    FakeHoldFinds(HeldFile{{{"gone", "save"}}, std::nullopt});
    const HeldFile held = HoldSharedFile("tablerun.sta", AtPlay());
    EXPECT_EQ(held.PendingSavesLeft.size(), 1u) << "what the hold found";
    wait.RowAfter = TrimmedRight(FakeRowText(1));
    wait.HeldAtMs = FakeNowMs();
    return wait;
}

TEST(SharedFile, AHoldWaitsForAnotherRunsSayingSoAtTheCursorAfterHalfASecond)
{
    EXPECT_EQ(HoldWhileBusy(0).HeldAtMs, 0);
    // Ten busy looks at 50 ms each end at 500 ms without the notice ever showing. Twelve looks
    // pass the half second, so the notice appears after SAVING.
    const Wait brief = HoldWhileBusy(10);
    EXPECT_EQ(brief.HeldAtMs, 500) << "a look every 50 ms";
    EXPECT_EQ(brief.RowsSeen, (std::set<std::string>{"SAVING"}));
    const Wait longer = HoldWhileBusy(12);
    EXPECT_EQ(longer.RowsSeen, (std::set<std::string>{"SAVING", std::string("SAVING ") + Notice}));
    EXPECT_EQ(longer.RowAfter, "SAVING") << "the notice is taken away once the file is held";
    // Column 8 is where the notice began, right after "SAVING " (7 columns). Being blank again
    // shows the notice was erased.
    EXPECT_EQ(FakeCell(8, 1).Code, ' ');
}

TEST(SharedFile, CtrlCEndsAWaitForAHold)
{
    StartScreen();
    // Every busy look presses Ctrl-C, so a break check ends the run with exit code 255 and no hold
    // is left behind.
    FakeHoldBusy(100, [] { FakeBreak(); });
    const std::optional<ProgramEnded> end = EndOfRun([] { HoldSharedFile("tablerun.sta", AtPlay()); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->ExitCode, 255);
    EXPECT_EQ(FakeHolds(), 0);
}

}  // namespace
