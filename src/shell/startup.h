#pragma once
// The top of the program: the start-up steps in their order, the main key loop
// over the current menu, and the end-of-program handler.

#include <cstdint>

namespace km3 {

// Exit codes of run-time failures that the report line shows.
constexpr int HeapOverflow = 203;
constexpr int GeneralFailure = 255;

// Shared state
extern uint8_t ReturnMenu;   // the menu that F3 opened the colour menu over

// Operations
void RunProgram();          // start-up, then MainLoop; never returns
[[noreturn]] void MainLoop();
bool OpenSchemeMenu();      // false when the colour menu is open already

}
