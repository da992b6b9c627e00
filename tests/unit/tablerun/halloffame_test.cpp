// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "drill_screen.h"
#include "platform/files/number_text.h"
#include "platform/pc_colors.h"
#include "tablerun/halloffame.h"
#include "toolkit/clock.h"

namespace {

// StartDrillScreen's text region starts at screen row 3, where the heading lands. Place n is then
// on row 3 + n, so place 15 is on row 18.
constexpr int HeadingRow = 3;

int EntryRow(int place)
{
    return HeadingRow + place;
}

// Places 1 to 15 held by P1 to P15 with 10, 20, ... 150 seconds.
HallTable FullHall()
{
    // Places left unset in a HallTable stay empty.
    HallTable hall;
    for (int i = 0; i < HallSize; ++i)
        hall[i] = HallEntry{"P" + std::to_string(i + 1), 10.0 * (i + 1)};
    return hall;
}

bool IsColored(int column, int row, int foreground, int background)
{
    const Cell cell = FakeCell(column, row);
    return cell.Colors.Foreground == foreground && cell.Colors.Background == background;
}

// Rows whose name cell (column 4) is black on green.
std::vector<int> HighlightedRows()
{
    std::vector<int> rows;
    // Scans the whole 25-row screen so that a highlight anywhere is caught.
    for (int row = 1; row <= 25; ++row)
        if (IsColored(4, row, Black, Green))
            rows.push_back(row);
    return rows;
}

// A time as the table shows it: two decimals, right-aligned in ten columns.
std::string FixedWidth(double time)
{
    // For example, 10 gives "10.00" and then five blanks in front. This assumes the text is at
    // most ten characters.
    const std::string text = FixedText(time, 2);
    return std::string(10 - text.size(), ' ') + text;
}

// Besides running UpdateHallOfFame, Play checks that every scripted key was read. It also checks
// that exactly one entry was put aside for saving when, and only when, a place was taken.
std::optional<HallEntry> Play(HallTable& hall, double time, double gamesPlayed = 1)
{
    std::vector<HallEntry> toSave;
    const std::optional<HallEntry> entry = UpdateHallOfFame(hall, time, gamesPlayed, toSave);
    EXPECT_EQ(FakeKeysLeft(), 0);
    EXPECT_EQ(toSave.size(), entry ? 1u : 0u);
    return entry;
}

TEST(HallOfFame, TheFirstGameOfAFreshTableTakesPlaceOneInBlackOnGreen)
{
    StartDrillScreen();
    HallTable hall;
    // The name, its Enter, then the Enter that leaves the table.
    FakeKeys("JD\r\r");
    const std::optional<HallEntry> entry = Play(hall, 23.45);
    EXPECT_EQ(hall[0], (HallEntry{"JD", 23.45}));
    EXPECT_EQ(entry, hall[0]) << "the entry made is handed back";
    EXPECT_EQ(TrimmedRow(HeadingRow), "ALLTIME HALL OF FAME");
    // Place number right-aligned in two columns, a blank, the name from column 4, and the time
    // ending at column 35.
    EXPECT_EQ(TrimmedRow(EntryRow(1)), " 1 JD                         23.45");
    for (int place = 2; place <= HallSize; ++place)
        EXPECT_EQ(FakeRowText(EntryRow(place)), (place < 10 ? " " : "") + std::to_string(place) + std::string(78, ' '));
    EXPECT_EQ(TrimmedRow(19), "");
    EXPECT_EQ(TrimmedRow(20), "GAME PLAYED 1 TIMES");
    EXPECT_EQ(TrimmedRow(21), "");
    EXPECT_EQ(CursorRow(), 20) << "the ready prompt follows on screen row 22";
    EXPECT_EQ(HighlightedRows(), std::vector<int>{EntryRow(1)});
    // The place number keeps the normal colours; only columns 4 to 35 are highlighted, and column
    // 36 is normal again.
    for (int column = 1; column <= 3; ++column)
        EXPECT_TRUE(IsColored(column, EntryRow(1), Yellow, Black)) << "place number, column " << column;
    for (int column = 4; column <= 35; ++column)
        EXPECT_TRUE(IsColored(column, EntryRow(1), Black, Green)) << "name, filler and time, column " << column;
    EXPECT_TRUE(IsColored(36, EntryRow(1), Yellow, Black));
}

TEST(HallOfFame, ControlCodesInStoredNamesAreGlyphsAndEveryTimeStaysInItsColumn)
{
    StartDrillScreen();
    HallTable hall = FullHall();
    // Each name holds bytes that a terminal would act on: bell, backspace, an escape sequence,
    // NUL, CR and LF. Every byte must land in its own cell as its code.
    const std::string names[] = {"A\aB", "C\bD", "\x1b[2J", std::string("E\0F", 3), "G\rH\nI"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        hall[i].Name = names[i];
    FakeKeys("\r");
    // 1000 seconds is slower than every time in the full table (at most 150), so no place is taken
    // and only the table's Enter is read.
    Play(hall, 1000);  // no place: the table as it stands
    EXPECT_EQ(FakeBells(), 0) << "a bell in a name does not ring";
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(i);
        const int row = EntryRow(static_cast<int>(i) + 1);
        for (std::size_t c = 0; c < names[i].size(); ++c)
            EXPECT_EQ(FakeCell(4 + static_cast<int>(c), row).Code, static_cast<unsigned char>(names[i][c]));
        // Columns 26 to 35 are the time column, so control bytes in a name must not shift the
        // time.
        EXPECT_EQ(FakeRowText(row).substr(25, 10), FixedWidth(10.0 * static_cast<double>(i + 1)));
    }
}

TEST(HallOfFame, AQualifyingTimeBringsTheMessageTheFanfareAndTheNamePrompt)
{
    StartDrillScreen();
    HallTable hall;
    FakeKeys("JD\r", 700);
    FakeKeys("\r");
    std::vector<HallEntry> toSave;
    UpdateHallOfFame(hall, 23.45, 1, toSave);
    const std::vector<ToneRecord>& tones = FakeTones();
    ASSERT_EQ(tones.size(), 3u);
    // The fanfare is three rising tones; the last is twice as long.
    const int frequencies[] = {200, 300, 400};
    const long long lengths[] = {100, 100, 200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tones[i].Frequency, frequencies[i]);
        EXPECT_EQ(tones[i].LengthMs, lengths[i]);
    }
    // 120 ms between starts is the 100 ms tone plus 20 ms of silence.
    EXPECT_EQ(tones[1].StartMs - tones[0].StartMs, 120) << "each tone is followed by 20 ms of silence";
}

TEST(HallOfFame, TheScreenBeforeTheTableAsksForNameAndEnter)
{
    StartDrillScreen();
    HallTable hall;
    // Only the name and its Enter are scripted, so the next key read throws OutOfScriptedKeys at
    // the wait before the table.
    FakeKeys("JD\r");
    // Stop when the program waits for the Enter before the table, to read what led up to it.
    std::vector<HallEntry> toSave;
    EXPECT_THROW(UpdateHallOfFame(hall, 23.45, 1, toSave), OutOfScriptedKeys);
    // The entry is already in toSave when the wait begins.
    EXPECT_EQ(toSave, std::vector<HallEntry>{(HallEntry{"JD", 23.45})}) << "kept for the save before the wait";
    EXPECT_EQ(TrimmedRow(3), "YOU HAVE MADE IT TO THE HALL OF FAME");
    EXPECT_EQ(TrimmedRow(4), "GIVE YOUR NAME OR INITIALS? JD");
    EXPECT_EQ(TrimmedRow(5), "PRESS ENTER FOR THE HALL OF FAME");
}

TEST(HallOfFame, ABetterTimeTakesPlaceOneAndPushesTheFifteenthOut)
{
    StartDrillScreen();
    HallTable hall = FullHall();
    FakeKeys("ACE\r\r");
    Play(hall, 5, 77);
    EXPECT_EQ(hall[0].Name, "ACE");
    for (int i = 1; i < HallSize; ++i)
        EXPECT_EQ(hall[i], (HallEntry{"P" + std::to_string(i), 10.0 * i}));
    EXPECT_EQ(TrimmedRow(EntryRow(1)), " 1 ACE                         5.00");
    EXPECT_EQ(TrimmedRow(EntryRow(15)), "15 P14                       140.00");
    EXPECT_EQ(HighlightedRows(), std::vector<int>{EntryRow(1)});
    EXPECT_EQ(TrimmedRow(20), "GAME PLAYED 77 TIMES");
}

TEST(HallOfFame, ATieGoesAfterTheOlderEntry)
{
    StartDrillScreen();
    HallTable hall = FullHall();
    FakeKeys("TIE\r\r");
    // 20 seconds equals P2's time, so the new entry goes to place 3, after P2, and P3 moves down.
    Play(hall, 20);
    EXPECT_EQ(hall[1].Name, "P2");
    EXPECT_EQ(hall[2], (HallEntry{"TIE", 20}));
    EXPECT_EQ(hall[3].Name, "P3");
    EXPECT_EQ(HighlightedRows(), std::vector<int>{EntryRow(3)});
}

TEST(HallOfFame, ATimeEqualToTheFifteenthDoesNotQualify)
{
    // 150 equals the fifteenth time and does not qualify; 150.01 and 86399.99 are slower.
    for (double time : {150.0, 150.01, 86399.99}) {
        SCOPED_TRACE(time);
        StartDrillScreen();
        HallTable hall = FullHall();
        const HallTable before = hall;
        FakeKeys("\r");  // only the Enter for the table: no name is asked for
        EXPECT_EQ(Play(hall, time), std::nullopt);
        EXPECT_EQ(hall, before);
        EXPECT_TRUE(FakeTones().empty()) << "no fanfare";
        EXPECT_TRUE(HighlightedRows().empty());
        EXPECT_EQ(TrimmedRow(HeadingRow), "ALLTIME HALL OF FAME");
    }
}

TEST(ReadPlayerName, WrongLengthsAreRefusedWithTheBellAndTwoBlanksAreAName)
{
    // One character, nothing, and 21 characters are each refused with a bell before two blanks are
    // taken.
    const std::string refused[] = {"A", "", std::string(21, 'X')};
    StartDrillScreen();
    for (const std::string& name : refused)
        FakeKeys(name + "\r");
    FakeKeys("  \r");
    EXPECT_EQ(ReadPlayerName(), "  ");
    EXPECT_EQ(FakeBells(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each refused attempt uses two rows, the prompt and then the error, on rows 3 and 4, 5
        // and 6, and 7 and 8. The accepted name is on row 9.
        EXPECT_EQ(FakeRowText(3 + 2 * i).substr(0, 28), "GIVE YOUR NAME OR INITIALS? ");
        EXPECT_EQ(TrimmedRow(4 + 2 * i), "MINIMUM 2, MAXIMUM 20 CHARACTERS");
    }
    EXPECT_EQ(FakeRowText(9).substr(0, 31), "GIVE YOUR NAME OR INITIALS?    ");
}

// Name plus filler fill columns 4 to 25 and the time fills columns 26 to 35. A 23-character name
// leaves no filler and pushes the time one column right. 1.005 is expected as 1.01.
struct LayoutCase {
    const char* Name;
    double Time;
    const char* Row;  // the entry's row as shown, trailing blanks dropped
};

// Columns:                  1234567890123456789012345678901234567
const LayoutCase LayoutCases[] = {
    {"JD", 23.45, /*          */ " 1 JD                         23.45"},
    {"ABCDEFGHIJKLMNOPQRST", 7, " 1 ABCDEFGHIJKLMNOPQRST        7.00"},
    {"  ", 0.57, /*           */ " 1                             0.57"},
    {"NAME OF TWENTY-THREE C", 1.005, " 1 NAME OF TWENTY-THREE C      1.01"},
    {"NAME OF TWENTY-FOUR CHA", 12.5, " 1 NAME OF TWENTY-FOUR CHA     12.50"},  // no filler left
    {"SLOWPOKE", 86399.99, /* */ " 1 SLOWPOKE                86399.99"},      // just under a day
    {"NO NAME", 99.0, /*      */ " 1 NO NAME                    99.00"},      // a time makes it an entry
};

TEST(HallOfFame, EntriesLineUpWhateverTheirNameAndTime)
{
    for (const LayoutCase& c : LayoutCases) {
        SCOPED_TRACE(c.Name);
        StartDrillScreen();
        HallTable hall;
        hall[0] = HallEntry{c.Name, c.Time};
        FakeKeys("\r");
        // 1e12 seconds is slower than any entry, so no place is taken and the table is only shown.
        Play(hall, 1e12);  // no place: the table is only shown
        EXPECT_EQ(TrimmedRow(EntryRow(1)), c.Row);
    }
}

TEST(HallOfFame, AnEntryAtTheEmptyTimeIsAnEmptyPlaceWhateverItsName)
{
    StartDrillScreen();
    HallTable hall;
    // Place 1 gets a name but keeps the default time; place 2 gets the time 1e11 but keeps the
    // default name. Both are expected to show as bare place numbers.
    hall[0].Name = "JD";
    hall[1].Time = 1e11;
    FakeKeys("\r");
    Play(hall, 1e12, 41);
    EXPECT_EQ(TrimmedRow(EntryRow(1)), " 1");
    EXPECT_EQ(TrimmedRow(EntryRow(2)), " 2");
    EXPECT_EQ(TrimmedRow(20), "GAME PLAYED 41 TIMES");
}

struct CountCase {
    double GamesPlayed;
    const char* Line;
};

// The file holds 11 significant digits: greater counts show as the greatest it holds exactly.
TEST(HallOfFame, TheGamesPlayedLineShowsAWholeNumberAndNeverWraps)
{
    // Counts are rounded to whole numbers (41.5 shows as 42). Beyond 11 digits either way, they
    // show as plus or minus 99999999999, which keeps the line on one row.
    const CountCase cases[] = {
        {42, "GAME PLAYED 42 TIMES"},
        {41.5, "GAME PLAYED 42 TIMES"},
        {0, "GAME PLAYED 0 TIMES"},
        {99999999999, "GAME PLAYED 99999999999 TIMES"},
        {1e11, "GAME PLAYED 99999999999 TIMES"},
        {1e300, "GAME PLAYED 99999999999 TIMES"},
        {-7, "GAME PLAYED -7 TIMES"},
        {-1e300, "GAME PLAYED -99999999999 TIMES"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.Line);
        StartDrillScreen();
        HallTable hall;
        FakeKeys("\r");
        Play(hall, 1e12, c.GamesPlayed);
        EXPECT_EQ(TrimmedRow(20), c.Line);
        EXPECT_EQ(TrimmedRow(21), "") << "nothing wraps onto the next row";
        EXPECT_EQ(CursorRow(), 20) << "one line end after the line, one empty line";
    }
}

struct MeasuredCase {
    int Hour, Minute, Second, Hundredths;  // the game's start
    const char* Time;                      // its time as the file writes it
};

// A time measured on the clock and the same time read back from the file are one time, so
// the newer goes after the older. From these starts the floating times of day subtract to
// a little less than the time written.
TEST(HallOfFame, AMeasuredTimeTiesWithTheSameTimeReadFromTheFile)
{
    // The last start, 23:59:59.92, plus 23.45 s ends after midnight, so SecondsSince has to count
    // across the day's end.
    const MeasuredCase cases[] = {
        {1, 2, 3, 4, "0.16"},
        {12, 34, 56, 78, "12.57"},
        {23, 59, 59, 92, "23.45"},  // across midnight
    };
    for (const MeasuredCase& c : cases) {
        SCOPED_TRACE(c.Time);
        StartDrillScreen();
        FakeSetTimeOfDay(c.Hour, c.Minute, c.Second, c.Hundredths);
        const double start = TimeOfDaySeconds();
        const double fromFile = *ParseNumberText(c.Time);
        // The fake clock advances by the file's time rounded to whole milliseconds, for example
        // 12.57 s becomes 12570 ms.
        FakeAdvanceMs(std::lround(fromFile * 1000));
        HallTable hall;
        hall[0] = HallEntry{"OLD", fromFile};
        // The measured time must equal the time read from the file, so it ties with OLD and takes
        // place 2.
        EXPECT_EQ(PlaceFor(hall, SecondsSince(start)), 2);
    }
}

}  // namespace
