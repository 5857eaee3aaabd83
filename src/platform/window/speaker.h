#pragma once
// The PC speaker's beep through SDL audio: a square wave for the beep's 100 ms,
// queued so that the program never waits on it. Where there is no audio device the
// speaker is silent, never an error, and nothing is written on standard error.

#include <cstdint>

namespace km3 {

class Speaker {
public:
    Speaker() = default;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker() { Close(); }
    void Beep(int hertz);   // the tone the program asks for
    // The device given back; a later beep opens it again.
    void Close();

private:
    bool Tried = false;       // the device was looked for
    uint32_t Device = 0;      // 0 when there is none
    int Rate = 0;
    void* Alsa = nullptr;     // ALSA's library, held quiet while SDL may use it
};

// The samples of one beep at rate: a square wave of hertz (the program's beep asks for
// 1200 Hz) for 100 ms.
void BeepSamples(int rate, int hertz, int16_t* out, int count);
constexpr int BeepMs = 100;

}
