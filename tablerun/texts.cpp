// SPDX-License-Identifier: MIT
#include "texts.h"

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "tasks.h"

namespace {

// The count stands right-aligned in a field of two: one blank after the words, one from the field.
std::string TaskCountLine()
{
    char line[64];
    std::snprintf(line, sizeof line, "You have to answer to %2d tasks as quickly as you can.", TaskCount);
    return line;
}

}  // namespace

CommandLineTexts DrillTexts()
{
    return CommandLineTexts{
        "TABLERUN",
        {
            "TABLERUN teaches the multiplication table as a simple game.",
            TaskCountLine(),
            "Scores will be stored to a tablerun.sta statistics file on default device.",
        },
        false,
    };
}

void ShowBanner()
{
    ClearRegion();
    WriteLine("TABLERUN, Ver 1.4, 11-Feb-88");
    WriteText(std::string(80, '-'));
    WriteLineEnd();
}
