// The site's search pages and the index their script searches.

#include "tools/web/sitepages.h"

#include "catalog/search.h"
#include "platform/cp437.h"

#include <nlohmann/json.hpp>

namespace km3::Web {

namespace {

// Turns the catalogue into the scripts that the search pages load, and makes those pages. Device
// lines go whole into the first script, while texts from documents, reached families and devices
// are gathered as link, title and line, then cut into parts. The site's maker names the result by
// position: element 0 becomes search-index.js and element N search-texts-N.js, so the order
// returned must hold.
constexpr size_t TextPartBytes = 256 * 1024;

}   // namespace

std::vector<std::string> SearchIndex(const Catalogue& c) {
    using nlohmann::json;
    const FileRecords& table = c.Files[DataFile::DeviceTable];
    json lines = json::array();
    // Each entry is record number, line and device page. A record with no matching device keeps
    // its line, with an empty page name.
    for (int r = FirstDeviceRecord; r <= table.Count; ++r) {
        const CatalogDevice* device = DeviceNamed(c, DeviceNameOf(table.Text(r)));
        lines.push_back({r, Cp437ToUtf8(table.Text(r)), device ? DeviceFile(*device) : std::string()});
    }
    json texts = json::array();
    auto add = [&](const std::string& href, const std::string& title, std::string_view line) {
        // Lines that are empty or only spaces are dropped here, after conversion, so no hit is
        // blank.
        std::string shown = PlainUtf8(line);
        if (shown.find_first_not_of(' ') != std::string::npos)
            texts.push_back({href, title, shown});
    };
    auto addDocument = [&](const ShownDocument& document) {
        for (size_t i = 0; i < document.Lines.Texts.size(); ++i)
            add(PageFile(document.Slug) + "#page-" + std::to_string(i / static_cast<size_t>(document.PageHeight) + 1),
                PlainUtf8(document.Title), document.Lines.Texts[i]);
    };
    for (const ShownDocument& document : c.Documents)
        addDocument(document);
    // The same test decides which family pages are made, so a hit cannot link to a family page
    // left out.
    for (size_t f = 0; f < c.Families.size(); ++f)
        if (c.FamilyReached[f])
            addDocument(c.Families[f]);
    for (const CatalogDevice& device : c.Devices) {
        bool found = false;
        DocumentLines overview = OverviewOf(c, device, found);
        for (size_t i = 0; i < overview.Texts.size(); ++i)
            add(DeviceFile(device) + "#page-" + std::to_string(i / Limit::TallPageHeight + 1), PlainUtf8(device.Name),
                overview.Texts[i]);
        for (int line : device.Lines)
            add(DeviceFile(device) + "#specifications", PlainUtf8(device.Name), WithoutMarks(BlankedLine(c, line)));
    }
    json starts = json::array();
    // Runs one past Columns: 5 columns give 6 numbers, and starts[0] holds ColumnStart[1].
    for (int k = 1; k <= c.Columns + 1; ++k)
        starts.push_back(c.Layout.ColumnStart[static_cast<size_t>(k)]);
    json notes = json::object();
    for (int r = FirstDeviceRecord; r <= table.Count; ++r)
        for (char letter : FootnoteLetters(table.Text(r)))
            notes[std::string(1, letter)] = PlainUtf8(FootnoteText(c, letter));
    json index = {{"keyLength", Limit::SearchKeyLength},
                  {"heading1", Cp437ToUtf8(c.Layout.Heading1)},
                  {"heading2", Cp437ToUtf8(c.Heading2)},
                  {"notes", notes},
                  {"starts", starts},
                  {"lines", lines},
                  {"textParts", 0},
                  {"notFound", PlainUtf8(MessageText(c, Msg::DeviceNotFound))},
                  {"noPartialMatch", PlainUtf8(MessageText(c, Msg::NoPartialMatch))},
                  {"partialSearch", PlainUtf8(MessageText(c, Msg::PartialSearch))}};
    // The texts in parts of about TextPartBytes, so that a text search shows its first
    // hits while the later parts are still loading.
    std::vector<std::string> parts;
    std::string part;
    json chunk = json::array();
    auto flush = [&] {
        // The number matches the N of search-texts-N.js, because the index is put in front only
        // after the last flush.
        parts.push_back("// Part " + std::to_string(parts.size() + 1) +
                        " of the catalogue's texts for the text search.\nKM3_TEXT_PART(" + chunk.dump() + ");\n");
        chunk = json::array();
    };
    size_t bytes = 0;
    for (json& entry : texts) {
        // Measured before the move below empties the entry. A part closes once it reaches the
        // limit, so it can exceed it by its last entry.
        bytes += entry.dump().size();
        chunk.push_back(std::move(entry));
        if (bytes >= TextPartBytes) {
            flush();
            bytes = 0;
        }
    }
    // A catalogue without texts still gets one part, holding an empty array.
    if (!chunk.empty() || parts.empty())
        flush();
    // Counted before the index joins the list, so it covers text parts alone.
    index["textParts"] = parts.size();
    parts.insert(parts.begin(), "// The catalogue's device lines for the device searches, a script so that the searches "
                                "work from the file system.\nvar KM3_INDEX = " + index.dump() + ";\n");
    return parts;
}

void AddSearch(Site& site, const std::string& file, const std::string& title, std::string_view mode) {
    // The mode enters the attribute unescaped, so it must be a plain word.
    AddPage(site, file, title,
            "<div class=\"results\" data-mode=\"" + std::string(mode) + "\" aria-live=\"polite\"></div>\n",
            "<script src=\"search-index.js\" defer></script>\n");
}

}   // namespace km3::Web
