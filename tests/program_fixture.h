#pragma once

#include "app/program.h"

#include <optional>

namespace griffkompass::testing {

// A main window with its about box, made and started as the program starts
// them, in the widget tests' pinned look (see pinStyleAndPalette).
class ProgramFixture
{
public:
    // Makes both windows afresh and starts them; false when the main window
    // never came on screen.
    [[nodiscard]] bool start();
    // Closes both windows for good.
    void stop() { m_program.reset(); }

    MainWindow &mainWindow() { return m_program->mainWindow(); }
    AboutBox &aboutBox() { return m_program->aboutBox(); }

private:
    std::optional<Program> m_program;
};

} // namespace griffkompass::testing
