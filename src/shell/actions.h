#pragma once
// The actions of the menus that the main loop runs, one per menu.

#include <cstdint>

#include "menus/menus.h"
#include "shell/startup.h"

namespace km3 {

// The action of the main loop's menu for its selected item; true when the main loop
// draws the current menu again afterwards.
bool RunMenuAction(const MenuRec& menu, LoopMenus& menus);

}
