// SPDX-License-Identifier: MIT
// A run that finds tablerun.sta locked by another (a stuck run, a hung lock daemon) says that it
// waits, goes on when the lock is released, and can always be ended by the player or a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "drill_session.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

const char Waiting[] = "WAITING FOR tablerun.sta";

// Another process's lock on the whole file: an open file description's own lock, which closing
// other descriptors of the file (as reading it does) leaves in place.
struct HeldLock {
    int Descriptor = -1;
    explicit HeldLock(const fs::path& file) : Descriptor(open(file.c_str(), O_RDWR | O_CLOEXEC))
    {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        fcntl(Descriptor, F_OFD_SETLK, &lock);
    }
    void Release()
    {
        if (Descriptor >= 0)
            close(Descriptor);
        Descriptor = -1;
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
};

class LockedFile : public testing::Test {
protected:
    void SetUp() override { WriteBytes(Statistics(), CorpusFile("played.sta")); }
    fs::path Statistics() const { return Directory.Path / "tablerun.sta"; }
    TerminalSession* Start() const { return StartDrillIn(Directory.Path); }

    TemporaryDirectory Directory;
};

TEST_F(LockedFile, TheWaitIsShownWhereTheNextMessageGoesAndClearedWhenItEnds)
{
    HeldLock other(Statistics());
    SessionScope run(Start());
    ASSERT_TRUE(WaitForText(run.Session, 3, Waiting)) << ScreenText(run.Session);
    other.Release();
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
    EXPECT_EQ(Row(run.Session, 3), "OBTAINED PREVIOUS STATISTICS FROM tablerun.sta");

    HeldLock again(Statistics());
    SendKeys(run.Session, "e");
    ASSERT_TRUE(WaitForText(run.Session, 6, Waiting)) << ScreenText(run.Session);
    EXPECT_EQ(Row(run.Session, 5), "SAVING STATISTICS TO tablerun.sta");
    again.Release();
    int code = -1;
    ASSERT_TRUE(WaitForExit(run.Session, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Row(run.Session, 6).rfind(" DATE: ", 0), 0u) << ScreenText(run.Session);
}

struct EndOfWait {
    const char* Name;
    bool AtTheSave;      // the wait at the end of the run, after E; else the one at start-up
    const char* Keys;    // typed during the wait, or none
    int Signal;          // sent during the wait, or 0
    int ExitCode;
    const char* Report;  // on the terminal after the end, or none
};

const EndOfWait EndsOfWaits[] = {
    {"Ctrl-C at start-up", false, "\x03", 0, 255, nullptr},
    {"a termination at start-up", false, nullptr, SIGTERM, 128 + SIGTERM, nullptr},
    {"Ctrl-C at the save", true, "\x03", 0, 255, nullptr},
    {"a hang-up at the save", true, nullptr, SIGHUP, 128 + SIGHUP,
     "tablerun: gave up waiting: another run kept tablerun.sta locked"},
    {"a termination at the save", true, nullptr, SIGTERM, 128 + SIGTERM,
     "tablerun: gave up waiting: another run kept tablerun.sta locked"},
};

TEST_F(LockedFile, AWaitForTheLockEndsAtCtrlCAHangUpOrATermination)
{
    for (const EndOfWait& c : EndsOfWaits) {
        SCOPED_TRACE(c.Name);
        WriteBytes(Statistics(), CorpusFile("played.sta"));
        std::optional<HeldLock> early;
        early.emplace(Statistics());
        SessionScope run(Start());
        if (c.AtTheSave) {
            early.reset();
            ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
            early.emplace(Statistics());
            SendKeys(run.Session, "e");
        }
        ASSERT_TRUE(WaitForScreenText(run.Session, Waiting)) << ScreenText(run.Session);
        if (c.Keys != nullptr)
            SendKeys(run.Session, c.Keys);
        else
            SendSignal(run.Session, c.Signal);
        int code = -1;
        ASSERT_TRUE(WaitForExit(run.Session, code)) << ScreenText(run.Session);
        EXPECT_EQ(code, c.ExitCode);
        EXPECT_EQ(ReadBytes(Statistics()), CorpusFile("played.sta")) << "the file is left as the other run keeps it";
        if (c.Report != nullptr) {
            EXPECT_TRUE(WaitForScreenText(run.Session, c.Report)) << ScreenText(run.Session);
        }
    }
}

}  // namespace
