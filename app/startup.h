#pragma once

#include <functional>

class QApplication;

namespace griffkompass {

class Program;

inline constexpr char kApplicationTitle[] = "Griffkompass für Gitarre";

// Application-wide settings that must be in place before the first window.
void prepareApplication();

// The whole program: checks for a display, makes the application and the
// windows, shows the main window and runs the event loop. `started` is called
// once the main window is shown (benchmarks use it); returns the exit status.
int runProgram(int argc, char **argv, const std::function<void(Program &)> &started = {});

} // namespace griffkompass
