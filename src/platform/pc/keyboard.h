#pragma once
// The PC keyboard and the program's waits. Keys come from the console in use, one
// code at a time as the BIOS gives them; a wait lets the console show the screen
// and pass the time (real time in a terminal or a window, a virtual clock headless).
// A wait may end the program: the key script ran out, a signal arrived, the window
// was closed (a ProgramEnd is thrown).

#include <cstdint>

namespace km3 {

// ---- Keyboard ----

// Waits for a key; an extended key comes as 0, then its scan code.
uint8_t ReadKey();
// The busy poll: is a key waiting now.
bool KeyWaiting();
// Waits until a key is available without taking it.
void WaitForKey();

// ---- Waits ----

void WaitMs(int ms);
// A frame of an animation is complete: the terminal shows it and pauses a moment;
// the headless console only moves its clock.
void PresentFrame(int ms);

// ---- The platform's side ----

// Forgets the codes the keyboard delivered and the program has not read.
void ClearKeyboard();

}
