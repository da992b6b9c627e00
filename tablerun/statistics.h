// SPDX-License-Identifier: MIT
#pragma once
// The statistics file on the drill's screen: the line that says it was read, the lines and the
// bell of a save, and a wait for another run's lock said at the cursor.
#include <string>

#include "halloffame.h"
#include "tablerun/records/statistics_file.h"

// Said while another run keeps the file locked.
LockWait WaitSaidOnScreen(const std::string& fileName);
// A present file with the right header gives the table and the count, and the line saying so.
// A missing, read-only or foreign file gives the defaults silently.
RunStatistics LoadStatistics(const std::string& fileName);
// What other runs sharing the file have saved since it was read, merged into what the run shows,
// so that a new time is placed among the standings the save will write.
void CatchUpWithFile(const std::string& fileName, RunStatistics& statistics);
// Says it saves, then saves (see WriteStatistics), or says on the screen that the file may not be
// written. A save that fails part way ends the run with its run-time error; a file that may not be
// written is the fault returned, for the run to end with once its summary line is shown; none when saved.
FileFault SaveStatistics(const std::string& fileName, RunStatistics& statistics);
