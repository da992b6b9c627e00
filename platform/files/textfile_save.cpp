// SPDX-License-Identifier: MIT
#include "platform/files/textfile_save.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/files/file_access.h"
#include "platform/write_all.h"

namespace {

constexpr int OpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;  // a FIFO or a device never blocks the open
constexpr mode_t NewFileMode = 0666;                          // less the umask
constexpr mode_t PermissionBits = 07777;
const char LeftoverMark[] = ".saving-";
constexpr std::size_t LeftoverRandomPart = 6;  // the XXXXXX mkostemp fills in

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// For reading and writing where we may: a file we may only write is still saved, from the run's
// own table. The path is no link: one put there since it was looked at is not followed. -1, with
// errno, when it cannot be opened (ENOENT: there is none yet).
int OpenForWriting(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDWR | O_NOFOLLOW | OpenFlags);
    if (descriptor < 0 && errno == EACCES)
        return open(path.c_str(), O_WRONLY | O_NOFOLLOW | OpenFlags);
    return descriptor;
}

// A new file in a setgid folder that its group may write in is the group's to share, as in a
// class folder, whatever the creator's umask.
void ShareWithFolderGroup(int descriptor, const std::string& path)
{
    struct stat folder {};
    struct stat file {};
    if (stat(DirectoryOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISGID) != 0 &&
        (folder.st_mode & S_IWGRP) != 0 && fstat(descriptor, &file) == 0)
        fchmod(descriptor, (file.st_mode & PermissionBits) | S_IRGRP | S_IWGRP);
}

// A folder others may write in, sticky or not (/tmp, a class folder): any name in it, a link or
// a second name of another file among them, may have been put there by someone else.
bool OthersMayWrite(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

struct Destination {
    std::string Path;
    bool InFolderOthersMayWrite = false;  // the name the links lead to stands in one
    bool ThroughLinkOthersMayPut = false;  // a link followed on the way stands in one
};

// Where a name leads, its symbolic links followed one by one. In a folder others may write, a link
// is followed only when it belongs to the player or to the folder's owner, as Linux's
// protected_symlinks does in sticky world-writable folders, whatever the system's setting, and in
// every other folder others may write (a class folder), where the system does not. None for a
// link not followed, or one link too many.
std::optional<Destination> TrustedDestination(const std::string& name)
{
    constexpr int MostLinks = 40;  // as many as the system follows
    Destination destination{name};
    for (int links = 0; links <= MostLinks; ++links) {
        struct stat folder {};
        const std::string directory = DirectoryOf(destination.Path);
        destination.InFolderOthersMayWrite = stat(directory.c_str(), &folder) == 0 && OthersMayWrite(folder);
        struct stat link {};
        if (lstat(destination.Path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return destination;
        if (destination.InFolderOthersMayWrite) {
            if (link.st_uid != geteuid() && link.st_uid != folder.st_uid)
                return std::nullopt;
            destination.ThroughLinkOthersMayPut = true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(destination.Path.c_str(), target.data(), target.size());
        if (length <= 0)
            return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        destination.Path = target.front() == '/' ? target : directory + "/" + target;
    }
    return std::nullopt;
}

// What protected_hardlinks and protected_regular guard, and more: in a folder others may write, a
// file with other names or another owner may be someone else's, and so may whatever a link there
// leads to, however trusted the link.
bool MayBeAnothers(int descriptor, const Destination& destination)
{
    struct stat status {};
    return destination.ThroughLinkOthersMayPut ||
           (destination.InFolderOthersMayWrite && fstat(descriptor, &status) == 0 &&
            (status.st_nlink > 1 || status.st_uid != geteuid()));
}

// The file the name leads to, every symbolic link followed; empty when that cannot be told for sure.
std::string RealPath(const std::string& name, int descriptor)
{
    char* resolved = realpath(name.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    const std::string path = resolved;
    std::free(resolved);
    return NameLeadsTo(path, descriptor) ? path : std::string();
}

// ACLs among them; a file system without them has none.
bool HasExtendedAttributes(int descriptor)
{
    return flistxattr(descriptor, nullptr, 0) > 0;
}

bool SameOwnership(int descriptor, const struct stat& old)
{
    struct stat now {};
    return fstat(descriptor, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & PermissionBits) == (old.st_mode & PermissionBits) && !HasExtendedAttributes(descriptor);
}

// Only root, or the owner within its own groups, can give a new file the old one's owner and
// group; where that fails, the new file differs and the save goes the other way.
void OfferOwnership(int descriptor, const struct stat& old)
{
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        return;
}

bool IsLeftoverName(std::string_view name, const std::string& prefix)
{
    return name.size() == prefix.size() + LeftoverRandomPart && name.substr(0, prefix.size()) == prefix;
}

// A new file beside the one the path names, under a leftover's name until it is renamed or
// linked: -1, with errno, when none can be made.
int MakeNamedNewFile(const std::string& path, std::string& temporary)
{
    temporary = DirectoryOf(path) + "/" + BaseNameOf(path) + LeftoverMark + std::string(LeftoverRandomPart, 'X');
    return mkostemp(temporary.data(), O_CLOEXEC);
}

// New files of saves killed before their rename. Only a run that holds the lock of the file, or
// makes the first one, makes one; to a run that holds the lock any there are leftovers (a first
// save's new file, cleared before it is named, is made again on its next try).
void RemoveLeftovers(const std::string& path)
{
    const std::string directory = DirectoryOf(path);
    const std::string prefix = BaseNameOf(path) + LeftoverMark;
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr)
        return;
    const int descriptor = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        struct stat status {};
        if (IsLeftoverName(entry->d_name, prefix) &&
            fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            unlinkat(descriptor, entry->d_name, 0);
    }
    closedir(listing);
}

// The whole content from the start of the file.
bool WriteAllFromStart(int descriptor, std::string_view bytes)
{
    return lseek(descriptor, 0, SEEK_SET) == 0 && WriteAll(descriptor, bytes);
}

// The rename itself is made durable; a file system that cannot sync a directory is no failure.
void SyncDirectory(const std::string& directory)
{
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

struct AtomicAttempt {
    bool Replaced = false;
    int Cause = 0;  // the errno of a write that failed; 0 where the attempt could not start
};

// Failures an in-place rewrite would meet as well: after one, the save stops there. No space (or
// quota) for a new copy is not among them: the old file's own room may hold the new content, and
// the rewrite's reservation says so before anything is written.
bool InPlaceWouldFailToo(int cause)
{
    static constexpr int Causes[] = {EFBIG, EIO};
    return std::find(std::begin(Causes), std::end(Causes), cause) != std::end(Causes);
}

// The new file filled, flushed and closed; the errno of the step that failed, or 0.
int FillNewFile(int descriptor, std::string_view bytes)
{
    const bool written = WriteAllFromStart(descriptor, bytes) && fsync(descriptor) == 0;
    const int cause = written ? 0 : errno;
    if (close(descriptor) != 0 && written)
        return errno;
    return cause;
}

// A new file written beside the old one and renamed over it, so that a killed save leaves the old
// file or the new one whole. Not replaced, with nothing changed, where the new file would differ
// from the old one rewritten, could not be made or could not be written.
AtomicAttempt ReplaceAtomically(const SaveTarget& target, std::string_view bytes)
{
    const int existing = target.Content.Descriptor;
    struct stat old {};
    if (target.Path.empty() || fstat(existing, &old) != 0 || old.st_nlink != 1 || HasExtendedAttributes(existing))
        return {};
    std::string temporary;
    const int descriptor = MakeNamedNewFile(target.Path, temporary);
    if (descriptor < 0)
        return {};
    OfferOwnership(descriptor, old);
    if (fchmod(descriptor, old.st_mode & PermissionBits) != 0 || !SameOwnership(descriptor, old)) {
        close(descriptor);
        unlink(temporary.c_str());
        return {};
    }
    int cause = FillNewFile(descriptor, bytes);
    if (cause == 0 && rename(temporary.c_str(), target.Path.c_str()) == 0) {
        SyncDirectory(DirectoryOf(target.Path));
        return AtomicAttempt{true, 0};
    }
    if (cause == 0)
        cause = errno;
    unlink(temporary.c_str());
    return AtomicAttempt{false, cause};
}

// Everything the file holds now, from its start; none when it cannot be read.
std::optional<std::string> WholeContent(int descriptor)
{
    std::string content;
    char chunk[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(descriptor, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(chunk, static_cast<std::size_t>(got));
        offset += got;
    }
}

// Room for the new content without changing the file's length, so that a kill leaves no padding;
// a file system that cannot reserve is written without. The errno of a reservation that failed.
int ReserveRoom(int descriptor, off_t length)
{
    if (fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, length) == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return 0;
    return errno;
}

// The file holds bytes and nothing more, flushed to the disk.
bool WriteWhole(int descriptor, std::string_view bytes)
{
    return WriteAllFromStart(descriptor, bytes) && ftruncate(descriptor, static_cast<off_t>(bytes.size())) == 0 &&
           fsync(descriptor) == 0;
}

// The whole content in one write over the old, then cut to its length. A failure part way puts
// the old content back before it is reported, so the file never holds a table cut short.
FileFault RewriteInPlace(const SaveTarget& target, std::string_view bytes)
{
    const int descriptor = target.Content.Descriptor;
    const std::string& name = target.Content.Name;
    // A file we may only write cannot be read back; nor was it loaded, so there is no table to keep.
    const bool readable = (fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_RDWR;
    const std::optional<std::string> old = readable ? WholeContent(descriptor) : std::string();
    if (!old)
        return FaultOf("read", name, true);
    if (const int cause = ReserveRoom(descriptor, static_cast<off_t>(bytes.size())); cause != 0) {
        errno = cause;
        return FaultOf("write", name, false);
    }
    if (WriteWhole(descriptor, bytes))
        return {};
    const FileFault fault = FaultOf("write", name, false);
    if (readable)
        WriteWhole(descriptor, *old);
    return fault;
}

// Writing past the process's file size limit raises SIGXFSZ, which by default ends the process
// unreported. This thread holds it back while it saves, so that the write fails with EFBIG
// instead, leaving the process's handling of the signal as it was.
struct HeldFileSizeSignal {
    sigset_t PreviousMask;
    bool WasPending = false;  // one the save raised is taken; one that was there before is left
};

sigset_t FileSizeSignal()
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGXFSZ);
    return only;
}

bool FileSizeSignalPending()
{
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

HeldFileSizeSignal HoldFileSizeSignal()
{
    HeldFileSizeSignal held{};
    const sigset_t only = FileSizeSignal();
    pthread_sigmask(SIG_BLOCK, &only, &held.PreviousMask);
    held.WasPending = FileSizeSignalPending();
    return held;
}

void ReleaseFileSizeSignal(const HeldFileSizeSignal& held)
{
    if (!held.WasPending && FileSizeSignalPending()) {
        const sigset_t only = FileSizeSignal();
        const timespec noWait{0, 0};
        sigtimedwait(&only, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &held.PreviousMask, nullptr);
}

// The save itself: leftovers cleared, then the new content put in one way or the other.
FileFault Replace(const SaveTarget& target, std::string_view bytes)
{
    if (!target.Path.empty())
        RemoveLeftovers(target.Path);
    const AtomicAttempt atomic = ReplaceAtomically(target, bytes);
    if (atomic.Replaced)
        return {};
    errno = atomic.Cause;
    if (InPlaceWouldFailToo(atomic.Cause))
        return FaultOf("write", target.Content.Name, false);
    return RewriteInPlace(target, bytes);
}

// Whether a file without a name can be given one through /proc (linkat of /proc/self/fd/N).
bool NamelessFilesCanBeNamed()
{
    return access("/proc/self/fd", X_OK) == 0;
}

// Where O_TMPFILE itself is not to be had; any other failure says the folder takes no new file.
bool NoNamelessFilesHere(int error)
{
    static constexpr int Errors[] = {EOPNOTSUPP, EISDIR, EINVAL};
    return std::find(std::begin(Errors), std::end(Errors), error) != std::end(Errors);
}

// The bits a new file gets under the umask, its owner's reading and writing always among them: a
// browser's file system reports a umask of 777, which would leave a file nobody can read back.
mode_t NewFileBits()
{
    const mode_t mask = umask(0);
    umask(mask);
    return (NewFileMode & ~mask) | S_IRUSR | S_IWUSR;
}

// The new file of a first save, in the folder the path names: without a name where the file
// system can make one so, else under a leftover's name. It has the bits a file created there gets,
// and is locked, so that the run that names it holds it until the save is done. False when no
// file can be made there.
bool MakeFirstFile(SaveTarget& target)
{
    const bool nameless = NamelessFilesCanBeNamed();
    int descriptor = -1;
    if (nameless)
        descriptor = open(DirectoryOf(target.Path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, NewFileMode);
    if (descriptor < 0 && (!nameless || NoNamelessFilesHere(errno))) {
        std::string temporary;
        descriptor = MakeNamedNewFile(target.Path, temporary);
        if (descriptor >= 0) {
            target.FirstFileName = temporary;
            fchmod(descriptor, NewFileBits());
        }
    }
    if (descriptor < 0)
        return false;
    ShareWithFolderGroup(descriptor, target.Path);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    fcntl(descriptor, F_SETLK, &lock);  // no other run knows the file yet
    target.FirstFile = descriptor;
    return true;
}

// Gives the first file the target's name, only while nothing has it: 0, or the errno of the failure.
int NameFirstFile(SaveTarget& target)
{
    if (target.FirstFileName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(target.FirstFile);
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.Path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
    if (link(target.FirstFileName.c_str(), target.Path.c_str()) == 0) {
        unlink(target.FirstFileName.c_str());
        target.FirstFileName.clear();
        return 0;
    }
    static constexpr int NoLinksHere[] = {EPERM, EMLINK, EOPNOTSUPP, ENOSYS};
    if (std::find(std::begin(NoLinksHere), std::end(NoLinksHere), errno) == std::end(NoLinksHere))
        return errno;
    // A file system without hard links (FAT, a browser's): renamed, only while the name is free
    // where the system can say so.
#ifdef RENAME_NOREPLACE
    const int renamed = renameat2(AT_FDCWD, target.FirstFileName.c_str(), AT_FDCWD, target.Path.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno != EINVAL && errno != ENOSYS)
        return errno;
    if (renamed == 0) {
        target.FirstFileName.clear();
        return 0;
    }
#endif
    if (rename(target.FirstFileName.c_str(), target.Path.c_str()) != 0)
        return errno;
    target.FirstFileName.clear();
    return 0;
}

// The first file under the name is born whole: written and flushed before it has the name, and
// given it only while no other run's file has it.
Replaced MakeFirst(SaveTarget& target, std::string_view bytes)
{
    if (!WriteAllFromStart(target.FirstFile, bytes) || fsync(target.FirstFile) != 0)
        return Replaced{FaultOf("write", target.Content.Name, false)};
    const int named = NameFirstFile(target);
    // Another run made the file first, or (having made it) cleared this one's named new file.
    if (named == EEXIST || (named == ENOENT && !target.FirstFileName.empty()))
        return Replaced{{}, true};
    if (named != 0) {
        errno = named;
        return Replaced{FaultOf("write", target.Content.Name, false)};
    }
    RemoveLeftovers(target.Path);
    SyncDirectory(DirectoryOf(target.Path));
    return {};
}

}  // namespace

SaveOpening OpenToSave(const std::string& name, const LockWait& wait)
{
    for (;;) {
        const std::optional<Destination> destination = TrustedDestination(name);
        if (!destination)
            return {std::nullopt, "it is reached through a symbolic link that is not followed here"};
        SaveTarget target;
        target.Content = TextInMemory({});
        target.Content.Name = name;
        const int descriptor = OpenForWriting(destination->Path);
        if (descriptor < 0 && errno == ENOENT) {
            // None yet. Made new, but never where a link others may have put there leads.
            target.Path = destination->Path;
            if (destination->ThroughLinkOthersMayPut)
                return {std::nullopt, "it is reached through a symbolic link to no file, which is not followed here"};
            if (!MakeFirstFile(target))
                return {std::nullopt, std::strerror(errno)};
            return {std::move(target), {}};
        }
        if (descriptor < 0)
            return {std::nullopt, std::strerror(errno)};
        target.Content.Descriptor = descriptor;
        if (!IsRegularFile(descriptor)) {
            CloseFile(target);
            return {std::nullopt, "not a regular file"};
        }
        target.MayBeAnothers = MayBeAnothers(descriptor, *destination);
        if (!LockWhole(descriptor, LockKind::Exclusive, wait)) {
            CloseFile(target);
            target.Content.Fault = LockNotGot(name);
            target.Content.LockGivenUp = true;
            return {std::move(target), {}};
        }
        if (NameLeadsTo(name, descriptor)) {
            target.Path = RealPath(name, descriptor);
            target.Content.Look = wait.Look;  // a slow read of it can be ended too, giving the lock up
            return {std::move(target), {}};
        }
        CloseFile(target);
    }
}

Replaced ReplaceContent(SaveTarget& target, std::string_view bytes)
{
    const HeldFileSizeSignal held = HoldFileSizeSignal();
    const Replaced replaced = target.FirstFile >= 0 ? MakeFirst(target, bytes) : Replaced{Replace(target, bytes)};
    ReleaseFileSizeSignal(held);
    return replaced;
}

void CloseFile(SaveTarget& target)
{
    CloseFile(target.Content);
    if (target.FirstFile >= 0)
        close(target.FirstFile);
    target.FirstFile = -1;
    if (!target.FirstFileName.empty())
        unlink(target.FirstFileName.c_str());
    target.FirstFileName.clear();
}
