/*
 * Hands every caller the same mutex, created on first use.
 */
#include "sound/fftw_planner.h"

namespace griffkompass {

std::mutex &fftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace griffkompass
