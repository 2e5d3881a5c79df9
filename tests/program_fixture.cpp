#include "program_fixture.h"

#include "widget_test_support.h"

#include <QTest>

namespace griffkompass::testing {

ProgramFixture::ProgramFixture()
{
    // Once per test program; setting a style again would repolish every widget.
    static const bool pinned = [] {
        pinStyleAndPalette();
        return true;
    }();
    Q_UNUSED(pinned);
    m_program.emplace();
    m_program->start();
    m_exposed = QTest::qWaitForWindowExposed(&m_program->mainWindow());
}

} // namespace griffkompass::testing
