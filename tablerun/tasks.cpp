// SPDX-License-Identifier: MIT
#include "tasks.h"

#include <algorithm>
#include <optional>

#include "platform/console.h"
#include "platform/text.h"
#include "toolkit/intcheck.h"
#include "toolkit/startup.h"

namespace {

constexpr int LowestFactor = 3;
constexpr int HighestFactor = 9;
constexpr int SmallFactorLimit = 5;  // two factors of 5 or less make too easy a task
constexpr int LowestProduct = 20;

// One draw of two factors; none when a rule rejects it. Every draw takes two random numbers.
std::optional<Task> DrawTask()
{
    // Each factor is drawn from 3 to 9, and both are drawn before any rule is tested.
    const int a = RandomBetween(LowestFactor, HighestFactor);
    const int b = RandomBetween(LowestFactor, HighestFactor);
    const bool bothSmall = a <= SmallFactorLimit && b <= SmallFactorLimit;
    // 7 * 7 has equal factors, 4 * 5 has both at most 5, and 3 * 6 gives 18, below 20; each is
    // drawn again, while 4 * 6 = 24 is kept.
    if (a == b || bothSmall || a * b < LowestProduct)
        return std::nullopt;
    return Task{a, b, a * b};
}

}  // namespace

TaskSet MakeTasks()
{
    TaskSet tasks;
    for (auto slot = tasks.begin(); slot != tasks.end(); ++slot) {
        for (;;) {
            const std::optional<Task> task = DrawTask();
            // The lambda reads task only after the && below has found it present.
            const auto sameProduct = [&task](const Task& earlier) { return earlier.Product == task->Product; };
            // Only slots already filled are compared: once 3 * 8 holds 24, a later 4 * 6 or 8 * 3
            // is drawn again.
            if (task && std::none_of(tasks.begin(), slot, sameProduct)) {
                *slot = *task;
                break;
            }
        }
    }
    return tasks;
}

void AskTasks(const TaskSet& tasks)
{
    for (const Task& task : tasks) {
        const std::string prompt = IntegerText(task.FirstFactor) + " * " + IntegerText(task.SecondFactor) + " = ";
        // A wrong answer beeps and asks the same task again; the loop moves on only at the right
        // product.
        while (ReadInteger(prompt) != task.Product) {
            Beep();
            WriteLine("ANSWER INCORRECT");
        }
    }
}

int ReadInteger(const std::string& prompt)
{
    for (;;) {
        WriteText(FirstCharacters(prompt));
        // CheckInteger yields a 16-bit value or none; none beeps and prompts again.
        if (const std::optional<int16_t> value = CheckInteger(ReadTextLine()))
            return *value;
        Beep();
        WriteLine("ERROR IN INTEGER VALUE");
    }
}

std::string IntegerText(int value)
{
    return std::to_string(value);
}
