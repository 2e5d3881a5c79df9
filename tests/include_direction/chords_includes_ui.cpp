// chords/ is plain C++ below everything: the windows' shared code is out of reach.
#include "ui/utf8_text.h"
