#include "platform/program.h"
#include "tablerun/drill.h"

int main(int argc, char** argv)
{
    SetCommandTail(argc, argv);
    EndProgram(RunDrill());
}
