// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tablerun/records/pending_save.h"

namespace {

// The pending save's first line, with a CR LF ending like all its lines.
const std::string Header = "<tablerun.sta pending save>\r\n";

// The statistics file's text for a table of these entries (the rest empty) and count.
std::string FileText(std::initializer_list<HallEntry> entries, double gamesPlayed)
{
    // Entries fill the table from place 1 and the remaining places stay empty.
    Statistics s;
    std::copy(entries.begin(), entries.end(), s.Hall.begin());
    s.GamesPlayed = gamesPlayed;
    return StatisticsText(s);
}

RunStatistics RunOn(std::initializer_list<HallEntry> kept, double gamesPlayed, std::vector<HallEntry> newEntries,
                    int newGames)
{
    Statistics s;
    std::copy(kept.begin(), kept.end(), s.Hall.begin());
    s.GamesPlayed = gamesPlayed;
    // Kept and Shown both start as the file's statistics; Shown is then replaced by the merge with
    // the new entries.
    RunStatistics run{s, s, std::move(newEntries), newGames};
    run.Shown = Merged(s, run);
    return run;
}

TEST(PendingSave, HoldsTheRunsGamesAndEntriesThenTheFileAsTheRunKnewIt)
{
    const RunStatistics run = RunOn({{"ANN", 20}}, 4, {{"BO", 12.34}, {"  ", 31}}, 3);
    const std::string text = PendingSaveText(run);
    // After the header come the new games, the number of new entries, and each entry's name and
    // time. Numbers are in the 11-significant-digit exponent form, and the file as the run knew it
    // follows.
    EXPECT_EQ(text, Header + " 3.0000000000E+00\r\n 2.0000000000E+00\r\n"
                             "BO\r\n 1.2340000000E+01\r\n  \r\n 3.1000000000E+01\r\n" +
                        FileText({{"ANN", 20}}, 4));

    const std::optional<RunStatistics> read = ReadPendingSave(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->NewGames, 3);
    EXPECT_EQ(read->NewEntries, run.NewEntries);
    EXPECT_EQ(read->Kept, run.Kept);
    // Shown merges the new entries into the kept table by time (BO 12.34, ANN 20, the blank name
    // 31) and adds the games, 4 + 3 = 7.
    EXPECT_EQ(StatisticsText(read->Shown), FileText({{"BO", 12.34}, {"ANN", 20}, {"  ", 31}}, 7))
        << "shown as the save would write it over the file the run knew";
}

TEST(PendingSave, ARunWithNothingUnsavedHasNone)
{
    // Results are unsaved when there is any new game or any new entry.
    EXPECT_FALSE(HasUnsavedResults(RunOn({{"ANN", 20}}, 4, {}, 0)));
    EXPECT_TRUE(HasUnsavedResults(RunOn({}, 0, {}, 1)));
    EXPECT_TRUE(HasUnsavedResults(RunOn({}, 0, {{"BO", 9}}, 0)));
}

TEST(PendingSave, ATextTheDrillWouldNotWriteIsNone)
{
    const std::string kept = FileText({{"ANN", 20}}, 4);
    const std::string one = " 1.0000000000E+00\r\n";
    // One game with one entry, which ReadPendingSave must accept before the broken variants are
    // tried.
    const std::string good = Header + one + one + "BO\r\n 1.2340000000E+01\r\n" + kept;
    ASSERT_TRUE(ReadPendingSave(good));
    const std::string withLf = [&] {
        std::string text;
        for (char c : good)
            if (c != '\r')
                text += c;
        return text;
    }();
    // Each text must read as nothing. The cases are a wrong or upper-case header, LF line ends, a
    // count not in the exponent form or not whole, negative games, more entries than games, names
    // outside 2 to 20 characters, times outside zero to under a day, or a time that is not a
    // number. A missing or shortened file (the last 19 bytes are one number line) or anything
    // after the file is also refused.
    const struct {
        const char* What;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"the statistics file itself", kept},
        {"another header", "<TABLERUN.STA PENDING SAVE>\r\n" + good.substr(Header.size())},
        {"line ends of LF alone", withLf},
        {"a count in another number form", Header + "1\r\n" + one + "BO\r\n 1.2340000000E+01\r\n" + kept},
        {"a part of a game", Header + " 1.5000000000E+00\r\n" + one + "BO\r\n 1.2340000000E+01\r\n" + kept},
        {"games below none", Header + "-1.0000000000E+00\r\n 0.0000000000E+00\r\n" + kept},
        {"more entries than games", Header + one + " 2.0000000000E+00\r\nBO\r\n 1.2340000000E+01\r\n"
                                                   "CY\r\n 1.2340000000E+01\r\n" + kept},
        {"a name of one character", Header + one + one + "B\r\n 1.2340000000E+01\r\n" + kept},
        {"a name of 21 characters", Header + one + one + std::string(21, 'B') + "\r\n 1.2340000000E+01\r\n" + kept},
        {"a time of a whole day", Header + one + one + "BO\r\n 8.6400000000E+04\r\n" + kept},
        {"a time below zero", Header + one + one + "BO\r\n-1.0000000000E+00\r\n" + kept},
        {"no time", Header + one + one + "BO\r\nsoon\r\n" + kept},
        {"no file after the entries", Header + one + one + "BO\r\n 1.2340000000E+01\r\n"},
        {"a file cut short", good.substr(0, good.size() - 19)},
        {"a byte after it", good + " "},
        {"a line after it", good + "BO\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadPendingSave(c.Text)) << c.What;
}

TEST(PendingSave, WhatAnotherRunSavedForThisOneIsNoLongerItsToSave)
{
    // The run has 3 games and entries BO and CY. The other run saved 2 games and BO.
    RunStatistics run = RunOn({{"ANN", 20}}, 4, {{"BO", 12}, {"CY", 15}}, 3);
    const Statistics shown = run.Shown;
    // What the other run saved is taken off: 3 - 2 leaves 1 game, and BO goes, leaving CY.
    ForgetSavedByAnotherRun(run, RunOn({{"ANN", 20}}, 4, {{"BO", 12}}, 2));
    EXPECT_EQ(run.NewGames, 1);
    EXPECT_EQ(run.NewEntries, (std::vector<HallEntry>{{"CY", 15}}));
    EXPECT_EQ(run.Shown, shown) << "the player still sees every game of the run";

    // The other run saved 3 games and both entries, more than the 1 game and CY left, so nothing
    // remains to save.
    ForgetSavedByAnotherRun(run, RunOn({{"ANN", 20}}, 4, {{"BO", 12}, {"CY", 15}}, 3));
    EXPECT_FALSE(HasUnsavedResults(run)) << "a save of more than the run has left leaves it nothing";
}

}  // namespace
