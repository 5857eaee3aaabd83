#include "tools/web/site.h"

#include "tools/web/catalogmodel.h"
#include "tools/km3tool.h"
#include "tools/archive/logocodec.h"

#include "catalog/logocodes.h"
#include "catalog/schemes.h"
#include "catalog/search.h"
#include "platform/cp437.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <system_error>

namespace km3 {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PcFontFile = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
constexpr std::string_view PcFontNotice = "/usr/share/doc/fonts-pc/copyright";
constexpr std::string_view SiteMark = ".km3site";   // marks a folder the verb may replace

// The site's pages, by name, as they are made.
using Pages = std::map<std::string, std::string>;

struct Site {
    const Catalogue& C;
    Pages Files;
    bool PcLook = false;
    bool HasLogo = false;   // the logo draws: logo.png is written
};

// ---------------------------------------------------------------- HTML pieces

std::string Escape(std::string_view text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

// A catalogue text (code page 437, control bytes left out) for HTML.
std::string Shown(std::string_view text) { return Escape(PlainUtf8(text)); }

std::string PageFile(std::string_view target) { return std::string(target) + ".html"; }

std::string DeviceFile(const CatalogDevice& device) { return "device-" + device.Slug + ".html"; }

std::string_view ColoursClass(PageCode code) {
    switch (code) {
    case PageCode::Highlight: return "c-highlight";
    case PageCode::Mark: return "c-mark";
    case PageCode::Band: return "c-band";
    default: return "c-normal";
    }
}

std::string SpansHtml(std::string_view line) {
    std::string html;
    for (const ShownSpan& span : SpansOf(line))
        html += "<span class=\"" + std::string(ColoursClass(span.Colours)) + "\">" + Escape(span.Text) + "</span>";
    return html;
}

// A text with its footnote marks as links to the footnotes of the page.
std::string MarkedHtml(std::string_view text) {
    std::string html, run;
    for (size_t p = 0; p < text.size(); ++p) {
        if (IsFootnoteMark(text, p)) {
            html += Shown(run) + " <a class=\"fn\" href=\"#fn-" + text[p + 1] + "\">" + text[p + 1] + "</a>";
            run.clear();
            ++p;
        } else {
            run += text[p];
        }
    }
    return html + Shown(run);
}

std::string FootnotesHtml(const Catalogue& c, std::string_view letters) {
    if (letters.empty())
        return std::string();
    std::string sorted(letters);
    std::sort(sorted.begin(), sorted.end());
    std::string html = "<div class=\"footnotes\"><p class=\"c-plain\">Footnotes:</p><ul>\n";
    for (char letter : sorted)
        html += "<li id=\"fn-" + std::string(1, letter) + "\"><span class=\"c-mark\">" + letter +
                "</span>=" + Shown(FootnoteText(c, letter)) + "</li>\n";
    return html + "</ul></div>\n";
}

std::string MenuHtml(const ShownMenu& menu, std::string_view headingTag = "h2") {
    std::string html = "<section class=\"menu\" id=\"menu-" + menu.Id + "\" aria-labelledby=\"menu-" + menu.Id + "-title\">\n<" +
                       std::string(headingTag) + " id=\"menu-" + menu.Id + "-title\">" + Escape(menu.Title) + "</" +
                       std::string(headingTag) + ">\n";
    if (menu.Items.empty())
        return html + "</section>\n";
    html += "<ul>\n";
    for (const MenuLink& item : menu.Items) {
        html += "<li><span class=\"letter\">" + std::string(1, item.Letter) + "</span> ";
        if (item.Target.empty())
            html += "<span class=\"inactive\">" + Escape(item.Text) + "</span>";
        else
            html += "<a href=\"" + PageFile(item.Target) + "\" data-letter=\"" + std::string(1, item.Letter) +
                    "\">" + Escape(item.Text) + "</a>";
        html += "</li>\n";
    }
    return html + "</ul>\n</section>\n";
}

const ShownMenu& MenuOf(const Catalogue& c, std::string_view id) {
    for (const ShownMenu& menu : c.Menus)
        if (menu.Id == id)
            return menu;
    return c.Menus.front();
}

std::string SearchForm(const Catalogue& c) {
    return "<form class=\"search\" action=\"search.html\" method=\"get\" role=\"search\">"
           "<input type=\"search\" name=\"q\" maxlength=\"" + std::to_string(Limit::SearchKeyLength) +
           "\" aria-label=\"" + Shown(MessageText(c, Msg::DeviceSearch)) + "\">"
           "<button type=\"submit\" name=\"mode\" value=\"exact\">" + Shown(MessageText(c, Msg::DeviceSearch)) +
           "</button><button type=\"submit\" name=\"mode\" value=\"partial\">" +
           Shown(MessageText(c, Msg::PartialSearch)) +
           "</button><button type=\"submit\" name=\"mode\" value=\"text\">Search</button></form>\n";
}

void AddPage(Site& site, const std::string& file, const std::string& title, const std::string& body) {
    const Catalogue& c = site.C;
    std::string catalogueTitle = Shown(MessageText(c, Msg::CatalogueTitle));
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        (title == catalogueTitle ? title : title + " - " + catalogueTitle) +
        "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n" +
        (site.PcLook ? "<link rel=\"stylesheet\" href=\"pc-look.css\">\n" : "") +
        "<script src=\"search-index.js\" defer></script>\n<script src=\"site.js\" defer></script>\n</head>\n<body>\n"
        "<header class=\"head\">\n<p class=\"head-line\">" + Shown(MessageText(c, Msg::HeaderLine1)) +
        "</p>\n<p class=\"head-line\">" + Shown(MessageText(c, Msg::HeaderLine2)) + "</p>\n</header>\n"
        "<nav class=\"top\">\n<a href=\"index.html\">" + catalogueTitle + "</a>\n<a href=\"index.html#menu-services\">" +
        Shown(MessageText(c, Msg::ServicesTitle)) + "</a>\n" + SearchForm(c) + "</nav>\n<main id=\"main\">\n<h1>" +
        title + "</h1>\n" + body + "</main>\n</body>\n</html>\n";
    site.Files[file] = std::move(html);
}

// ---------------------------------------------------------------- documents

// The lines of a page in screen pages, each an anchor of its own; heading
// lines as headings of the screen page.
std::string PagedLines(const DocumentLines& lines, int pageHeight, int headingLines, int firstRecord,
                       const std::function<std::string(std::string_view)>& lineHtml) {
    std::string html;
    int pages = 0;
    for (size_t i = 0; i < lines.Texts.size(); ++i) {
        bool starts = i % static_cast<size_t>(std::max(pageHeight, 1)) == 0;
        if (starts) {
            if (pages > 0)
                html += "</pre>\n</section>\n";
            ++pages;
            html += "<section class=\"screen-page\" id=\"page-" + std::to_string(pages) +
                    "\">\n<pre class=\"pc\">";
        }
        bool heading = lines.Records[i] < firstRecord + headingLines &&
                       (starts || (i > 0 && lines.Records[i - 1] < firstRecord + headingLines));
        if (heading)
            html += "</pre><h2 class=\"pc block\">" + lineHtml(lines.Texts[i]) + "</h2><pre class=\"pc\">";
        else
            html += lineHtml(lines.Texts[i]) + "\n";
    }
    if (pages > 0)
        html += "</pre>\n</section>\n";
    return html;
}

void AddDocument(Site& site, const ShownDocument& document) {
    AddPage(site, PageFile(document.Slug), Shown(document.Title),
            PagedLines(document.Lines, document.PageHeight, document.HeadingLines, document.FirstRecord, SpansHtml));
}

// ---------------------------------------------------------------- devices

std::string CategoryTable(const Site& site, const std::vector<int>& records, std::string& letters) {
    const Catalogue& c = site.C;
    std::string html = "<div class=\"table-wrap\">\n<table class=\"devices\">\n<thead><tr>";
    for (int k = 1; k <= c.Columns; ++k)
        html += "<th scope=\"col\" aria-sort=\"none\"><button type=\"button\" class=\"sort\" data-column=\"" +
                std::to_string(k - 1) + "\">" + Shown(GetField(c.Layout.ColumnStart, c.Layout.Heading1, k)) +
                "<br>" + Shown(GetField(c.Layout.ColumnStart, c.Heading2, k)) + "</button></th>";
    html += "</tr></thead>\n";
    bool open = false;
    for (int record : records) {
        std::string line = BlankedLine(c, record);
        std::string name(DeviceNameOf(c.Files[DataFile::DeviceTable].Text(record)));
        bool continues = !line.empty() && line[0] == ' ';
        if (!continues || !open) {
            html += std::string(open ? "</tbody>\n" : "") + "<tbody>";
            open = true;
        }
        html += "<tr>";
        for (int k = 1; k <= c.Columns; ++k) {
            std::string field = GetField(c.Layout.ColumnStart, line, k);
            letters += FootnoteLetters(field);
            const CatalogDevice* device = k == 1 && !continues ? DeviceNamed(c, name) : nullptr;
            std::string cell = device ? "<a href=\"" + DeviceFile(*device) + "\">" + MarkedHtml(field) + "</a>"
                                      : MarkedHtml(field);
            html += k == 1 ? "<th scope=\"row\">" + cell + "</th>" : "<td>" + cell + "</td>";
        }
        html += "</tr>";
    }
    if (open)
        html += "</tbody>\n";
    return html + "</table>\n</div>\n";
}

std::string Distinct(std::string_view letters) {
    std::string distinct;
    for (char letter : letters)
        if (distinct.find(letter) == std::string::npos)
            distinct += letter;
    return distinct;
}

void AddCategory(Site& site, int category) {
    const Catalogue& c = site.C;
    std::string letters;
    std::string table = CategoryTable(site, CategoryRecords(c, category), letters);
    std::string body = "<p class=\"filter\"><input type=\"search\" class=\"filter\" aria-label=\"" +
                       Shown(CategoryTitle(c, category)) + "\" placeholder=\"&#x2026;\"></p>\n" + table +
                       FootnotesHtml(c, Distinct(letters));
    AddPage(site, "category-" + std::to_string(category) + ".html", Shown(CategoryTitle(c, category)), body);
}

std::string NoEntry(std::string_view what) {
    return "<p class=\"notice\">There is no " + std::string(what) + " for this device.</p>\n";
}

// A related page's line: the device it names as a link.
std::string RelatedLineHtml(const Catalogue& c, std::string_view line) {
    const CatalogDevice* device = PointedDevice(c, line);
    if (!device)
        return SpansHtml(line);
    return "<a href=\"" + DeviceFile(*device) + "\">" + SpansHtml(line) + "</a>";
}

void AddDevice(Site& site, const CatalogDevice& device) {
    const Catalogue& c = site.C;
    bool hasFamilyMenu = device.HasFamilyMenu;
    auto item = [](int deviceItem) { return FixedMenus[MenuId::DevicePage].Items[static_cast<size_t>(deviceItem - 1)]; };
    const std::pair<std::string, uint16_t> parts[] = {{"overview", item(DeviceItem::Overview)},
                                                      {"specifications", item(DeviceItem::Specifications)},
                                                      {"literature", item(DeviceItem::Literature)},
                                                      {"related", item(DeviceItem::Related)},
                                                      {"families", Msg::FamilyTables}};
    std::string body = "<nav class=\"menu\" aria-label=\"" + Shown(device.Name) + "\"><ul>\n";
    for (size_t i = 0; i < (hasFamilyMenu ? 5u : 4u); ++i)
        body += "<li><span class=\"letter\">" + std::string(1, static_cast<char>('A' + i)) + "</span> <a href=\"#" +
                parts[i].first + "\" data-letter=\"" + std::string(1, static_cast<char>('A' + i)) + "\">" +
                Shown(MessageText(c, parts[i].second)) + "</a></li>\n";
    body += "</ul></nav>\n";

    bool found = false;
    DocumentLines overview = OverviewOf(c, device, found);
    body += "<section id=\"overview\">\n<h2>" + Shown(MessageText(c, parts[0].second)) + "</h2>\n";
    body += found ? PagedLines(overview, Limit::TallPageHeight, 0, 0, SpansHtml) : NoEntry("Overview");
    body += "</section>\n";

    std::string letters;
    body += "<section id=\"specifications\">\n<h2>" + Shown(MessageText(c, parts[1].second)) + "</h2>\n<table class=\"specs\">\n";
    for (const SpecRow& row : SpecificationsOf(c, device)) {
        letters += FootnoteLetters(row.Value);
        body += "<tr><th scope=\"row\">" + Shown(row.Caption) + "</th><td>" + MarkedHtml(row.Value) + "</td></tr>\n";
    }
    body += "</table>\n" + FootnotesHtml(c, Distinct(letters)) + "</section>\n";

    std::vector<LiteratureItem> items = LiteratureOf(c, device, found);
    body += "<section id=\"literature\">\n<h2>" + Shown(MessageText(c, parts[2].second)) + "</h2>\n";
    if (!found) {
        body += NoEntry("Technical Literature");
    } else {
        body += "<pre class=\"pc\">";
        for (const LiteratureItem& item : items)
            body += item.Number.empty() ? Shown(item.Title) + "\n"
                                        : "<span class=\"c-highlight\">" + Shown(item.Number) +
                                              "</span><span class=\"c-normal\">  " + Shown(item.Title) + "</span>\n";
        body += "</pre>\n";
    }
    body += "</section>\n";

    body += "<section id=\"related\">\n<h2>" + Shown(MessageText(c, parts[3].second)) + "</h2>\n";
    std::vector<RelatedPage> related = RelatedOf(c, device);
    for (size_t i = 0; i < related.size(); ++i) {
        body += "<section id=\"related-" + std::to_string(i + 1) + "\">\n<h3>" +
                Shown(CategoryTitle(c, related[i].Category)) + "</h3>\n<pre class=\"pc\">";
        for (const std::string& line : related[i].Lines.Texts)
            body += RelatedLineHtml(c, line) + "\n";
        body += "</pre>\n</section>\n";
    }
    body += "</section>\n";

    if (hasFamilyMenu) {
        body += "<section id=\"families\">\n<h2>" + Shown(MessageText(c, Msg::FamilyTables)) + "</h2>\n";
        if (!device.Families.empty()) {
            body += "<ul>\n";
            for (size_t f : device.Families)
                body += "<li><a href=\"" + PageFile(c.Families[f].Slug) + "\">" +
                        Shown(MessageText(c, FamilyDocuments[f].MsgNo)) + "</a></li>\n";
            body += "</ul>\n";
        }
        body += "</section>\n";
    }
    AddPage(site, DeviceFile(device), Shown(device.Name), body);
}

// ---------------------------------------------------------------- searches

std::string SearchIndex(const Catalogue& c) {
    using nlohmann::json;
    const FileRecords& table = c.Files[DataFile::DeviceTable];
    json lines = json::array();
    for (int r = FirstDeviceRecord; r <= table.Count; ++r) {
        const CatalogDevice* device = DeviceNamed(c, DeviceNameOf(table.Text(r)));
        lines.push_back({r, Cp437ToUtf8(table.Text(r)), device ? DeviceFile(*device) : std::string()});
    }
    json texts = json::array();
    auto add = [&](const std::string& href, const std::string& title, std::string_view line) {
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
            add(DeviceFile(device) + "#specifications", PlainUtf8(device.Name), BlankedLine(c, line));
    }
    json starts = json::array();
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
                  {"texts", texts},
                  {"notFound", PlainUtf8(MessageText(c, Msg::DeviceNotFound))},
                  {"noPartialMatch", PlainUtf8(MessageText(c, Msg::NoPartialMatch))},
                  {"partialSearch", PlainUtf8(MessageText(c, Msg::PartialSearch))}};
    return "// The catalogue's search index, a script so that the searches work from the file system.\n"
           "var KM3_INDEX = " + index.dump() + ";\n";
}

void AddSearch(Site& site, const std::string& file, const std::string& title, std::string_view mode) {
    AddPage(site, file, title,
            "<div class=\"results\" data-mode=\"" + std::string(mode) + "\" aria-live=\"polite\"></div>\n");
}

// ---------------------------------------------------------------- style and script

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

std::string StyleSheet() {
    return "/* The default colour scheme of the catalogue, in the PC's colours. */\n"
           ":root { color-scheme: dark; }\n"
           "body { margin: 0 auto; max-width: 84rem; padding: 0 1rem 2rem; background: " + Bg(Slot::Background) +
           "; color: " + Fg(Slot::Plain) + "; font-family: sans-serif; line-height: 1.4; }\n"
           "a { color: " + Fg(Slot::Emphasis) + "; }\n"
           "a:focus, button:focus, input:focus { outline: 2px solid " + Fg(Slot::Emphasis) + "; outline-offset: 1px; }\n"
           "a:hover, a:focus { color: " + Fg(Slot::HighlightFg) + "; background: " + Bg(Slot::HighlightBg) + "; }\n"
           ".head { border: 3px double " + Fg(Slot::Plain) + "; margin: 1rem 0; padding: 0.25rem 1rem; }\n"
           ".head-line { margin: 0; color: " + Fg(Slot::Header) + "; background: " + Bg(Slot::Background) +
           "; font-family: monospace; white-space: pre-wrap; text-align: center; }\n"
           "nav.top { display: flex; flex-wrap: wrap; gap: 0.5rem 1.5rem; align-items: center; }\n"
           "form.search { display: flex; flex-wrap: wrap; gap: 0.25rem; }\n"
           "button, input { font: inherit; color: " + Fg(Slot::PopupText) + "; background: " + Bg(Slot::PopupBackground) +
           "; border: 1px solid " + Fg(Slot::PopupFrame) + "; }\n"
           "h1, h2, h3 { color: " + Fg(Slot::Emphasis) + "; }\n"
           ".menu ul { list-style: none; padding-left: 1rem; }\n"
           ".menu a { color: " + Fg(Slot::Emphasis) + "; }\n"
           ".letter, .fn { color: " + Fg(Slot::Marker) + "; }\n"
           ".inactive { color: " + Fg(Slot::Plain) + "; }\n"
           "pre.pc, .pc { font-family: monospace; white-space: pre; overflow-x: auto; margin: 0; font-size: 1rem; "
           "font-weight: normal; }\n"
           "pre.pc { width: max-content; max-width: 100%; }\n"
           "h2.block { margin: 0; }\n"
           ".screen-page { margin: 0 0 1rem; padding: 0.5rem; border: 1px solid " + Fg(Slot::Plain) + "; }\n"
           ".c-normal { color: " + Fg(Slot::Emphasis) + "; background: " + Bg(Slot::Background) + "; }\n"
           ".c-highlight { color: " + Fg(Slot::HighlightFg) + "; background: " + Bg(Slot::HighlightBg) + "; }\n"
           ".c-mark { color: " + Fg(Slot::Marker) + "; background: " + Bg(Slot::Background) + "; }\n"
           ".c-band { color: " + Fg(Slot::HighlightFg) + "; background: " + Bg(Slot::Plain) + "; }\n"
           ".c-plain { color: " + Fg(Slot::Plain) + "; }\n"
           "table { border-collapse: collapse; font-family: monospace; }\n"
           "th, td { padding: 0.1rem 0.5rem; text-align: left; vertical-align: top; border: 1px solid " +
           Fg(Slot::Plain) + "; }\n"
           "thead th { color: " + Fg(Slot::HighlightFg) + "; background: " + Bg(Slot::HighlightBg) + "; }\n"
           "thead button { color: inherit; background: none; border: 0; padding: 0; text-align: left; cursor: pointer; }\n"
           "tbody th, tbody td { color: " + Fg(Slot::Emphasis) + "; }\n"
           ".table-wrap { overflow-x: auto; }\n"
           "table.devices th, table.devices td { white-space: pre; }\n"
           "table.devices tbody { border-top: 2px solid " + Fg(Slot::Emphasis) + "; }\n"
           ".notice { display: inline-block; color: #000000; background: #AAAAAA; padding: 0.5rem 1rem; }\n"
           ".logo { display: block; margin: 0 auto; max-width: 100%; height: auto; image-rendering: pixelated; }\n"
           ".footnotes ul { list-style: none; padding-left: 0; }\n"
           "[hidden] { display: none !important; }\n"
           "@media print {\n"
           "  body { background: #FFFFFF; color: #000000; max-width: none; }\n"
           "  nav.top, form.search, p.filter, button.sort::after { display: none; }\n"
           "  a { color: #000000; text-decoration: none; }\n"
           "  .head-line, h1, h2, h3, .c-normal, .c-mark, .c-highlight, .c-band, thead th, tbody th, tbody td, "
           ".letter, .fn { color: #000000; background: none; }\n"
           "  .c-highlight, .c-band, .c-mark { font-weight: bold; }\n"
           "  .screen-page { border: 0; break-inside: avoid; }\n"
           "  pre.pc, .table-wrap { overflow: visible; }\n"
           "}\n";
}

std::string PcLookStyle() {
    return "/* The PC's own font, from the fonts-pc package; its licence notice is fonts/COPYRIGHT. */\n"
           "@font-face { font-family: \"PC\"; src: url(\"fonts/Px_IBM_VGA8.ttf\") format(\"truetype\"); }\n"
           "pre.pc, .pc, .head-line, table { font-family: \"PC\", monospace; font-size: 16px; line-height: 16px; }\n";
}

// The searches. deviceName, exact and partial follow the device searches' rule
// (catalog/search.h), as km3 runs it: the key is what the program's search box takes, letters upper-cased, at most Limit::SearchKeyLength characters of codes 32
// to 126.
constexpr std::string_view SiteScript = R"JS(// Searches, sorting and filtering of the catalogue's pages.
"use strict";
var KM3 = (function () {
  function searchKey(index, typed) {
    var key = "";
    for (var i = 0; i < typed.length && key.length < index.keyLength; i++) {
      var code = typed.charCodeAt(i);
      if (code < 32 || code > 126) continue;
      key += code >= 97 && code <= 122 ? String.fromCharCode(code - 32) : typed[i];
    }
    return key;
  }
  function deviceName(line) {
    var p = line.indexOf("~");
    return p < 0 ? line : line.substring(0, p);
  }
  // The first device line whose name is the key, or null.
  function exact(index, key) {
    for (var i = 0; i < index.lines.length; i++)
      if (deviceName(index.lines[i][1]) === key) return index.lines[i];
    return null;
  }
  // The device lines whose names hold the key, a line equal to the one kept
  // before it (marks blanked) left out; the first is compared with heading row 2.
  function partial(index, key) {
    var hits = [], previous = index.heading2;
    for (var i = 0; i < index.lines.length; i++) {
      var t = index.lines[i][1], p = t.indexOf("~");
      if (p < 0) continue;
      t = t.substring(0, p) + " " + (p + 1 < t.length ? " " : "") + t.substring(p + 2);
      if (t.substring(0, p).indexOf(key) >= 0 && t !== previous) {
        previous = t;
        hits.push([index.lines[i][0], t, index.lines[i][2]]);
      }
    }
    return hits;
  }
  function text(index, query) {
    var q = query.toLowerCase(), hits = [];
    if (!q.trim()) return hits;
    for (var i = 0; i < index.texts.length; i++)
      if (index.texts[i][2].toLowerCase().indexOf(q) >= 0) hits.push(index.texts[i]);
    return hits;
  }
  function field(index, row, k) {
    var start = index.starts[k - 1], next = index.starts[k];
    if (!start || !next || next - start <= 0) return "";
    return row.substring(start - 1, next - 1).trim();
  }
  function el(tag, attrs, content) {
    var e = document.createElement(tag);
    for (var a in attrs) e.setAttribute(a, attrs[a]);
    if (content !== undefined) e.textContent = content;
    return e;
  }
  function link(href, content) { return el("a", {href: href}, content); }
  // A value's footnote marks as the letter in the marker colour after a blank.
  function marked(cell, value, letters) {
    var parts = value.split(/~([a-z])/);
    for (var i = 0; i < parts.length; i++) {
      if (i % 2 === 0) { cell.appendChild(document.createTextNode(parts[i])); continue; }
      cell.appendChild(document.createTextNode(" "));
      cell.appendChild(el("span", {"class": "letter"}, parts[i]));
      if (letters.indexOf(parts[i]) < 0) letters.push(parts[i]);
    }
  }
  function render(results, mode, typed) {
    var index = window.KM3_INDEX;
    results.textContent = "";
    if (!index) return;
    var key = mode === "text" ? typed : searchKey(index, typed);
    if (!key) return;
    if (mode === "exact") {
      var hit = exact(index, key);
      if (hit) {
        var p = el("p", {"class": "hit"});
        p.appendChild(hit[2] ? link(hit[2], deviceName(hit[1])) : el("span", {}, deviceName(hit[1])));
        results.appendChild(p);
      } else {
        results.appendChild(el("p", {"class": "notice"}, index.notFound));
        var more = el("p");
        more.appendChild(link("partial-search.html?q=" + encodeURIComponent(key) + "&mode=partial", index.partialSearch));
        results.appendChild(more);
      }
    } else if (mode === "partial") {
      var rows = partial(index, key);
      if (!rows.length) { results.appendChild(el("p", {"class": "notice"}, index.noPartialMatch)); return; }
      var table = el("table", {"class": "devices hits"}), head = el("tr"), body = el("tbody"), letters = [];
      for (var k = 1; k < index.starts.length; k++) {
        var th = el("th", {scope: "col"}, field(index, index.heading1, k));
        th.appendChild(el("br"));
        th.appendChild(document.createTextNode(field(index, index.heading2, k)));
        head.appendChild(th);
      }
      rows.forEach(function (row) {
        var tr = el("tr", {"data-record": row[0]});
        for (var k = 1; k < index.starts.length; k++) {
          var value = field(index, row[1], k), cell = el(k === 1 ? "th" : "td", k === 1 ? {scope: "row"} : {});
          if (k === 1 && row[2] && row[1][0] !== " ") cell.appendChild(link(row[2], value));
          else marked(cell, value, letters);
          tr.appendChild(cell);
        }
        body.appendChild(tr);
      });
      var thead = el("thead");
      thead.appendChild(head);
      table.appendChild(thead);
      table.appendChild(body);
      results.appendChild(el("p", {"class": "count"}, rows.length + ""));
      results.appendChild(table);
      if (letters.length) {
        var notes = el("div", {"class": "footnotes"}), list = el("ul");
        notes.appendChild(el("p", {"class": "c-plain"}, "Footnotes:"));
        letters.sort().forEach(function (letter) {
          var li = el("li");
          li.appendChild(el("span", {"class": "c-mark"}, letter));
          li.appendChild(document.createTextNode("=" + (index.notes[letter] || "")));
          list.appendChild(li);
        });
        notes.appendChild(list);
        results.appendChild(notes);
      }
    } else {
      var found = text(index, key), list = el("ul", {"class": "hits"});
      found.forEach(function (hit) {
        var li = el("li");
        li.appendChild(link(hit[0], hit[1]));
        li.appendChild(el("span", {"class": "pc"}, "  " + hit[2]));
        list.appendChild(li);
      });
      results.appendChild(el("p", {"class": "count"}, found.length + ""));
      results.appendChild(list);
    }
  }
  function numberOf(text) {
    var m = /^[-+]?\d+(\.\d+)?$/.exec(text.trim());
    return m ? parseFloat(text) : null;
  }
  function cellText(group, column) {
    var row = group.rows[0], cell = row && row.cells[column];
    return cell ? cell.textContent.trim() : "";
  }
  function sortTable(button) {
    var th = button.parentNode, table = th.closest("table"), column = +button.getAttribute("data-column");
    var up = th.getAttribute("aria-sort") !== "ascending";
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (c) { c.setAttribute("aria-sort", "none"); });
    th.setAttribute("aria-sort", up ? "ascending" : "descending");
    var groups = Array.prototype.slice.call(table.tBodies);
    groups.sort(function (a, b) {
      var x = cellText(a, column), y = cellText(b, column), nx = numberOf(x), ny = numberOf(y), d;
      if (nx !== null && ny !== null) d = nx - ny;
      else if (nx !== null) d = -1;
      else if (ny !== null) d = 1;
      else d = x < y ? -1 : x > y ? 1 : 0;
      return up ? d : -d;
    });
    groups.forEach(function (g) { table.appendChild(g); });
  }
  function filterTable(input) {
    var q = input.value.toLowerCase(), table = document.querySelector("table.devices");
    Array.prototype.forEach.call(table.tBodies, function (g) {
      g.hidden = q !== "" && g.textContent.toLowerCase().indexOf(q) < 0;
    });
  }
  // As in the program: a letter chooses the item of the page's first menu, ESC goes
  // back one level.
  function menuKeys(event) {
    var target = event.target;
    if (event.altKey || event.ctrlKey || event.metaKey || /^(INPUT|BUTTON|SELECT|TEXTAREA)$/.test(target.tagName)) return;
    if (event.key === "Escape") { history.back(); return; }
    if (!/^[a-m]$/i.test(event.key)) return;
    var menu = document.querySelector(".menu");
    var item = menu && menu.querySelector("a[data-letter='" + event.key.toUpperCase() + "']");
    if (item) { event.preventDefault(); item.click(); }
  }
  function start() {
    document.addEventListener("keydown", menuKeys);
    Array.prototype.forEach.call(document.querySelectorAll("button.sort"), function (b) {
      b.addEventListener("click", function () { sortTable(b); });
    });
    var filter = document.querySelector("input.filter");
    if (filter) filter.addEventListener("input", function () { filterTable(filter); });
    var results = document.querySelector(".results");
    if (!results) return;
    var params = new URLSearchParams(location.search), mode = results.getAttribute("data-mode");
    if (mode === "any") mode = params.get("mode") || "text";
    var form = document.querySelector("form.search"), input = form.querySelector("input");
    input.value = params.get("q") || "";
    form.addEventListener("submit", function (event) {
      var button = event.submitter, chosen = button ? button.value : mode;
      if (results.getAttribute("data-mode") !== "any" && chosen !== mode) return;
      event.preventDefault();
      mode = chosen;
      history.replaceState(null, "", "?q=" + encodeURIComponent(input.value) + "&mode=" + mode);
      render(results, mode, input.value);
    });
    render(results, mode, input.value);
    input.focus();
  }
  if (typeof document !== "undefined") document.addEventListener("DOMContentLoaded", start);
  return {searchKey: searchKey, exact: exact, partial: partial, text: text};
})();
)JS";

// ---------------------------------------------------------------- writing

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        ToolFail(QuotedPath(path.string()) + ": cannot write");
}

void CopyPcFont(const fs::path& dir) {
    fs::create_directory(dir / "fonts");
    std::error_code error;
    fs::copy_file(std::string(PcFontFile), dir / "fonts" / "Px_IBM_VGA8.ttf", error);
    if (!error)
        fs::copy_file(std::string(PcFontNotice), dir / "fonts" / "COPYRIGHT", error);
    if (error)
        ToolFail("--pc-look: cannot copy the PC font from fonts-pc (" + std::string(PcFontFile) +
                 "): " + error.message());
}

fs::path TemporaryBeside(const fs::path& outDir) {
    std::random_device random;
    fs::path parent = outDir.parent_path().empty() ? fs::path(".") : outDir.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path dir = parent / ("." + outDir.filename().string() + ".site-" + std::to_string(random() % 1000000));
        if (fs::create_directory(dir))
            return dir;
    }
    ToolFail(QuotedPath(outDir.string()) + ": cannot make a temporary folder beside it");
}

void MakeSite(Site& site) {
    const Catalogue& c = site.C;
    std::string title = Shown(MessageText(c, Msg::CatalogueTitle));
    std::string index;
    if (site.HasLogo)
        index += "<p><img class=\"logo\" src=\"logo.png\" width=\"640\" height=\"400\" alt=\"" +
                 Shown(MessageText(c, Msg::HeaderLine1)) + "\"></p>\n";
    index += MenuHtml(MenuOf(c, "main")) + MenuHtml(MenuOf(c, "services"));
    AddPage(site, "index.html", title, index);
    for (std::string_view id : {"categories", "sales-offices", "families"})
        AddPage(site, PageFile(id), Escape(MenuOf(c, id).Title), MenuHtml(MenuOf(c, id)));
    for (const ShownDocument& document : c.Documents)
        AddDocument(site, document);
    // A family document that nothing leads to is left out, as km3 can never show it.
    for (size_t f = 0; f < c.Families.size(); ++f)
        if (c.FamilyReached[f])
            AddDocument(site, c.Families[f]);
    for (size_t e = 0; e < c.FamilyEntries.size(); ++e) {
        ShownMenu menu{"family-entry", PlainUtf8(c.FamilyEntries[e].Text), {}};
        for (size_t i = 0; i < c.FamilyEntries[e].Documents.size(); ++i) {
            size_t f = c.FamilyEntries[e].Documents[i];
            menu.Items.push_back({static_cast<char>('A' + i), PlainUtf8(MessageText(c, FamilyDocuments[f].MsgNo)),
                                  c.Families[f].Slug});
        }
        AddPage(site, "family-entry-" + std::to_string(e + 1) + ".html", Escape(menu.Title), MenuHtml(menu));
    }
    for (int category = 1; category <= 8; ++category)
        AddCategory(site, category);
    for (const CatalogDevice& device : c.Devices)
        AddDevice(site, device);
    AddSearch(site, "device-search.html", Shown(MessageText(c, Msg::DeviceSearch)), "exact");
    AddSearch(site, "partial-search.html", Shown(MessageText(c, Msg::PartialSearch)), "partial");
    AddSearch(site, "search.html", "Search", "any");
    site.Files["search-index.js"] = SearchIndex(c);
    site.Files["site.js"] = std::string(SiteScript);
    site.Files["style.css"] = StyleSheet();
    if (site.PcLook)
        site.Files["pc-look.css"] = PcLookStyle();
}

}  // namespace

int RunSite(const std::string& archivePath, const std::string& outDir, bool pcLook) {
    Catalogue c = ReadCatalogue(archivePath);
    // A logo without its head or signature leaves the PC's screen dark: no picture.
    std::vector<uint8_t> logo;
    if (c.Logo.size() >= LogoFormat::HeadSize && (c.Logo[2] | (c.Logo[3] << 8)) == LogoFormat::Signature)
        logo = WritePng(DecodeLogo(c.Logo));
    Site site{c, {}, pcLook, !logo.empty()};
    MakeSite(site);

    fs::path target(outDir);
    while (!target.empty() && target.filename().empty())
        target = target.parent_path();
    if (fs::exists(target) && !fs::is_directory(target))
        ToolFail(QuotedPath(outDir) + ": exists and is no folder");
    // Only an empty folder, or a site written here before, is replaced.
    if (fs::is_directory(target) && !fs::is_empty(target) && !fs::exists(target / SiteMark))
        ToolFail(QuotedPath(outDir) + ": a folder that holds files and no site written by km3tool; not replaced");
    fs::path temporary = TemporaryBeside(target);
    try {
        for (const auto& [name, bytes] : site.Files)
            WriteFile(temporary / name, bytes);
        WriteFile(temporary / SiteMark, "A site written by km3tool; km3tool site replaces it whole.\n");
        if (!logo.empty())
            WriteFile(temporary / "logo.png",
                      std::string_view(reinterpret_cast<const char*>(logo.data()), logo.size()));
        if (pcLook)
            CopyPcFont(temporary);
        // A site written before is replaced whole.
        fs::path old;
        if (fs::exists(target)) {
            old = TemporaryBeside(target);
            fs::remove(old);
            fs::rename(target, old);
        }
        fs::rename(temporary, target);
        if (!old.empty())
            fs::remove_all(old);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
        throw;
    }
    std::cout << QuotedPath(outDir) << ": " << site.Files.size() + (logo.empty() ? 0 : 1) << " files\n";
    return 0;
}

int RunSiteCommand(const std::vector<std::string>& args) {
    bool pcLook = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--pc-look")
            pcLook = true;
        else if (arg.rfind("-", 0) == 0)
            throw UsageFailure{"site", "unknown option \"" + arg + "\""};
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        throw UsageFailure{"site", "site takes ARCHIVE and OUTDIR"};
    return RunSite(paths[0], paths[1], pcLook);
}

}  // namespace km3
