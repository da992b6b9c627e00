// SPDX-License-Identifier: MIT
#include "statistics.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/program.h"
#include "toolkit/startup.h"

LockWait WaitSaidOnScreen(const std::string& fileName)
{
    return LockWait{CheckBreak, WaitMilliseconds, WriteInPlace, "WAITING FOR " + fileName};
}

RunStatistics LoadStatistics(const std::string& fileName)
{
    RunStatistics statistics;
    const StatisticsRead read = ReadStatisticsFile(fileName, WaitSaidOnScreen(fileName));
    // A damaged or unreadable file ends the run with its run-time error; a missing or foreign one
    // has no fault and no statistics, so the defaults are returned.
    if (read.Fault.ErrorNumber != 0)
        RunTimeError(read.Fault.ErrorNumber, read.Fault.WhatFailed);
    if (!read.Read)
        return statistics;
    WriteLine("OBTAINED PREVIOUS STATISTICS FROM " + fileName);
    // Both start as the file's content, since the run has added nothing yet.
    statistics.Shown = statistics.Kept = *read.Read;
    return statistics;
}

void CatchUpWithFile(const std::string& fileName, RunStatistics& statistics)
{
    // When the file still equals Kept, StatisticsToWrite returns Shown unchanged; otherwise Shown
    // becomes the file with the run's entries and games merged in.
    const StatisticsRead read = ReadStatisticsFile(fileName, WaitSaidOnScreen(fileName));
    // A file that no longer reads is the save's to report.
    if (read.Read)
        statistics.Shown = StatisticsToWrite(read, statistics);
}

FileFault SaveStatistics(const std::string& fileName, RunStatistics& statistics)
{
    WriteLine("SAVING STATISTICS TO " + fileName);
    const SaveOutcome outcome = WriteStatistics(fileName, statistics, WaitSaidOnScreen(fileName));
    // Only a fault that is not a denial ends the run here; a denial is shown with a bell and
    // returned.
    if (!outcome.Denied && outcome.Fault.ErrorNumber != 0)
        RunTimeError(outcome.Fault.ErrorNumber, outcome.Fault.WhatFailed);
    if (outcome.Denied) {
        WriteLine("ACCESS TO " + fileName + " DENIED BY MS-DOS");
        Beep();
    }
    return outcome.Fault;
}
