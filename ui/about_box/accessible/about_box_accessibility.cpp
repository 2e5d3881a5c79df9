#include "ui/about_box/accessible/about_box_accessibility.h"

#include "ui/about_box/about_box.h"
#include "ui/about_box/accessible/about_box_accessible.h"

namespace griffkompass {

namespace {

// Qt asks with the class name of the object, then of each base class in turn;
// compared with the class's own name, so that a rename cannot quietly take
// the box away from screen readers.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1String(AboutBox::staticMetaObject.className()))
        return new AboutBoxAccessible(static_cast<AboutBox *>(object));
    return nullptr;
}

} // namespace

void installAboutBoxAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace griffkompass
