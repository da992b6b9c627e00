// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "server/run_results.h"
#include "tablerun/records/pending_save.h"

namespace {

// A valid run id: exactly 32 lowercase hex digits. The refusal cases vary its length, case and
// characters.
const std::string RunId = "0123456789abcdef0123456789abcdef";
// The pending save's first line, with a CR LF ending like every line of the body.
const std::string Header = "<tablerun.sta pending save>\r\n";
// The count 1 in the pending save's number form. Its length is used to cut the first count line
// off a good body.
const std::string One = " 1.0000000000E+00\r\n";

// The pending save's text of a run that played these games and made these entries on a fresh table.
std::string PendingSave(int games, std::vector<HallEntry> entries)
{
    // A fresh RunStatistics leaves Kept empty. Shown is merged from Kept and the new entries, so
    // the text agrees with itself as a run would write it.
    RunStatistics run;
    run.NewGames = games;
    run.NewEntries = std::move(entries);
    run.Shown = Merged(run.Kept, run);
    return PendingSaveText(run);
}

// By default the query names a valid run and save 1, and the type is text/plain.
SaveRequest Request(std::string body, std::vector<std::pair<std::string, std::string>> query = {{"run", RunId}, {"save", "1"}},
                    std::string type = "text/plain")
{
    return SaveRequest{std::move(query), std::move(type), std::move(body)};
}

TEST(ReadRunResults, ARunsPendingSaveReadsAsItsResults)
{
    // Three games with two entries, one of them named with two blanks.
    const std::string body = PendingSave(3, {{"BO", 12.34}, {"  ", 31}});
    // Parameters after the type and the letter case of the type do not matter, and
    // application/octet-stream is accepted as well as text/plain.
    for (const char* type : {"text/plain", "text/plain;charset=UTF-8", "Application/Octet-Stream"}) {
        // The save number comes from the query, whatever the argument order.
        const RunResultsRead read = ReadRunResults(Request(body, {{"save", "17"}, {"run", RunId}}, type));
        ASSERT_TRUE(read.Results) << type << ": " << read.Refused.Reason;
        EXPECT_EQ(read.Results->Run, RunId);
        EXPECT_EQ(read.Results->Save, 17);
        EXPECT_EQ(read.Results->Statistics.NewGames, 3);
        EXPECT_EQ(read.Results->Statistics.NewEntries, (std::vector<HallEntry>{{"BO", 12.34}, {"  ", 31}}));
    }
    // The bounds that are still accepted: a 20-character name, a time one hundredth under a day
    // (86399.99), and 10000 games, where 10001 is refused below.
    EXPECT_TRUE(ReadRunResults(Request(PendingSave(0, {}))).Results) << "a run with nothing to save yet";
    EXPECT_TRUE(ReadRunResults(Request(PendingSave(1, {{std::string(20, 'Z'), 86399.99}}))).Results);
    EXPECT_TRUE(ReadRunResults(Request(PendingSave(10000, {}))).Results);
}

TEST(ReadRunResults, WhatDoesNotReadAsOneRunsResultsIsRefusedWithTheReason)
{
    const std::string good = PendingSave(1, {{"BO", 12.34}});
    // withLf drops every CR, so only the line ends differ from the good body.
    const std::string withLf = [&] {
        std::string text = good;
        std::erase(text, '\r');
        return text;
    }();
    // Status 413 is expected only for a body longer than MostBodyBytes, 415 for a missing or
    // unaccepted content type, and 400 for everything else. Query refusals include a missing,
    // repeated or extra argument, a run id that is not 32 lowercase hex digits, and a save that is
    // not a plain positive decimal without leading zero, sign or blank, or that does not fit an
    // int.
    const struct {
        const char* What;
        SaveRequest Sent;
        int Status;
    } cases[] = {
        {"a body over the bound", Request(good + std::string(MostBodyBytes, ' ')), 413},
        {"no content type", Request(good, {{"run", RunId}, {"save", "1"}}, ""), 415},
        {"a form", Request(good, {{"run", RunId}, {"save", "1"}}, "application/x-www-form-urlencoded"), 415},
        {"JSON", Request(good, {{"run", RunId}, {"save", "1"}}, "application/json"), 415},
        {"no arguments", Request(good, {}), 400},
        {"no save", Request(good, {{"run", RunId}, {"run", RunId}}), 400},
        {"no run", Request(good, {{"save", "1"}, {"x", "1"}}), 400},
        {"another argument too", Request(good, {{"run", RunId}, {"save", "1"}, {"x", "1"}}), 400},
        {"a run of 31 digits", Request(good, {{"run", RunId.substr(1)}, {"save", "1"}}), 400},
        {"a run of 33 digits", Request(good, {{"run", RunId + "0"}, {"save", "1"}}), 400},
        {"a run in capitals", Request(good, {{"run", "0123456789ABCDEF0123456789ABCDEF"}, {"save", "1"}}), 400},
        {"a run that is no number", Request(good, {{"run", "0123456789abcdefg123456789abcdef"}, {"save", "1"}}), 400},
        {"a run with a NUL", Request(good, {{"run", std::string(RunId).replace(5, 1, 1, '\0')}, {"save", "1"}}), 400},
        {"save 0", Request(good, {{"run", RunId}, {"save", "0"}}), 400},
        {"save -1", Request(good, {{"run", RunId}, {"save", "-1"}}), 400},
        {"save 01", Request(good, {{"run", RunId}, {"save", "01"}}), 400},
        {"save 1.0", Request(good, {{"run", RunId}, {"save", "1.0"}}), 400},
        {"save 1e3", Request(good, {{"run", RunId}, {"save", "1e3"}}), 400},
        {"save empty", Request(good, {{"run", RunId}, {"save", ""}}), 400},
        {"save with a blank", Request(good, {{"run", RunId}, {"save", " 1"}}), 400},
        {"save beyond a whole number", Request(good, {{"run", RunId}, {"save", "9999999999"}}), 400},
        {"an empty body", Request(""), 400},
        {"the statistics file itself", Request(good.substr(good.find("<tablerun.sta>"))), 400},
        {"line ends of LF alone", Request(withLf), 400},
        {"a byte after it", Request(good + " "), 400},
        {"a name of one character", Request(PendingSave(1, {{"B", 12.34}})), 400},
        {"a name of 21 characters", Request(PendingSave(1, {{std::string(21, 'B'), 12.34}})), 400},
        {"a name with the bell", Request(PendingSave(1, {{"B\aO", 12.34}})), 400},
        {"a name with a tab", Request(PendingSave(1, {{"B\tO", 12.34}})), 400},
        {"a time of a day", Request(PendingSave(1, {{"BO", 86400}})), 400},
        {"a time below zero", Request(PendingSave(1, {{"BO", -0.01}})), 400},
        {"a time in thousandths", Request(PendingSave(1, {{"BO", 12.345}})), 400},
        {"more entries than games", Request(PendingSave(1, {{"BO", 12.34}, {"CY", 13}})), 400},
        {"more games than a run plays", Request(PendingSave(10001, {})), 400},
        {"a part of a game", Request(Header + " 1.5000000000E+00\r\n" + good.substr(Header.size() + One.size())), 400},
    };
    // Every refusal gives no results, the expected status and a non-empty reason on a single line.
    for (const auto& c : cases) {
        const RunResultsRead read = ReadRunResults(c.Sent);
        EXPECT_FALSE(read.Results) << c.What;
        EXPECT_EQ(read.Refused.Status, c.Status) << c.What;
        EXPECT_FALSE(read.Refused.Reason.empty()) << c.What;
        EXPECT_EQ(read.Refused.Reason.find('\n'), std::string::npos) << c.What << ": one line";
    }
}

}  // namespace
