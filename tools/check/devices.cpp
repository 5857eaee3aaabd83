// Devices: each device's name as the searches find it, its run of lines and their
// related pages, its product overview and its technical literature.

#include "tools/check/checker.h"

#include "catalog/ids.h"
#include "catalog/literature.h"
#include "catalog/marks.h"
#include "catalog/menutable.h"
#include "catalog/related.h"
#include "catalog/search.h"
#include "catalog/specs.h"

#include <algorithm>
#include <map>

namespace km3::check {

namespace {

struct Device {
    std::string Name;
    // In record order and never empty: a device is made together with its first line, and the
    // checks below call front() on that promise.
    std::vector<int> Records;   // its own lines
};

// The devices in the order of their first line. A line beginning with a blank
// has no name of its own; one without a category mark has been reported.
std::vector<Device> DevicesOf(const Checker& c, const Table& table) {
    std::vector<Device> devices;
    // Maps a name to its place in devices, which keeps the order of first appearance that the map
    // itself would lose.
    std::map<std::string, size_t> known;
    for (int r = FirstDeviceRecord; r <= table.LastLine; ++r) {
        const std::string& raw = Text(c, r, DataFile::DeviceTable);
        if (CategoryDigit(raw) < 0 || raw[0] == ' ')
            continue;
        std::string name = Field(table, WithMarkBlanked(raw), 1);
        if (name.empty())
            continue;
        // The size before the push is the index the new device will get. With two devices known, a
        // third name is stored as 2 and pushed there; a known name keeps its old index, and the
        // line joins that device.
        auto [at, added] = known.emplace(name, devices.size());
        if (added)
            devices.push_back({name, {}});
        devices[at->second].Records.push_back(r);
    }
    return devices;
}

// Looks at the device's first line only and reports at most one problem, small letters before
// trailing blanks.
void CheckSearchName(Checker& c, const Table& table, const Device& device) {
    int recordNo = device.Records.front();
    const std::string& raw = Text(c, recordNo, DataFile::DeviceTable);
    // The name in the raw line is compared with the column's only when the first "~" stands before
    // the column's end: with the end at position 12, at 11 or earlier.
    size_t p = raw.find('~');
    std::string_view name = DeviceNameOf(raw);
    if (std::any_of(device.Name.begin(), device.Name.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
        Report(c, DataFile::DeviceTable, recordNo,
               "device name " + Quoted(device.Name) +
                   " holds small letters; the device search never finds it");
    else if (p + 1 <= ColumnEnd(table, 1) && name != device.Name)
        Report(c, DataFile::DeviceTable, recordNo,
               "device name " + Quoted(name) +
                   " ends in blanks; the device search finds it only with them");
}

// The files the device checks look names up in, made once for all devices.
struct DeviceFiles {
    FileRecords Table;
    FileRecords Devices;
    FileRecords Related;
    FileRecords LiteratureXref;
    FileRecords LiteratureList;
};

// Lives across all devices, which often lead to the same sections. Keys, sections and pages are
// remembered apart, because a section already checked can still be half of a new page.
struct RelatedState {
    std::set<std::string> MissingKeys;
    std::set<int> CheckedSections;
    std::set<std::pair<int, int>> CheckedPages;
};

// The key's section, or 0 (with a line, once per key) when there is none.
int SectionFor(Checker& c, const DeviceFiles& files, RelatedState& state, int recordNo,
               const std::string& key, const std::string& what) {
    if (key.empty()) {
        // With an empty key the entry is just the description, so a missing type word, say, is
        // reported for the first line that lacks it and not again.
        if (state.MissingKeys.insert(what + key).second)
            Report(c, DataFile::DeviceTable, recordNo,
                   "no " + what + " after the category mark: the related page has no section");
        return 0;
    }
    // The key is remembered only when it finds no section, as the insert is not reached otherwise.
    int section = FindSection(files.Related, key);
    if (section == 0 && state.MissingKeys.insert(key).second)
        Report(c, DataFile::DeviceTable, recordNo,
               "related key " + Quoted(key) + " (" + what + ") has no section in " +
                   Member(c, DataFile::Related));
    return section;
}

// Enter on a row of a related page opens the device line that begins with the
// row's first word; a row shows a device when it begins with a digit or a capital.
void CheckPointedDevices(Checker& c, const DeviceFiles& files, int section) {
    // Starts below the section's own record and ends at its end marker, or at the end of the file
    // when there is none.
    for (int r = section + 1; r <= Count(c, DataFile::Related); ++r) {
        std::string shown = ShownCells(Text(c, r, DataFile::Related));
        if (!shown.empty() && shown[0] == EndMarkerByte)
            break;
        if (shown.empty() || !ShowsDevice(shown[0]))
            continue;
        // A row without a blank is taken whole, as find then gives npos and substr runs to the
        // end.
        std::string word = shown.substr(0, shown.find(' '));
        if (FindPointedLine(files.Table, word) == 0)
            Report(c, DataFile::Related, r,
                   Quoted(word) + " begins no line of " + Member(c, DataFile::DeviceTable) +
                       ": Enter on it opens nothing");
    }
}

// The page is two sections one after the other, the category's and then the type's. It is checked
// only when both exist, and once for each pair, whichever device leads to it first.
void CheckRelatedPage(Checker& c, const DeviceFiles& files, RelatedState& state, int recordNo,
                      std::string_view name) {
    if (!Loaded(c, DataFile::Related))
        return;
    const std::string& line = Text(c, recordNo, DataFile::DeviceTable);
    // A mark that is no category has been reported with the line.
    int digit = CategoryDigit(line);
    if (digit < 1 || digit > CategoryCount)
        return;
    RelatedKeys keys = RelatedKeysOf(line);
    // Both keys are looked up before either result is tested, so one line can report two missing
    // sections.
    int first1 = SectionFor(c, files, state, recordNo, keys.Category, "category digit");
    int first2 = SectionFor(c, files, state, recordNo, keys.Type, "type word");
    // The pair is recorded only when both sections were found, since the tests before it end the
    // condition first.
    if (first1 == 0 || first2 == 0 || !state.CheckedPages.emplace(first1, first2).second)
        return;
    Page page;
    for (int section : {first1, first2}) {
        // Done even for a section seen before, because the length and width of this page need its
        // lines. Only the checks below are limited to once a section.
        bool ended = AppendDocument(c, page, DataFile::Related, section, 3);
        if (!state.CheckedSections.insert(section).second)
            continue;
        if (!ended)
            Report(c, DataFile::Related, section,
                   "the section " + Quoted(Text(c, section, DataFile::Related)) +
                       " has no end marker; its page runs on to the end of the file");
        CheckPointedDevices(c, files, section);
    }
    std::string sections =
        "the related page of the sections " + Quoted(keys.Category) + " and " + Quoted(keys.Type);
    CheckPageLength(c, page, DataFile::Related, first1, sections);
    // The pointer stands in screen column 5 and reads the device name from column
    // 6: there the page's text begins only when the page is 70 or 71 wide.
    size_t title = std::min<size_t>(22 + name.size(), Limit::PageTitleLength) + 2;
    // The title can be wider than the text. A name of 10 characters makes it 22 + 10 + 2 = 34,
    // unless PageTitleLength cuts it, and the wider of title and text counts.
    size_t width = std::max(page.Width, title);
    if (width != 70 && width != 71)
        Report(c, DataFile::Related, first1,
               sections + " is " + std::to_string(width) +
                   " characters wide; its device pointer needs a width of 70 or 71");
}

// The related-solutions menu is made of the device's run.
void CheckRun(Checker& c, const DeviceFiles& files, const Device& device, RelatedState& state) {
    // The run is one block of lines, while device.Records holds every line with the name, wherever
    // it stands. Comparing the two finds the strays.
    DeviceRun run = FindRun(files.Table, device.Name);
    int first = run.First;
    // The last record is inclusive: a run of 3 lines from record 40 ends at 42, and a line of the
    // same device at 57 is reported.
    int last = run.First + run.Length - 1;
    std::string span = "records " + std::to_string(first) + " to " + std::to_string(last);
    for (int r : device.Records)
        if (r > last)
            Report(c, DataFile::DeviceTable, r,
                   "a line of " + Shown(device.Name) + " that does not follow its other lines (" + span +
                       "): the related solutions never reach it");
    // Length counts the lines in the run, Items those the menu takes; they differ only when the
    // run is too long for it.
    if (run.Length > run.Items)
        Report(c, DataFile::DeviceTable, first,
               std::to_string(run.Length) + " lines in a row hold " + Shown(device.Name) + " (" + span +
                   "); the related-solutions menu holds at most " + std::to_string(Limit::MenuItems));
    // Follows the menu's items, not the whole run: a line that is no item opens no related page
    // from the menu.
    for (int r = first; r < first + run.Items; ++r)
        CheckRelatedPage(c, files, state, r, device.Name);
}

// Follows the chain from name to text: the entry in the devices file, the marker record of the
// same number, and the place in the overview file that the marker gives. A link that leads nowhere
// is reported and ends the check, since the next one depends on it.
void CheckOverview(Checker& c, const DeviceFiles& files, const Device& device,
                   std::set<std::pair<int, int>>& checked) {
    if (!Loaded(c, DataFile::Devices))
        return;
    int recordNo = device.Records.front();
    int entry = FindOverviewEntry(files.Devices, device.Name);
    if (entry == 0) {
        // Tells apart a name that is nowhere in the file from one that is held by a record but
        // does not begin it.
        if (FirstRecordHolding(files.Devices, device.Name) == 0)
            Report(c, DataFile::DeviceTable, recordNo,
                   "device " + Shown(device.Name) + " has no entry in " + Member(c, DataFile::Devices));
        else
            Report(c, DataFile::DeviceTable, recordNo,
                   "device " + Shown(device.Name) + " has no overview: no record of " +
                       Member(c, DataFile::Devices) + " begins with its name");
        return;
    }
    if (!Loaded(c, DataFile::Markers))
        return;
    std::string of = "the overview of " + Shown(device.Name);
    // The entry's record number is used unchanged in the markers file, so that file needs at least
    // as many records. The line gives record 0, as there is no marker record to name.
    if (entry > Count(c, DataFile::Markers)) {
        Report(c, DataFile::Markers, 0,
               "no record " + std::to_string(entry) + " for " + of + " (" + Member(c, DataFile::Devices) +
                   " record " + std::to_string(entry) + ")");
        return;
    }
    // The program reads a marker that is no whole number up to 32767 as 0, as it reads
    // a zero: the overview then begins at the file's first record.
    int start = OverviewStart(Records(c, DataFile::Markers), entry);
    std::string marker = Trimmed(Text(c, entry, DataFile::Markers));
    std::string digits = marker.substr(marker.starts_with('+') || marker.starts_with('-') ? 1 : 0);
    // A start of 0 is accepted only from a marker that spells zero. "0" and "+0" pass; "40000" is
    // all digits but holds a digit other than 0 and is reported, as are an empty marker and "12A".
    if (start == 0 && (!AllDigits(digits) || digits.find_first_not_of('0') != std::string::npos)) {
        Report(c, DataFile::Markers, entry,
               Quoted(Text(c, entry, DataFile::Markers)) + " is not a record number (" + of + ")");
        return;
    }
    int fileNo = OverviewFile(device.Name);
    if (!Loaded(c, fileNo))
        return;
    // The marker names the record before the text: with 12, the overview begins at record 13. A
    // start equal to the file's count therefore already lies past its end.
    std::string where = Member(c, fileNo) + " record " + std::to_string(start + 1);
    if (start >= Count(c, fileNo)) {
        Report(c, DataFile::Markers, entry,
               of + " would begin at " + where + ", past the file's last record " +
                   std::to_string(Count(c, fileNo)));
        return;
    }
    // Record start should be the end marker of the document before. A start of 0 has no record
    // before it and needs none. The page is still checked after this line.
    if (start > 0 && (Text(c, start, fileNo).empty() || Text(c, start, fileNo)[0] != EndMarkerByte))
        Report(c, DataFile::Markers, entry,
               of + " begins at " + where + ", which does not follow an end marker");
    // Devices can share an overview. The checks above concern each device's own marker and run
    // every time; the text itself is checked once, under the name of the first device that leads
    // to it.
    if (!checked.emplace(fileNo, start).second)
        return;
    Page page;
    bool ended = AppendDocument(c, page, fileNo, start, 0);
    if (!ended)
        Report(c, fileNo, start + 1,
               of + " that begins here has no end marker; it runs on to the end of the file");
    else if (page.Shape.Lines == 0)
        Report(c, fileNo, start + 1, of + " that begins here is empty");
    CheckPageLength(c, page, fileNo, start + 1, of);
    CheckPageBox(c, page, std::string(OverviewTitle) + device.Name, of);
}

// Goes from the device's cross-reference record to its items, and from each item to its title in
// the literature list. A device with no such record is passed over without a line.
void CheckLiterature(Checker& c, const DeviceFiles& files, const Device& device, std::set<int>& checked) {
    if (!Loaded(c, DataFile::LiteratureXref) || !Loaded(c, DataFile::LiteratureList))
        return;
    int entry = FirstRecordHolding(files.LiteratureXref, device.Name);
    if (entry == 0 || !checked.insert(entry).second)
        return;
    const std::string& record = Text(c, entry, DataFile::LiteratureXref);
    // The items are read from just behind the name's length, which gives the right place only when
    // the record begins with the name.
    if (!BeginsWith(record, device.Name)) {
        Report(c, DataFile::LiteratureXref, entry,
               "the first record holding " + Shown(device.Name) +
                   " does not begin with it, so its list is read from the wrong place");
        return;
    }
    std::vector<std::string> items = LiteratureItems(EntryText(record, device.Name.size()));
    if (items.size() > static_cast<size_t>(Limit::LiteratureLines))
        Report(c, DataFile::LiteratureXref, entry,
               std::to_string(items.size()) + " literature items for " + Shown(device.Name) +
                   "; the literature page holds at most " + std::to_string(Limit::LiteratureLines));
    for (const std::string& item : items) {
        // An empty item (a comma at the end) is an empty line on the page.
        if (item.empty())
            continue;
        // Finds the item anywhere in a record, so the first hit may be inside another entry. The
        // tests that follow go from no hit, to a hit in the wrong place, to an empty title, and an
        // item gets at most one line.
        int found = FirstRecordHolding(files.LiteratureList, item);
        std::string shown =
            item == NoteItem ? "the note item " + std::string(NoteItem) : "literature number " + Quoted(item);
        if (found == 0) {
            Report(c, DataFile::LiteratureXref, entry,
                   shown + " has no title: no record of " + Member(c, DataFile::LiteratureList) +
                       " holds it");
            continue;
        }
        if (!BeginsWith(Text(c, found, DataFile::LiteratureList), item)) {
            Report(c, DataFile::LiteratureXref, entry,
                   shown + " is first found inside " + Member(c, DataFile::LiteratureList) + " record " +
                       std::to_string(found) + ", which does not begin with it");
            continue;
        }
        std::string title = EntryText(Text(c, found, DataFile::LiteratureList), item.size());
        if (Trimmed(title).empty()) {
            Report(c, DataFile::LiteratureXref, entry,
                   shown + " has no title in " + Member(c, DataFile::LiteratureList) + " record " +
                       std::to_string(found));
            continue;
        }
        size_t width = Visible(LiteratureLine(item, title));
        // Reported once, since several devices can list the same item and would repeat the same
        // line.
        if (width > static_cast<size_t>(Limit::PageWidth))
            ReportOnce(c, DataFile::LiteratureList, found,
                       "the literature line of " + Shown(item) + " takes " + std::to_string(width) +
                           " visible characters; a page line shows at most " +
                           std::to_string(Limit::PageWidth));
    }
    // The page as the program fills it: one line an item, with the title found first.
    std::vector<std::string> titles = FindEntries(files.LiteratureList, items);
    Page page;
    page.Shape.Lines = static_cast<int>(std::min<size_t>(items.size(), Limit::PageLines));
    // The page may hold more lines than its box shows, so the height has its own, separate limit.
    page.Shape.Height = std::min(page.Shape.Lines, Limit::LiteratureLines);
    // Every item counts here, also the empty ones and those reported above, because each takes a
    // line on the page. The width is charged to the title's record, or to the device's own entry
    // when no title was found.
    for (size_t k = 0; k < items.size(); ++k) {
        int found = items[k].empty() ? 0 : FirstRecordHolding(files.LiteratureList, items[k]);
        size_t width = Visible(LiteratureLine(items[k], titles[k]));
        if (found != 0)
            WidenPage(page, width, DataFile::LiteratureList, found);
        else
            WidenPage(page, width, DataFile::LiteratureXref, entry);
    }
    CheckPageBox(c, page, std::string(LiteratureTitle) + device.Name,
                 "the literature page of " + Shown(device.Name));
}

}  // namespace

void CheckDevices(Checker& c, const Table& table) {
    // The values are matched to the fields by position and all have the same type, so a changed
    // order in DeviceFiles would still compile and search the wrong files.
    const DeviceFiles files{Records(c, DataFile::DeviceTable), Records(c, DataFile::Devices),
                            Records(c, DataFile::Related), Records(c, DataFile::LiteratureXref),
                            Records(c, DataFile::LiteratureList)};
    // These three are declared outside the loop because they carry what has been checked from one
    // device to the next; inside it, shared pages would be reported again for each device.
    RelatedState related;
    std::set<std::pair<int, int>> overviews;
    std::set<int> literature;
    for (const Device& device : DevicesOf(c, table)) {
        CheckSearchName(c, table, device);
        CheckRun(c, files, device, related);
        CheckOverview(c, files, device, overviews);
        CheckLiterature(c, files, device, literature);
    }
}

}  // namespace km3::check
