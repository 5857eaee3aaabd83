#pragma once
// What the parts of the site share: the site as it is made (its files by name) and
// the HTML pieces every page is built of (html.cpp), then the makers of each kind of
// page: documents (documents.cpp), categories and devices (devices.cpp), the searches
// and their index (searches.cpp), compare and keys (compare.cpp), the favicon
// (favicon.cpp), and the style sheets (style.cpp). Nothing here
// writes a file; the pages are made in memory and written by the site's folder
// writer. Only the site includes this.

#include "tools/archive/logocodec.h"
#include "tools/web/catalogmodel.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace km3::Web {

// Records
// The site's files, by name, as they are made.
using Pages = std::map<std::string, std::string>;

struct Site {
    const Catalogue& C;
    Pages Files;
    bool PcLook = false;
    bool HasLogo = false;   // the logo draws: logo.png is written
};

// Operations
// HTML pieces (html.cpp).
std::string Escape(std::string_view text);
// A catalogue text (code page 437, control bytes left out) for HTML.
std::string Shown(std::string_view text);
std::string PageFile(std::string_view target);          // "about" -> "about.html"
std::string DeviceFile(const CatalogDevice& device);   // its device page
// A page line in the colours its codes set, span by span.
std::string SpansHtml(std::string_view line);
// A text with its footnote marks as links to the footnotes of the page.
std::string MarkedHtml(std::string_view text);
// The footnotes of the letters, in letter order; empty for no letters.
std::string FootnotesHtml(const Catalogue& c, std::string_view letters);
std::string MenuHtml(const ShownMenu& menu);
// The menu of that id; the first menu when there is none.
const ShownMenu& MenuOf(const Catalogue& c, std::string_view id);
// The whole page round its body: head, header lines, top links and search form;
// scripts are the page's own script elements before site.js (the searches' index).
void AddPage(Site& site, const std::string& file, const std::string& title, const std::string& body,
             const std::string& scripts = "");

// Documents (documents.cpp).
// The lines of a page in screen pages, each an anchor of its own, each line in its
// colours; heading lines as headings of the screen page.
std::string PagedLines(const DocumentLines& lines, int pageHeight, int headingLines, int firstRecord);
void AddDocument(Site& site, const ShownDocument& document);

// Categories and devices (devices.cpp).
void AddCategory(Site& site, int category);   // 1 to 8
void AddDevice(Site& site, const CatalogDevice& device);

// The searches (searches.cpp): the page of one mode ("exact", "partial" or "any"),
// and the index that site.js searches, scripts so that they load from the file
// system: search-index.js, the device lines, which only the search pages load, then
// search-texts-N.js, the texts for the text search in parts, which the script loads
// when a text search asks for them.
void AddSearch(Site& site, const std::string& file, const std::string& title, std::string_view mode);
std::vector<std::string> SearchIndex(const Catalogue& c);

// The compare page and its index, and the keys page (compare.cpp).
void AddCompare(Site& site);
void AddKeysPage(Site& site);

// favicon.ico (favicon.cpp): the logo's lit part in 32 x 32 pixels, light blue on
// black; a dark square for a logo that shows nothing.
std::string FaviconIco(const LogoPicture& logo);

// The style sheets (style.cpp): site.css in the default colour scheme's colours,
// and the --pc-look sheet.
std::string StyleSheet();
std::string PcLookStyle();
// A style sheet with each {{fg SLOT}} and {{bg SLOT}} replaced by that slot's colour
// in the default scheme, as "#RRGGBB" (a background takes the colour's low three
// bits). Fails on a placeholder that names no slot and on "{{" without "}}".
std::string ColouredSheet(std::string_view sheet);

}   // namespace km3::Web
