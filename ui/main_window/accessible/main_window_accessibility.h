#pragma once

namespace griffkompass {

// Tells Qt how screen readers see the main window's own controls: clickable
// labels as buttons (the home-page link as a link) with a Press action, the
// window as a frame without its decorations, the board as a picture and the
// announcer as a notification. Needs the QApplication.
void installMainWindowAccessibility();

} // namespace griffkompass
