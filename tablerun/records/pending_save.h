// SPDX-License-Identifier: MIT
#pragma once
// A run's pending save: what it would merge into the statistics file now (the games and entries
// it added since it last saved, and the file as it last knew it), as a text a device keeps for a
// run that may be ended without a word, and any run may save later with the drill's own merge.
#include <optional>
#include <string>
#include <string_view>

#include "tablerun/records/statistics_file.h"

// Whether the run has anything to save that the file does not hold yet.
bool HasUnsavedResults(const RunStatistics& statistics);
// Its lines, each ending CR LF: a header, the games, the count of entries, each entry's name and
// time, then the file as the run last knew it, in the file's own text.
std::string PendingSaveText(const RunStatistics& statistics);
// The run's statistics again, as saving them would merge them; none for a text that is not one
// the drill writes (a name as a player types it, a time under a day, whole counts, no more
// entries than games, nothing before or after).
std::optional<RunStatistics> ReadPendingSave(std::string_view text);
// Another run saved this run's pending save (saved) for it: what it held is in the file, and the
// run has only what came after it left to save.
void ForgetSavedByAnotherRun(RunStatistics& statistics, const RunStatistics& saved);
