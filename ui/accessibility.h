#pragma once

namespace griffkompass {

// Tells Qt how screen readers see this program's own controls: clickable
// labels as buttons (the home-page link as a link) with a Press action, the
// main window as a frame without its decorations, the board as a picture and
// the announcer as a notification. Part of the application's set-up, after
// the QApplication exists.
void installAccessibility();

} // namespace griffkompass
