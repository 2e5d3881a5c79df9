#include "ui/about_box/accessible/about_box_accessibility.h"

#include "ui/about_box/about_box.h"
#include "ui/about_box/accessible/about_box_accessible.h"
#include "ui/design_label.h"
#include "ui/design_label_accessible.h"

namespace griffkompass {

namespace {

// Qt asks with the class name of the object, then of each base class in turn;
// compared with the classes' own names, so that a rename cannot quietly take
// the box away from screen readers.
template <typename T> bool is(const QString &className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (is<AboutBox>(className))
        return new AboutBoxAccessible(static_cast<AboutBox *>(object));
    if (is<DesignLabel>(className) && qobject_cast<AboutBox *>(object->parent()))
        return new DesignLabelAccessible(static_cast<DesignLabel *>(object));
    return nullptr;
}

} // namespace

void installAboutBoxAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace griffkompass
