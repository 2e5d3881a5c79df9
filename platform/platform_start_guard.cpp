#include "platform/platform_start_guard.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace griffkompass {

namespace {

// A message as Qt gave it, with copies of its context's texts.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

std::mutex heldMutex;
QList<HeldMessage> held;
QString failureLine;
QtMessageHandler previousHandler = nullptr;

void guardingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt's last word when no platform plugin could start; it aborts after it.
    if (type == QtFatalMsg && !failureLine.isEmpty() &&
        text.contains(u"no Qt platform plugin could be initialized")) {
        std::fprintf(stderr, "%s\n", qPrintable(failureLine));
        std::fflush(stderr);
        // The application is half made: nothing of it may run down.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    const std::lock_guard lock(heldMutex);
    held.append({type, context.category, context.file, context.function, context.line, text});
}

} // namespace

PlatformStartGuard::PlatformStartGuard(QString line)
{
    failureLine = std::move(line);
    previousHandler = qInstallMessageHandler(guardingHandler);
}

PlatformStartGuard::~PlatformStartGuard() { end(); }

void PlatformStartGuard::end()
{
    if (m_ended)
        return;
    m_ended = true;
    qInstallMessageHandler(previousHandler);
    QList<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage &m : messages) {
        const auto text = [](const QByteArray &bytes) {
            return bytes.isNull() ? nullptr : bytes.constData();
        };
        const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace griffkompass
