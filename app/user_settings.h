#pragma once

#include <QSettings>
#include <QString>

#include <functional>

namespace griffkompass {

class MainWindow;

// What the learner chose and the next start keeps, in the user's
// configuration folder (~/.config/griffkompass/griffkompass.conf on Linux):
// for now whether the board is mirrored for the left hand. A fresh user has
// no file and sees the design; nothing is written until a choice is made.
// A file that cannot be read, holds no sense or cannot be written leaves the
// design in place and is told in one German line on stderr, once a run.
class UserSettings
{
public:
    using Report = std::function<void(const QString &line)>;

    // The user's own file.
    UserSettings();
    // A file of its own, telling its troubles to `report`.
    UserSettings(const QString &fileName, Report report);

    // The stored choice; false, the design, where none is stored or the file
    // is damaged.
    bool leftHanded();
    void setLeftHanded(bool leftHanded);

    // Shows the stored choice in the window, before it is shown, and keeps
    // each new one.
    void keep(MainWindow &window);

    QString fileName() const { return m_settings.fileName(); }

private:
    void tell(const QString &what);

    QSettings m_settings;
    Report m_report;
    bool m_told = false;
};

} // namespace griffkompass
