// The site's category pages, each with its device table and the filters above it (a
// range for a column of numbers, a choice for a column of few repeating values, the
// columns shown), every number the table's script needs written into its cells, and
// its device pages, each with the device's overview, specifications, literature,
// related solutions and families.

#include "tools/web/sitepages.h"

#include "catalog/ids.h"
#include "catalog/menutable.h"
#include "catalog/search.h"
#include "tools/web/export.h"
#include "tools/web/values.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace km3::Web {

namespace {

// What a column of a category's table offers: a range filter where its values are
// numbers, a choice where its values (the items of a list such as "28 DIP, 32 PLCC")
// are few and repeat, a text filter only otherwise.
enum class ColumnKind { Text, Number, Choice };

// Counts distinct items, not rows. A column with 25 different items gets no choice.
constexpr size_t MostChoices = 24;

// Units is filled whenever some value reads as a number, even if the column ends up as another
// kind, so Kind has to be checked before using it. Choices is filled for Choice columns alone.
struct ColumnOffer {
    ColumnKind Kind = ColumnKind::Text;
    std::vector<ValueNumber> Units;     // distinct by their shown unit, as met
    std::vector<std::string> Choices;   // sorted
};

// Both the choice of a column's kind and the data written into its cells go through this, so a
// filter and the cells it works on see the same text.
std::string ValueText(std::string_view field) { return PlainUtf8(WithoutMarks(field)); }

// Splits at a comma followed by a blank, so "28 DIP, 32 PLCC" gives two items while "1,000" stays
// whole. Empty items are left out, and an empty value gives none.
std::vector<std::string> ItemsOf(const std::string& value) {
    std::vector<std::string> items;
    // The bound includes value.size() because a value ending in ", " leaves from exactly there;
    // the last piece is then empty and the search ends the loop.
    for (size_t from = 0; from <= value.size();) {
        size_t comma = value.find(", ", from);
        std::string item = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string::npos)
            break;
        from = comma + 2;
    }
    return items;
}

// Decides a column's filter from all of its values in the category. Column 1, which carries the
// device links, always stays Text.
ColumnOffer OfferOf(const Catalogue& c, const std::vector<std::string>& lines, int column) {
    ColumnOffer offer;
    if (column == 1)
        return offer;
    size_t values = 0, numbers = 0;
    std::vector<std::string> items;
    for (const std::string& line : lines) {
        std::string value = ValueText(GetField(c.Layout.ColumnStart, line, column));
        // Blanks and dashes count neither as values nor as numbers, so a gap does not keep a
        // column from being numeric.
        if (value.empty() || value == "-")
            continue;
        ++values;
        if (std::optional<ValueNumber> number = ReadValueNumber(value)) {
            ++numbers;
            bool known = false;
            // Units are compared by their shown form, so each appears once in the list the page
            // offers, in the order first met.
            for (const ValueNumber& unit : offer.Units)
                known = known || unit.Shown == number->Shown;
            if (!known)
                offer.Units.push_back(*number);
        }
        for (const std::string& item : ItemsOf(value))
            items.push_back(item);
    }
    std::sort(items.begin(), items.end());
    size_t count = items.size();
    items.erase(std::unique(items.begin(), items.end()), items.end());
    // One value that is not a number is enough to rule out a range. A column with no values has
    // numbers 0 and stays Text.
    if (numbers > 0 && numbers == values)
        offer.Kind = ColumnKind::Number;
    else if (!items.empty() && items.size() <= MostChoices && items.size() < count)
        offer.Kind = ColumnKind::Choice, offer.Choices = items;
    return offer;
}

// to_chars writes the shortest text that reads back as the same double, with a point whatever the
// locale. It adds no terminating zero, so the end comes from result.ptr; 32 characters are enough
// for this form.
std::string NumberText(double x) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, x);
    return std::string(text, result.ptr);
}

// A CSV row as an attribute's value: line ends as character references, which the
// HTML parser does not turn into the LF it makes of a CR LF.
std::string CsvAttribute(const std::string& row) {
    std::string out;
    // The row is escaped first and the references added afterwards, so their ampersands are not
    // escaped again. A CR LF ends up as "&#13;&#10;".
    for (char ch : Escape(row))
        out += ch == '\r' ? std::string("&#13;") : ch == '\n' ? std::string("&#10;") : std::string(1, ch);
    return out;
}

std::string ColumnCaption(const Catalogue& c, int column) {
    std::string first = Shown(GetField(c.Layout.ColumnStart, c.Layout.Heading1, column));
    std::string second = Shown(GetField(c.Layout.ColumnStart, c.Heading2, column));
    // Joins the two heading rows with a blank only when both have text, so a caption from a single
    // row has no stray blank.
    return first.empty() || second.empty() ? first + second : first + " " + second;
}

// The filters above a table: the text filter, a range or a choice for the columns
// that offer one, the column chooser, the count and the download.
std::string FilterControls(const Catalogue& c, const std::string& title, const std::vector<ColumnOffer>& offers) {
    std::string html = "<div class=\"controls\">\n<p><label for=\"filter\">Filter</label> "
                       "<input type=\"search\" id=\"filter\" class=\"filter\" data-title=\"" + title + "\"></p>\n";
    html += "<details class=\"filters\"><summary>Filters and columns</summary>\n<div class=\"filter-list\">\n";
    for (int k = 2; k <= c.Columns; ++k) {
        const ColumnOffer& offer = offers[static_cast<size_t>(k - 1)];
        // The catalogue counts columns from 1 and the page from 0, so column 2 is written as
        // data-column 1. Filters, column boxes and sort buttons all use this number and must
        // change together. Column 1 gets neither a filter nor a box to hide it.
        std::string id = std::to_string(k - 1);
        std::string caption = ColumnCaption(c, k);
        if (offer.Kind == ColumnKind::Number) {
            html += "<fieldset class=\"range\" data-column=\"" + id + "\"><legend>" + caption + "</legend>"
                    "<label>at least <input type=\"number\" step=\"any\" data-bound=\"low\"></label> "
                    "<label>at most <input type=\"number\" step=\"any\" data-bound=\"high\"></label>";
            // The unit list appears only if some value shows a unit. Values of "5" alone give no
            // list; "5" and "5 MHz" together may give one, which then has an option for the bare
            // number as well.
            bool named = false;
            for (const ValueNumber& unit : offer.Units)
                named = named || !unit.Shown.empty();
            if (named) {
                html += " <label>unit <select data-bound=\"unit\">";
                // Each option carries the unit, the exponent and the binary flag as data, so the
                // page's script need not parse the shown text.
                for (const ValueNumber& unit : offer.Units)
                    html += "<option value=\"" + Escape(unit.Shown) + "\" data-unit=\"" + Escape(unit.Unit) +
                            "\" data-exponent=\"" + std::to_string(unit.Exponent) + "\"" +
                            (unit.Binary ? " data-binary=\"1\"" : "") + ">" + Escape(unit.Shown) + "</option>";
                html += "</select></label>";
            }
            html += "</fieldset>\n";
        } else if (offer.Kind == ColumnKind::Choice) {
            // The empty value stands for all rows. The other options have no value attribute, so
            // in HTML their text is their value, the same text that CategoryTable writes into
            // data-items.
            html += "<p class=\"choice\"><label for=\"choice-" + id + "\">" + caption + "</label> <select id=\"choice-" +
                    id + "\" data-column=\"" + id + "\"><option value=\"\">all</option>";
            for (const std::string& item : offer.Choices)
                html += "<option>" + Escape(item) + "</option>";
            html += "</select></p>\n";
        }
    }
    html += "</div>\n<fieldset class=\"columns\"><legend>Columns</legend>";
    for (int k = 2; k <= c.Columns; ++k)
        html += "<label><input type=\"checkbox\" checked data-column=\"" + std::to_string(k - 1) + "\"> " +
                ColumnCaption(c, k) + "</label> ";
    html += "</fieldset>\n</details>\n<p class=\"count\" role=\"status\"></p>\n"
            "<p class=\"actions\"><button type=\"button\" class=\"download\">Download these rows</button> "
            "<a class=\"compare\" href=\"compare.html\">Compare chosen devices</a></p>\n</div>\n";
    return html;
}

// Returns the table and hands back two more results: the filter controls, and the footnote letters
// used in it, added to letters. It needs two passes, since a cell's data depends on its column's
// kind and that kind depends on every row.
std::string CategoryTable(const Site& site, const std::vector<int>& records, std::string& letters, std::string& controls,
                          const std::string& title) {
    const Catalogue& c = site.C;
    std::vector<std::string> lines;
    for (int record : records)
        lines.push_back(BlankedLine(c, record));
    std::vector<ColumnOffer> offers;
    for (int k = 1; k <= c.Columns; ++k)
        offers.push_back(OfferOf(c, lines, k));
    controls = FilterControls(c, title, offers);

    std::string html = "<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" aria-label=\"" + title +
                       "\">\n<table class=\"devices\" data-csv=\"" + CsvAttribute(CsvHeaderRow(c)) + "\">\n<thead><tr>";
    // Indexed by the numeric value of ColumnKind, so the names must stay in the order of the
    // enumeration.
    static constexpr const char* KindNames[] = {"text", "number", "choice"};
    for (int k = 1; k <= c.Columns; ++k)
        html += "<th scope=\"col\" aria-sort=\"none\" data-kind=\"" +
                std::string(KindNames[static_cast<int>(offers[static_cast<size_t>(k - 1)].Kind)]) +
                "\"><button type=\"button\" class=\"sort\" data-column=\"" + std::to_string(k - 1) + "\">" +
                Shown(GetField(c.Layout.ColumnStart, c.Layout.Heading1, k)) + "<br>" +
                Shown(GetField(c.Layout.ColumnStart, c.Heading2, k)) + "</button></th>";
    html += "</tr></thead>\n";
    // True once a tbody has been started. Each device has a tbody of its own holding its
    // continuation rows, which keeps those rows together with their first line.
    bool open = false;
    std::string name;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string& line = lines[i];
        bool continues = !line.empty() && line[0] == ' ';
        // A continuation row stays in the open group. If the list begins with one there is no
        // group yet, so it starts one itself.
        if (!continues || !open) {
            // The name is taken from the raw table line, not from the blanked copy used for the
            // cells. It stays in force for the continuation rows that follow.
            name = std::string(DeviceNameOf(c.Files[DataFile::DeviceTable].Text(records[i])));
            const CatalogDevice* device = DeviceNamed(c, name);
            // Closes the previous group before starting the next. A name without a device entry
            // still gets its group, but no CSV row to download.
            html += std::string(open ? "</tbody>\n" : "") + "<tbody data-device=\"" + Shown(name) + "\" data-record=\"" + std::to_string(records[i]) + "\"" +
                    (device ? " data-csv=\"" + CsvAttribute(CsvDeviceRow(c, *device)) + "\"" : "") + ">";
            open = true;
        }
        html += "<tr>";
        for (int k = 1; k <= c.Columns; ++k) {
            std::string field = GetField(c.Layout.ColumnStart, line, k);
            // Letters are gathered from every column, the first included, so that the notes under
            // the table cover each mark shown in it.
            AddFootnoteLetters(letters, field);
            if (k == 1) {
                // Continuation rows get no device here, so the link and the compare box appear
                // once per group.
                const CatalogDevice* device = !continues ? DeviceNamed(c, name) : nullptr;
                // A continuation row's header names its device for those who hear the table read.
                std::string cell = device ? "<a href=\"" + DeviceFile(*device) + "\">" + MarkedHtml(field) + "</a>"
                                          : MarkedHtml(field);
                std::string choose = !continues && device ? "<input type=\"checkbox\" class=\"choose\" aria-label=\"Compare " +
                                                                Shown(name) + "\" value=\"" + Shown(name) + "\">"
                                                          : "";
                html += std::string("<th scope=\"row\"") + (continues ? " aria-label=\"" + Shown(name) + "\"" : "") + ">" +
                        choose + cell + "</th>";
                // The first column is a row header and is finished here; the code below writes
                // ordinary data cells.
                continue;
            }
            // Holds the data attributes of either kind, items or numbers, and stays empty for a
            // text column.
            std::string number;
            if (offers[static_cast<size_t>(k - 1)].Kind == ColumnKind::Choice) {
                // The items the choice offers, one a line, as the page's script takes them.
                std::string items;
                // Each item is escaped by itself and the separators are put between them
                // afterwards, which keeps the references intact: "28 DIP, 32 PLCC" gives "28
                // DIP&#10;32 PLCC".
                for (const std::string& item : ItemsOf(ValueText(field)))
                    items += (items.empty() ? "" : "&#10;") + Escape(item);
                number = " data-items=\"" + items + "\"";
            }
            if (offers[static_cast<size_t>(k - 1)].Kind == ColumnKind::Number)
                if (std::optional<ValueNumber> value = ReadValueNumber(ValueText(field)))
                    number = " data-low=\"" + NumberText(value->Low) + "\" data-high=\"" + NumberText(value->High) +
                             "\" data-unit=\"" + Escape(value->Unit) + "\"";
            html += "<td" + number + ">" + MarkedHtml(field) + "</td>";
        }
        html += "</tr>";
    }
    // With no records no group was started, so there is nothing to close and the table has only
    // its head.
    if (open)
        html += "</tbody>\n";
    return html + "</table>\n</div>\n<p class=\"none\" hidden>no device matches</p>\n";
}

std::string NoEntry(std::string_view what) {
    return "<p class=\"notice\">There is no " + std::string(what) + " for this device.</p>\n";
}

// A related page's line: the device it names as a link.
std::string RelatedLineHtml(const Catalogue& c, std::string_view line) {
    const CatalogDevice* device = PointedDevice(c, line);
    // A line that points at no device, such as a heading or a blank line, is shown as plain text.
    if (!device)
        return SpansHtml(line);
    return "<a href=\"" + DeviceFile(*device) + "\">" + SpansHtml(line) + "</a>";
}

}   // namespace

void AddCategory(Site& site, int category) {
    const Catalogue& c = site.C;
    std::string letters, controls, title = Shown(CategoryTitle(c, category));
    // The table must be built before the body is put together: this call also fills controls,
    // which stands above the table on the page, and letters, which the footnotes below it need.
    std::string table = CategoryTable(site, CategoryRecords(c, category), letters, controls, title);
    std::string body = controls + table + FootnotesHtml(c, letters);
    AddPage(site, "category-" + std::to_string(category) + ".html", Shown(CategoryTitle(c, category)), body);
}

void AddDevice(Site& site, const CatalogDevice& device) {
    const Catalogue& c = site.C;
    bool hasFamilyMenu = device.HasFamilyMenu;
    // Device items count from 1 and the menu's list from 0, hence the subtraction.
    auto item = [](int deviceItem) { return FixedMenus[MenuId::DevicePage].Items[static_cast<size_t>(deviceItem - 1)]; };
    // The order gives the letters, overview as A to families as E, and the names must match the
    // section ids written below, since the menu links to them. Families stands last so that a
    // device without a family menu can drop it by stopping at four.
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
    body += "<p class=\"actions\"><label><input type=\"checkbox\" class=\"choose\" value=\"" + Shown(device.Name) +
            "\"> Compare</label> <a class=\"compare\" href=\"compare.html\">Compare chosen devices</a></p>\n";

    // Used for the overview and again for the literature. Each lookup overwrites it, so its value
    // has to be used before the next one.
    bool found = false;
    DocumentLines overview = OverviewOf(c, device, found);
    body += "<section id=\"overview\">\n<h2>" + Shown(MessageText(c, parts[0].second)) + "</h2>\n";
    body += found ? PagedLines(overview, Limit::TallPageHeight, 0, 0) : NoEntry("Overview");
    body += "</section>\n";

    std::string letters;
    body += "<section id=\"specifications\">\n<h2>" + Shown(MessageText(c, parts[1].second)) + "</h2>\n<table class=\"specs\">\n";
    for (const SpecRow& row : SpecificationsOf(c, device)) {
        // Collects the letters of this device's values, so the notes below the table are only
        // those its own specifications refer to.
        AddFootnoteLetters(letters, row.Value);
        body += "<tr><th scope=\"row\">" + Shown(row.Caption) + "</th><td>" + MarkedHtml(row.Value) + "</td></tr>\n";
    }
    body += "</table>\n" + FootnotesHtml(c, letters) + "</section>\n";

    std::vector<LiteratureItem> items = LiteratureOf(c, device, found);
    body += "<section id=\"literature\">\n<h2>" + Shown(MessageText(c, parts[2].second)) + "</h2>\n";
    // The notice is for a device with no literature entry. An entry that lists nothing gives an
    // empty block instead.
    if (!found) {
        body += NoEntry("Technical Literature");
    } else {
        body += "<pre class=\"pc\">";
        for (const LiteratureItem& item : items)
            body += item.Number.empty() ? Shown(item.Title) + "\n"
                                        : "<span class=\"c-highlight\">" + Shown(item.Number) +
                                              "</span>  " + Shown(item.Title) + "\n";
        body += "</pre>\n";
    }
    body += "</section>\n";

    body += "<section id=\"related\">\n<h2>" + Shown(MessageText(c, parts[3].second)) + "</h2>\n";
    std::vector<RelatedPage> related = RelatedOf(c, device);
    for (size_t i = 0; i < related.size(); ++i) {
        // Sections are numbered from 1 in the order of the device's run, so the first is
        // related-1. The number keeps the ids distinct when two pages share a category.
        body += "<section id=\"related-" + std::to_string(i + 1) + "\">\n<h3>" +
                Shown(CategoryTitle(c, related[i].Category)) + "</h3>\n<pre class=\"pc\">";
        for (const std::string& line : related[i].Lines.Texts)
            body += RelatedLineHtml(c, line) + "\n";
        body += "</pre>\n</section>\n";
    }
    body += "</section>\n";

    // Depends on the menu and not on the list: a device whose menu matches no known document still
    // gets the section, so the menu's fifth link has somewhere to go.
    if (hasFamilyMenu) {
        body += "<section id=\"families\">\n<h2>" + Shown(MessageText(c, Msg::FamilyTables)) + "</h2>\n";
        if (!device.Families.empty()) {
            body += "<ul>\n";
            // The index f is used on both c.Families and FamilyDocuments, which works because
            // ReadCatalogue builds the first from the second in order. The link shows the item's
            // own message, not the longer title of the page.
            for (size_t f : device.Families)
                body += "<li><a href=\"" + PageFile(c.Families[f].Slug) + "\">" +
                        Shown(MessageText(c, FamilyDocuments[f].MsgNo)) + "</a></li>\n";
            body += "</ul>\n";
        }
        body += "</section>\n";
    }
    // The file name comes from DeviceFile, as in the links from the tables, the related pages and
    // the compare index, so they all lead here.
    AddPage(site, DeviceFile(device), Shown(device.Name), body);
}

}   // namespace km3::Web
