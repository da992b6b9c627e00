// SPDX-License-Identifier: MIT
#pragma once
// The five multiplication tasks of a game and the asking of them.
#include <array>
#include <string>

constexpr int TaskCount = 5;

struct Task {
    int FirstFactor = 0;
    int SecondFactor = 0;
    int Product = 0;
};

using TaskSet = std::array<Task, TaskCount>;

// Five tasks with factors 3 to 9, two different factors not both below 6,
// products of at least 20, and no product twice.
TaskSet MakeTasks();
// Returns only when every task has been answered right.
void AskTasks(const TaskSet& tasks);
// Prompts until a valid 16-bit integer is typed, and returns it.
int ReadInteger(const std::string& prompt);
// The decimal text of a value, "-" before a negative one.
std::string IntegerText(int value);
