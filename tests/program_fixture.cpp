#include "program_fixture.h"

#include "widget_test_support.h"

#include <QTest>

namespace griffkompass::testing {

bool ProgramFixture::start()
{
    // Once per test program, before its first window; setting a style again
    // would repolish every widget.
    static const bool pinned = [] {
        pinStyleAndPalette();
        return true;
    }();
    Q_UNUSED(pinned);
    m_program.reset();
    m_program.emplace();
    m_program->start();
    return QTest::qWaitForWindowExposed(&m_program->mainWindow());
}

} // namespace griffkompass::testing
