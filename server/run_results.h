// SPDX-License-Identifier: MIT
#pragma once
// One run's results as a page sends them to be saved: the address names the run and the save's
// number within it, the body is the run's pending save, byte for byte as the drill writes it.
// Only what a drill could have saved reads; anything else is refused with the reason.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tablerun/records/statistics_file.h"

// The most a body may hold: the file as the run knew it (under 2 KB) and some 1,500 entries,
// more than any session of the drill makes.
constexpr std::size_t MostBodyBytes = 64 * 1024;

struct SaveRequest {
    std::vector<std::pair<std::string, std::string>> Query;  // the address's arguments, decoded, in order
    std::string ContentType;                                   // as sent; empty when none
    std::string Body;
};

struct RunResults {
    std::string Run;  // 32 lowercase hexadecimal digits, as the page draws them
    int Save = 0;     // from 1, higher for every later save of the run
    RunStatistics Statistics;  // as the pending save reads: what the run has played since it started
};

// An HTTP status and the one line that says why.
struct Refusal {
    int Status = 0;
    std::string Reason;
};

struct RunResultsRead {
    std::optional<RunResults> Results;
    Refusal Refused;  // without results
};

RunResultsRead ReadRunResults(const SaveRequest& request);
