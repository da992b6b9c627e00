// The toolkit calls each program's own help and usage texts; this test program's stand in for them.
#include "toolkit/startup.h"
#include "platform/console.h"

void ShowHelp()
{
    WriteLine("HELP");
}

void ShowUsage()
{
    ShowUsageOf("PROBE");
}
