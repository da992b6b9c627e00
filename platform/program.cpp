#include "program.h"

#include <string>

#include "console.h"
#include "device.h"

namespace {

std::string Tail;

struct ErrorText {
    int Number;
    const char* Text;
};

const ErrorText ErrorTexts[] = {
    {DiskWriteError, "disk write error"},
    {InvalidNumericFormat, "invalid numeric format"},
    {WriteProtected, "disk is write-protected"},
    {DeviceNotReady, "drive not ready"},
    {DeviceWriteFault, "device write fault"},
    {DeviceReadFault, "device read fault"},
    {GeneralFailure, "hardware failure"},
};

const char* TextOfError(int number)
{
    for (const ErrorText& e : ErrorTexts)
        if (e.Number == number)
            return e.Text;
    return "run-time error";
}

}  // namespace

void EndProgram(int exitCode)
{
    PresentConsole();
    DeviceExit(exitCode, {});
}

void RunTimeError(int errorNumber)
{
    const std::string report = "run-time error " + std::to_string(errorNumber) + ": " + TextOfError(errorNumber);
    DeviceExit(errorNumber, report);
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
