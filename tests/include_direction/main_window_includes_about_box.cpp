// The two windows do not know each other; app/ wires them together.
#include "ui/about_box/about_box.h"
