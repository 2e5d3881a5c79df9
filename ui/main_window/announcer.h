#pragma once

#include <QObject>
#include <QString>

namespace griffkompass {

// Tells a screen reader what the window now shows, without taking the focus.
// Screen readers speak a notification when it appears, so each message hides
// this invisible notification and shows it again with the new text. It has
// no widget and draws nothing.
class Announcer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `headline` is spoken first, then `details`.
    void announce(const QString &headline, const QString &details);

    const QString &headline() const { return m_headline; }
    const QString &details() const { return m_details; }
    bool isShown() const { return m_shown; }

private:
    void notify(int event);

    QString m_headline;
    QString m_details;
    bool m_shown = false;
};

} // namespace griffkompass
