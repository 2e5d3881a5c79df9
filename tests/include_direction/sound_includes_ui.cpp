// The sound sits below the toolkit: it sees the chords, nothing of the windows.
#include "ui/utf8_text.h"
