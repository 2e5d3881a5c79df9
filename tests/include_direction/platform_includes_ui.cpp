// What talks to the desktop below the toolkit cannot reach the windows' shared code.
#include "ui/design_colours.h"
