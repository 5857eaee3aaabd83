#pragma once
// The PC speaker: a tone until it is silenced. The console sounds it as it can (the
// window plays the tone, the terminal rings its bell, the headless console counts a
// beep for the next snapshot); nothing here fails.

namespace km3 {

void Sound(int hertz);
void NoSound();

}
