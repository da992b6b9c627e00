/*
 * Ends the process: it silences the speaker, flushes standard output, restores the terminal,
 * writes any report to standard error after the program's short name, then exits with the given
 * code.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/device.h"
#include "platform/device/output.h"
#include "platform/device/speaker_shutdown.h"
#include "platform/device/terminal.h"

void DeviceExit(int exitCode, std::string_view report)
{
    DeviceSpeakerShutdown();
    std::fflush(stdout);
    RestoreTerminal();
    if (!report.empty()) {
        const std::string line = std::string(program_invocation_short_name) + ": " + std::string(report) + "\n";
        WriteAllBytes(STDERR_FILENO, line);
    }
    std::exit(exitCode);
}
