#pragma once
// Which console a run gets, and its start. A key script makes the headless console,
// unless --window asks for the window, which the script then drives; --terminal and
// --window choose; otherwise the terminal when standard input and output are one,
// else a window when there is a graphical display, else the program stops with a
// message saying how to run it. The options that choose are read with the rest of
// the command line (commandline.h).

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/headless/keyscript.h"
#include "platform/start/commandline.h"

namespace km3 {

enum class ConsoleKind { Headless, Terminal, Window, None };

// oneTerminal: standard input and output are the same terminal; display: DISPLAY or
// WAYLAND_DISPLAY names one.
ConsoleKind ChooseConsole(const PlatformSettings& settings, bool oneTerminal, bool display);

// A name the window console gives a snapshot picture: snap-N.png, N from 1.
bool IsSnapshotPictureName(std::string_view name);

// The console for settings, started. Ends the program with status 1 and a held
// message when none can be had.
std::unique_ptr<Console> MakeChosenConsole(const PlatformSettings& settings,
                                           std::optional<std::vector<ScriptItem>> script, std::FILE* snapOut);

}
