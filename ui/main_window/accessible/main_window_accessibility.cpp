#include "ui/main_window/accessible/main_window_accessibility.h"

#include "ui/fretboard/fretboard_accessible.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/accessible/announcer_accessible.h"
#include "ui/main_window/accessible/clickable_label_accessible.h"
#include "ui/main_window/accessible/help_overlay_accessible.h"
#include "ui/main_window/accessible/main_window_accessible.h"
#include "ui/main_window/accessible/text_label_accessible.h"
#include "ui/main_window/announcer.h"
#include "ui/main_window/clickable_label.h"
#include "ui/main_window/help_overlay.h"
#include "ui/main_window/main_window.h"

#include <QLabel>

namespace griffkompass {

namespace {

// Qt asks with the class name of the object, then of each base class in turn.
// Compared with the classes' own names, so that a rename cannot quietly take
// a control away from screen readers.
template <typename T> bool is(const QString &className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (is<HelpOverlay>(className))
        return new HelpOverlayAccessible(static_cast<HelpOverlay *>(object));
    if (is<ClickableLabel>(className))
        return new ClickableLabelAccessible(static_cast<ClickableLabel *>(object));
    // Only the main window's plain labels: the about box's are Qt's own.
    if (is<QLabel>(className) && qobject_cast<MainWindow *>(object->parent()))
        return new TextLabelAccessible(static_cast<QLabel *>(object));
    if (is<MainWindow>(className))
        return new MainWindowAccessible(static_cast<MainWindow *>(object));
    if (is<FretboardView>(className))
        return new FretboardAccessible(static_cast<FretboardView *>(object));
    if (is<Announcer>(className))
        return new AnnouncerAccessible(static_cast<Announcer *>(object));
    return nullptr;
}

} // namespace

void installMainWindowAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace griffkompass
