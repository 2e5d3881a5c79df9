// The program's own start-up path, ending after its first frame.
#include "app/program.h"
#include "app/startup.h"
#include "first_frame.h"

int main(int argc, char *argv[])
{
    using namespace griffkompass;
    return runProgram(argc, argv,
                      [](Program &program) { bench::quitAfterFirstFrame(program.mainWindow()); });
}
