// The key-script parser over fuzzed text: it either refuses the script with a
// KeyScriptError or gives items, and those items written back in the script's
// own names (<xHH>, <eHH>, <!...>, <Snap>) parse to the same items.

#include <cstdio>
#include <string>

#include "fuzzsupport.h"
#include "platform/headless/keyscript.h"

namespace {

std::string Canonical(const std::vector<km3::ScriptItem>& items) {
    std::string script;
    for (const auto& item : items) {
        if (item.IsSnap) {
            script += "<Snap>\n";
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "<%s%c%02X>", item.WhileBusy ? "!" : "", item.Pressed.Extended ? 'e' : 'x',
                      static_cast<unsigned>(item.Pressed.Code));
        script += name;
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    std::vector<ScriptItem> items;
    try {
        items = ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const KeyScriptError& error) {
        fuzz::Require(std::string(error.what()).rfind("line ", 0) == 0, "a refusal that names no line");
        return 0;
    }
    fuzz::Require(items.size() <= size, "more items than characters");
    std::vector<ScriptItem> again = ParseKeyScript(Canonical(items));
    fuzz::Require(again.size() == items.size(), "the written-back script has another number of items");
    for (size_t i = 0; i < items.size(); ++i)
        fuzz::Require(again[i].IsSnap == items[i].IsSnap && again[i].WhileBusy == items[i].WhileBusy &&
                          (items[i].IsSnap || (again[i].Pressed.Code == items[i].Pressed.Code &&
                                               again[i].Pressed.Extended == items[i].Pressed.Extended)),
                      "the written-back script parses to other items");
    return 0;
}
