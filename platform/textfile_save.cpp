// Saving a text file so that nothing of it is lost: under the lock of runs that share it,
// atomically where that changes nothing else about the file, in place where it would.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "file_access.h"
#include "textfile.h"
#include "write_all.h"

namespace {

constexpr int OpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;  // a FIFO or a device never blocks the open
constexpr mode_t NewFileMode = 0666;                          // less the umask
constexpr mode_t PermissionBits = 07777;
const char LeftoverMark[] = ".saving-";
constexpr std::size_t LeftoverRandomPart = 6;  // the XXXXXX mkostemp fills in

struct Opened {
    int Descriptor = -1;
    bool Created = false;
};

// For reading and writing where we may: a file we may only write is still saved, from the run's own table.
Opened OpenForWriting(const std::string& name)
{
    int descriptor = open(name.c_str(), O_RDWR | OpenFlags);
    if (descriptor < 0 && errno == ENOENT) {
        descriptor = open(name.c_str(), O_RDWR | O_CREAT | OpenFlags, NewFileMode);
        return Opened{descriptor, descriptor >= 0};
    }
    if (descriptor < 0 && errno == EACCES)
        descriptor = open(name.c_str(), O_WRONLY | OpenFlags);
    return Opened{descriptor, false};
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

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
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

// New files of saves killed before their rename. Only a run that holds the lock makes one,
// so to a run that holds it any there are leftovers.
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

// A new file written beside the old one and renamed over it, so that a killed save leaves the old
// file or the new one whole. False, with nothing changed, where the new file would differ from
// the old one rewritten, or could not be made.
bool ReplaceAtomically(const TextFile& file, std::string_view bytes)
{
    struct stat old {};
    if (file.Path.empty() || fstat(file.Descriptor, &old) != 0 || old.st_nlink != 1 ||
        HasExtendedAttributes(file.Descriptor))
        return false;
    const std::string directory = DirectoryOf(file.Path);
    const std::string prefix = BaseNameOf(file.Path) + LeftoverMark;
    std::string temporary = directory + "/" + prefix + std::string(LeftoverRandomPart, 'X');
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return false;
    OfferOwnership(descriptor, old);
    const bool written = fchmod(descriptor, old.st_mode & PermissionBits) == 0 && SameOwnership(descriptor, old) &&
                         WriteAllFromStart(descriptor, bytes) && fsync(descriptor) == 0;
    if (close(descriptor) == 0 && written && rename(temporary.c_str(), file.Path.c_str()) == 0) {
        SyncDirectory(directory);
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

// The whole content in one write over the old, then cut to its length.
FileFault RewriteInPlace(const TextFile& file, std::string_view bytes)
{
    const off_t length = static_cast<off_t>(bytes.size());
    // The room first, so that a full disk or a size limit fails before a byte changes.
    const int room = posix_fallocate(file.Descriptor, 0, length);
    if (room == ENOSPC || room == EFBIG || room == EDQUOT) {
        errno = room;
        return FaultOf("write", file.Name, false);
    }
    if (!WriteAllFromStart(file.Descriptor, bytes) || ftruncate(file.Descriptor, length) != 0 || fsync(file.Descriptor) != 0)
        return FaultOf("write", file.Name, false);
    return {};
}

}  // namespace

std::optional<TextFile> OpenToSave(const std::string& name)
{
    for (;;) {
        const Opened opened = OpenForWriting(name);
        if (opened.Descriptor < 0)
            return std::nullopt;
        TextFile file;
        file.Name = name;
        file.Descriptor = opened.Descriptor;
        file.Created = opened.Created;
        if (!IsRegularFile(file.Descriptor)) {
            CloseFile(file);
            return std::nullopt;
        }
        LockWhole(file.Descriptor, LockKind::Exclusive);
        if (NameLeadsTo(name, file.Descriptor)) {
            file.Path = RealPath(name, file.Descriptor);
            return file;
        }
        CloseFile(file);
    }
}

FileFault ReplaceContent(TextFile& file, std::string_view bytes)
{
    // A size limit should fail the write with EFBIG, not end the process unreported.
    signal(SIGXFSZ, SIG_IGN);
    if (!file.Path.empty())
        RemoveLeftovers(file.Path);
    if (ReplaceAtomically(file, bytes))
        return {};
    const FileFault fault = RewriteInPlace(file, bytes);
    // A file this save made, and could not fill, is not left behind empty or cut short.
    if (fault.ErrorNumber != 0 && file.Created && !file.Path.empty())
        unlink(file.Path.c_str());
    return fault;
}
