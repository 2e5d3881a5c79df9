#pragma once

#include <mutex>

namespace griffkompass {

// FFTW's planner is not thread-safe, executing a plan is: every plan made or
// destroyed in the program, by the tuner or the chord check, holds this one
// lock, since their analyses may run on different threads at once.
std::mutex &fftwPlannerLock();

} // namespace griffkompass
