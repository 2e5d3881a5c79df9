// The program's own start-up path, ending after its first frame.
#include "first_frame.h"
#include "program.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    using namespace griffkompass;
    return runProgram(argc, argv,
                      [](Program &program) { bench::quitAfterFirstFrame(program.mainWindow()); });
}
