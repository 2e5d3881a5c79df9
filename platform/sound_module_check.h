#pragma once

#include <string>

namespace griffkompass {

// Why the file at `path` may not be loaded as the program's sound module, in
// words for the user; empty when it may. Loading runs the module's code in
// the program, and the loader maps a file shorter than its header promises
// into memory that faults when touched: what is cheap to see is checked
// first. The module is a shared object for this machine and this program's
// kind of build (as the running program's own header says), complete as far
// as its headers reach, and a regular file that only its owner (root or the
// program's owner) can change, in a folder the same holds for.
std::string refusalOfSoundModule(const std::string &path);

} // namespace griffkompass
