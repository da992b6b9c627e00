// SPDX-License-Identifier: MIT
#include "layout.h"

WindowTable PlayScreenWindows()
{
    return WindowTable{{
        {1, 2, 26, 25, 0},    // messages and prompts
        {27, 2, 40, 11, 0},   // score panel
        {27, 12, 40, 15, 0},  // base panel
        {27, 16, 40, 18, 0},  // last guess in decimal
        {27, 19, 40, 22, 0},  // again or quit
    }};
}
