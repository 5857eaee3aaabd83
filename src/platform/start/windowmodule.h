#pragma once
// The window console's module (km3-window.so), loaded only when a window is
// opened: beside the program in a build, in the library folder of an installation.
// When it cannot be loaded, the program ends with status 1 and a held message.

#include <memory>

#include "platform/console.h"
#include "platform/window/console.h"

namespace km3 {

std::unique_ptr<Console> LoadWindowConsole(WindowOptions options);

}
