// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "drill_screen.h"
#include "tablerun/tasks.h"

namespace {

TEST(MakeTasks, EveryDrawKeepsTheRulesAndAllSixteenProductsOccur)
{
    std::set<int> products;
    std::set<std::pair<int, int>> pairs;
    // Over 2000 seeds, every drawn set keeps the rules. All 17 pairs of factors in 3 to 9 appear:
    // they differ, one is at least 6, and the product is at least 20. They give only 16 products,
    // since 3 × 8 and 4 × 6 are both 24.
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        SeedRandom(seed);
        std::set<int> seen;
        for (const Task& task : MakeTasks()) {
            const int a = task.FirstFactor, b = task.SecondFactor;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " task " << a << " * " << b);
            EXPECT_TRUE(a >= 3 && a <= 9 && b >= 3 && b <= 9);
            EXPECT_NE(a, b);
            EXPECT_TRUE(a >= 6 || b >= 6);
            EXPECT_EQ(task.Product, a * b);
            EXPECT_GE(task.Product, 20);
            // insert gives false when the product is already in this set.
            EXPECT_TRUE(seen.insert(task.Product).second) << "product repeated";
            products.insert(task.Product);
            pairs.insert({a, b});
        }
    }
    EXPECT_EQ(products.size(), 16u);
    EXPECT_EQ(pairs.size(), 34u) << "both orders of the 17 pairs";
}

// Task 1 is 7 * 8; the other four are answered right at once.
const TaskSet Tasks{{{7, 8, 56}, {3, 7, 21}, {4, 8, 32}, {5, 9, 45}, {6, 9, 54}}};
// The right answers to tasks 2 to 5, each ended by Enter.
const char OtherAnswers[] = "21\r32\r45\r54\r";

struct AnswerCase {
    const char* Typed;
    const char* Verdict;  // the line after the first prompt; nullptr when the answer is taken
};

// A leading zero and a plus sign are taken. Blanks, exponents, decimals and numbers past 16 bits
// are refused as integers, and 55 is a wrong answer.
const AnswerCase AnswerCases[] = {
    {"56", nullptr},
    {"056", nullptr},
    {"+56", nullptr},
    {"55", "ANSWER INCORRECT"},
    {"", "ERROR IN INTEGER VALUE"},
    {" 56", "ERROR IN INTEGER VALUE"},
    {"56 ", "ERROR IN INTEGER VALUE"},
    {"1e3", "ERROR IN INTEGER VALUE"},
    {"12.0", "ERROR IN INTEGER VALUE"},
    {"100056", "ERROR IN INTEGER VALUE"},  // beyond 16 bits: not a wrong answer
};

TEST(AskTasks, AnswersAreTakenOrRefusedWithTheBell)
{
    for (const AnswerCase& c : AnswerCases) {
        SCOPED_TRACE(std::string("typed \"") + c.Typed + "\"");
        StartDrillScreen();
        // For a refused answer the right one is typed next, so the same task is asked once more.
        FakeKeys(std::string(c.Typed) + "\r");
        if (c.Verdict)
            FakeKeys("56\r");
        FakeKeys(OtherAnswers);
        AskTasks(Tasks);
        EXPECT_EQ(FakeKeysLeft(), 0);
        // The blanks pad the expected row to 12 characters, so an empty answer and a long one are
        // compared alike.
        EXPECT_EQ(FakeRowText(3).substr(0, 12), ("7 * 8 = " + std::string(c.Typed) + "    ").substr(0, 12));
        if (!c.Verdict) {
            EXPECT_EQ(FakeBells(), 0);
            EXPECT_EQ(TrimmedRow(4), "3 * 7 = 21");
            continue;
        }
        EXPECT_EQ(FakeBells(), 1);
        EXPECT_EQ(TrimmedRow(4), c.Verdict);
        EXPECT_EQ(TrimmedRow(5), "7 * 8 = 56") << "the same task again";
        EXPECT_EQ(TrimmedRow(6), "3 * 7 = 21");
    }
}

TEST(AskTasks, AWrongTaskIsAskedAgainAsOftenAsNeededAndNothingFollowsTheLastAnswer)
{
    StartDrillScreen();
    // Three wrong answers before the right one give three bells. The attempts and verdicts fill
    // rows 3 to 8, the right answer row 9, and the four other tasks rows 10 to 13.
    FakeKeys("1\r2\rx\r56\r");
    FakeKeys(OtherAnswers);
    AskTasks(Tasks);
    EXPECT_EQ(FakeBells(), 3);
    EXPECT_EQ(TrimmedRow(9), "7 * 8 = 56");
    EXPECT_EQ(TrimmedRow(13), "6 * 9 = 54");
    // Nothing is written after the last answer.
    EXPECT_EQ(TrimmedRow(14), "");
    EXPECT_EQ(CursorRow(), 12) << "the cursor waits at the start of the next line";
    EXPECT_EQ(CursorColumn(), 1);
}

TEST(AskTasks, TheGameClockCountsTheTimeSpentTyping)
{
    StartDrillScreen();
    FakeKeys("56\r", 1500);
    FakeKeys(OtherAnswers);
    const long long before = FakeNowMs();
    AskTasks(Tasks);
    // Each of the three keys of "56\r" comes after 1500 ms, so the game takes at least 4500 ms.
    EXPECT_GE(FakeNowMs() - before, 1500 * 3);
}

TEST(IntegerText, DigitsWithoutBlanksOrLeadingZeros)
{
    EXPECT_EQ(IntegerText(7), "7");
    EXPECT_EQ(IntegerText(0), "0");
    // The ends of the 16-bit range the answers are read in.
    EXPECT_EQ(IntegerText(-32767), "-32767");
    EXPECT_EQ(IntegerText(32767), "32767");
}

}  // namespace
