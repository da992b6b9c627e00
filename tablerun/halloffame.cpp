#include "halloffame.h"

// No table yet.
void UpdateHallOfFame(HallNameTable&, HallTimeTable&, double, double)
{
}
