#pragma once

#include <QString>

#include <optional>

namespace griffkompass {

// Why the program cannot show a window, or nothing when it can: no display
// named at all, or none of the named ones can be opened. Checked before Qt
// starts, since Qt aborts when its platform cannot connect. A platform
// chosen with -platform or QT_QPA_PLATFORM other than xcb or wayland
// (offscreen, vnc, ...) is left to Qt.
std::optional<QString> unusableDisplay(int argc, char **argv);

} // namespace griffkompass
