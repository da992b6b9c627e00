// SPDX-License-Identifier: MIT
#include "program.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "console.h"
#include "device.h"

namespace {

std::string Tail;

// Held from the start and given back when memory runs out, so that the run's end (the
// terminal's last screen, the report) has some to work with.
constexpr std::size_t ReserveBytes = 256 * 1024;
char* Reserve = nullptr;

void EndOutOfMemory()
{
    static bool ending = false;
    if (std::exchange(ending, true))
        std::_Exit(OutOfMemory);  // the end itself ran out: nothing more can be done
    delete[] std::exchange(Reserve, nullptr);
    RunTimeError(OutOfMemory);
}

}  // namespace

void EndProgram(int exitCode)
{
    PresentConsole();
    DeviceExit(exitCode, {});
}

void RunTimeError(int errorNumber, std::string_view whatFailed)
{
    DeviceExit(errorNumber, RunTimeErrorReport(errorNumber, whatFailed));
}

void WhenEndedBySignal(std::function<std::string()> work)
{
    DeviceWhenEndedBySignal(std::move(work));
}

void SetCommandTail(int argc, char** argv)
{
    Tail.clear();
    for (int i = 1; i < argc; ++i) {
        Tail += ' ';
        Tail += argv[i];
    }
}

const char* CommandTail()
{
    return Tail.c_str();
}

void StartProgram(int argc, char** argv)
{
    Reserve = new (std::nothrow) char[ReserveBytes];
    std::set_new_handler(EndOutOfMemory);
    SetCommandTail(argc, argv);
}
