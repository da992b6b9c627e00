// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "double/fake_device.h"
#include "platform/console.h"
#include "platform/files/number_text.h"
#include "support/text.h"
#include "toolkit/clock.h"
#include "toolkit/startup.h"

namespace {

struct ElapsedCase {
    int StartHour, StartMinute, StartSecond, StartHundredths;
    long long RunMs;
    const char* Shown;
};

TEST(ShowElapsed, CountsFromTheProgramStartAcrossMidnight)
{
    // The first two cases cross midnight. 23:59:59.50 plus 700 ms shows 0.70, not a negative time.
    // The last case, 86399990 ms, is the longest time shown.
    const ElapsedCase cases[] = {
        {23, 59, 59, 50, 700, "ELAPSED: 00:00:00.70"},
        {23, 0, 0, 0, ((2 * 60 + 30) * 60 + 15) * 1000LL + 50, "ELAPSED: 02:30:15.05"},
        {10, 0, 0, 0, 0, "ELAPSED: 00:00:00.00"},
        {10, 0, 0, 0, 3600 * 1000LL, "ELAPSED: 01:00:00.00"},
        {7, 3, 9, 0, 59990, "ELAPSED: 00:00:59.99"},
        {0, 0, 0, 0, 86399990, "ELAPSED: 23:59:59.99"},
    };
    for (const ElapsedCase& c : cases) {
        // The fake clock and screen are reset for each case.
        FakeReset();
        FakeSetTimeOfDay(c.StartHour, c.StartMinute, c.StartSecond, c.StartHundredths);
        const double programStart = TimeOfDaySeconds();
        FakeAdvanceMs(c.RunMs);
        SetTextMode(80);
        ShowElapsed(programStart, ReadClock());
        EXPECT_EQ(FakeRowText(1).substr(0, 20), c.Shown);
        // The 20 characters leave the cursor at column 21.
        EXPECT_EQ(CursorColumn(), 21) << "no line end";
    }
}

struct ReadingPair {
    int StartHour, StartMinute, StartSecond, StartHundredths;
    int EndHour, EndMinute, EndSecond, EndHundredths;
    const char* Elapsed;  // as the file writes a time
};

// Readings whose floating times of day do not subtract to the number written.
TEST(SecondsSince, IsExactlyTheNumberItsTwoDecimalTextReadsAs)
{
    // Each pair's floating times of day do not subtract to the number written. For example,
    // 8:15:00.99 to 8:16:01.04 must give exactly 60.05, and 23:59:59.92 to 00:00:00.08 exactly
    // 0.16.
    const ReadingPair pairs[] = {
        {12, 34, 56, 78, 12, 34, 56, 94, "0.16"},
        {23, 59, 59, 92, 0, 0, 0, 8, "0.16"},  // across midnight
        {10, 0, 0, 0, 10, 0, 23, 45, "23.45"},
        {23, 59, 50, 1, 0, 0, 2, 58, "12.57"},
        {8, 15, 0, 99, 8, 16, 1, 4, "60.05"},
    };
    for (const ReadingPair& p : pairs) {
        SCOPED_TRACE(p.Elapsed);
        FakeReset();
        FakeSetTimeOfDay(p.StartHour, p.StartMinute, p.StartSecond, p.StartHundredths);
        const double start = TimeOfDaySeconds();
        FakeSetTimeOfDay(p.EndHour, p.EndMinute, p.EndSecond, p.EndHundredths);
        const double written = *ParseNumberText(p.Elapsed);
        const double raw = TimeOfDaySeconds() - start;
        // The raw difference, with a day added across midnight, must differ from the text.
        // Otherwise the pair would not test the rounding.
        EXPECT_NE(raw < 0 ? raw + 86400 : raw, written) << "the pair tests nothing: it subtracts exactly";
        EXPECT_EQ(SecondsSince(start), written);
    }
}

TEST(SecondsSince, NeverNegative)
{
    FakeReset();
    FakeSetTimeOfDay(1, 0, 0, 0);
    // A start at 03:00 read at 01:00 counts as across midnight: 86400 − 7200 seconds.
    EXPECT_DOUBLE_EQ(SecondsSince(3 * 3600), 86400 - 2 * 3600);
    EXPECT_DOUBLE_EQ(SecondsSince(3600), 0);
}

TEST(DateAndTimeText, SpellTheDateAndPadTheTime)
{
    // Going by the cases, a reading holds year, month, day, weekday (0 for Sunday, 6 for
    // Saturday), hour, minute, second and hundredths. The day is not padded, the time is padded to
    // two digits, and hundredths are dropped.
    const struct {
        ClockReading Reading;
        const char* Date;
        const char* Time;
    } cases[] = {
        {{1989, 3, 4, 6, 14, 5, 9, 99}, "Sat-4-March-1989", "14:05:09"},
        {{1989, 3, 1, 3, 7, 3, 9, 0}, "Wed-1-March-1989", "07:03:09"},
        {{2026, 12, 31, 4, 23, 59, 59, 0}, "Thu-31-December-2026", "23:59:59"},
        {{2000, 1, 2, 0, 0, 0, 0, 0}, "Sun-2-January-2000", "00:00:00"},
        {{1980, 9, 15, 1, 9, 5, 0, 0}, "Mon-15-September-1980", "09:05:00"},
    };
    for (auto c : cases) {
        EXPECT_EQ(DateText(c.Reading), c.Date);
        EXPECT_EQ(TimeText(c.Reading), c.Time);
    }
}

TEST(SummaryLine, HoldsTheDateTheTimeAndTheElapsedTime)
{
    FakeReset();
    FakeSetClock({1989, 3, 4, 6, 13, 52, 37, 73});
    const double programStart = TimeOfDaySeconds();
    // 13:52:37.73 plus 12:31.27 gives 14:05:09.00 exactly.
    FakeAdvanceMs(12 * 60 * 1000 + 31270);
    SetTextMode(80);
    ShowSummaryLine(programStart);
    EXPECT_EQ(FakeRowText(1).substr(0, 55), " DATE: Sat-4-March-1989 14:05:09   ELAPSED: 00:12:31.27");
    // Unlike ShowElapsed, the summary ends its line.
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST(SummaryLine, TheDateTheTimeAndTheElapsedTimeAgreeAtMidnight)
{
    const struct {
        ClockReading Start;
        long long RunMs;
        const char* Shown;
    } cases[] = {
        {{2026, 12, 16, 3, 23, 59, 50, 0}, 9990, " DATE: Wed-16-December-2026 23:59:59   ELAPSED: 00:00:09.99"},
        {{2026, 12, 16, 3, 23, 59, 50, 0}, 10000, " DATE: Thu-17-December-2026 00:00:00   ELAPSED: 00:00:10.00"},
        {{2026, 12, 31, 4, 23, 59, 50, 0}, 9950, " DATE: Thu-31-December-2026 23:59:59   ELAPSED: 00:00:09.95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        FakeReset();
        SetTextMode(80);
        FakeSetClock(c.Start);
        const double programStart = TimeOfDaySeconds();
        FakeAdvanceMs(c.RunMs);
        // The clock runs on between readings: a second reading would fall on the other side of midnight.
        FakeClockMovesOnEachReading(90);
        ShowSummaryLine(programStart);
        EXPECT_EQ(TrimmedRight(FakeRowText(1)), c.Shown);
    }
}

}  // namespace
