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

// A class folder as the manual recommends it: setgid, its group may write in it, not sticky, so
// that the kernel's link protections do not reach it at all. A classmate (another user in the
// class's group) may put any name there; the pupil (nobody, in the group) plays there.
class ClassFolder : public testing::Test {
protected:
    static constexpr gid_t Class = 60;

    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to switch the link protections and to act as a pupil and a classmate";
        for (int i = 0; i < 2; ++i)
            Saved[i] = ReadBytes(LinkProtections[i]);
        fs::create_directory(Home());
        WriteBytes(Profile(), ProfileText);
        ASSERT_EQ(chown(Home().c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chown(Profile().c_str(), Nobody, Nobody), 0);
        fs::create_directory(Folder());
        ASSERT_EQ(chown(Folder().c_str(), 0, Class), 0);
        ASSERT_EQ(chmod(Folder().c_str(), 02775), 0);
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            if (!Saved[i].empty())
                WriteBytes(LinkProtections[i], Saved[i]);
    }

    // Both protections as a stock system has them ("1") or switched off ("0"); false where they
    // cannot be set here.
    bool SetProtections(const std::string& value) const
    {
        for (const char* protection : LinkProtections) {
            WriteBytes(protection, value + "\n");
            if (ReadBytes(protection) != value + "\n")
                return false;
        }
        return true;
    }

    fs::path Home() const { return Base.Path / "home"; }
    fs::path Profile() const { return Home() / ".profile"; }
    fs::path Folder() const { return Base.Path / "class"; }
    fs::path Statistics() const { return Folder() / "tablerun.sta"; }

    // Runs a command as a classmate; true when it succeeded.
    static bool AsClassmate(const std::vector<std::string>& command)
    {
        std::string line = "/usr/bin/setpriv --reuid=4321 --regid=4321 --groups=60 --";
        for (const std::string& word : command)
            line += " '" + word + "'";
        return std::system(line.c_str()) == 0;
    }

    // A run in the class folder, by the pupil (nobody) or the teacher (root): one game named
    // name unless it is empty, then E. The screen at the end.
    std::string PlayInTheFolder(bool asPupil, const std::string& name)
    {
        SessionOptions options;
        options.WorkingDirectory = Folder();
        options.RunAsNobody = asPupil;
        options.NobodysGroup = static_cast<int>(Class);
        SessionScope run(StartSession(ProgramPath("tablerun"), options));
        if (!WaitForScreenText(run.Session, ReadyPrompt))
            return "no ready prompt: " + ScreenText(run.Session);
        if (!name.empty() && !PlayGame(run.Session, name))
            return "no game: " + ScreenText(run.Session);
        SendKeys(run.Session, "e");
        int code = -1;
        if (!WaitForExit(run.Session, code) || code != 0)
            return "no clean end: " + ScreenText(run.Session);
        return ScreenText(run.Session);
    }

    TemporaryDirectory Base;
    std::string Saved[2];
};

TEST_F(ClassFolder, AClassmatesLinkNeverWritesNorMakesThePupilsFiles)
{
    struct ClassmatesPlant {
        const char* Name;
        std::vector<std::string> Command;  // run as the classmate in the class folder
    };
    const ClassmatesPlant plants[] = {
        {"a symbolic link to the pupil's .profile", {"ln", "-s", Profile(), Statistics()}},
        {"a symbolic link to a file the pupil has not made yet", {"ln", "-s", Home() / "new", Statistics()}},
        {"a hard link of the pupil's .profile", {"ln", Profile(), Statistics()}},
    };
    for (const char* protections : {"1", "0"}) {
        SCOPED_TRACE(std::string("link protections ") + protections);
        if (!SetProtections(protections))
            GTEST_SKIP() << "cannot set the link protections here";
        for (const ClassmatesPlant& plant : plants) {
            SCOPED_TRACE(plant.Name);
            fs::remove(Statistics());
            if (!AsClassmate(plant.Command)) {
                // Only the kernel's hard-link protection may refuse a plant: then there is nothing to refuse.
                EXPECT_TRUE(plant.Command[1] != "-s" && std::string(protections) == "1") << "the plant failed";
                continue;
            }
            const std::string screen = PlayInTheFolder(true, "");
            EXPECT_NE(screen.find("ACCESS TO tablerun.sta DENIED BY MS-DOS"), std::string::npos) << screen;
            EXPECT_EQ(ReadBytes(Profile()), ProfileText);
            EXPECT_FALSE(fs::exists(Home() / "new")) << "nothing made where the link leads";
        }
    }
}

TEST_F(ClassFolder, TheClasssOwnFileIsSavedByEveryoneInTheGroup)
{
    const mode_t umaskBefore = umask(022);
    for (const char* protections : {"1", "0"}) {
        SCOPED_TRACE(std::string("link protections ") + protections);
        if (!SetProtections(protections))
            GTEST_SKIP() << "cannot set the link protections here";
        fs::remove(Statistics());
        std::string screen = PlayInTheFolder(false, "TEACHER");  // the first file, made by the teacher
        EXPECT_EQ(screen.find("DENIED"), std::string::npos) << screen;
        screen = PlayInTheFolder(true, "PUPIL");  // the teacher's file, the class's to write
        EXPECT_EQ(screen.find("DENIED"), std::string::npos) << screen;
        const std::string saved = ReadBytes(Statistics());
        EXPECT_NE(saved.find("\r\nTEACHER\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\r\nPUPIL\r\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.substr(saved.size() - 19), " 2.0000000000E+00\r\n");
        struct stat status {};
        ASSERT_EQ(stat(Statistics().c_str(), &status), 0);
        EXPECT_EQ(status.st_gid, Class);
        EXPECT_EQ(status.st_mode & 07777, 0664u);
    }
    umask(umaskBefore);
}

}  // namespace
