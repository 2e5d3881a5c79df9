/*
 * The window itself supplies the list of children, fetched anew at each call, so count, child and
 * index follow the same order as long as the window's controls stay the same.
 */
#include "ui/main_window/accessible/main_window_accessible.h"

#include "ui/main_window/main_window.h"

namespace griffkompass {

MainWindowAccessible::MainWindowAccessible(MainWindow *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

QList<QObject *> MainWindowAccessible::parts() const
{
    return static_cast<const MainWindow *>(object())->accessibleParts();
}

int MainWindowAccessible::childCount() const { return int(parts().size()); }

QAccessibleInterface *MainWindowAccessible::child(int index) const
{
    const QList<QObject *> all = parts();
    if (index < 0 || index >= all.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(all[index]);
}

int MainWindowAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Gives -1 for null and for an object outside the list.
    return child ? int(parts().indexOf(child->object())) : -1;
}

} // namespace griffkompass
