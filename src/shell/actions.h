#pragma once
// The actions of the menus that the main loop runs, one per menu.

#include <cstdint>

#include "menus/menus.h"
#include "shell/startup.h"

namespace km3 {

// The action of the main loop's menu for its selected item. It may make another menu
// current; the main loop then applies the Leave it returns.
ActionEnd RunMenuAction(const MenuRec& menu, LoopMenus& menus);

}
