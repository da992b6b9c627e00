// SPDX-License-Identifier: MIT
// libFuzzer target for the reading of one run's results from a request to the class server. The
// bytes are the address's arguments (name=value pairs joined by &) on the first line, the content
// type on the second, and the body after. Whatever they are, the request is either refused with
// a status and a one-line reason, or reads as results the drill could have saved: the body is the
// drill's own text of them, every name one a player could type, every time a whole hundredth under
// a day, no more entries than games, and the table a save would write from them reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/textfile.h"
#include "server/run_results.h"
#include "tablerun/records/pending_save.h"

namespace {

std::string_view NextLine(std::string_view& bytes)
{
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    return line;
}

std::vector<std::pair<std::string, std::string>> Arguments(std::string_view line)
{
    std::vector<std::pair<std::string, std::string>> arguments;
    while (!line.empty()) {
        const std::string_view pair = line.substr(0, line.find('&'));
        line.remove_prefix(std::min(line.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        arguments.emplace_back(std::string(pair.substr(0, equals)),
                               equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1)));
    }
    return arguments;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SaveRequest request;
    request.Query = Arguments(NextLine(bytes));
    request.ContentType = std::string(NextLine(bytes));
    request.Body = std::string(bytes);
    const RunResultsRead read = ReadRunResults(request);
    if (!read.Results) {
        const int status = read.Refused.Status;
        Check(status == 400 || status == 413 || status == 415);
        Check(!read.Refused.Reason.empty() && read.Refused.Reason.find('\n') == std::string::npos);
        return 0;
    }
    const RunResults& results = *read.Results;
    Check(results.Run.size() == 32 && results.Save >= 1);
    const RunStatistics& run = results.Statistics;
    Check(PendingSaveText(run) == request.Body);
    Check(run.NewGames >= 0 && static_cast<std::size_t>(run.NewGames) >= run.NewEntries.size());
    for (const HallEntry& entry : run.NewEntries) {
        Check(IsPlayerName(entry.Name));
        Check(entry.Time >= 0 && entry.Time < 86400 && std::round(entry.Time * 100) / 100 == entry.Time);
    }
    RunStatistics added = run;
    added.Kept = Statistics{};
    const std::string written = StatisticsText(Merged(added.Kept, added));
    TextFile file = TextInMemory(written);
    const StatisticsRead back = ReadStatistics(file);
    Check(back.Read && StatisticsText(*back.Read) == written);
    return 0;
}
