#pragma once

class QWidget;

namespace griffkompass::bench {

// Once the window's first frame has been painted and handed to the display,
// prints the CLOCK_MONOTONIC time in nanoseconds on a line of its own and
// quits the application.
void quitAfterFirstFrame(QWidget &window);

} // namespace griffkompass::bench
