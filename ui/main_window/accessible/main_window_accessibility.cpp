/*
 * Chooses which accessible interface Qt gets for the main window and its controls. Once the
 * factory is installed, Qt calls it when an interface is first needed and keeps the result. Each
 * branch matches a class name and then casts the object to that class.
 */
#include "ui/main_window/accessible/main_window_accessibility.h"

#include "ui/accessible_class.h"
#include "ui/design_button.h"
#include "ui/design_label.h"
#include "ui/design_label_accessible.h"
#include "ui/fretboard/fretboard_accessible.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/accessible/announcer_accessible.h"
#include "ui/main_window/accessible/design_button_accessible.h"
#include "ui/main_window/accessible/main_window_accessible.h"
#include "ui/main_window/accessible/tuner_accessible.h"
#include "ui/main_window/announcer.h"
#include "ui/main_window/listening_mark.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/tuner_view.h"

namespace griffkompass {

namespace {

// Qt asks with the object's own class name first and then with its base classes, so a subclass
// without a branch can still match its base's. The name is what makes the cast valid: test and
// cast must name the same class. Qt takes ownership of the new interface.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (isAccessibleClass<DesignButton>(className))
        return new DesignButtonAccessible(static_cast<DesignButton *>(object));
    // Only the main window's labels: the about box makes its own.
    if (isAccessibleClass<DesignLabel>(className) && qobject_cast<MainWindow *>(object->parent()))
        return new DesignLabelAccessible(static_cast<DesignLabel *>(object));
    if (isAccessibleClass<MainWindow>(className))
        return new MainWindowAccessible(static_cast<MainWindow *>(object));
    if (isAccessibleClass<FretboardView>(className))
        return new FretboardAccessible(static_cast<FretboardView *>(object));
    if (isAccessibleClass<TunerView>(className))
        return new TunerAccessible(static_cast<TunerView *>(object));
    // A picture, named by what it says: the program listens.
    if (isAccessibleClass<ListeningMark>(className))
        return new QAccessibleWidget(static_cast<ListeningMark *>(object), QAccessible::Graphic);
    if (isAccessibleClass<Announcer>(className))
        return new AnnouncerAccessible(static_cast<Announcer *>(object));
    // Null means no answer for this name: Qt goes on to other factories and base classes.
    return nullptr;
}

} // namespace

// Has to run before the first interface is requested, since one already made is kept and not
// replaced.
void installMainWindowAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace griffkompass
