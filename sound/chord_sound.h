#pragma once

#include "sound/strum.h"

#include <vector>

namespace griffkompass {

// A strum as mono samples from -1 to 1, for an audio device's sample rate
// (such as 44100 or 48000): its strings kStrumGap apart, ringing about 2.4 s
// in all and fading out at the end; the loudest sample is at 0.8, so that it
// never clips. Nothing for a strum of no strings.
std::vector<float> renderStrum(const Strum &strum, int sampleRate);

} // namespace griffkompass
