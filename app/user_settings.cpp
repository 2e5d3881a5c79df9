#include "app/user_settings.h"

#include "platform/app_identity.h"
#include "ui/main_window/main_window.h"

#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace griffkompass {

namespace {

const QString kLeftHanded = QStringLiteral("board/leftHanded");

void toStderr(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

UserSettings::UserSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope,
                 QString::fromLatin1(identity::kInstanceName),
                 QString::fromLatin1(identity::kInstanceName)),
      m_report(toStderr)
{
}

UserSettings::UserSettings(const QString &fileName, Report report)
    : m_settings(fileName, QSettings::IniFormat), m_report(std::move(report))
{
}

void UserSettings::tell(const QString &what)
{
    if (std::exchange(m_told, true))
        return;
    m_report(QStringLiteral("Griffkompass: %1 (%2).").arg(what, m_settings.fileName()));
}

// Only the words QSettings writes count; any other value is a damage, not a
// wish for the mirror. QSettings passes over lines it cannot read, so a file
// with something in it but no setting is damaged too.
bool UserSettings::leftHanded()
{
    if (m_settings.status() == QSettings::AccessError) {
        tell(QStringLiteral("Einstellungen nicht lesbar, das Griffbrett bleibt wie entworfen"));
        return false;
    }
    const QVariant value = m_settings.value(kLeftHanded);
    // A value this run wrote is still a bool; one read from the file, text.
    const QString word =
        value.typeId() == QMetaType::Bool ? QVariant(value.toBool()).toString() : value.toString();
    const bool unreadable =
        m_settings.status() == QSettings::FormatError ||
        (m_settings.allKeys().isEmpty() && QFileInfo(m_settings.fileName()).size() > 0);
    const bool senseless =
        value.isValid() &&
        ((value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Bool) ||
         (word != "true" && word != "false"));
    if (unreadable || senseless) {
        tell(QStringLiteral("Einstellungen beschädigt, das Griffbrett bleibt wie entworfen"));
        return false;
    }
    return word == "true";
}

void UserSettings::setLeftHanded(bool leftHanded)
{
    m_settings.setValue(kLeftHanded, leftHanded);
    m_settings.sync();
    // A format error stays from reading a damaged file, which is now written anew.
    if (m_settings.status() == QSettings::AccessError)
        tell(QStringLiteral("Einstellungen nicht gespeichert"));
}

void UserSettings::keep(MainWindow &window)
{
    window.setLeftHanded(leftHanded());
    QObject::connect(&window, &MainWindow::leftHandedChanged, &window,
                     [this](bool leftHanded) { setLeftHanded(leftHanded); });
}

} // namespace griffkompass
