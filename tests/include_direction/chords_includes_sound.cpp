// The chord data knows nothing of how it sounds.
#include "sound/chord_sound.h"
