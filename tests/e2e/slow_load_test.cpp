// SPDX-License-Identifier: MIT
// tablerun.sta on a slow medium: the player can still end the run while it loads.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

struct EndOfLoad {
    const char* Name;
    const char* Keys;  // typed during the load, or none
    int Signal;        // sent during the load, or 0
    int ExitCode;
};

TEST(SlowLoad, CtrlCAHangUpOrATerminationEndTheRunWhileTheFileLoads)
{
    const EndOfLoad ends[] = {
        {"Ctrl-C", "\x03", 0, 255},
        {"a hang-up", nullptr, SIGHUP, 128 + SIGHUP},
        {"a termination", nullptr, SIGTERM, 128 + SIGTERM},
    };
    for (const EndOfLoad& c : ends) {
        SCOPED_TRACE(c.Name);
        TemporaryDirectory directory;
        const fs::path file = directory.Path / "tablerun.sta";
        WriteBytes(file, CorpusFile("played.sta"));  // at 8 bytes a quarter second, a load of 14 seconds
        SessionOptions options;
        options.WorkingDirectory = directory.Path;
        options.Environment = {std::string("LD_PRELOAD=") + SLOW_STATISTICS_SHIM_PATH};
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        for (int look = 0; look < 1000 && !ProcessHasOpen(ChildProcessId(run.Session), file); ++look)
            usleep(10000);
        ASSERT_TRUE(ProcessHasOpen(ChildProcessId(run.Session), file)) << "the load has begun";
        if (c.Keys != nullptr)
            SendKeys(run.Session, c.Keys);
        else
            SendSignal(run.Session, c.Signal);
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << "ended before the load is done";
        EXPECT_EQ(code, c.ExitCode);
        EXPECT_EQ(ReadBytes(file), CorpusFile("played.sta")) << "nothing saved over a file not yet read";
    }
}

}  // namespace
