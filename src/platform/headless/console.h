#pragma once
// The headless console: keys from a key script, screens as text snapshots, waits
// on a virtual clock. It behaves like the terminal console in everything else. The
// script's part is the player of scriptplayer.h.

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/headless/keyscript.h"

namespace km3 {

// snapOut stays open until the console is finished; the console does not own it.
std::unique_ptr<Console> MakeHeadlessConsole(std::vector<ScriptItem> script, std::FILE* snapOut);

// The virtual clock of the headless console, in milliseconds since start.
long long VirtualClockMs();

}
