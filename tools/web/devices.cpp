// The site's category pages, each with its device table, and its device pages,
// each with the device's overview, specifications, literature, related solutions
// and families.

#include "tools/web/sitepages.h"

#include "catalog/ids.h"
#include "catalog/menutable.h"
#include "catalog/search.h"

namespace km3::Web {

namespace {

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
            AddFootnoteLetters(letters, field);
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

}   // namespace

void AddCategory(Site& site, int category) {
    const Catalogue& c = site.C;
    std::string letters;
    std::string table = CategoryTable(site, CategoryRecords(c, category), letters);
    std::string body = "<p class=\"filter\"><input type=\"search\" class=\"filter\" aria-label=\"" +
                       Shown(CategoryTitle(c, category)) + "\" placeholder=\"&#x2026;\"></p>\n" + table +
                       FootnotesHtml(c, letters);
    AddPage(site, "category-" + std::to_string(category) + ".html", Shown(CategoryTitle(c, category)), body);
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
    body += found ? PagedLines(overview, Limit::TallPageHeight, 0, 0) : NoEntry("Overview");
    body += "</section>\n";

    std::string letters;
    body += "<section id=\"specifications\">\n<h2>" + Shown(MessageText(c, parts[1].second)) + "</h2>\n<table class=\"specs\">\n";
    for (const SpecRow& row : SpecificationsOf(c, device)) {
        AddFootnoteLetters(letters, row.Value);
        body += "<tr><th scope=\"row\">" + Shown(row.Caption) + "</th><td>" + MarkedHtml(row.Value) + "</td></tr>\n";
    }
    body += "</table>\n" + FootnotesHtml(c, letters) + "</section>\n";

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

}   // namespace km3::Web
