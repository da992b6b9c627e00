// The drill's banner, help and usage texts.
#include <string>

#include "drill.h"
#include "platform/console.h"
#include "toolkit/startup.h"

void ShowHelp()
{
    WriteLineEnd();
    WriteLine("TABLERUN teaches the multiplication table as a simple game.");
    // Two blanks stand before the count: one after the words, one from its field.
    WriteText("You have to answer to ");
    WriteInteger(TaskCount, 2);
    WriteLine(" tasks as quickly as you can.");
    WriteLine("Scores will be stored to a tablerun.sta statistics file on default device.");
}

void ShowUsage()
{
    ShowUsageOf("TABLERUN");
}

void ShowBanner()
{
    ClearRegion();
    WriteLine("TABLERUN, Ver 1.4, 11-Feb-88");
    WriteText(std::string(80, '-'));
    WriteLineEnd();
}
