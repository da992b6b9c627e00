#pragma once
// The five multiplication tasks of a game and the asking of them.
#include "drill.h"

void MakeTasks(FactorTable& firstFactor, FactorTable& secondFactor, FactorTable& product);
// Returns only when every task has been answered right.
void AskTasks(const FactorTable& firstFactor, const FactorTable& secondFactor, const FactorTable& product);
