#include "platform/window/display.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/cp437.h"

namespace km3 {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The SDL drivers of the displays named, X first, as SDL itself would try them. A
// Wayland display's socket is found in XDG_RUNTIME_DIR unless it is named by its
// full path; without that folder it is not tried (its library would only complain).
std::string DisplayDrivers() {
    std::string drivers = IsSet("DISPLAY") ? "x11" : "";
    if (IsSet("WAYLAND_DISPLAY") && (IsSet("XDG_RUNTIME_DIR") || std::getenv("WAYLAND_DISPLAY")[0] == '/'))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

}  // namespace

std::string ChooseVideoDrivers(bool unseen) {
    if (unseen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        return "";
    }
    if (IsSet("SDL_VIDEODRIVER"))
        return "";
    std::string drivers = DisplayDrivers();
    if (drivers.empty() && IsSet("WAYLAND_DISPLAY"))
        return "no display (WAYLAND_DISPLAY=" + QuotedPath(std::getenv("WAYLAND_DISPLAY")) +
               " is set, but XDG_RUNTIME_DIR is not)";
    if (drivers.empty())
        return "no display (DISPLAY is not set)";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return "";
}

std::string NoDisplayReason() {
    std::string reason = SDL_GetError();
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (IsSet(variable))
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" +
                     QuotedPath(std::getenv(variable));
    if (named.empty() || IsSet("SDL_VIDEODRIVER"))
        return reason;
    return "no display answers at " + named + " (" + reason + ")";
}

}  // namespace km3
