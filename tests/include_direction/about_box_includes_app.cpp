// A window cannot reach start-up.
#include "app/program.h"
