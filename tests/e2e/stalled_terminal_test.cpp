// SPDX-License-Identifier: MIT
// A terminal that takes no output (a stalled ssh connection, output stopped): a termination or a
// hang-up still saves the run's games before anything more is written to it, and the run ends.
#include <gtest/gtest.h>

#include <csignal>

#include "drill_session.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

struct Stall {
    const char* Name;
    int Signal;
    bool RedrawsPileUp;  // the run is blocked writing to the terminal when the signal comes
};

const Stall Stalls[] = {
    {"a termination, redraws piling up", SIGTERM, true},
    {"a hang-up, redraws piling up", SIGHUP, true},
    {"a termination at the ready prompt", SIGTERM, false},
};

TEST(StalledTerminal, AnEndingSignalSavesTheGamesAndEndsWhileTheTerminalTakesNothing)
{
    for (const Stall& stall : Stalls) {
        SCOPED_TRACE(stall.Name);
        TemporaryDirectory directory;
        WriteBytes(directory.Path / "tablerun.sta", CorpusFile("played.sta"));  // 41 games
        SessionScope run(StartDrillIn(directory.Path));
        ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt));
        ASSERT_TRUE(PlayGame(run.Session, "STALLED")) << ScreenText(run.Session);
        ASSERT_TRUE(WaitUntilIdle(run.Session));
        StopOutput(run.Session, true);
        if (stall.RedrawsPileUp) {
            for (int resize = 0; resize < 6; ++resize)
                ResizeTerminal(run.Session, resize % 2 == 0 ? 24 : 25, 80);
            ASSERT_TRUE(WaitUntilBlockedWriting(run.Session));
        }
        SendSignal(run.Session, stall.Signal);
        int code = -1;
        const bool ended = WaitForExit(run.Session, code);
        StopOutput(run.Session, false);
        ASSERT_TRUE(ended) << "the run still waits on the terminal";
        EXPECT_EQ(code, 128 + stall.Signal);
        const std::string saved = ReadBytes(directory.Path / "tablerun.sta");
        EXPECT_NE(saved.find("\r\nSTALLED\r\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.substr(saved.size() - 19), " 4.2000000000E+01\r\n");
        std::string difference;
        EXPECT_TRUE(TerminalSettingsRestored(run.Session, difference)) << difference;
    }
}

}  // namespace
