#pragma once
// The top of the program: the start-up steps in their order, the main key loop
// over the current menu, and the end-of-program handler.

#include <cstdint>

#include "catalog/ids.h"
#include "menus/menus.h"

namespace km3 {

// Exit codes of run-time failures that the report line shows.
constexpr int HeapOverflow = 203;
constexpr int GeneralFailure = 255;

// Records
// The main loop's menus: the one it shows and reads keys in, and the one F3 opened
// the colour menu over. The loops below it hand F1 and F4 back as their Leave, and
// the main loop takes its menu from that.
struct LoopMenus {
    uint8_t CurMenu = MenuId::Main;
    uint8_t ReturnMenu = 0;
};

// How one key of the main loop ended: the Leave of a loop it ran, from which the main
// loop takes its menu (MenuAfter), and whether the main loop draws the current menu
// again.
struct ActionEnd {
    Leave How = Leave::Back;
    bool Redraw = false;
};

// Operations
void RunProgram();          // start-up, then MainLoop; never returns
[[noreturn]] void MainLoop(LoopMenus menus = {});
bool OpenSchemeMenu(LoopMenus& menus);   // false when the colour menu is open already
// The menu current after a loop ended: menu 1 after F1, menu 2 after F4, else otherwise.
uint8_t MenuAfter(Leave how, uint8_t otherwise);

}
