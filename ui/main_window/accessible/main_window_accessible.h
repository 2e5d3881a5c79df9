#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class MainWindow;

// The main window as a frame named by its caption, whose children are the
// controls a reader needs: the bands and frames are left out.
class MainWindowAccessible : public QAccessibleWidget
{
public:
    explicit MainWindowAccessible(MainWindow *window);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QObject *> parts() const;
};

} // namespace griffkompass
