// SPDX-License-Identifier: MIT
#pragma once
// The steps of a save that the save's fault tests kill the drill at, through strace's fault
// injection: the kill comes as the save enters the step's call, after the one before it is done.
#include <filesystem>
#include <string>
#include <vector>

struct SaveStep {
    const char* Call;
    int Occurrence;  // among the calls counted: on the statistics file, and for a first save its name and folder
};

// A rewrite in place (the file has a second name). The first close is the start-up's read.
inline const SaveStep InPlaceSteps[] = {
    {"pread64", 1}, {"fallocate", 1}, {"write", 1}, {"ftruncate", 1}, {"fsync", 1}, {"close", 3},
};

// The first save of all, with no file yet: the first two opens are the start-up's look and the
// save's; then the new file is made (without a name, so its own calls are not counted), written
// and flushed before it is linked to the name, the folder looked through for leftovers, and the
// folder opened and synced.
inline const SaveStep FirstSaveSteps[] = {
    {"openat", 3}, {"linkat", 1}, {"openat", 4}, {"openat", 5}, {"fsync", 1},
};

// A program under strace: LeakSanitizer cannot work under a tracer and would fail the run.
inline const char UntracedLeaks[] = "ASAN_OPTIONS=detect_leaks=0";

// strace's command line, up to the program, that kills the drill run in directory at the step.
inline std::vector<std::string> KillAtStep(const std::filesystem::path& directory, const SaveStep& step, bool firstSave)
{
    std::vector<std::string> arguments = {"-f", "-e", "quiet=all", "-o", "/dev/null",
                                          "-P", (directory / "tablerun.sta").string()};
    if (firstSave)
        arguments.insert(arguments.end(), {"-P", "tablerun.sta", "-P", "."});  // strace runs in the directory
    arguments.insert(arguments.end(), {"-e", std::string("inject=") + step.Call + ":signal=KILL:when=" +
                                                 std::to_string(step.Occurrence),
                                       "--"});
    return arguments;
}
