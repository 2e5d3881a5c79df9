// The fretboard cannot reach the window that shows it.
#include "ui/main_window/main_window.h"
