// SPDX-License-Identifier: MIT
#include "server/run_results.h"

#include <algorithm>
#include <cmath>

#include "platform/files/number_text.h"
#include "tablerun/records/pending_save.h"

namespace {

constexpr int BadRequest = 400;
constexpr int PayloadTooLarge = 413;
constexpr int UnsupportedMediaType = 415;
constexpr std::size_t RunDigits = 32;
constexpr std::size_t MostSaveDigits = 9;  // a save's number stays an int
// A game takes seconds of typing: a run of more games than this in one save is no pupil's.
constexpr int MostGamesInASave = 10000;

const char* const BodyTypes[] = {"text/plain", "application/octet-stream"};

bool IsLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The media type alone: before any parameter (";charset=..."), without blanks, in small letters.
std::string MediaType(const std::string& contentType)
{
    std::string type = contentType.substr(0, contentType.find(';'));
    std::erase_if(type, [](char c) { return c == ' ' || c == '\t'; });
    std::transform(type.begin(), type.end(), type.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return type;
}

// The value of the one argument of that name; none when it is missing or given twice.
std::optional<std::string> OnlyArgument(const SaveRequest& request, const std::string& name)
{
    std::optional<std::string> value;
    for (const auto& [key, given] : request.Query) {
        if (key != name)
            continue;
        if (value)
            return std::nullopt;
        value = given;
    }
    return value;
}

std::optional<int> SaveNumber(const std::string& text)
{
    if (text.empty() || text.size() > MostSaveDigits || text[0] == '0' ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

// The drill's clock counts whole hundredths of a second, and the file keeps them exactly.
bool InHundredths(double time)
{
    return NumberText(std::round(time * 100) / 100) == NumberText(time);
}

RunResultsRead Refused(int status, std::string reason)
{
    return RunResultsRead{std::nullopt, Refusal{status, std::move(reason)}};
}

}  // namespace

RunResultsRead ReadRunResults(const SaveRequest& request)
{
    if (request.Body.size() > MostBodyBytes)
        return Refused(PayloadTooLarge, "a save holds at most " + std::to_string(MostBodyBytes) + " bytes");
    const std::string type = MediaType(request.ContentType);
    if (std::find(std::begin(BodyTypes), std::end(BodyTypes), type) == std::end(BodyTypes))
        return Refused(UnsupportedMediaType, "a save is sent as text/plain or application/octet-stream");
    if (request.Query.size() != 2)
        return Refused(BadRequest, "the address names run and save, and nothing else");
    const std::optional<std::string> run = OnlyArgument(request, "run");
    const std::optional<std::string> save = OnlyArgument(request, "save");
    if (!run || !save)
        return Refused(BadRequest, "the address names run and save once each");
    if (run->size() != RunDigits || !std::all_of(run->begin(), run->end(), IsLowerHexDigit))
        return Refused(BadRequest, "run is 32 lowercase hexadecimal digits");
    const std::optional<int> number = SaveNumber(*save);
    if (!number)
        return Refused(BadRequest, "save is a whole number from 1");
    std::optional<RunStatistics> statistics = ReadPendingSave(request.Body);
    if (!statistics)
        return Refused(BadRequest, "the body is no pending save the drill writes");
    if (statistics->NewGames > MostGamesInASave)
        return Refused(BadRequest, "more games than a run plays");
    for (const HallEntry& entry : statistics->NewEntries)
        if (!InHundredths(entry.Time))
            return Refused(BadRequest, "a time that is not in hundredths of a second");
    return RunResultsRead{RunResults{*run, *number, std::move(*statistics)}, {}};
}
