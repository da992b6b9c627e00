// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basehunt/notes.h"
#include "play_screen.h"
#include "platform/program.h"

namespace {

TEST(PlayNote, SoundsTheNoteForItsLengthThenTwentyMillisecondsOfSilence)
{
    const struct {
        const char* Name;
        int Octave, Length;
        int Frequency;
        long long Ms;
    } notes[] = {
        {"a", 4, 4, 440, 100},  {"a ", 4, 4, 440, 100}, {"c", 5, 8, 523, 50}, {"c", 3, 4, 130, 100},
        {"b ", 4, 4, 493, 100}, {"a#", 4, 4, 466, 100}, {"f#", 4, 3, 370, 133}, {"c ", 4, 1, 261, 400},
        {"d", 4, 4, 293, 100},  {"e ", 4, 4, 329, 100}, {"g", 4, 4, 392, 100},
    };
    for (auto n : notes) {
        SCOPED_TRACE(testing::Message() << "\"" << n.Name << "\" octave " << n.Octave << " length " << n.Length);
        FreshPlayScreen();
        PlayNote(n.Name, n.Octave, n.Length);
        ASSERT_EQ(FakeTones().size(), 1u);
        EXPECT_EQ(FakeTones()[0].Frequency, n.Frequency);
        EXPECT_EQ(FakeTones()[0].LengthMs, n.Ms);
        // The fake clock moves by the note's length plus the 20 ms of silence that follows it.
        EXPECT_EQ(FakeNowMs(), n.Ms + 20);
    }
}

TEST(PlayNote, ANameThatStartsNoSlotIsAProgramErrorWithoutATone)
{
    // Uppercase letters, flats, a lone sign, a blank and empty text are all refused, as is a name
    // with more after a valid sharp.
    for (const char* name : {"C", "h", "db", "#", " ", "", "c#d#x"}) {
        SCOPED_TRACE(testing::Message() << "\"" << name << "\"");
        WindowTable windows = FreshPlayScreen();
        EnterWindow(windows, 1);
        MoveCursor(1, 5);
        const std::optional<ProgramEnded> end = EndOfRun([name] { PlayNote(name, 4, 4); });
        ASSERT_TRUE(end) << "the run goes on";
        EXPECT_EQ(end->ExitCode, ProgramErrorExitCode);
        // The message is written at the cursor in window 1 and padded to the 24-column interior.
        EXPECT_EQ(InteriorRow(windows, 1, 5), "Program error" + Repeat(' ', 11));
        EXPECT_EQ(CursorRow(), 6) << "the line is ended";
        EXPECT_TRUE(FakeTones().empty());
    }
}

TEST(PlayNote, ALengthBelowOneIsAProgramErrorToo)
{
    FreshPlayScreen();
    // A length below one ends the run too, before any tone sounds.
    EXPECT_THROW(PlayNote("a", 4, 0), ProgramEnded);
    EXPECT_TRUE(FakeTones().empty());
}

TEST(VictoryTune, FourteenNotesWithAPauseAfterTheSeventh)
{
    FreshPlayScreen();
    VictoryTune();
    const struct {
        int Frequency;
        long long Ms;
    } expected[] = {{261, 100}, {329, 100}, {392, 100}, {440, 100}, {466, 100}, {440, 50}, {392, 100},
                    {293, 100}, {370, 100}, {440, 100}, {493, 100}, {523, 100}, {493, 50}, {440, 100}};
    const std::vector<ToneRecord>& tones = FakeTones();
    ASSERT_EQ(tones.size(), std::size(expected));
    long long start = 0;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i + 1);
        // The eighth note starts 200 ms later than the others would. Each seven-note half takes
        // 650 ms of notes plus 140 ms of silence, so 790 + 200 + 790 gives the 1780 checked below.
        if (i == 7)
            start += 200;
        EXPECT_EQ(tones[i].Frequency, expected[i].Frequency);
        EXPECT_EQ(tones[i].LengthMs, expected[i].Ms);
        EXPECT_EQ(tones[i].StartMs, start);
        start += expected[i].Ms + 20;
    }
    EXPECT_EQ(FakeNowMs(), 1780);
}

}  // namespace
