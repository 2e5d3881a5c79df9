#pragma once

#include <QString>

#include <optional>

class QApplication;

namespace griffkompass {

inline constexpr char kApplicationTitle[] = "Griffkompass für Gitarre";

// Why the program cannot show a window, or nothing when it can. Checked
// before Qt starts, since Qt aborts when no display is there.
std::optional<QString> missingDisplay(int argc, char **argv);

// Application-wide settings that must be in place before the first window.
void prepareApplication(QApplication &app);

} // namespace griffkompass
