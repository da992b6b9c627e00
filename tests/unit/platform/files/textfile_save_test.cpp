// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <fstream>
#include <iterator>

#include "platform/errors.h"
#include "platform/files/textfile.h"
#include "platform/files/textfile_save.h"
#include "support/failing_writes.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Opens, reads what the file holds, and saves the bytes; -1 for a file that may not be written.
int Save(const std::string& name, const std::string& bytes, std::string* held = nullptr)
{
    // OpenToSave's Target is empty when the name may not be opened for saving; the helper reports
    // that as -1, apart from any fault number.
    std::optional<SaveTarget> file = OpenToSave(name, {}).Target;
    if (!file)
        return -1;
    // The first line read through the target's Content is what the file held when it was opened;
    // the lock test uses this to see which content a waiting save read.
    if (held != nullptr)
        *held = ReadFileLine(file->Content);
    const FileFault fault = ReplaceContent(*file, bytes).Fault;
    // The file is closed whatever the fault; a result of 0 means the save was complete.
    CloseFile(*file);
    return fault.ErrorNumber;
}

struct stat StatusOf(const fs::path& path)
{
    // lstat reports a symbolic link itself, not what it leads to, and a missing path leaves the
    // zeroed struct, so an st_ino of 0 marks a file that did not exist.
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

// A file called "saved" holding contents: with a second name, a save rewrites it in place;
// without one, a save replaces it.
fs::path FileToSaveOver(const TemporaryDirectory& directory, const std::string& contents, bool inPlace)
{
    const fs::path saved = directory.Path / "saved";
    WriteBytes(saved, contents);
    // A second name raises st_nlink to 2, and the save then rewrites the file where it is instead
    // of putting a new file in its place.
    if (inPlace)
        fs::create_hard_link(saved, directory.Path / "second name");
    return saved;
}

class TextFileSaving : public testing::Test {
protected:
    // Each test gets its own TemporaryDirectory; In names a path inside it.
    fs::path In(const std::string& name) const { return Directory.Path / name; }

    TemporaryDirectory Directory;
};

TEST_F(TextFileSaving, ANewFileGetsTheUsualBitsLessTheUmask)
{
    // 0666 less the umask 022 is 0644; the old umask is put back before the checks so it does not
    // carry over.
    const mode_t old = umask(022);
    EXPECT_EQ(Save(In("new.sta"), "fresh"), 0);
    umask(old);
    EXPECT_EQ(ReadBytes(In("new.sta")), "fresh");
    EXPECT_EQ(StatusOf(In("new.sta")).st_mode & 07777, 0644u);
}

TEST_F(TextFileSaving, WhatCannotBeOpenedForWritingIsRefusedUntouched)
{
    fs::create_directory(In("directory"));
    ASSERT_EQ(mkfifo(In("fifo").c_str(), 0666), 0);
    EXPECT_EQ(Save(In("directory"), "x"), -1);
    EXPECT_EQ(Save(In("fifo"), "x"), -1) << "and without waiting for a reader";
    EXPECT_EQ(Save(In("missing/file.sta"), "x"), -1) << "cannot be created";
    EXPECT_TRUE(fs::is_directory(In("directory")));
    EXPECT_TRUE(fs::is_fifo(In("fifo")));
    // Two entries, the directory and the fifo: none of the refused saves created anything.
    EXPECT_EQ(EntriesIn(Directory.Path), 2u);
}

// How the file the save went to was set up, and what the save must leave of it.
struct Arrangement {
    const char* Name;
    std::function<void(const fs::path& directory)> Make;  // makes "saved" (and what it needs)
    const char* Written;                                  // the file whose content the save replaces
    bool InPlace;                                         // the same file afterwards, not a new one
};

const Arrangement Arrangements[] = {
    {"a plain file keeps its permission bits",
     [](const fs::path& d) {
         WriteBytes(d / "saved", "old");
         chmod((d / "saved").c_str(), 0640);
     },
     "saved", false},
    {"a symbolic link to a file in another directory stays a link",
     [](const fs::path& d) {
         fs::create_directory(d / "shared");
         WriteBytes(d / "shared/hall", "old");
         fs::create_symlink(d / "shared/hall", d / "saved");
     },
     "shared/hall", false},
    {"a link that leads nowhere yet, in a folder only its owner may write, makes the file it names",
     [](const fs::path& d) {
         fs::create_directory(d / "shared");
         fs::create_symlink("shared/hall", d / "saved");
         // Only the owner may write the folder, so the dangling link is followed and makes its
         // target; with no file there before the save, its st_ino is 0.
         chmod(d.c_str(), 0755);
     },
     "shared/hall", false},
    {"a hard link keeps both names on one file",
     [](const fs::path& d) {
         WriteBytes(d / "saved", "old");
         fs::create_hard_link(d / "saved", d / "other name");
     },
     "other name", true},
};

TEST_F(TextFileSaving, TheFileTheNameLeadsToIsWrittenAndStaysWhatItWas)
{
    for (const Arrangement& s : Arrangements) {
        SCOPED_TRACE(s.Name);
        TemporaryDirectory directory;
        s.Make(directory.Path);
        const fs::path written = directory.Path / s.Written;
        // The status before the save is taken on the file the save writes, which may differ from
        // "saved".
        const struct stat before = StatusOf(written);
        const bool linked = fs::is_symlink(directory.Path / "saved");
        ASSERT_EQ(Save(directory.Path / "saved", "new\r\n"), 0);
        EXPECT_EQ(ReadBytes(written), "new\r\n");
        EXPECT_EQ(ReadBytes(directory.Path / "saved"), "new\r\n");
        EXPECT_EQ(fs::is_symlink(directory.Path / "saved"), linked);
        const struct stat after = StatusOf(written);
        // For the dangling link there was no file before, so only the content and link checks
        // apply.
        if (before.st_ino != 0) {
            // A replaced file gets a new inode and a rewritten one keeps its own; either way the
            // mode and link count stay as they were.
            EXPECT_EQ(after.st_ino == before.st_ino, s.InPlace);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
        }
        // No temporary file whose name contains ".saving-" may be left anywhere in the tree,
        // shared folder included.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory.Path))
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    }
}

TEST_F(TextFileSaving, AFileWithExtendedAttributesIsRewrittenInPlaceAndKeepsThem)
{
    WriteBytes(In("saved"), "old");
    // Skipped where setxattr fails.
    if (setxattr(In("saved").c_str(), "user.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system takes no extended attributes";
    const ino_t before = StatusOf(In("saved")).st_ino;
    ASSERT_EQ(Save(In("saved"), "new"), 0);
    EXPECT_EQ(ReadBytes(In("saved")), "new");
    // The same inode shows the content was rewritten in place, and getxattr returning 4 shows the
    // attribute survived.
    EXPECT_EQ(StatusOf(In("saved")).st_ino, before);
    char value[8] = {};
    EXPECT_EQ(getxattr(In("saved").c_str(), "user.note", value, sizeof value), 4);
}

TEST_F(TextFileSaving, ASaveClearsTheLeftoversOfKilledSavesAndNothingElse)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced");
        TemporaryDirectory directory;
        const fs::path saved = FileToSaveOver(directory, "old", inPlace);
        // The leftovers are regular files named "saved.saving-" followed by exactly six
        // characters; "toolong" has seven, the others differ in base name or lack ".saving-", and
        // saved.saving-dir123 matches by name but is a directory, so all of those stay.
        const char* const leftovers[] = {"saved.saving-a1B2c3", "saved.saving-XXXXXX"};
        const char* const others[] = {"saved.saving-toolong", "saved.backup", "other.saving-a1B2c3", "saved.a1B2c3"};
        for (const char* name : leftovers)
            WriteBytes(directory.Path / name, "left over");
        for (const char* name : others)
            WriteBytes(directory.Path / name, "not ours");
        fs::create_directory(directory.Path / "saved.saving-dir123");
        ASSERT_EQ(Save(saved, "new"), 0);
        for (const char* name : leftovers)
            EXPECT_FALSE(fs::exists(directory.Path / name)) << name;
        for (const char* name : others)
            EXPECT_EQ(ReadBytes(directory.Path / name), "not ours") << name;
        EXPECT_TRUE(fs::is_directory(directory.Path / "saved.saving-dir123")) << "only regular files are removed";
    }
}

TEST_F(TextFileSaving, AFirstFileHasItsNameOnlyOnceWholeAndOnlyWhileNoOtherRunsHasIt)
{
    // Opening a new name makes nothing visible until content is written, and closing it unwritten
    // leaves the directory empty.
    std::optional<SaveTarget> unsaved = OpenToSave(In("new"), {}).Target;
    ASSERT_TRUE(unsaved);
    EXPECT_FALSE(fs::exists(In("new"))) << "nothing named before the save";
    CloseFile(*unsaved);
    EXPECT_EQ(EntriesIn(Directory.Path), 0u) << "a first save that never wrote leaves nothing";

    // Two runs find no file; the one that names its file first has it, the other writes nothing.
    std::optional<SaveTarget> first = OpenToSave(In("new"), {}).Target;
    // Both opens find no file before either one writes; the second reads an empty first line.
    std::optional<SaveTarget> second = OpenToSave(In("new"), {}).Target;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ReadFileLine(second->Content), "") << "there was nothing to read";
    // The first ReplaceContent names the file; the second has no fault but reports
    // AnotherRunMadeItFirst and leaves the first run's content, as the read below shows.
    const Replaced won = ReplaceContent(*first, "first\r\n");
    EXPECT_EQ(won.Fault.ErrorNumber, 0);
    EXPECT_FALSE(won.AnotherRunMadeItFirst);
    const Replaced lost = ReplaceContent(*second, "second\r\n");
    EXPECT_EQ(lost.Fault.ErrorNumber, 0);
    EXPECT_TRUE(lost.AnotherRunMadeItFirst);
    CloseFile(*first);
    CloseFile(*second);
    EXPECT_EQ(ReadBytes(In("new")), "first\r\n");
    // After the two runs, a fresh Save by the losing run opens the file that now exists and
    // replaces its content.
    EXPECT_EQ(EntriesIn(Directory.Path), 1u) << "no new file left behind";

    // The one that lost opens again, finds the file, and saves over it.
    EXPECT_EQ(Save(In("new"), "merged\r\n"), 0);
    EXPECT_EQ(ReadBytes(In("new")), "merged\r\n");
}

// A folder's set-up for the link and ownership rules, as the player (root) finds it.
struct Plant {
    const char* Name;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> Make;  // puts "planted" in folder
    bool Opened;         // the save may open it (to write, or to write only over a hall of fame)
    bool MayBeAnothers;  // then written only where it already holds what this program writes
};

// A uid other than root's, used only as a different owner.
const uid_t AnotherUser = 4321;

// Across the folder modes below, the table expects this: the player's file is opened as usual;
// another user's file, a second name of a file elsewhere and the player's own link to a file
// elsewhere are opened but marked MayBeAnothers; a link owned by someone else is never followed; a
// link leading nowhere is never opened, so nothing is made through it.
const Plant Plants[] = {
    {"the player's own file",
     [](const fs::path& f, const fs::path&) { WriteBytes(f / "planted", "old"); }, true, false},
    {"another user's file",
     [](const fs::path& f, const fs::path&) {
         WriteBytes(f / "planted", "old");
         chown((f / "planted").c_str(), AnotherUser, AnotherUser);
     },
     true, true},
    {"a second name of a file elsewhere",
     [](const fs::path& f, const fs::path& e) { fs::create_hard_link(e / "own", f / "planted"); }, true, true},
    {"another user's link to a file elsewhere",
     [](const fs::path& f, const fs::path& e) {
         fs::create_symlink(e / "own", f / "planted");
         lchown((f / "planted").c_str(), AnotherUser, AnotherUser);
     },
     false, false},
    {"another user's link to nothing yet",
     [](const fs::path& f, const fs::path& e) {
         fs::create_symlink(e / "made", f / "planted");
         lchown((f / "planted").c_str(), AnotherUser, AnotherUser);
     },
     false, false},
    {"the player's own link to a file elsewhere",
     [](const fs::path& f, const fs::path& e) { fs::create_symlink(e / "own", f / "planted"); }, true, true},
    {"the player's own link to nothing yet",
     [](const fs::path& f, const fs::path& e) { fs::create_symlink(e / "made", f / "planted"); }, false, false},
};

TEST_F(TextFileSaving, InAFolderOthersMayWriteOnlyTrustedLinksAreFollowedAndNoneMakesAFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files and links to another user";
    // 02775 lets the group write, 0777 and 01777 let everyone, the last with the sticky bit; each
    // is a folder others may write.
    for (const mode_t folderBits : {02775, 0777, 01777}) {
        for (const Plant& plant : Plants) {
            SCOPED_TRACE(std::string(plant.Name) + ", folder " + std::to_string(folderBits));
            TemporaryDirectory base;
            const fs::path folder = base.Path / "folder";
            const fs::path elsewhere = base.Path / "elsewhere";
            fs::create_directory(folder);
            fs::create_directory(elsewhere);
            chmod(elsewhere.c_str(), 0755);
            WriteBytes(elsewhere / "own", "own");
            plant.Make(folder, elsewhere);
            // The bits are set after planting, so the set-up itself is not bound by them.
            chmod(folder.c_str(), folderBits);
            std::optional<SaveTarget> target = OpenToSave(folder / "planted", {}).Target;
            EXPECT_EQ(target.has_value(), plant.Opened);
            if (target) {
                EXPECT_EQ(target->MayBeAnothers, plant.MayBeAnothers);
                CloseFile(*target);
            }
            // Only opening and closing happen here, so the file a link leads to keeps "own" and
            // nothing appears where a dangling link points.
            EXPECT_EQ(ReadBytes(elsewhere / "own"), "own");
            EXPECT_FALSE(fs::exists(elsewhere / "made")) << "nothing made where a link leads";
        }
    }
}

TEST_F(TextFileSaving, InAFolderOnlyItsOwnerMayWriteEveryLinkIsFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    fs::create_directory(In("elsewhere"));
    fs::create_symlink(In("elsewhere/made"), In("linked"));
    lchown(In("linked").c_str(), AnotherUser, AnotherUser);
    // In a 0755 folder, unlike the shared folders above, even another user's dangling link is
    // followed and the save makes elsewhere/made.
    chmod(Directory.Path.c_str(), 0755);
    ASSERT_EQ(Save(In("linked"), "made\r\n"), 0);
    EXPECT_EQ(ReadBytes(In("elsewhere/made")), "made\r\n");
    EXPECT_TRUE(fs::is_symlink(In("linked")));
}

// A save in a child process whose files may not grow past limit bytes; its fault's number.
int SaveWithSizeLimit(const fs::path& name, const std::string& bytes, rlim_t limit)
{
    // The save runs in a child so the file size limit never binds the test process; the child
    // reports Save's result as text, and stoi turns it back into a number.
    int status = 0;
    const std::string report = InChild(
        [&] {
            const rlimit small{limit, limit};
            setrlimit(RLIMIT_FSIZE, &small);
            return std::to_string(Save(name, bytes));
        },
        status);
    return std::stoi(report);
}

TEST_F(TextFileSaving, ASaveThatCannotBeCompletedLeavesTheOldFileOrNone)
{
    const std::string big(300, 'n');
    WriteBytes(In("plain"), "old contents");
    // 300 bytes against a 100-byte limit fail with 101 whichever way the save goes, and the old
    // content stays.
    EXPECT_EQ(SaveWithSizeLimit(In("plain"), big, 100), 101);
    EXPECT_EQ(ReadBytes(In("plain")), "old contents");
    WriteBytes(In("linked"), "old contents");
    fs::create_hard_link(In("linked"), In("second name"));  // rewritten in place
    EXPECT_EQ(SaveWithSizeLimit(In("linked"), big, 100), 101);
    EXPECT_EQ(ReadBytes(In("linked")), "old contents");
    // A new name gets no file at all.
    EXPECT_EQ(SaveWithSizeLimit(In("new"), big, 100), 101);
    EXPECT_FALSE(fs::exists(In("new"))) << "a file the save made and could not fill is removed";
    // Three entries: plain, linked and linked's second name.
    EXPECT_EQ(EntriesIn(Directory.Path), 3u) << "nothing else is left";
}

// How the process handles SIGXFSZ: its action, and whether it is blocked or pending.
std::string FileSizeSignalHandling()
{
    // sigaction with a null new action only reads the current one, and pthread_sigmask with a null
    // set only reads the mask.
    struct sigaction action {};
    sigaction(SIGXFSZ, nullptr, &action);
    sigset_t blocked;
    sigset_t pending;
    pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    sigpending(&pending);
    // The text is built to match the case names below, e.g. "default, blocked", with ", pending"
    // added if a SIGXFSZ is left waiting.
    const std::string handled = action.sa_handler == SIG_DFL ? "default" : action.sa_handler == SIG_IGN ? "ignored" : "caught";
    return handled + (sigismember(&blocked, SIGXFSZ) ? ", blocked" : "") + (sigismember(&pending, SIGXFSZ) ? ", pending" : "");
}

TEST_F(TextFileSaving, ASizeLimitFailsTheSaveAndLeavesTheProcesssSignalHandlingAlone)
{
    const struct {
        const char* Handling;
        void (*Set)();
    } cases[] = {
        {"default", [] { signal(SIGXFSZ, SIG_DFL); }},
        {"ignored", [] { signal(SIGXFSZ, SIG_IGN); }},
        {"default, blocked",
         [] {
             signal(SIGXFSZ, SIG_DFL);
             sigset_t only;
             sigemptyset(&only);
             sigaddset(&only, SIGXFSZ);
             pthread_sigmask(SIG_BLOCK, &only, nullptr);
         }},
    };
    // SIGXFSZ is set up before the limit; status 0 shows the default action, which ends a process,
    // never ran, and the report shows the handling afterwards equals what the case set, with
    // nothing pending.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Handling);
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced");
            TemporaryDirectory directory;
            const fs::path saved = FileToSaveOver(directory, "old contents", inPlace);
            int status = 0;
            const std::string report = InChild(
                [&] {
                    c.Set();
                    const rlimit small{100, 100};
                    setrlimit(RLIMIT_FSIZE, &small);
                    const int fault = Save(saved, std::string(300, 'n'));
                    return std::to_string(fault) + " " + FileSizeSignalHandling();
                },
                status);
            EXPECT_EQ(status, 0) << "the signal did not end the process";
            EXPECT_EQ(report, std::to_string(DiskWriteError) + " " + c.Handling);
            EXPECT_EQ(ReadBytes(saved), "old contents");
        }
    }
}

int SaveWithFailingWrite(const fs::path& name, const std::string& bytes, FailingWrites failing)
{
    const WritesFailingOnce failingWrites(failing);
    return Save(name, bytes);
}

struct WriteFailure {
    const char* Name;
    bool InPlace;     // the file has a second name, so it is rewritten where it is
    long long After;  // bytes written before the failure
    int Error;
    bool Saved;  // a failure the other way of saving does not meet: the save goes on that way
};

// In-place saves fail at any point and report the fault; a new file that fails with ENOSPC, EDQUOT
// or EPERM falls back to saving in place, while EIO does not.
const WriteFailure WriteFailures[] = {
    {"in place, at the first byte", true, 0, EIO, false},
    {"in place, inside the old content", true, 7, EIO, false},
    {"in place, past the old content's end", true, 40, ENOSPC, false},
    {"in place, at the last byte", true, 79, EDQUOT, false},
    {"a new file, part way, with an I/O error", false, 30, EIO, false},
    {"a new file, part way, with no space left: then in place", false, 30, ENOSPC, true},
    {"a new file, part way, over quota: then in place", false, 30, EDQUOT, true},
    {"a new file, part way, for a cause of its own", false, 30, EPERM, true},
};

TEST_F(TextFileSaving, AWriteThatFailsPartWayLeavesTheOldContentAndSaysWhy)
{
    const std::string old = "old content\r\nof two lines\r\n";
    // The old content is 27 bytes, so failures after 40 and 79 bytes come past its end.
    const std::string replacement(80, 'n');
    for (const WriteFailure& c : WriteFailures) {
        SCOPED_TRACE(c.Name);
        TemporaryDirectory directory;
        const fs::path saved = FileToSaveOver(directory, old, c.InPlace);
        const ino_t before = StatusOf(saved).st_ino;
        const int fault = SaveWithFailingWrite(saved, replacement, FailingWrites{c.After, c.Error, false, 0});
        if (c.Saved) {
            EXPECT_EQ(fault, 0);
            EXPECT_EQ(ReadBytes(saved), replacement);
            continue;
        }
        // The fault number is ErrorNumberFor's mapping of the errno, and the file keeps its old
        // bytes and its inode.
        EXPECT_EQ(fault, ErrorNumberFor(c.Error, false));
        EXPECT_EQ(ReadBytes(saved), old);
        EXPECT_EQ(StatusOf(saved).st_ino, before);
        // 2 for in place, the file and its second name; 1 otherwise.
        EXPECT_EQ(EntriesIn(directory.Path), c.InPlace ? 2u : 1u) << "no new file is left";
    }
}

// A file system of a few blocks, mounted for the test; skipped where mounting is not allowed.
class FullFileSystem : public TextFileSaving {
protected:
    void SetUp() override
    {
        // A 16 KiB tmpfs is mounted over the fixture's directory, so filling it touches no real
        // disk; mounting needs privilege, hence the skip.
        if (mount("tmpfs", Directory.Path.c_str(), "tmpfs", 0, "size=16k") != 0)
            GTEST_SKIP() << "cannot mount a small file system here";
        Mounted = true;
    }
    void TearDown() override
    {
        // Unmounts only what SetUp mounted, so a skipped test does not try.
        if (Mounted)
            umount(Directory.Path.c_str());
    }

    // Fills what is left with a file of its own, a block at a time.
    void Fill() const
    {
        // 4096-byte blocks are written and flushed until one fails; the filler file stays and
        // counts among the entries.
        std::ofstream filler(In("filler"), std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

    bool Mounted = false;
};

TEST_F(FullFileSystem, ASaveOnAFullDiskLeavesTheOldFileWhicheverWayItGoes)
{
    const std::string old = "old\r\n";
    // 6000 bytes need two 4 KiB blocks, more than the one block the 5-byte old file has, so
    // neither a new copy nor an in-place rewrite fits.
    const std::string replacement(6000, 'n');  // more than the last block the old file has
    WriteBytes(In("plain"), old);
    WriteBytes(In("linked"), old);
    fs::create_hard_link(In("linked"), In("second name"));
    Fill();
    for (const char* name : {"plain", "linked"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Save(In(name), replacement), DiskWriteError);
        EXPECT_EQ(ReadBytes(In(name)), old);
    }
    // Four entries: plain, linked, second name and filler.
    EXPECT_EQ(EntriesIn(Directory.Path), 4u) << "no new file is left";
}

TEST_F(FullFileSystem, ASaveOnAFullDiskGoesInPlaceWhereTheOldFileHasRoomAndFailsCleanlyWhereNot)
{
    // 1000 bytes give roomy a block of its own, enough for 5 new bytes; empty has no block to
    // reuse.
    WriteBytes(In("roomy"), std::string(1000, 'o'));
    WriteBytes(In("empty"), "");
    const ino_t before = StatusOf(In("roomy")).st_ino;
    Fill();
    EXPECT_EQ(Save(In("roomy"), "new\r\n"), 0) << "no room for a new copy, but the old file's own is enough";
    EXPECT_EQ(ReadBytes(In("roomy")), "new\r\n");
    EXPECT_EQ(StatusOf(In("roomy")).st_ino, before) << "rewritten in place";
    EXPECT_EQ(Save(In("empty"), "new\r\n"), DiskWriteError) << "no room anywhere";
    EXPECT_EQ(ReadBytes(In("empty")), "");
    // roomy, empty and filler.
    EXPECT_EQ(EntriesIn(Directory.Path), 3u) << "no new file is left";
}

TEST_F(TextFileSaving, AProcessKilledWhileSavingLeavesOneWholeContentOrTheOther)
{
    // The two contents differ in length, so a half-done save would show.
    const std::string odd = "ODD\r\n";
    const std::string even = "EVEN AND A LITTLE LONGER\r\n";
    WriteBytes(In("atomic"), odd);
    WriteBytes(In("in place"), odd);
    fs::create_hard_link(In("in place"), In("second name"));
    for (const char* name : {"atomic", "in place"}) {
        for (int round = 0; round < 10; ++round) {
            const pid_t child = fork();
            if (child == 0) {
                // The child saves in a loop, alternating the contents, until it is killed.
                for (long i = 0;; ++i)
                    Save(In(name), i % 2 ? odd : even);
            }
            // The kill comes 500 µs plus 250 µs per round after the fork, spreading the moments
            // across rounds.
            usleep(static_cast<useconds_t>(500 + round * 250));  // the moment of the kill, not a wait for a state
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            // Rewritten in place, a longer old content may outlast the new one's end; its first line is whole.
            const std::string now = ReadBytes(In(name));
            // A replaced file is always one whole content; one rewritten in place may show odd
            // followed by the tail of the longer even.
            EXPECT_TRUE(now == odd || now == even || (now.rfind(odd, 0) == 0 && std::string(name) == "in place"))
                << name << ", round " << round << ": " << now;
        }
    }
    // The next save clears what a killed one left: three entries, atomic, in place and second
    // name.
    ASSERT_EQ(Save(In("atomic"), odd), 0);
    EXPECT_EQ(EntriesIn(Directory.Path), 3u) << "a killed save's new file is cleared by the next";
}

// The lock another process sees on the file: F_RDLCK, F_WRLCK or F_UNLCK.
int LockSeenFromOutside(const fs::path& name)
{
    int status = 0;
    const std::string report = InChild(
        [&] {
            // The probe runs in a child because a process's own record locks never conflict with
            // its own F_GETLK; the zeroed probe covers the whole file, and l_type comes back
            // F_UNLCK when no lock conflicts.
            const int descriptor = open(name.c_str(), O_RDWR);
            struct flock probe {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            fcntl(descriptor, F_GETLK, &probe);
            return std::to_string(probe.l_type);
        },
        status);
    return std::stoi(report);
}

// Global so the Look callback, which captures nothing, can count.
int LooksMade = 0;

TEST_F(TextFileSaving, ASavesReadOfTheFileMakesTheWaitsLookBetweenChunksAsALoadsDoes)
{
    // The first line's 20000 x's plus the line ends and "last" make 20008 bytes, five chunks of 4
    // KiB, so at least 4 looks.
    WriteBytes(In("long"), std::string(20000, 'x') + "\r\nlast\r\n");
    LockWait wait;
    wait.Look = [] { ++LooksMade; };
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "a save" : "a load");
        LooksMade = 0;
        // Only one of target and loading is opened in a round; file refers to whichever it is.
        std::optional<SaveTarget> target = saving ? OpenToSave(In("long"), wait).Target : std::nullopt;
        TextFile loading = saving ? TextFile{} : OpenToRead(In("long"), wait);
        TextFile& file = saving ? target->Content : loading;
        // Passes over the long first line.
        ReadFileLine(file);
        EXPECT_EQ(ReadFileLine(file), "last");
        EXPECT_GE(LooksMade, 4) << "a look before every chunk of 4 KiB";
        if (saving)
            CloseFile(*target);
        else
            CloseFile(loading);
    }
}

TEST_F(TextFileSaving, ReadingSharesTheFileAndSavingHoldsItAlone)
{
    WriteBytes(In("shared"), "content\r\n");
    TextFile reading = OpenToRead(In("shared"), {});
    // A load holds a read lock, a save a write lock, and after closing there is none.
    EXPECT_EQ(LockSeenFromOutside(In("shared")), F_RDLCK);
    CloseFile(reading);
    std::optional<SaveTarget> saving = OpenToSave(In("shared"), {}).Target;
    ASSERT_TRUE(saving);
    EXPECT_EQ(LockSeenFromOutside(In("shared")), F_WRLCK);
    CloseFile(*saving);
    EXPECT_EQ(LockSeenFromOutside(In("shared")), F_UNLCK);
}


TEST_F(TextFileSaving, ASaveThatWaitedForTheLockReadsWhatTheSaveBeforeItWrote)
{
    WriteBytes(In("shared"), "first\r\n");
    std::optional<SaveTarget> earlier = OpenToSave(In("shared"), {}).Target;
    ASSERT_TRUE(earlier);
    // The pipe carries the first line the later save read back to the test.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t later = fork();
    if (later == 0) {
        std::string held;
        Save(In("shared"), "third\r\n", &held);  // waits for the lock on the file it opened
        const bool wrote = write(fds[1], held.data(), held.size()) >= 0;
        _exit(wrote ? 0 : 1);
    }
    // Closing the parent's write end lets the read below end when the child exits, even if it
    // wrote nothing.
    close(fds[1]);
    // The later save holds the file it waits to lock.
    for (int look = 0; look < 10000 && !ProcessHasOpen(later, In("shared")); ++look)
        usleep(1000);
    // Polling every millisecond up to 10000 times gives the child about ten seconds to open the
    // file.
    ASSERT_TRUE(ProcessHasOpen(later, In("shared")));
    // The earlier save puts a new file in place of the one the later save is waiting on.
    ASSERT_EQ(ReplaceContent(*earlier, "second\r\n").Fault.ErrorNumber, 0);
    CloseFile(*earlier);
    char held[16] = {};
    const ssize_t got = read(fds[0], held, sizeof held);
    close(fds[0]);
    waitpid(later, nullptr, 0);
    // If the child wrote nothing, got is 0 or -1 and the string is empty.
    EXPECT_EQ(std::string(held, got > 0 ? static_cast<std::size_t>(got) : 0), "second");
    // The later save's content is what stays.
    EXPECT_EQ(ReadBytes(In("shared")), "third\r\n");
}

}  // namespace
