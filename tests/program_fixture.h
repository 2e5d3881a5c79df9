#pragma once

#include "program.h"

#include <optional>

namespace griffkompass::testing {

// A main window with its about box, made and started as the program starts
// them, in the widget tests' pinned look (see pinStyleAndPalette).
class ProgramFixture
{
public:
    ProgramFixture();

    // Whether the main window came on screen; check it before driving it.
    bool exposed() const { return m_exposed; }

    MainWindow &mainWindow() { return m_program->mainWindow(); }
    AboutBox &aboutBox() { return m_program->aboutBox(); }

private:
    std::optional<Program> m_program; // made once the look is pinned
    bool m_exposed = false;
};

} // namespace griffkompass::testing
