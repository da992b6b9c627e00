// SPDX-License-Identifier: MIT
// tablerun.sta on a full disk: a save finds no room for a new copy of the file, but the file's
// own room holds the new content.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "drill_session.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

// A file system of a few blocks mounted on a directory of the test's own for as long as it
// lives; Mounted is false where mounting is not allowed.
struct SmallFileSystem {
    TemporaryDirectory Directory;
    bool Mounted = mount("tmpfs", Directory.Path.c_str(), "tmpfs", 0, "size=16k,mode=0777") == 0;
    ~SmallFileSystem()
    {
        if (Mounted)
            umount(Directory.Path.c_str());
    }

    // Fills what is left with a file of its own, a block at a time.
    void Fill() const
    {
        std::ofstream filler(Directory.Path / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
};

TEST(FullDisk, AGameIsSavedInTheFilesOwnRoomWhenNoNewCopyFits)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    SmallFileSystem disk;
    if (!disk.Mounted)
        GTEST_SKIP() << "cannot mount a small file system here";
    const fs::path file = disk.Directory.Path / "tablerun.sta";
    WriteBytes(file, CorpusFile("played.sta"));  // 41 games, one link
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    disk.Fill();
    SessionScope run(StartDrillIn(disk.Directory.Path));
    ASSERT_TRUE(WaitForText(run.Session, 4, ReadyPrompt)) << ScreenText(run.Session);
    ASSERT_TRUE(PlayGame(run.Session, "FULL")) << ScreenText(run.Session);
    EXPECT_EQ(LeaveWithE(run.Session), 0) << ScreenText(run.Session);
    const std::string saved = ReadBytes(file);
    EXPECT_NE(saved.find("\r\nFULL\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.substr(saved.size() - 19), " 4.2000000000E+01\r\n");
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten in place";
    EXPECT_EQ(EntriesIn(disk.Directory.Path), 2u) << "no new file is left";
}

}  // namespace
