#pragma once
// Key scripts of the headless console: UTF-8 text in which every character is the
// key that types it and <NAME> names a key or the snapshot action. A script that
// cannot be read is a usage error, reported by the caller.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace km3 {

struct ScriptItem {
    bool IsSnap = false;
    Key Pressed;            // when not a snapshot
    bool WhileBusy = false; // marked with "!": seen by the busy poll
};

struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws KeyScriptError naming the first fault and its place.
std::vector<ScriptItem> ParseKeyScript(std::string_view text);

}
