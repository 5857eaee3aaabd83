#include "platform/window/speaker.h"

#include <SDL.h>

#include <vector>

namespace km3 {

void Speaker::Close() {
    if (Device != 0)
        SDL_CloseAudioDevice(Device);
    if (Tried)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
    Tried = false;
}

void Speaker::Beep(int hertz) {
    // The device is opened at the first beep, so a program that never beeps never
    // waits for the sound system.
    if (!Tried) {
        Tried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        SDL_AudioSpec have{};
        Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (Device == 0)
            return;
        Rate = have.freq;
        SDL_PauseAudioDevice(Device, 0);
    }
    if (Device == 0 || hertz <= 0 || Rate < 2 * hertz)
        return;
    // A beep that comes while the last still sounds follows it; a device that has
    // stopped taking sound is not fed for ever.
    if (SDL_GetQueuedAudioSize(Device) > static_cast<uint32_t>(Rate) * 2)
        SDL_ClearQueuedAudio(Device);
    std::vector<int16_t> samples(static_cast<size_t>(Rate) * BeepMs / 1000);
    BeepSamples(Rate, hertz, samples.data(), static_cast<int>(samples.size()));
    SDL_QueueAudio(Device, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
}

}  // namespace km3
