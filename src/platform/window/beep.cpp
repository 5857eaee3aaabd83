// The beep's samples, apart from the sound system so that tests can hear them.

#include "platform/window/speaker.h"

namespace km3 {

namespace {

constexpr int16_t Loudness = 6000;   // of 32767: a beep, not a blast

}  // namespace

void BeepSamples(int rate, int hertz, int16_t* out, int count) {
    int period = rate / hertz;
    for (int i = 0; i < count; ++i)
        out[i] = i % period < period / 2 ? Loudness : static_cast<int16_t>(-Loudness);
}

}  // namespace km3
