// The site's compare page, whose script lays the chosen devices' specifications side
// by side from compare-index.js (every device's specifications, footnote marks kept),
// and the page that says how the keys work.

#include "tools/web/sitepages.h"

#include <nlohmann/json.hpp>

namespace km3::Web {

std::string CompareIndex(const Catalogue& c) {
    using nlohmann::json;
    // Both start as objects because a default json value is null: with no footnotes the script
    // still gets an empty object to look letters up in.
    json devices = json::object();
    json notes = json::object();
    for (const CatalogDevice& device : c.Devices) {
        json rows = json::array();
        for (const SpecRow& row : SpecificationsOf(c, device)) {
            // Each row is a pair of caption and value. Catalogue text is converted first, since
            // dump throws on strings that are not valid UTF-8.
            rows.push_back({PlainUtf8(row.Caption), PlainUtf8(row.Value)});
            // Keyed by letter, so a note used by many devices is stored once, and a letter no
            // specification uses is left out.
            for (char letter : FootnoteLetters(row.Value))
                notes[std::string(1, letter)] = PlainUtf8(FootnoteText(c, letter));
        }
        devices[PlainUtf8(device.Name)] = {{"page", DeviceFile(device)}, {"rows", rows}};
    }
    return "// Every device's specifications, for the compare page.\nvar KM3_COMPARED = " +
           json{{"devices", devices}, {"notes", notes}}.dump() + ";\n";
}

void AddCompare(Site& site) {
    AddPage(site, "compare.html", "Compare",
            "<p class=\"count\" role=\"status\"></p>\n<div class=\"comparison\"></div>\n",
            "<script src=\"compare-index.js\" defer></script>\n");
    // The key must match the script's src above, or the page loads without its data.
    site.Files["compare-index.js"] = CompareIndex(site.C);
}

void AddKeysPage(Site& site) {
    AddPage(site, "keys.html", "Keys",
            "<p>As in the program, on a page with a menu the letter of an item opens it, and Esc goes back "
            "one page. The keys act only when no field has the focus. Tab and Shift+Tab move between "
            "links and fields, Enter follows a link.</p>\n"
            "<p><label><input type=\"checkbox\" class=\"letter-keys\" checked> One-letter keys</label></p>\n"
            "<p>Turned off, the letters and Esc do nothing on every page of the site in this browser.</p>\n");
}

}   // namespace km3::Web
