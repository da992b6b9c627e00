// SPDX-License-Identifier: MIT
#pragma once
// The request shown instead of the screen while the terminal is smaller than
// the program needs: it names both sizes and fits any terminal from 10 x 5.
#include <string>
#include <vector>

struct TerminalSize {
    int Columns = 0;
    int Rows = 0;
};

// The request's lines, each at most now.Columns wide: the longest wording that
// wraps into the terminal. On a terminal too small for every wording, the
// shortest one cut into pieces of the terminal's width.
std::vector<std::string> EnlargeRequestLines(TerminalSize needed, TerminalSize now);
