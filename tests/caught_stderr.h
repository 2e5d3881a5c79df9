/*
 * Points the process's stderr at a temporary file by swapping the descriptor itself, so C and C++
 * output is caught alike; text() reads what has arrived, and restore() or the destructor puts the
 * saved descriptor back.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

namespace griffkompass::testing {

// This process's stderr, caught in a file while it lives.
class CaughtStderr
{
public:
    CaughtStderr() : m_saved(dup(STDERR_FILENO))
    {
        m_file.open();
        // What was buffered before the swap still goes to the old stderr.
        std::fflush(stderr);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CaughtStderr() { restore(); }
    QString text()
    {
        std::fflush(stderr);
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        // Marks the descriptor as given back, so the destructor's call after an explicit restore()
        // does nothing.
        m_saved = -1;
    }

private:
    QTemporaryFile m_file;
    int m_saved;
};

} // namespace griffkompass::testing
