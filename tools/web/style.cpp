// The site's style sheets: site.css in the default colour scheme's colours, and the
// --pc-look sheet as it is written.

#include "tools/web/sitepages.h"

#include "catalog/ids.h"
#include "catalog/schemes.h"
#include "tools/km3tool.h"
#include "tools/web/siteassets.h"

#include <algorithm>

namespace km3::Web {

namespace {

std::string CssColour(int pcColour) {
    static constexpr const char* Palette[16] = {
        "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
        "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
    };
    return Palette[pcColour & 15];
}

// The default colour scheme's slot s, as a foreground or (its low three bits) a background.
std::string Fg(int slot) { return CssColour(ColorTable[DefaultScheme - 1][static_cast<size_t>(slot - 1)]); }
std::string Bg(int slot) { return CssColour(ColorTable[DefaultScheme - 1][static_cast<size_t>(slot - 1)] & 7); }

struct SlotName {
    std::string_view Name;   // as a style sheet writes it
    int SlotNo;
};

constexpr SlotName SlotNames[] = {
    {"Plain", Slot::Plain},
    {"HighlightFg", Slot::HighlightFg},
    {"HighlightBg", Slot::HighlightBg},
    {"Emphasis", Slot::Emphasis},
    {"Background", Slot::Background},
    {"Header", Slot::Header},
    {"PopupFrame", Slot::PopupFrame},
    {"PopupHighlightFg", Slot::PopupHighlightFg},
    {"PopupHighlightBg", Slot::PopupHighlightBg},
    {"PopupText", Slot::PopupText},
    {"PopupBackground", Slot::PopupBackground},
    {"Marker", Slot::Marker},
};

// The colour that "fg SLOT" or "bg SLOT" stands for.
std::string ColourOf(std::string_view placeholder) {
    std::string_view kind = placeholder.substr(0, 3);
    std::string_view name = placeholder.substr(std::min<size_t>(placeholder.size(), 3));
    for (const SlotName& slot : SlotNames)
        if (slot.Name == name && (kind == "fg " || kind == "bg "))
            return kind == "fg " ? Fg(slot.SlotNo) : Bg(slot.SlotNo);
    ToolFail("style sheet: no colour for {{" + std::string(placeholder) + "}}");
}

}   // namespace

std::string ColouredSheet(std::string_view sheet) {
    std::string css;
    size_t pos = 0;
    for (size_t open; (open = sheet.find("{{", pos)) != std::string_view::npos;) {
        size_t close = sheet.find("}}", open + 2);
        if (close == std::string_view::npos)
            ToolFail("style sheet: \"{{\" without \"}}\"");
        css += sheet.substr(pos, open - pos);
        css += ColourOf(sheet.substr(open + 2, close - open - 2));
        pos = close + 2;
    }
    css += sheet.substr(pos);
    return css;
}

std::string StyleSheet() { return ColouredSheet(SiteStyleTemplate); }

std::string PcLookStyle() { return std::string(PcLookStyleText); }

}   // namespace km3::Web
