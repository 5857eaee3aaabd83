/*
 * Turns an archive into one Catalogue and answers the lookups made on it. ReadCatalogue fills the
 * structure in a fixed order, because later steps read what earlier ones stored: records first,
 * then the table layout and devices, the laid-out documents, the family entries and last the
 * menus. The lookups take the finished Catalogue as const and work out their answers from its
 * records on each call, so they share no other state. Devices and family documents refer to each
 * other by index or name, which ties the order of some lists to tables elsewhere in the catalogue
 * code.
 */
#include "tools/web/catalogmodel.h"

#include "tools/km3tool.h"

#include "catalog/family.h"
#include "catalog/literature.h"
#include "catalog/marks.h"
#include "catalog/related.h"
#include "catalog/search.h"
#include "platform/cp437.h"

#include <algorithm>
#include <cctype>

namespace km3 {

namespace {

// Entry d names the page of MenuDocuments[d], so the two lists must keep the same order.
// BuildMenus uses the same words as link targets: a slug changed here has to change there too, or
// the menu item leads to no page.
constexpr std::string_view DocumentSlugs[] = {
    "about", "new-products", "disk-copy", "literature", "subscription",
    "bbs", "sales-north-america", "sales-europe", "sales-asia",
};

ShownMenu FixedMenuOf(const Catalogue& c, std::string id, uint8_t menuId, std::vector<std::string> targets) {
    // Item i takes the letter 'A' + i and targets[i], so item 2 is C with the third target. Where
    // targets is shorter than the menu, the remaining items get an empty target.
    const FixedMenu& fixed = FixedMenus[menuId];
    ShownMenu menu{std::move(id), PlainUtf8(MessageText(c, fixed.Title)), {}};
    std::span<const uint16_t> items = FixedMenuItems(fixed);
    for (size_t i = 0; i < items.size(); ++i)
        menu.Items.push_back({static_cast<char>('A' + i), PlainUtf8(MessageText(c, items[i])),
                              i < targets.size() ? targets[i] : std::string()});
    return menu;
}

void BuildMenus(Catalogue& c) {
    c.Menus.push_back(FixedMenuOf(c, "main", MenuId::Main,
                                  {"about", "new-products", "categories", "device-search", "partial-search"}));
    // The empty strings hold the places of items without a page. Without the first one, "families"
    // would move from B to A and each later target would shift with it.
    c.Menus.push_back(FixedMenuOf(c, "services", MenuId::Services,
                                  {"", "families", "sales-offices", "request-form", "disk-copy", "literature",
                                   "subscription", "bbs", ""}));
    std::vector<std::string> categories;
    for (int category = 1; category <= CategoryCount; ++category)
        categories.push_back("category-" + std::to_string(category));
    // Index 0 holds category-1, so the letter A opens category 1.
    c.Menus.push_back(FixedMenuOf(c, "categories", MenuId::Categories, categories));
    c.Menus.push_back(FixedMenuOf(c, "sales-offices", MenuId::SalesOffices,
                                  {"sales-north-america", "sales-europe", "sales-asia"}));
    ShownMenu families{"families", PlainUtf8(MessageText(c, Msg::FamilyTables)), {}};
    // Reads the family entries, so they must be complete before the menus are built. Targets count
    // from 1: entry 0 becomes family-entry-1.
    for (size_t i = 0; i < c.FamilyEntries.size(); ++i)
        families.Items.push_back({static_cast<char>('A' + i), PlainUtf8(c.FamilyEntries[i].Text),
                                  "family-entry-" + std::to_string(i + 1)});
    c.Menus.push_back(std::move(families));
}

// Letters, digits and hyphens stay and any other byte becomes an underscore and two hex digits, so
// "A/7" gives "A_2f7". An underscore is itself escaped, as "_5f", so two different names cannot
// share a slug. The single "_" for an empty name is not a form the escaping can produce.
std::string SlugOf(std::string_view name) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string slug;
    for (char ch : name) {
        // The character has to be unsigned here: isalnum is undefined for negative values other
        // than EOF, and a negative shift result would index outside Hex.
        auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '-')
            slug += ch;
        else
            slug += std::string{'_', Hex[byte >> 4], Hex[byte & 15]};
    }
    return slug.empty() ? std::string("_") : slug;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower;
}

ShownDocument LayOut(const Catalogue& c, std::string slug, std::string title, uint8_t file, int first,
                     int headingLines) {
    ShownDocument document{std::move(slug), std::move(title), file, first, headingLines, {}, Limit::PageHeight};
    PageShape shape;
    // Callers count records from 1 while the layout call takes the record before the first, so a
    // document starting at record 1 passes 0. The height can be taken from shape only after this
    // call; until then the document holds the default one.
    document.Lines = LayOutDocument(c.Files[file], first - 1, headingLines, shape);
    document.PageHeight = shape.Height;
    return document;
}

// Walks the device table once and keeps one entry for each distinct name. The pointer last is the
// device that may still take continuation rows, or null when none may. It points into c.Devices,
// which can move when it grows, so it is set again after each push_back and not used across one.
void ReadDevices(Catalogue& c) {
    const FileRecords& table = c.Files[DataFile::DeviceTable];
    CatalogDevice* last = nullptr;
    for (int r = FirstDeviceRecord; r <= LastDeviceRecord(table); ++r) {
        std::string line = table.Text(r);
        size_t tilde = line.find('~');
        int digit = CategoryDigit(line);
        // A digit outside 1 to CategoryCount becomes 0, which stands for no category and is not
        // stored.
        int category = digit >= 1 && digit <= CategoryCount ? digit : 0;
        std::string name = std::string(DeviceNameOf(line));
        bool continues = !line.empty() && line[0] == ' ';
        // A line without a mark is in no list: nothing leads to it.
        if (tilde == std::string::npos) {
            // Also ends the current device, so a continuation row below an unmarked line joins
            // nothing.
            last = nullptr;
            continue;
        }
        if (continues || name.empty()) {
            // A row joins only when it directly follows the last row taken. A marked line with no
            // name leaves last as it is, so the record check is what stops a later row: with the
            // device at 40 and such a line at 41, the row at 42 fails since 40 + 1 is not 42.
            if (last && last->Lines.back() + 1 == r && continues)
                last->Lines.push_back(r);
            continue;
        }
        last = nullptr;
        for (CatalogDevice& device : c.Devices)
            if (device.Name == name)
                last = &device;
        // A name met again adds its category to the first entry and nothing else. With the name at
        // record 10 in category 2 and at record 50 in category 5, Record stays 10 and Categories
        // becomes 2, 5. Clearing last keeps row 51 from being taken for a row of the first line.
        if (last) {
            // Only its first line and the rows after it make its cells.
            if (category != 0)
                last->Categories.push_back(category);
            last = nullptr;
            continue;
        }
        // Lines starts with the device's own record, so it is never empty and the back() call
        // above always has an element.
        c.Devices.push_back({name, SlugOf(name), r, {r}, {}, {}, false});
        if (category != 0)
            c.Devices.back().Categories.push_back(category);
        last = &c.Devices.back();
    }
}

}  // namespace

Catalogue ReadCatalogue(const std::string& archivePath) {
    LoadedCatalog read = LoadCatalogFile(archivePath);
    // Any fault stops the reading before a Catalogue is filled. The faults become one message,
    // with the tool's prefix put before each line but the first.
    if (!read.Faults.empty()) {
        std::string text;
        for (const std::string& line : read.Faults)
            text += (text.empty() ? "" : "\nkm3tool: ") + line;
        ToolFail(text);
    }
    Catalogue c;
    // File numbers start at 1, so slot 0 of both arrays stays empty. Files[n] is made from
    // Texts[n], so the texts must be in their final place first.
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo) {
        c.Texts[static_cast<size_t>(fileNo)] = std::move(read.Records[static_cast<size_t>(fileNo)]);
        c.Files[static_cast<size_t>(fileNo)] =
            RecordsOf(static_cast<uint8_t>(fileNo), c.Texts[static_cast<size_t>(fileNo)]);
    }
    c.Logo = std::move(read.Logo);
    const FileRecords& table = c.Files[DataFile::DeviceTable];
    c.Layout = LayOutTable(table.Text(HeadingRow1));
    c.Heading2 = table.Text(HeadingRow2);
    c.Columns = ColumnCount(c.Layout.ColumnStart);
    ReadDevices(c);
    for (size_t d = 0; d < MenuDocuments.size(); ++d) {
        const MenuDocument& m = MenuDocuments[d];
        // A document without a title message, marked by 0, uses the title from its own table
        // entry.
        c.Documents.push_back(LayOut(c, std::string(DocumentSlugs[d]),
                                     m.TitleMsg ? MessageText(c, m.TitleMsg) : std::string(m.Title), m.File,
                                     m.FirstRecord, m.HeadingLines));
    }
    // The slug is the file name up to its first dot, in lower case: a name such as BREL with any
    // extension gives family-brel. Families gets one document per FamilyDocuments entry in the
    // same order, since indexes into one are used on the other.
    for (const FamilyDocument& f : FamilyDocuments)
        c.Families.push_back(LayOut(c, "family-" + Lower(DataFileNames[f.File].substr(0, DataFileNames[f.File].find('.'))),
                                    MessageText(c, Msg::FamilyTables) + " for " + MessageText(c, f.MsgNo), f.File, 1,
                                    f.HeadingLines));
    // Added after the loop so that the menu documents keep their positions. Its title is the
    // fourth services item, the same one BuildMenus links to request-form.
    c.Documents.push_back(LayOut(c, "request-form", MessageText(c, FixedMenus[MenuId::Services].Items[3]),
                                 DataFile::LiteratureRequest, 1, 0));
    for (std::string& name : FamilyList(c.Files[DataFile::Devices])) {
        FamilyEntry entry{std::move(name), {}};
        bool hasMenu = false;
        // The name has already been moved into entry.Text, so the lookup must read it from there.
        // Whether the entry has a menu is not kept.
        entry.Documents = FamilyDocumentsOf(c, entry.Text, hasMenu);
        c.FamilyEntries.push_back(std::move(entry));
    }
    // Sized only once Families is complete, then marked from both routes to a document: the family
    // entries and the devices' own menus. A document that neither reaches stays false.
    c.FamilyReached.assign(c.Families.size(), false);
    for (const FamilyEntry& entry : c.FamilyEntries)
        for (size_t f : entry.Documents)
            c.FamilyReached[f] = true;
    for (CatalogDevice& device : c.Devices) {
        device.Families = FamilyDocumentsOf(c, device.Name, device.HasFamilyMenu);
        for (size_t f : device.Families)
            c.FamilyReached[f] = true;
    }
    BuildMenus(c);
    return c;
}

std::string MessageText(const Catalogue& c, int msgNo) { return c.Files[DataFile::Messages].Text(msgNo); }

std::string CategoryTitle(const Catalogue& c, int category) { return MessageText(c, Msg::CategoryName(category)); }

std::string PlainUtf8(std::string_view text) {
    std::string shown;
    // Control bytes are dropped before the conversion, while one character is still one byte.
    for (char ch : text)
        if (!IsControlByte(ch))
            shown += ch;
    return Cp437ToUtf8(shown);
}

std::vector<ShownSpan> SpansOf(std::string_view line) {
    std::vector<ShownSpan> spans;
    PageCode colours = PageCode::Normal;
    std::string run;
    // Closes the current run under the colour in force. An empty run gives no span, so two colour
    // codes in a row leave nothing between them.
    auto flush = [&] {
        if (!run.empty())
            spans.push_back({colours, Cp437ToUtf8(run)});
        run.clear();
    };
    for (char ch : line) {
        PageCode code = PageCodeOf(ch);
        if (code != PageCode::Glyph) {
            // The run must be closed before the colour changes, or the text already gathered would
            // take the colour of the code after it.
            flush();
            colours = code;
        } else if (!IsControlByte(ch)) {
            run += ch;
        } else {
            run += ' ';   // another control byte takes no column on the page's width, but a cell
        }
    }
    flush();
    return spans;
}

std::vector<int> CategoryRecords(const Catalogue& c, int category) {
    std::vector<int> records;
    for (const CategoryRow& row : SelectCategoryRows(c.Files[DataFile::DeviceTable], category))
        records.push_back(row.Record);
    return records;
}

std::string BlankedLine(const Catalogue& c, int record) {
    return WithMarkBlanked(c.Files[DataFile::DeviceTable].Text(record));
}

std::vector<std::string> FieldsOf(const Catalogue& c, const CatalogDevice& device, int column) {
    std::vector<std::string> fields;
    for (size_t i = 0; i < device.Lines.size(); ++i) {
        std::string field = GetField(c.Layout.ColumnStart, BlankedLine(c, device.Lines[i]), column);
        // The first line's field is kept even when empty, so fields[0] always belongs to the
        // device's own line. Fields "a", "" and "b" on three lines give "a" and "b".
        if (i == 0 || !field.empty())
            fields.push_back(std::move(field));
    }
    return fields;
}

// The caller must pass p below text.size(). A "~" as the last byte is no mark, and the length test
// comes first so that the byte after it is not read.
bool IsFootnoteMark(std::string_view text, size_t p) {
    return text[p] == '~' && p + 1 < text.size() && IsFootnoteLetter(text[p + 1]);
}

// Each letter is taken at its first place: "5~b 6~a~b" gives "ba".
std::string FootnoteLetters(std::string_view text) {
    std::string letters;
    for (size_t p = 0; p < text.size(); ++p)
        if (IsFootnoteMark(text, p) && letters.find(text[p + 1]) == std::string::npos)
            letters += text[p + 1];
    return letters;
}

void AddFootnoteLetters(std::string& letters, std::string_view text) {
    for (char letter : FootnoteLetters(text))
        if (letters.find(letter) == std::string::npos)
            letters += letter;
}

std::string WithoutMarks(std::string_view text) {
    std::string plain;
    for (size_t p = 0; p < text.size(); ++p) {
        // A mark is skipped whole, the extra step passing its letter, and a "~" that starts no
        // mark is dropped too. "10~a, 20~" becomes "10, 20".
        if (IsFootnoteMark(text, p))
            ++p;
        else if (text[p] != '~')
            plain += text[p];
    }
    return plain;
}

std::string FootnoteText(const Catalogue& c, char letter) {
    // Resolves to the catalogue's own overload, which takes records in place of a Catalogue, so
    // this is no recursion.
    return FootnoteText(c.Files[ListFile::TableNotes], letter);
}

// The pointer leads into c.Devices and holds as long as that list is not changed. An unknown name
// gives null.
const CatalogDevice* DeviceNamed(const Catalogue& c, std::string_view name) {
    for (const CatalogDevice& device : c.Devices)
        if (device.Name == name)
            return &device;
    return nullptr;
}

const CatalogDevice* PointedDevice(const Catalogue& c, std::string_view pageLine) {
    std::string shown = ShownCells(pageLine);
    std::string word = shown.substr(0, shown.find(' '));
    const FileRecords& table = c.Files[DataFile::DeviceTable];
    int record = FindPointedLine(table, word);
    // Goes from the record to its name and then to the device, so a line that repeats a name leads
    // to the one entry for it. A matching record whose name was never listed, such as a line
    // without a mark, gives null.
    return record == 0 ? nullptr : DeviceNamed(c, DeviceNameOf(table.Text(record)));
}

std::vector<SpecRow> SpecificationsOf(const Catalogue& c, const CatalogDevice& device) {
    // Reads the device's first line only; continuation rows add no specifications, unlike in
    // FieldsOf.
    return SpecRowsOf(c.Layout.ColumnStart, c.Layout.Heading1, c.Heading2, BlankedLine(c, device.Record));
}

DocumentLines OverviewOf(const Catalogue& c, const CatalogDevice& device, bool& found) {
    int entry = FindOverviewEntry(c.Files[DataFile::Devices], device.Name);
    // Entry 0 means there is none. The entry number then selects the start in the markers file,
    // while the device's name selects the file that holds the text.
    found = entry != 0;
    if (!found)
        return {};
    int start = OverviewStart(c.Files[DataFile::Markers], entry);
    PageShape shape;
    return LayOutDocument(c.Files[OverviewFile(device.Name)], start, 0, shape);
}

std::vector<LiteratureItem> LiteratureOf(const Catalogue& c, const CatalogDevice& device, bool& found) {
    std::optional<std::string> list = FindEntry(c.Files[DataFile::LiteratureXref], device.Name);
    // Tells a device without an entry from one whose list is merely empty; both return no items.
    found = list.has_value();
    std::vector<LiteratureItem> items;
    if (!found)
        return items;
    std::vector<std::string> numbers = LiteratureItems(*list);
    std::vector<std::string> titles = FindEntries(c.Files[DataFile::LiteratureList], numbers);
    // titles[k] belongs to numbers[k], so the two lists must stay in the same order and length. A
    // note keeps its title but loses its number.
    for (size_t k = 0; k < numbers.size(); ++k)
        items.push_back({numbers[k] == NoteItem ? std::string() : numbers[k], titles[k]});
    return items;
}

std::vector<RelatedPage> RelatedOf(const Catalogue& c, const CatalogDevice& device) {
    const FileRecords& table = c.Files[DataFile::DeviceTable];
    const FileRecords& related = c.Files[DataFile::Related];
    DeviceRun run = FindRun(table, device.Name);
    std::vector<RelatedPage> pages;
    // Gives one page per record of the device's run, even where neither section is found, so the
    // pages match the run's lines in number and order.
    for (int r = run.First; r < run.First + run.Items; ++r) {
        std::string line = table.Text(r);
        RelatedKeys keys = RelatedKeysOf(line);
        RelatedPage page;
        page.Category = std::max(CategoryDigit(line), 0);
        PageShape shape;
        // The category's section comes before the type's. Both are laid out with the same shape,
        // and a new shape starts with each page.
        for (const std::string& key : {keys.Category, keys.Type}) {
            if (int section = FindSection(related, key); section != 0) {
                DocumentLines part = LayOutDocument(related, section, 3, shape);
                page.Lines.Texts.insert(page.Lines.Texts.end(), part.Texts.begin(), part.Texts.end());
                page.Lines.Records.insert(page.Lines.Records.end(), part.Records.begin(), part.Records.end());
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<size_t> FamilyDocumentsOf(const Catalogue& c, std::string_view name, bool& hasMenu) {
    const FileRecords& messages = c.Files[DataFile::Messages];
    FamilyMenuItems menu = FamilyMenuOf(c.Files[DataFile::Devices], messages, name);
    hasMenu = menu.HasMenu;
    std::vector<size_t> documents;
    // Items are matched to documents by their message text. An unmatched one is skipped, so
    // hasMenu can be true while the result is empty.
    for (uint16_t msgNo : menu.Messages)
        if (int d = FamilyDocumentTitled(messages, messages.Text(msgNo)); d >= 0)
            documents.push_back(static_cast<size_t>(d));
    return documents;
}

}  // namespace km3
