// SPDX-License-Identifier: MIT
#pragma once
// Starting the other programs a test drives (tmux, X terminals, xdotool), and waiting for a state
// with a deadline rather than for a fixed time.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The pointers execve takes, ending with a null one; the texts must outlive them.
inline std::vector<char*> ArgumentPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts a program found on PATH, with its standard output to the descriptor given (-1: /dev/null),
// its standard error to the file named (empty: this process's), in the directory given (empty:
// this one); -1 when it could not start.
inline pid_t StartChild(std::vector<std::string> arguments, char** environment, int output,
                        const std::string& errors = {}, const std::string& directory = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environment) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Everything a program prints on its standard output, once it has ended.
inline std::string OutputOf(const std::vector<std::string>& arguments, char** environment,
                            const std::string& errors = {})
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    const pid_t child = StartChild(arguments, environment, out[1], errors);
    close(out[1]);
    std::string text;
    char buffer[65536];
    for (ssize_t got; child > 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return text;
}

// Until the condition holds, looking again every 20 ms; false when the deadline passes first.
template <typename Condition>
bool WaitUntil(Condition done, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
