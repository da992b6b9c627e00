// SPDX-License-Identifier: MIT
// tablerun.sta in a folder everyone may write, like /tmp, where another user can plant the name
// as a link to the player's own files. With the kernel's link protections off, the drill's own
// rules are all that stand between the planted name and the player's files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "drill_session.h"
#include "session_helpers.h"
#include "support/files.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

const uid_t Nobody = 65534;  // the player
const uid_t Attacker = 4321;
const char ProfileText[] = "export PATH=$HOME/bin:$PATH\n";

const char* const LinkProtections[] = {"/proc/sys/fs/protected_symlinks", "/proc/sys/fs/protected_hardlinks"};

// Runs a command as the attacker; true when it succeeded.
bool AsAttacker(const std::vector<std::string>& command)
{
    std::string line = "/usr/bin/setpriv --reuid=4321 --regid=4321 --clear-groups --";
    for (const std::string& word : command)
        line += " '" + word + "'";
    return std::system(line.c_str()) == 0;
}

// The player's home with its .profile, a shared sticky folder, and the drill to be run there.
class PlantedLink : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to switch the link protections off and to act as two users";
        for (int i = 0; i < 2; ++i) {
            Saved[i] = ReadBytes(LinkProtections[i]);
            WriteBytes(LinkProtections[i], "0\n");
            if (ReadBytes(LinkProtections[i]) != "0\n")
                GTEST_SKIP() << "cannot switch " << LinkProtections[i] << " off here";
        }
        fs::create_directory(Home());
        WriteBytes(Profile(), ProfileText);
        ASSERT_EQ(chown(Home().c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chown(Profile().c_str(), Nobody, Nobody), 0);
        fs::create_directory(Shared());
        ASSERT_EQ(chmod(Shared().c_str(), 01777), 0);
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            if (!Saved[i].empty())
                WriteBytes(LinkProtections[i], Saved[i]);
    }

    fs::path Home() const { return Base.Path / "home"; }
    fs::path Profile() const { return Home() / ".profile"; }
    fs::path Shared() const { return Base.Path / "shared"; }
    fs::path Planted() const { return Shared() / "tablerun.sta"; }

    // The player starts the drill in the shared folder and leaves at once: the exit code, then
    // the screen at the end with its rows run together.
    std::string PlayerLeaves()
    {
        SessionOptions options;
        options.WorkingDirectory = Shared();
        options.RunAsNobody = true;
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        if (!WaitForScreenText(run.Session, ReadyPrompt))
            return "no ready prompt: " + ScreenText(run.Session);
        SendKeys(run.Session, "e");
        int code = -1;
        if (!WaitForExit(run.Session, code))
            return "no end: " + ScreenText(run.Session);
        return "exit " + std::to_string(code) + ": " + RowsRunTogether(run.Session);
    }

    TemporaryDirectory Base;
    std::string Saved[2];
};

struct Plant {
    const char* Name;
    std::vector<std::string> Command;  // run as the attacker in the shared folder
    std::string Why;                   // what standard error says
};

TEST_F(PlantedLink, ALinkPlantedByAnotherUserNeverWritesThePlayersFiles)
{
    const std::string notFollowed = SaveDenied("it is reached through a symbolic link that is not followed here");
    const Plant plants[] = {
        {"a symbolic link to the player's .profile", {"ln", "-s", Profile(), Planted()}, notFollowed},
        {"a symbolic link to a file the player has not made yet", {"ln", "-s", Home() / "new", Planted()}, notFollowed},
        {"a hard link of the player's .profile", {"ln", Profile(), Planted()},
         SaveDenied("it may be another's file (another owner, or other names) and holds no hall of fame")},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.Name);
        fs::remove(Planted());
        ASSERT_TRUE(AsAttacker(plant.Command));
        const std::string screen = PlayerLeaves();
        EXPECT_EQ(screen.rfind("exit 5: ", 0), 0u) << screen;
        EXPECT_NE(screen.find("ACCESS TO tablerun.sta DENIED BY MS-DOS"), std::string::npos) << screen;
        EXPECT_NE(screen.find("tablerun: run-time error 5: " + plant.Why), std::string::npos) << screen;
        EXPECT_EQ(ReadBytes(Profile()), ProfileText);
        EXPECT_FALSE(fs::exists(Home() / "new"));
    }
}

TEST_F(PlantedLink, NamesTheFolderTrustsStillLeadToTheSharedHallOfFame)
{
    WriteBytes(Base.Path / "hall.sta", CorpusFile("three-entries-no-count.sta"));
    ASSERT_EQ(chmod((Base.Path / "hall.sta").c_str(), 0666), 0);
    struct Trusted {
        const char* Name;
        std::function<void()> Make;
    };
    const Trusted trusted[] = {
        {"the folder owner's link", [&] { fs::create_symlink(Base.Path / "hall.sta", Planted()); }},
        {"the player's own link",
         [&] {
             fs::create_symlink(Base.Path / "hall.sta", Planted());
             lchown(Planted().c_str(), Nobody, Nobody);
         }},
        {"another user's hall of fame that anyone may write",
         [&] {
             fs::copy_file(Base.Path / "hall.sta", Planted());
             chown(Planted().c_str(), Attacker, Attacker);
             chmod(Planted().c_str(), 0666);
         }},
    };
    for (const Trusted& t : trusted) {
        SCOPED_TRACE(t.Name);
        fs::remove(Planted());
        WriteBytes(Base.Path / "hall.sta", CorpusFile("three-entries-no-count.sta"));
        t.Make();
        const std::string screen = PlayerLeaves();
        EXPECT_EQ(screen.rfind("exit 0: ", 0), 0u) << screen;
        EXPECT_EQ(screen.find("DENIED"), std::string::npos) << screen;
        EXPECT_NE(ReadBytes(Planted()), CorpusFile("three-entries-no-count.sta")) << "saved: written back in full";
        EXPECT_EQ(ReadBytes(Planted()).rfind("<tablerun.sta>\r\n", 0), 0u);
    }
}

}  // namespace
