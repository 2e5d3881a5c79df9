// Nor by a path relative to a file of its own folder.
#include "../main_window/main_window.h"
