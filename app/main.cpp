/*
 * Hands the arguments to runProgram, whose result becomes the exit status.
 */
#include "app/startup.h"

int main(int argc, char *argv[]) { return griffkompass::runProgram(argc, argv); }
