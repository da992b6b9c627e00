#pragma once
// The five multiplication tasks of a game and the asking of them.
#include <cstdint>
#include <string>

#include "drill.h"

// Five tasks with factors 3 to 9, two different factors not both below 6,
// products of at least 20, and no product twice.
void MakeTasks(FactorTable& firstFactor, FactorTable& secondFactor, FactorTable& product);
// Returns only when every task has been answered right.
void AskTasks(const FactorTable& firstFactor, const FactorTable& secondFactor, const FactorTable& product);
// Prompts until a valid 16-bit integer is typed; out: its value.
void ReadInteger(const std::string& prompt, int16_t& value);
// The decimal text of a value, "-" before a negative one.
std::string IntegerText(int16_t value);
