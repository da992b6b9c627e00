// SPDX-License-Identifier: MIT
// A shell that is late to take in a stop, for the suspend tests: it runs the
// program named on its command line in front, and when the program stops it
// first continues it (as a stray kill -CONT would), lets it run in front for a
// while, and only then takes the terminal back, without touching its modes,
// as dash does. Then, like a script's "read line; fg", it reads one line and
// brings the program back, until the program ends with its exit status.
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A line as read() in the terminal's present modes gives it: a line end arrives only as '\n'.
std::string ReadLine()
{
    std::string line;
    for (char c = 0; read(STDIN_FILENO, &c, 1) == 1 && c != '\n';)
        line += c;
    return line;
}

int ExitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Say(const std::string& text)
{
    const std::string line = text + "\r\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) < 0)
        std::perror("late_shell_probe");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    signal(SIGTTOU, SIG_IGN);  // as a shell: it takes the terminal back from the background
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        signal(SIGTTOU, SIG_DFL);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    setpgid(program, program);
    for (;;) {
        int status = 0;
        if (waitpid(program, &status, WUNTRACED) != program)
            return 2;
        if (!WIFSTOPPED(status))
            return ExitStatus(status);
        kill(program, SIGCONT);
        usleep(300'000);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        Say("SHELL: READ " + std::to_string(ReadLine().size()) + " BYTES");
        while (waitpid(program, &status, WUNTRACED | WNOHANG) == program) {  // what it did meanwhile
            if (!WIFSTOPPED(status))
                return ExitStatus(status);
        }
        tcsetpgrp(STDIN_FILENO, program);
        kill(program, SIGCONT);
    }
}
