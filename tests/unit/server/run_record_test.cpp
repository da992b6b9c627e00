// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "server/run_record.h"
#include "support/files.h"

namespace {

// Two run ids of 32 lowercase hex digits. The line of capitals in the first test has the same
// length and is passed over.
const std::string A = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string B = "0123456789abcdef0123456789abcdef";
// The record's first line; the test shows that a text without it reads as no runs at all.
const std::string Header = "<tablerun.sta runs>\n";

TEST(RunRecord, ARunsHighestSaveCountsAndALineCutShortOrForeignIsPassedOver)
{
    // Run A has a save 2 line followed by a save 1 line, and the expected result keeps save 2, so
    // the highest save wins, not the last written. Lines with three fields, a capitalised id, a
    // negative or non-numeric last field, or a line cut at 40 bytes add nothing.
    const std::string text = Header + RunRecordLine(A, {2, 5, 1, 100}) + RunRecordLine(B, {1, 1, 0, 100}) +
                             RunRecordLine(A, {1, 3, 1, 99}) +  // an older save written later
                             A + " 9 9\n" +                      // too few fields
                             "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA 9 9 9 9\n" + B + " 9 9 9 -1\n" + B + " 9 9 9 1x\n" +
                             RunRecordLine(B, {7, 8, 2, 101}).substr(0, 40);  // cut short by a kill
    const CommittedRuns runs = ReadRunRecord(text, "");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs.at(A), (CommittedSave{2, 5, 1, 100}));
    EXPECT_EQ(runs.at(B), (CommittedSave{1, 1, 0, 100}));
    EXPECT_TRUE(ReadRunRecord(RunRecordLine(A, {2, 5, 1, 100}), "").empty()) << "no first line: no record";
    // Writing the map back with RunRecordText and reading it again gives the same map.
    EXPECT_EQ(ReadRunRecord(RunRecordText(runs), ""), runs);
}

TEST(RunRecord, ASaveUnderWayWhenTheServerWasKilledCountsWhereTheFileIsWhatItWasWriting)
{
    const std::string written = "<tablerun.sta>\r\n...the new text\r\n";
    // A 16-character digest of the text being saved. The under-way line carries it, so reading can
    // tell whether the file on disk is the new text.
    const std::string digest = TextDigest(written);
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_NE(digest, TextDigest("<tablerun.sta>\r\n...the old text\r\n"));
    const std::string before = Header + RunRecordLine(A, {1, 1, 0, 100});
    // The last line says save 2 was under way. Whether it counts depends on the digest given to
    // ReadRunRecord matching the one in that line.
    const std::string killed = before + UnderWayLine(A, {2, 2, 1, 100}, digest);
    EXPECT_EQ(ReadRunRecord(killed, digest).at(A).Save, 2) << "killed after the file was written";
    EXPECT_EQ(ReadRunRecord(killed, TextDigest("the old text")).at(A).Save, 1) << "killed before";
    EXPECT_EQ(ReadRunRecord(killed + RunRecordLine(A, {2, 2, 1, 100}), "").at(A).Save, 2) << "saved, and said so";
    // An under-way line counts only as the record's last line; any line after it means the save
    // did not complete.
    EXPECT_EQ(ReadRunRecord(killed + RunRecordLine(B, {1, 1, 0, 100}), digest).at(A).Save, 1)
        << "a save under way that another line follows was not saved (the disk was full, say)";
    EXPECT_EQ(ReadRunRecord(before + UnderWayLine(A, {2, 2, 1, 100}, digest).substr(0, 50), digest).at(A).Save, 1)
        << "its line cut short: killed before the file was written";
}

TEST(RunRecord, RunsNotHeardOfForLongAreForgottenAndTheMostRecentAreKept)
{
    // The last CommittedSave field is the day compared with ForgetOldRuns' day. On day 100 +
    // DaysRunsAreKept, A is exactly DaysRunsAreKept days old and is kept; one day later A goes and
    // B stays.
    CommittedRuns runs{{A, {1, 1, 0, 100}}, {B, {1, 1, 0, 100 + DaysRunsAreKept}}};
    ForgetOldRuns(runs, 100 + DaysRunsAreKept);
    EXPECT_EQ(runs.size(), 2u);
    ForgetOldRuns(runs, 101 + DaysRunsAreKept);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs.contains(B));

    CommittedRuns many;
    for (std::size_t i = 0; i < MostRunsKept + 10; ++i) {
        char run[33];
        // %032zx turns each index into a distinct 32-digit lowercase hex id, the same form as a
        // real run id.
        std::snprintf(run, sizeof run, "%032zx", i);
        // The first ten are last heard of on day 1000 and the rest on 1001. All are within the
        // keeping period on day 1001, so only the MostRunsKept bound removes runs, and it takes
        // the older ten.
        many[run] = CommittedSave{1, 1, 0, i < 10 ? 1000L : 1001L};
    }
    ForgetOldRuns(many, 1001);
    EXPECT_EQ(many.size(), MostRunsKept) << "the ten of the older day are forgotten";
}

TEST(RunRecord, ASaveIsALineAtTheEndAndTheRecordIsWrittenWholeWhenOpened)
{
    const TemporaryDirectory directory;
    const std::string file = directory.Path / "tablerun.sta.runs";
    // Opening a missing file creates it holding only the header.
    RunRecordOpened opened = OpenRunRecord(file, 100, "");
    ASSERT_EQ(opened.Fault.ErrorNumber, 0) << opened.Fault.WhatFailed;
    EXPECT_EQ(ReadBytes(file), Header);
    EXPECT_EQ(RecordSave(opened.Record, A, {1, 1, 1, 100}).ErrorNumber, 0);
    EXPECT_EQ(RecordSave(opened.Record, A, {2, 2, 1, 100}).ErrorNumber, 0);
    EXPECT_EQ(ReadBytes(file), Header + RunRecordLine(A, {1, 1, 1, 100}) + RunRecordLine(A, {2, 2, 1, 100}));
    // Appends the first 20 bytes of a B line, as if the server died partway through writing it.
    WriteBytes(file, ReadBytes(file) + RunRecordLine(B, {1, 1, 1, 100}).substr(0, 20));  // a kill during a line

    // Reopening rewrites the file whole: one line per run at its highest save, with the partial
    // line dropped.
    opened = OpenRunRecord(file, 101, "");
    ASSERT_EQ(opened.Fault.ErrorNumber, 0);
    EXPECT_EQ(opened.Record.Runs.size(), 1u);
    EXPECT_EQ(ReadBytes(file), Header + RunRecordLine(A, {2, 2, 1, 100})) << "one line a run, the line cut short gone";
    // Past the keeping period for A's day, A is forgotten and the rewritten file holds only the
    // header.
    opened = OpenRunRecord(file, 101 + DaysRunsAreKept, "");
    EXPECT_EQ(ReadBytes(file), Header);
}

}  // namespace
