// In a page there is one console: the page's canvas and keyboard.

#include "platform/start/consolechoice.h"

#include "platform/browser/console.h"

namespace km3 {

ConsoleKind ChooseConsole(const PlatformSettings&, bool, bool) { return ConsoleKind::Window; }

std::unique_ptr<Console> MakeChosenConsole(const PlatformSettings&, std::optional<std::vector<ScriptItem>>, std::FILE*) {
    return MakeBrowserConsole();
}

}  // namespace km3
