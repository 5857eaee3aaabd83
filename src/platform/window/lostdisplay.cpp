// The X display's loss, told by Xlib's handlers. Kept apart from the console, since
// Xlib's header defines names (Status, None) that the rest of the program uses.

#include "platform/window/lostdisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <atomic>

namespace km3 {

namespace {

std::atomic<bool> DisplayLost{false};

// Nothing here may reach the display again: an event pushed to end SDL's wait would
// wake it through a second connection to the same server, whose loss Xlib would then
// end the program for, with the handler that this one cannot reach. The console's
// waits are bounded instead (LongestWaitMs).
int NoteDisplayLost(Display*) {
    DisplayLost = true;
    return 0;
}

void KeepRunning(Display*, void*) { DisplayLost = true; }

}  // namespace

// Mended: when the X server goes away, Xlib's own handlers wrote their message and
// ended the program from inside the library, where it did not end. Quiet handlers
// only note the loss and let Xlib return (every later call then fails at once); the
// console's next look ends the program as a terminal that has gone does. The
// handlers are set through the library SDL has loaded, so that km3 does not link it.
void WatchForLostDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr)
        return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    // An Xlib older than 1.7 ends the program itself after any handler: it is left so.
    if (setHandler != nullptr && setExitHandler != nullptr) {
        setHandler(NoteDisplayLost);
        setExitHandler(info.info.x11.display, KeepRunning, nullptr);
    }
    dlclose(xlib);
}

bool DisplayWentAway() { return DisplayLost; }

}  // namespace km3
