#pragma once
// The catalogue as the verbs that show it outside the program read it (the web
// site and the data export): its menus, documents, categories and devices, each
// found by the catalogue's rules over the records the checker read. Texts stay in
// the PC's character set, control bytes included; the writers turn them into
// Unicode. Nothing here writes anything.

#include "tools/check/check.h"

#include "catalog/documents.h"
#include "catalog/menutable.h"
#include "catalog/pagetext.h"
#include "catalog/records.h"
#include "catalog/specs.h"
#include "catalog/table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Records
struct ShownSpan {
    PageCode Colours = PageCode::Normal;   // the colour code in force; Glyph never stands here
    std::string Text;                      // UTF-8
};

struct ShownDocument {
    std::string Slug;      // its page's name: "about", "family-brel", ...
    std::string Title;
    uint8_t File = 0;
    int FirstRecord = 1;
    int HeadingLines = 0;
    DocumentLines Lines;   // as the page shows them, heading repeats included
    int PageHeight = Limit::PageHeight;
};

struct CatalogDevice {
    std::string Name;
    std::string Slug;               // its page's name, from the name
    int Record = 0;                 // its first line: the one the device search opens
    std::vector<int> Lines;         // that line and the continuation rows after it
    std::vector<int> Categories;    // 1 to 8, of each of its lines, in record order
    std::vector<size_t> Families;   // its family menu's documents, indexes into Catalogue::Families
    bool HasFamilyMenu = false;     // its family entry lists documents (maybe none the program knows)
};

struct FamilyEntry {
    std::string Text;                 // the entry's text before its "~"
    std::vector<size_t> Documents;    // indexes into Catalogue::Families
};

struct LiteratureItem {
    std::string Number;   // empty for a note
    std::string Title;
};

struct RelatedPage {
    int Category = 0;
    DocumentLines Lines;   // both sections, one after the other
};

// A menu item as a link: Target names the page it leads to ("about", "category-3",
// "device-search", ...), empty for an item that does nothing outside the program.
struct MenuLink {
    char Letter = 'A';
    std::string Text;
    std::string Target;
};

struct ShownMenu {
    std::string Id;      // "main", "services", "categories", "sales-offices", "families"
    std::string Title;
    std::vector<MenuLink> Items;
};

struct Catalogue {
    std::array<std::vector<std::string>, DataFile::LastLoaded + 1> Texts;
    std::array<FileRecords, DataFile::LastLoaded + 1> Files;
    TableLayout Layout;
    std::string Heading2;
    int Columns = 0;                          // columns that end in a "~"
    std::vector<CatalogDevice> Devices;       // in record order, one per name
    std::vector<ShownDocument> Documents;     // the fixed menus' documents, in FixedDocument order
    std::vector<ShownDocument> Families;      // the family documents, in FamilyDocuments order
    std::vector<bool> FamilyReached;          // a family entry or a device's family menu leads to it
    std::vector<FamilyEntry> FamilyEntries;   // the services menu's product families
    std::vector<ShownMenu> Menus;             // main, services, categories, sales offices, families
    std::vector<uint8_t> Logo;
};

// Operations
// Reads the archive as the program does; a catalogue the program cannot show fails
// with the checker's lines.
Catalogue ReadCatalogue(const std::string& archivePath);

std::string MessageText(const Catalogue& c, int msgNo);
std::string CategoryTitle(const Catalogue& c, int category);
// The text without its control bytes, in UTF-8.
std::string PlainUtf8(std::string_view text);
// A page line as spans of one colour code each, the codes left out.
std::vector<ShownSpan> SpansOf(std::string_view line);

// The records of a category's device list (catalog/marks.h).
std::vector<int> CategoryRecords(const Catalogue& c, int category);
// A device line as its page shows it: its first "~" and the character after it blanked.
std::string BlankedLine(const Catalogue& c, int record);
// Field k of a device's line, then the non-empty fields k of its continuation rows;
// footnote marks kept.
std::vector<std::string> FieldsOf(const Catalogue& c, const CatalogDevice& device, int column);
// Whether a footnote mark ("~" and a small letter) stands at text[p]. The site and
// the export take every such mark of a value. The screens read a value their own way
// (DrawMarker, devices/footnotes.cpp): its first "~" and whatever follows it, a NUL
// too, which catalog/marks.h's FootnoteLetterOf cannot tell from no letter at all.
// The checker reports a value where these readings differ.
bool IsFootnoteMark(std::string_view text, size_t p);
// The footnote letters of a text, distinct, as met.
std::string FootnoteLetters(std::string_view text);
// The footnote letters of text that letters lacks, added as met: the letters of
// several texts, each once.
void AddFootnoteLetters(std::string& letters, std::string_view text);
// A text with its footnote marks taken out.
std::string WithoutMarks(std::string_view text);
std::string FootnoteText(const Catalogue& c, char letter);
const CatalogDevice* DeviceNamed(const Catalogue& c, std::string_view name);
// The device a related page's line points at: the first device line that begins
// with the line's first word; none for a line beginning with a blank.
const CatalogDevice* PointedDevice(const Catalogue& c, std::string_view pageLine);

// A device's pages; empty where it has none.
std::vector<SpecRow> SpecificationsOf(const Catalogue& c, const CatalogDevice& device);
DocumentLines OverviewOf(const Catalogue& c, const CatalogDevice& device, bool& found);
std::vector<LiteratureItem> LiteratureOf(const Catalogue& c, const CatalogDevice& device, bool& found);
std::vector<RelatedPage> RelatedOf(const Catalogue& c, const CatalogDevice& device);
// The family documents the items of a name's family menu open (catalog/family.h).
std::vector<size_t> FamilyDocumentsOf(const Catalogue& c, std::string_view name, bool& hasMenu);

}  // namespace km3
