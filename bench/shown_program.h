#pragma once

#include "app/program.h"

#include <QTest>

#include <cstdio>

namespace griffkompass::bench {

// Starts the program's main window and waits until it is drawn; false, with
// a line on stderr, when it never is.
inline bool showProgram(Program &program)
{
    program.start();
    if (QTest::qWaitForWindowExposed(&program.mainWindow()))
        return true;
    std::fprintf(stderr, "the window was never exposed\n");
    return false;
}

} // namespace griffkompass::bench
