/*
 * Registers a factory that Qt asks, by class name, for the screen reader interface of the about
 * box and its labels.
 */
#include "ui/about_box/accessible/about_box_accessibility.h"

#include "ui/about_box/about_box.h"
#include "ui/about_box/accessible/about_box_accessible.h"
#include "ui/accessible_class.h"
#include "ui/design_label.h"
#include "ui/design_label_accessible.h"

namespace griffkompass {

namespace {

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (isAccessibleClass<AboutBox>(className))
        return new AboutBoxAccessible(static_cast<AboutBox *>(object));
    // Labels elsewhere are not claimed: the parent must be the box itself.
    if (isAccessibleClass<DesignLabel>(className) && qobject_cast<AboutBox *>(object->parent()))
        return new DesignLabelAccessible(static_cast<DesignLabel *>(object));
    // Null lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

void installAboutBoxAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace griffkompass
