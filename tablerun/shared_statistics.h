// SPDX-License-Identifier: MIT
#pragma once
// The drill's steps that read or save the statistics file, each with the file held as a device
// that shares it between runs through storage of its own wants it (shared_file.h; a terminal
// holds at once): the pending saves that holding finds are dealt with first, and the run's own is
// kept on release, so that a run ended at any moment loses no game it finished.
#include <string>

#include "statistics.h"

// LoadStatistics, once the pending saves of runs that are gone are in the file.
RunStatistics LoadSharedStatistics(const std::string& fileName);
// Keeps what the run would save now as its pending save: as a game starts, and once its time
// has a place in the hall of fame.
void KeepPendingSave(const std::string& fileName, RunStatistics& statistics);
// CatchUpWithFile, the run's pending save kept.
void CatchUpWithSharedFile(const std::string& fileName, RunStatistics& statistics);
// SaveStatistics, and its fault; once saved, the run keeps no pending save.
FileFault SaveSharedStatistics(const std::string& fileName, RunStatistics& statistics);
