#include "platform/window/speaker.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace km3 {

namespace {

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// Mended: ALSA's library writes its own lines on standard error when it finds no sound
// card (eight of them at the first beep); its error handler is made a quiet one before
// SDL loads the library, which then shares this loaded copy. The beep is silent then,
// as it is wherever there is no sound device, and nothing is said.
void* QuietenAlsa() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* set = dlsym(library, "snd_lib_error_set_handler"))
        reinterpret_cast<int (*)(Handler)>(set)(Quiet);
    return library;
}

}  // namespace

void Speaker::Close() {
    if (Device != 0)
        SDL_CloseAudioDevice(Device);
    if (Tried)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (Alsa != nullptr)
        dlclose(Alsa);
    Alsa = nullptr;
    Device = 0;
    Tried = false;
}

void Speaker::Beep(int hertz) {
    // The device is opened at the first beep, so a program that never beeps never
    // waits for the sound system.
    if (!Tried) {
        Tried = true;
        Alsa = QuietenAlsa();
        // The sound servers and ALSA, not the drivers whose libraries talk on standard
        // error when their server is not running; SDL_AUDIODRIVER still chooses.
        const char* chosen = std::getenv("SDL_AUDIODRIVER");
        if (chosen == nullptr || *chosen == '\0')
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,alsa");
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
