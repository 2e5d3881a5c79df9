#pragma once

#include <QString>

namespace griffkompass {

// Watches Qt's messages while QApplication connects to the display. When the
// platform cannot start after all (a display that passed the check refuses
// Qt's own connection), Qt would print its English advice and abort; the
// program prints `line` instead and exits with 1, as when the check fails.
// Qt's other messages meanwhile are held back and passed on at end(), so
// that a failed start says one line.
class PlatformStartGuard
{
public:
    explicit PlatformStartGuard(QString line);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

    // Qt's platform has started: passes on what was held back.
    void end();

private:
    bool m_ended = false;
};

} // namespace griffkompass
