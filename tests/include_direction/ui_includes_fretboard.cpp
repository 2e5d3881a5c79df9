// What both windows share cannot reach the fretboard above it.
#include "ui/fretboard/fretboard_view.h"
