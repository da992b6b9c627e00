#include "tasks.h"

// Tasks are not drawn yet: a game is the clock started and stopped at once.
void MakeTasks(FactorTable&, FactorTable&, FactorTable&)
{
}

void AskTasks(const FactorTable&, const FactorTable&, const FactorTable&)
{
}
