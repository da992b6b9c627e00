#include "program.h"

#include <string>

#include "console.h"
#include "device.h"

namespace {

std::string Tail;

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

void WhenEndedBySignal(std::function<void()> work)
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
