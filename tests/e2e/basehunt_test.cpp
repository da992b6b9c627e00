// SPDX-License-Identifier: MIT
// basehunt played in a terminal: the screen read back cell by cell, the clock
// set by libfaketime, and the tones taken from ALSA's file device.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "session_helpers.h"
#include "support/digits_in_base.h"
#include "sound_capture.h"
#include "terminal_session.h"

namespace {

// Esc is sent as a single byte to end a run. F3 is the three bytes ESC O R.
constexpr int Esc = 27;
const std::string F3 = "\033OR";

// The text of columns from..to of a row, one cell each.
std::string Cells(TerminalSession* s, int row, int from, int to)
{
    // Each cell adds its whole Text. A box-drawing cell therefore adds a multi-byte character, and
    // the result can be longer in bytes than the number of columns.
    std::string text;
    for (int column = from; column <= to; ++column)
        text += CellAt(s, column, row).Text;
    return text;
}

// Window 1's interior row r (1-22), as it reads.
std::string MessageLine(TerminalSession* s, int r)
{
    // Interior row r sits on screen row r+2, because the frame's top edge is on row 2, so r=1 is
    // row 3. Columns 2 to 25 are the 24 cells inside the frame at columns 1 and 26.
    return TrimmedRight(Cells(s, r + 2, 2, 25));
}

// A figure of the score panel: GUESSES row 3, TIME 5, SCORE 7, TOP 9.
std::string Figure(TerminalSession* s, int row)
{
    // The four cells just inside the frame at column 40. Guess matches these against a count
    // formatted as %4d, such as "   3".
    return Cells(s, row, 36, 39);
}

// The output written so far is all taken in: the program waits for a key or sounds a tone.
bool Settled(TerminalSession* s)
{
    return WaitUntilIdle(s);
}

// Polls done, letting WaitUntilIdle take in output for up to 20 ms between checks. Returns false
// once timeoutMs has passed without done becoming true.
template <typename Condition>
bool WaitUntil(TerminalSession* s, Condition done, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WaitUntilIdle(s, 20);  // takes in the program's output meanwhile
    }
    return true;
}

// The game waits at a fresh "YOUR GUESS? " with nothing typed after it.
bool AtFreshPrompt(TerminalSession* s)
{
    // "YOUR GUESS? " takes 12 cells from column 2, ending at column 13, so a fresh prompt leaves
    // the cursor at 14. Rows 3 to 24 are window 1's interior, and row-2 turns the cursor's screen
    // row back into an interior row.
    const int row = CursorRow(s);
    return row >= 3 && row <= 24 && CursorColumn(s) == 14 && MessageLine(s, row - 2) == "YOUR GUESS?";
}

// The latest verdict in window 1, or "" when none is shown.
std::string LatestVerdict(TerminalSession* s)
{
    // Scans from the bottom, so the newest verdict on screen wins. Prompts and other messages in
    // between are skipped.
    for (int r = 22; r >= 1; --r) {
        const std::string line = MessageLine(s, r);
        if (line == "TOO SMALL" || line == "TOO LARGE" || line == "RIGHT")
            return line;
    }
    return "";
}

struct Play {
    TerminalSession* Session = nullptr;
    int Base = 16;
    int Guesses = 0;  // valid guesses in this game
    std::vector<std::string> Verdicts;
};

TerminalSession* StartBasehunt(const std::string& fakeTime = "", std::vector<std::string> environment = {})
{
    SessionOptions options;
    options.FakeTime = fakeTime;
    options.Environment = std::move(environment);
    return StartSession(ProgramPath("basehunt"), options);
}

// A clock that stands still, so that every run draws the same numbers. Waits
// are on the monotonic clock, which must keep running for them to end.
TerminalSession* StartWithStandingClock()
{
    // Passing FAKETIME_DONT_FAKE_MONOTONIC=1 leaves the monotonic clock real, so waits still end
    // while the wall clock stands still.
    return StartBasehunt("2026-12-16 10:00:00", {"FAKETIME_DONT_FAKE_MONOTONIC=1"});
}

bool ChooseBase(Play& play, int base)
{
    play.Base = base;
    if (!WaitForText(play.Session, 4, "(2/8/10/16)?"))
        return false;
    SendKeys(play.Session, std::to_string(base) + "\r");
    // Waits for the guess prompt and then for idle, so that the panel and window 1 are fully drawn
    // before the caller reads them.
    return WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); }) && Settled(play.Session);
}

// Types one valid guess and waits for its verdict. Out: the verdict.
bool Guess(Play& play, long value, std::string& verdict)
{
    if (!WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); }))
        return false;
    SendKeys(play.Session, InBase(value, play.Base) + "\r");
    // The count goes up before the wait, because the GUESSES figure is the signal that this guess
    // has been taken in. The previous verdict may still be on screen, so waiting for a verdict
    // alone could read the old one. The third guess, for example, waits for "   3".
    ++play.Guesses;
    char count[8];
    std::snprintf(count, sizeof count, "%4d", play.Guesses);
    if (!WaitUntil(play.Session, [&] { return Figure(play.Session, 3) == count; }) || !Settled(play.Session))
        return false;
    verdict = LatestVerdict(play.Session);
    play.Verdicts.push_back(verdict);
    return !verdict.empty();
}

// Sends an empty line and waits until it is refused and the prompt is back.
bool RefuseEmptyLine(Play& play)
{
    if (!WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); }))
        return false;
    // The bell count is taken before sending, so that the wait below sees this line's bell and not
    // an earlier one.
    const int bells = BellCount(play.Session);
    SendKeys(play.Session, "\r");
    // The bell comes with the message line, so the prompt seen after it is the next one.
    return WaitUntil(play.Session, [&] { return BellCount(play.Session) > bells && AtFreshPrompt(play.Session); });
}

// Halves the range until the guess is right. Out: the hidden number.
bool FindNumber(Play& play, long& hidden)
{
    // Searches 256 to 4095 (256 to 2047 in base 2) by halving. The first guess is (256+4095)/2 =
    // 2175. The loop stops once the verdict is RIGHT and QUIT: ESC has appeared on row 21.
    long low = 256;
    long high = play.Base == 2 ? 2047 : 4095;
    while (low <= high) {
        hidden = (low + high) / 2;
        std::string verdict;
        if (!Guess(play, hidden, verdict))
            return false;
        if (verdict == "RIGHT")
            return WaitForText(play.Session, 21, "QUIT: ESC") && Settled(play.Session);
        if (verdict == "TOO SMALL")
            low = hidden + 1;
        else
            high = hidden - 1;
    }
    // The range ran empty without a RIGHT verdict.
    return false;
}

bool EndRun(Play& play, int& exitCode)
{
    SendKeys(play.Session, std::string(1, static_cast<char>(Esc)));
    return WaitForExit(play.Session, exitCode);
}

TEST(Basehunt, ThePlayScreenHasItsFramesLabelsAndFiguresInTheirCellsAndColours)
{
    Play play;
    SessionScope run(play.Session = StartBasehunt());
    ASSERT_NE(play.Session, nullptr);
    ASSERT_TRUE(WaitForText(play.Session, 4, "(2/8/10/16)?"));
    ASSERT_TRUE(Settled(play.Session));
    EXPECT_EQ(MessageLine(play.Session, 1), "CHOOSE BASE");
    EXPECT_EQ(MessageLine(play.Session, 2), "(2/8/10/16)?");
    // "(2/8/10/16)?" covers columns 2 to 13, then comes one blank, so the cursor waits at 15.
    EXPECT_EQ(CursorColumn(play.Session), 15);
    ASSERT_TRUE(ChooseBase(play, 16)) << ScreenText(play.Session);
    EXPECT_EQ(MessageLine(play.Session, 1), "YOUR GUESS?") << "the game starts window 1 afresh";

    EXPECT_EQ(Cells(play.Session, 1, 1, 40), " BASEHUNT, Ver 1.2" + std::string(22, ' '));
    EXPECT_EQ(CellAt(play.Session, 2, 1).Foreground, TerminalYellow);
    EXPECT_EQ(CellAt(play.Session, 2, 1).Background, TerminalBlack);
    // "═" takes several bytes, so h24 is built by repeating it. Halving the byte count gives
    // exactly 12 of them, because every character in h24 has the same length.
    const std::string h24 = [] { std::string s; for (int i = 0; i < 24; ++i) s += "═"; return s; }();
    const std::string h12 = h24.substr(0, h24.size() / 2);
    EXPECT_EQ(Cells(play.Session, 2, 1, 40), "╔" + h24 + "╗╔" + h12 + "╗");
    EXPECT_EQ(Cells(play.Session, 11, 27, 40), "╚" + h12 + "╝");
    EXPECT_EQ(Cells(play.Session, 12, 27, 40), "╔" + h12 + "╗");
    EXPECT_EQ(Cells(play.Session, 17, 27, 40), "║            ║") << "window 4 has one line";
    EXPECT_EQ(Cells(play.Session, 22, 27, 40), "╚" + h12 + "╝");
    EXPECT_EQ(Cells(play.Session, 25, 1, 26), "╚" + h24 + "╝");
    EXPECT_EQ(Cells(play.Session, 24, 27, 40), std::string(14, ' '));
    EXPECT_EQ(CellAt(play.Session, 1, 2).Foreground, TerminalYellow);

    EXPECT_EQ(Cells(play.Session, 3, 28, 39), "GUESSES:   0");
    EXPECT_EQ(Cells(play.Session, 5, 28, 39), "TIME:      0");
    EXPECT_EQ(Cells(play.Session, 7, 28, 39), "SCORE:   410");
    EXPECT_EQ(Cells(play.Session, 9, 28, 39), "TOP:        ");
    EXPECT_EQ(Cells(play.Session, 13, 28, 39), "GUESS       ");
    EXPECT_EQ(Cells(play.Session, 14, 28, 39), "HEXADECIMAL ");
    for (int column : {28, 33, 36, 39}) {
        EXPECT_EQ(CellAt(play.Session, column, 7).Foreground, TerminalBlack) << "SCORE, column " << column;
        EXPECT_EQ(CellAt(play.Session, column, 7).Background, TerminalGreen) << "SCORE, column " << column;
    }
    // "SCORE:" covers columns 28 to 33 and the figure covers 36 to 39, so column 34 lies in the
    // gap, which keeps the black background.
    EXPECT_EQ(CellAt(play.Session, 34, 7).Background, TerminalBlack) << "between label and figure";
    EXPECT_EQ(CellAt(play.Session, 39, 5).Foreground, TerminalYellow);
    EXPECT_EQ(CellAt(play.Session, 39, 5).Background, TerminalBlack);

    long hidden = 0;
    ASSERT_TRUE(FindNumber(play, hidden)) << ScreenText(play.Session);
    // Window 4's interior line, on row 17, shows the last guess in decimal.
    EXPECT_EQ(TrimmedRight(Cells(play.Session, 17, 28, 39)), std::to_string(hidden)) << "the last guess in decimal";
    EXPECT_EQ(Cells(play.Session, 20, 28, 39), "AGAIN: F3   ");
    EXPECT_EQ(Cells(play.Session, 21, 28, 39), "QUIT: ESC   ");
    for (int column : {35, 36}) {
        EXPECT_TRUE(CellAt(play.Session, column, 20).Blink) << "F3, column " << column;
        EXPECT_EQ(CellAt(play.Session, column, 20).Foreground, TerminalYellow);
    }
    EXPECT_FALSE(CellAt(play.Session, 28, 20).Blink);
    int exitCode = -1;
    ASSERT_TRUE(EndRun(play, exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST(Basehunt, InvalidLinesAreAnsweredWithABellAndDoNotCountAsGuesses)
{
    Play play;
    SessionScope run(play.Session = StartBasehunt());
    ASSERT_TRUE(ChooseBase(play, 8));
    const int bellsBefore = BellCount(play.Session);
    SendKeys(play.Session, "\r");
    // Each refused line adds two interior rows: the prompt with what was typed, and the message
    // under it. The first message is therefore on row 2 and the second on row 4.
    ASSERT_TRUE(WaitUntil(play.Session, [&] { return MessageLine(play.Session, 2) == "ILLEGAL CHARACTER"; }));
    ASSERT_TRUE(WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); }));
    SendKeys(play.Session, "19A\r");
    ASSERT_TRUE(WaitUntil(play.Session, [&] { return MessageLine(play.Session, 4) == "ILLEGAL DIGIT A"; }));
    ASSERT_TRUE(WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); }));
    EXPECT_EQ(Figure(play.Session, 3), "   0");
    // One bell for each refused line, and neither of them counts as a guess.
    EXPECT_EQ(BellCount(play.Session) - bellsBefore, 2);
    std::string verdict;
    // The guess 0 is sent as "0" in octal and counts as the first valid guess.
    ASSERT_TRUE(Guess(play, 0, verdict));
    EXPECT_EQ(verdict, "TOO SMALL");
    EXPECT_EQ(Figure(play.Session, 3), "   1");
    EXPECT_EQ(TrimmedRight(Cells(play.Session, 17, 28, 39)), "0");
}

// With the clock standing still the hidden number is the same in every run:
// a first run finds it, a second guesses it at once.
TEST(Basehunt, ARightFirstGuessMadeAtOnceScoresFourHundred)
{
    // Kept outside the first run's scope so that the second run, drawn from the same standing
    // clock, can guess it at once.
    long hidden = 0;
    {
        Play play;
        SessionScope run(play.Session = StartWithStandingClock());
        ASSERT_TRUE(ChooseBase(play, 16));
        ASSERT_TRUE(FindNumber(play, hidden)) << ScreenText(play.Session);
        int exitCode = -1;
        ASSERT_TRUE(EndRun(play, exitCode));
    }
    Play play;
    SessionScope run(play.Session = StartWithStandingClock());
    ASSERT_TRUE(ChooseBase(play, 16));
    std::string verdict;
    ASSERT_TRUE(Guess(play, hidden, verdict));
    EXPECT_EQ(verdict, "RIGHT");
    EXPECT_EQ(Cells(play.Session, 7, 28, 39), "SCORE:   400");
}

TEST(Basehunt, AGameAcrossMidnightShowsASmallPositiveTime)
{
    Play play;
    // The leading "@" makes libfaketime start at this time and then let the clock run, so the game
    // starts two seconds before midnight.
    SessionScope run(play.Session = StartBasehunt("@2026-12-16 23:59:58"));
    ASSERT_TRUE(ChooseBase(play, 10));
    // Refused lines move the time on; they are sent until the clock has passed midnight.
    while (std::atoi(Figure(play.Session, 5).c_str()) < 3)
        ASSERT_TRUE(RefuseEmptyLine(play));
    long hidden = 0;
    ASSERT_TRUE(FindNumber(play, hidden)) << ScreenText(play.Session);
    const int seconds = std::atoi(Figure(play.Session, 5).c_str());
    EXPECT_GE(seconds, 3);
    EXPECT_LT(seconds, 60);
    int exitCode = -1;
    ASSERT_TRUE(EndRun(play, exitCode));
    EXPECT_EQ(exitCode, 0);
    // The summary's date has moved on to the next day.
    EXPECT_NE(ScreenText(play.Session).find(" DATE: Thu-17-December-2026 00:00:"), std::string::npos)
        << ScreenText(play.Session);
}

TEST(Basehunt, TheSecondGamesTopIsTheFirstGamesScoreAndEscEndsWithTheSummary)
{
    Play play;
    SessionScope run(play.Session = StartBasehunt());
    ASSERT_TRUE(ChooseBase(play, 2));
    long hidden = 0;
    ASSERT_TRUE(FindNumber(play, hidden));
    const std::string firstScore = Figure(play.Session, 7);
    SendKeys(play.Session, F3);
    // F3 starts a second game; the TOP figure is blank until that game shows it.
    ASSERT_TRUE(WaitUntil(play.Session, [&] { return Figure(play.Session, 9) != "    "; }));
    EXPECT_EQ(Figure(play.Session, 9), firstScore);
    EXPECT_EQ(Figure(play.Session, 3), "   0");
    EXPECT_EQ(TrimmedRight(Cells(play.Session, 17, 28, 39)), "") << "window 4 starts empty";
    EXPECT_EQ(Cells(play.Session, 14, 28, 39), "BINARY      ");
    // The panel's GUESSES count restarts at 0, and Guess compares against play.Guesses, so the two
    // must be reset together.
    play.Guesses = 0;
    ASSERT_TRUE(FindNumber(play, hidden));
    int exitCode = -1;
    ASSERT_TRUE(EndRun(play, exitCode));
    EXPECT_EQ(exitCode, 0);
    // After Esc, row 1 is blank, the summary is on row 2 and row 3 is blank again.
    EXPECT_EQ(TrimmedRight(RowText(play.Session, 1)), "");
    const std::string summary = RowText(play.Session, 2);
    EXPECT_EQ(summary.substr(0, 7), " DATE: ") << summary;
    EXPECT_NE(summary.find("   ELAPSED: 00:0"), std::string::npos) << summary;
    EXPECT_EQ(TrimmedRight(RowText(play.Session, 3)), "");
    std::string difference;
    EXPECT_TRUE(TerminalModesRestored(play.Session, difference)) << difference;
}

TEST(Basehunt, OnFortyColumnsTheWholeSummaryLineIsLeftOnTheTerminalBrokenBetweenWords)
{
    Play play;
    SessionOptions options;
    options.Columns = 40;
    SessionScope run(play.Session = StartSession(ProgramPath("basehunt"), options));
    ASSERT_TRUE(ChooseBase(play, 10)) << ScreenText(play.Session);
    long hidden = 0;
    ASSERT_TRUE(FindNumber(play, hidden)) << ScreenText(play.Session);
    int exitCode = -1;
    ASSERT_TRUE(EndRun(play, exitCode));
    EXPECT_EQ(exitCode, 0);
    // Sixty characters: ELAPSED and its time go on the next row whole. (Where they
    // stand depends on the emulator: libvterm keeps one saved cursor for both screens.)
    int row = 1;
    // Finds the first row that begins with " DATE: ".
    while (row < 25 && RowText(play.Session, row).rfind(" DATE: ", 0) != 0)
        ++row;
    const std::regex date(R"( DATE: \w{3}-\d{1,2}-\w+-\d{4} \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(Row(play.Session, row), date)) << ScreenText(play.Session);
    const std::regex elapsed(R"(ELAPSED: \d\d:\d\d:\d\d\.\d\d)");
    EXPECT_TRUE(std::regex_match(Row(play.Session, row + 1), elapsed)) << ScreenText(play.Session);
    // The cursor is left on the row below the two summary rows.
    EXPECT_EQ(CursorRow(play.Session), row + 2);
}

// Ends a run that is still playing, as Ctrl-C does.
void BreakOff(TerminalSession* session)
{
    // "\x03" is the byte Ctrl-C sends, and the run is expected to end with exit code 255.
    SendKeys(session, "\x03");
    int exitCode = -1;
    EXPECT_TRUE(WaitForExit(session, exitCode));
    EXPECT_EQ(exitCode, 255);
}

struct KeypadCase {
    const char* Mode;
    std::string BaseSixteen;  // 16 and Enter
    std::string Guess;        // 800 and Enter
    std::string Operators;    // + - * / and the point
};

TEST(Basehunt, TheKeypadTypesItsCharactersInEitherKeypadMode)
{
    // In numeric mode the keypad sends plain characters; in application mode it sends ESC O
    // sequences. Both should type the same text.
    const KeypadCase cases[] = {
        {"numeric", "16\r", "800\r", "+-*/."},
        {"application", "\x1bOq\x1bOv\x1bOM", "\x1bOx\x1bOp\x1bOp\x1bOM", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn"},
    };
    for (const KeypadCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        Play play;
        SessionScope run(play.Session = StartBasehunt());
        ASSERT_TRUE(WaitForText(play.Session, 4, "(2/8/10/16)?"));
        ASSERT_TRUE(Settled(play.Session));
        SendKeys(play.Session, c.BaseSixteen);
        ASSERT_TRUE(WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); })) << ScreenText(play.Session);
        EXPECT_EQ(Cells(play.Session, 14, 28, 39), "HEXADECIMAL ");
        SendKeys(play.Session, c.Guess);
        ASSERT_TRUE(WaitUntil(play.Session, [&] { return Figure(play.Session, 3) == "   1"; }))
            << ScreenText(play.Session);
        EXPECT_EQ(TrimmedRight(Cells(play.Session, 17, 28, 39)), "2048") << "800 in decimal";
        ASSERT_TRUE(WaitUntil(play.Session, [&] { return AtFreshPrompt(play.Session); }));
        SendKeys(play.Session, c.Operators);
        // Five characters typed after the prompt's column 14 move the cursor to 19.
        ASSERT_TRUE(WaitUntil(play.Session, [&] { return CursorColumn(play.Session) == 19; }));
        EXPECT_EQ(MessageLine(play.Session, CursorRow(play.Session) - 2), "YOUR GUESS? +-*/.");
        BreakOff(play.Session);
    }
}

struct UnusedKeyCase {
    const char* Key;
    const char* Bytes;
};

TEST(Basehunt, KeysNothingUsesSoundTheBellOnceAtThePromptAndChangeNothing)
{
    const UnusedKeyCase cases[] = {
        {"Alt-x", "\x1bx"},
        {"Shift-F3 from xterm", "\x1b[1;2R"},
        {"Shift-F3 from a VT220 or rxvt", "\x1b[25~"},
        {"Ctrl-Up", "\x1b[1;5A"},
        {"the euro sign, which code page 437 lacks", "\xe2\x82\xac"},
        {"an unknown CSI sequence", "\x1b[99z"},
        {"Ctrl-\\, a key and not the quit signal", "\x1c"},
    };
    Play play;
    SessionScope run(play.Session = StartBasehunt());
    ASSERT_TRUE(ChooseBase(play, 16));
    // Each key must ring exactly one bell and leave the prompt fresh, with nothing typed.
    for (const UnusedKeyCase& c : cases) {
        const int bells = BellCount(play.Session);
        SendKeys(play.Session, c.Bytes);
        ASSERT_TRUE(WaitUntil(play.Session, [&] { return BellCount(play.Session) > bells; })) << c.Key;
        ASSERT_TRUE(Settled(play.Session)) << c.Key;
        EXPECT_EQ(BellCount(play.Session), bells + 1) << c.Key;
        EXPECT_TRUE(AtFreshPrompt(play.Session)) << c.Key << "\n" << ScreenText(play.Session);
    }
    // None of the keys counted as a guess.
    EXPECT_EQ(Figure(play.Session, 3), "   0");
    // Ctrl-Z hands the terminal's own modes back; play takes its own again, Ctrl-\ still a key.
    // (The harness's child has no shell to stop it for, so it goes on at once.)
    SendSignal(play.Session, SIGTSTP);
    ASSERT_TRUE(Settled(play.Session));
    const int bells = BellCount(play.Session);
    SendKeys(play.Session, "\x1c");
    ASSERT_TRUE(WaitUntil(play.Session, [&] { return BellCount(play.Session) > bells; }));
    std::string verdict;
    ASSERT_TRUE(Guess(play, 256, verdict)) << "the run goes on";
    BreakOff(play.Session);
}

TEST(Basehunt, KeysTypedBeforeTheProgramStartsAreFlushedAtTheFirstPrompt)
{
    // The shell holds the program back until the keys are in the terminal's input.
    SessionOptions options = WithArguments(
        {"-c", "while [ ! -e go ]; do sleep 0.01; done; exec \"$0\"", ProgramPath("basehunt")});
    Play play;
    SessionScope run(play.Session = StartSession("/bin/sh", options));
    SendKeys(play.Session, "16\r");
    // Creating "go" lets the waiting shell exec the program, so the keys sent above are already in
    // the terminal's input when it starts.
    std::ofstream(SessionDirectory(play.Session) + "/go").put('\n');
    ASSERT_TRUE(WaitForText(play.Session, 4, "(2/8/10/16)?")) << ScreenText(play.Session);
    ASSERT_TRUE(Settled(play.Session));
    // The typed-ahead "16\r" was discarded and did not answer the question.
    EXPECT_EQ(MessageLine(play.Session, 2), "(2/8/10/16)?") << "nothing typed at the prompt";
    EXPECT_EQ(CursorColumn(play.Session), 15);
    ASSERT_TRUE(ChooseBase(play, 8));
    EXPECT_EQ(Cells(play.Session, 14, 28, 39), "OCTAL       ");
    BreakOff(play.Session);
}

// The screen with each row's trailing blanks dropped, rows joined by line ends.
std::string TrimmedScreen(TerminalSession* s)
{
    std::string text;
    // Thirty rows, because the program-error sessions below are started with 30 rows.
    for (int row = 1; row <= 30; ++row)
        text += TrimmedRight(RowText(s, row)) + "\n";
    return text;
}

TEST(Basehunt, EveryProgramErrorWritesItsLineAndEndsAtOnceWithExitCode70)
{
    const struct {
        const char* Fault;
        const char* Shown;  // rows, trimmed, as they follow each other on the screen
    } cases[] = {
        {"frame", "Program error: Window frame 3 out of bou\nnds"},
        {"interior", "Program error: Window 2 out of bounds\n"},
        {"prompt", "\n║CHOOSE BASE             ║║            ║\n║Program error: prompt to║║            ║\n║o long"},
        {"note", "\n║                        ║║            ║\n║Program error           ║║            ║\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        SessionOptions options;
        options.Arguments = {c.Fault};
        options.Rows = 30;  // the replayed last screen and the line below it fit without scrolling
        SessionScope run(StartSession(PROGRAM_ERROR_PROBE_PATH, options));
        ASSERT_NE(run.Session, nullptr);
        int exitCode = -1;
        ASSERT_TRUE(WaitForExit(run.Session, exitCode));
        EXPECT_EQ(exitCode, 70);
        const std::string screen = TrimmedScreen(run.Session);
        EXPECT_NE(screen.find(c.Shown), std::string::npos) << screen;
        // No "NO FAULT" on screen means nothing ran after the error.
        EXPECT_EQ(screen.find("NO FAULT"), std::string::npos) << "the run ends at once";
        EXPECT_EQ(screen.find("DATE:"), std::string::npos) << "no summary";
        std::string difference;
        EXPECT_TRUE(TerminalModesRestored(run.Session, difference)) << difference;
    }
}

struct ExpectedTone {
    double Frequency;
    double LengthMs;
};

void ExpectTone(const CapturedTone& heard, const ExpectedTone& expected, const std::string& what)
{
    // Both frequency and length may differ from the expected values by up to 3, in Hz and ms.
    EXPECT_NEAR(heard.Frequency, expected.Frequency, 3) << what;
    EXPECT_NEAR(heard.LengthMs, expected.LengthMs, 3) << what;
}

TEST(Basehunt, VerdictTonesAndTheVictoryTuneSoundThroughTheSoundDevice)
{
    Play play;
    SessionScope run(play.Session = StartBasehunt());
    ASSERT_TRUE(ChooseBase(play, 16));
    long hidden = 0;
    ASSERT_TRUE(FindNumber(play, hidden));
    int exitCode = -1;
    ASSERT_TRUE(EndRun(play, exitCode));
    const std::vector<CapturedTone> tones = CapturedTones(SoundCapturePath(play.Session));

    const ExpectedTone tooSmall{130, 100}, tooLarge{523, 50};
    const ExpectedTone victory[] = {{261, 100}, {329, 100}, {392, 100}, {440, 100}, {466, 100},
                                    {440, 50},  {392, 100}, {293, 100}, {370, 100}, {440, 100},
                                    {493, 100}, {523, 100}, {493, 50},  {440, 100}};
    // Every verdict but the last, RIGHT, sounded one tone; the victory tune's 14 notes follow
    // them.
    const std::size_t wrong = play.Verdicts.size() - 1;
    ASSERT_EQ(tones.size(), wrong + std::size(victory));
    for (std::size_t i = 0; i < wrong; ++i)
        ExpectTone(tones[i], play.Verdicts[i] == "TOO SMALL" ? tooSmall : tooLarge, play.Verdicts[i]);
    for (std::size_t i = 0; i < std::size(victory); ++i) {
        const std::string what = "victory note " + std::to_string(i + 1);
        ExpectTone(tones[wrong + i], victory[i], what);
        if (i > 0) {
            // Notes follow each other after 20 ms, except the eighth, which comes 220 ms after the
            // seventh.
            EXPECT_NEAR(GapMs(tones[wrong + i - 1], tones[wrong + i]), i == 7 ? 220 : 20, 3) << what;
        }
    }
}

}  // namespace
