#pragma once
// The headless console: keys from a key script, screens as text snapshots, waits
// on a virtual clock. It behaves like the terminal console in everything else.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyscript.h"

namespace km3 {

// snapOut stays open until the console is finished; the console does not own it.
std::unique_ptr<Console> MakeHeadlessConsole(std::vector<ScriptItem> script, std::FILE* snapOut);

// One snapshot in the documented text form.
std::string FormatSnapshot(int number, const VideoView& view, int beeps);

// The virtual clock of the headless console, in milliseconds since start.
long long VirtualClockMs();

}
