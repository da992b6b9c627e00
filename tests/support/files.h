// SPDX-License-Identifier: MIT
#pragma once
// Files for tests: a fresh directory of a test's own, whole files as bytes, the seed files of
// the statistics corpus, and work done in a child process (to drop privileges or be killed).
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A seed file of tests/fuzz/corpus.
inline std::string CorpusFile(const std::string& name)
{
    return ReadBytes(std::filesystem::path(__FILE__).parent_path() / "../fuzz/corpus" / name);
}

// A directory under /tmp that anyone may use (a test may drop to nobody in it), removed at the end.
struct TemporaryDirectory {
    std::filesystem::path Path;
    TemporaryDirectory()
    {
        char pattern[] = "/tmp/pcgames-test-XXXXXX";
        Path = mkdtemp(pattern);
        chmod(pattern, 0777);
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(Path); }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
};

inline std::size_t EntriesIn(const std::filesystem::path& directory)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

// Whether the process has the file open: a run that waits for its lock, or is loading it.
inline bool ProcessHasOpen(int process, const std::filesystem::path& file)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == file)
            return true;
    return false;
}

inline bool DropToNobody()
{
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

// Runs work in a child process and hands back what it reports through a pipe, with its exit
// code (128 plus the signal when a signal ended it) in status.
inline std::string InChild(const std::function<std::string()>& work, int& status)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string report = work();
        if (write(fds[1], report.data(), report.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return report;
}
