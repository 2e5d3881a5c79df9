/*
 * Presents the program's own controls to screen readers through Qt's accessibility interfaces.
 * Installing registers one factory; Qt calls it with an object and a class name, and it wraps the
 * object in the matching class below. The wrappers hold no state of their own but read texts,
 * parts and visibility from the live object when asked. Control flows back in one case, when a
 * reader's press action is passed on to the label.
 */
#include "accessibility.h"

#include "chord_announcer.h"
#include "clickable_label.h"
#include "fretboard_view.h"
#include "main_window.h"

#include <QAccessibleWidget>

namespace griffkompass {

namespace {

// The label's text is its name; a fixed name only where it shows none.
class ClickableLabelAccessible : public QAccessibleWidget
{
public:
    explicit ClickableLabelAccessible(ClickableLabel *label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override
    {
        // Role, action list and action handling all test takesClicks(), so a label that ignores
        // clicks is plain text and offers no press.
        if (!label()->takesClicks())
            return QAccessible::StaticText;
        return label()->hasLinkRole() ? QAccessible::Link : QAccessible::PushButton;
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins over the shown text; descriptions and other
        // texts come from the base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (!label()->takesClicks())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Checked again here, since a caller can ask for an action that the list did not offer.
        if (action == pressAction() && label()->takesClicks())
            label()->press();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ClickableLabel *label() const { return static_cast<ClickableLabel *>(widget()); }
};

// A frame named by its caption, whose children are the controls a reader
// needs: the bands and frames are left out.
class MainWindowAccessible : public QAccessibleWidget
{
public:
    explicit MainWindowAccessible(MainWindow *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    // Count, lookup and index all use the same parts list, so child(i) and indexOfChild() agree as
    // long as that list keeps its order.
    int childCount() const override { return int(parts().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QObject *> all = parts();
        if (index < 0 || index >= all.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(all[index]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Gives -1 for null and for objects outside the parts list, such as the decorations.
        return child ? int(parts().indexOf(child->object())) : -1;
    }

private:
    QList<QObject *> parts() const
    {
        return static_cast<const MainWindow *>(object())->accessibleParts();
    }
};

// QAccessibleObject, unlike QAccessibleWidget, leaves parent, children, role, text and state to
// the subclass, so they are all supplied here.
class AnnouncerAccessible : public QAccessibleObject
{
public:
    explicit AnnouncerAccessible(ChordAnnouncer *announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return announcer()->headline();
        case QAccessible::Description: return announcer()->details();
        default: return {};
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Only this flag follows isShown(); name and description are answered even while nothing
        // is shown.
        s.invisible = !announcer()->isShown();
        return s;
    }

private:
    ChordAnnouncer *announcer() const { return static_cast<ChordAnnouncer *>(object()); }
};

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    // These strings must equal the meta-object's class names, namespace included; otherwise the
    // control gets no interface from this factory.
    if (className == QLatin1String("griffkompass::ClickableLabel")) {
        return new ClickableLabelAccessible(static_cast<ClickableLabel *>(object));
    }
    if (className == QLatin1String("griffkompass::MainWindow"))
        return new MainWindowAccessible(static_cast<MainWindow *>(object));
    if (className == QLatin1String("griffkompass::FretboardView"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == QLatin1String("griffkompass::ChordAnnouncer"))
        return new AnnouncerAccessible(static_cast<ChordAnnouncer *>(object));
    return nullptr;
}

} // namespace

void installAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace griffkompass
