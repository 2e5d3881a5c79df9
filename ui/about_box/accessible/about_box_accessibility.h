#pragma once

namespace griffkompass {

// Tells Qt how screen readers see the about box: as an alert whose texts are
// read when it opens. Needs the QApplication.
void installAboutBoxAccessibility();

} // namespace griffkompass
