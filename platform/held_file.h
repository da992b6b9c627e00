// SPDX-License-Identifier: MIT
#pragma once
// What holding a file that a device shares between runs finds beside it, and what releasing it
// stores with it (shared_file.h says how such files are held).
#include <optional>
#include <string>
#include <vector>

struct PendingSaveLeft {
    std::string Run;   // the run that kept it, as the device names runs
    std::string Save;  // as the run kept it
};

// What holding a file found beside it.
struct HeldFile {
    std::vector<PendingSaveLeft> PendingSavesLeft;  // of runs that are gone without saving
    // This run's pending save, as it was last stored, when another run saved it meanwhile (found
    // this run gone): what it holds is in the file now.
    std::optional<std::string> OwnSaveTaken;
};

// What a release stores with the file.
struct FileRelease {
    std::optional<std::string> PendingSave;  // this run's from now on; none: it has nothing unsaved
    std::vector<std::string> RunsSaved;      // runs whose pending saves left are in the file now
};
