#pragma once
// The window console: the PC's display in a window of its own (SDL2), in the PC's
// fonts and colours, keys from the desktop's keyboard, the speaker's tone. A key
// script may drive it instead of the keyboard (for demonstrations and tests): the
// window is drawn all the same and every snapshot is also saved as a picture.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless/keyscript.h"

namespace km3 {

struct WindowOptions {
    bool Mono = false;                      // the display is a monochrome adapter
    int Scale = 0;                          // screen pixels a PC pixel at the start; 0: the largest that fits
    std::optional<std::string> ShotsDir;    // where snap-N.png go
    std::optional<std::vector<ScriptItem>> Script;
    std::FILE* SnapOut = nullptr;           // the text snapshots of a script
    bool Unseen = false;                    // no display: a script with --shots, on SDL's offscreen driver
};

// Opens the window; when there is no display to open it on, or the font cannot be
// read, the program ends with status 1 and a held message. Unseen, on SDL's offscreen
// driver, nothing waits: the start-up picture, delays and the last screen take no
// time, as in the headless console.
std::unique_ptr<Console> MakeWindowConsole(WindowOptions options);

// The window console lives in a module of its own (km3-window.so), which the program
// loads only when it opens a window: SDL2 brings every library of a desktop's display
// and sound, which would slow down every start of the other consoles. The module's
// one entry; the caller owns the console.
extern "C" Console* km3_MakeWindowConsole(WindowOptions* options);
constexpr const char* WindowModuleName = "km3-window.so";
constexpr const char* WindowModuleEntry = "km3_MakeWindowConsole";


}
