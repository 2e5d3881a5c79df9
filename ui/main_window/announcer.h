#pragma once

#include "ui/main_window/main_window_model.h"

#include <QObject>
#include <QString>

#include <functional>

namespace griffkompass {

// Tells a screen reader what the window now shows, without taking the focus.
// Screen readers speak a notification when it appears, so each message hides
// this invisible notification and shows it again. Its words are made only
// when a reader asks for them, and nothing is sent while none listens. It
// has no widget and draws nothing.
class Announcer : public QObject
{
    Q_OBJECT

public:
    using Message = Announcement;

    using QObject::QObject;

    // `words` is called when a screen reader reads the message.
    void announce(std::function<Message()> words);

    Message message() const { return m_words ? m_words() : Message{}; }
    bool isShown() const { return bool(m_words); }

private:
    void notify(int event);

    std::function<Message()> m_words;
};

} // namespace griffkompass
