// The program and km3tool's checker read a catalogue alike: on the sample, the limit
// catalogue and the fixtures that load, the records the program's loader gives are
// those the checker reads, and what the screens make of them (every document's
// page, the pages the fixed menus open, the related pages, the column groups of
// every category, every device's run and specifications, the logo) is what the
// catalogue's rules give over the checker's records. So are the entries and marks
// the screens read (family entries and menus, literature entries, category lists,
// footnote letters), and the family documents the site and the export give a
// device or a family entry are those its family menu opens. What the checker reports
// of lookups that find nothing (pointed devices, literature titles, family list
// elements) holds for the program's reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "archive/hugefile.h"
#include "catalog/documents.h"
#include "catalog/family.h"
#include "catalog/literature.h"
#include "catalog/marks.h"
#include "catalog/memory.h"
#include "catalog/menutable.h"
#include "catalog/pagetext.h"
#include "catalog/related.h"
#include "catalog/specs.h"
#include "catalog/table.h"
#include "devices/devicelist.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "devices/footnotes.h"
#include "logo/logo.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "screen/savestack.h"
#include "testsupport.h"
#include "texts/texts.h"
#include "tools/archive/archivefile.h"
#include "tools/archive/logocodec.h"
#include "tools/archive/verbs.h"
#include "tools/check/check.h"
#include "tools/generate/generate.h"
#include "tools/km3tool.h"
#include "tools/web/catalogmodel.h"
#include "viewer/documents.h"

#include <filesystem>
#include <fstream>

namespace km3 {
namespace {

using Files = std::vector<std::vector<std::string>>;   // the checker's records, by file number

constexpr int64_t Memory = 64'000'000;   // the limit catalogue does not fit 640 KB

// The fixtures that load; the others stop the program at start-up.
const std::string FixturesDir = std::string(KM3_SOURCE_DIR) + "/tests/fixtures/";
const char* const LoadingFixtures[] = {
    "broken-base",
    "broken-device-line-without-mark",
    "broken-device-table-empty",
    "broken-dictionary-no-words",
    "broken-family-without-messages",
    "broken-heading-15-columns",
    "broken-literature-without-title",
    "broken-logo-bad-signature",
    "broken-logo-cut-head",
    "broken-marker-past-overview",
    "broken-record-too-long",
    "broken-related-without-section",
    "broken-word-past-dictionary",
};

// The catalogue's archive, built into a folder of its own; returns the folder.
std::string BuiltFrom(const std::string& name, const std::string& srcDir) {
    std::string dir = test::TempDir("parity-" + name);
    std::ostringstream out, err;
    BuildCatalog(srcDir, dir + "/KM3.DAT", out, err);
    return dir;
}

std::vector<std::pair<std::string, std::string>> Catalogues() {
    std::vector<std::pair<std::string, std::string>> catalogues;
    catalogues.emplace_back("sample", BuiltFrom("sample", std::string(KM3_SOURCE_DIR) + "/catalog"));
    std::string limitSources = test::TempDir("parity-limit-sources");
    GenerateCatalogue(limitSources, DefaultGenerateSeed);
    catalogues.emplace_back("limit", BuiltFrom("limit", limitSources));
    for (const char* fixture : LoadingFixtures)
        catalogues.emplace_back(fixture, BuiltFrom(fixture, FixturesDir + fixture));
    return catalogues;
}

void ExpectSameRecords(const Files& files) {
    for (uint8_t f = 1; f <= DataFile::LastLoaded; ++f) {
        if (f == DataFile::Dictionary)
            continue;
        SCOPED_TRACE(DataFileNames[f]);
        ASSERT_EQ(TextCount(f), files[f].size());
        for (uint16_t r = 1; r <= TextCount(f); ++r)
            ASSERT_EQ(GetText(r, f), files[f][r - 1u]) << "record " << r;
    }
}

// The documents of one page, appended one after the other as the viewer does, each
// (after, heading lines).
using PageDocuments = std::vector<std::pair<int, int>>;

void ExpectSamePage(const Files& files, uint8_t f, const PageDocuments& documents) {
    int64_t before = MemoryAvailable();
    TextPage page = CreatePage("");
    uint16_t nextSlot = 1;
    PageShape shape;
    std::vector<std::string> lines;
    for (auto [after, headingLines] : documents) {
        AppendDocument(page, f, nextSlot, static_cast<uint16_t>(after), static_cast<uint8_t>(headingLines));
        DocumentLines document = LayOutDocument(RecordsOf(f, files[f]), after, headingLines, shape);
        lines.insert(lines.end(), document.Texts.begin(), document.Texts.end());
    }
    lines.resize(std::min<size_t>(lines.size(), Limit::PageLines));
    EXPECT_EQ(page.PageHeight, shape.Height);
    EXPECT_EQ(page.Lines, lines);
    EXPECT_EQ(page.LineCount, lines.size());
    EXPECT_EQ(before - MemoryAvailable(), PageNeed(lines));
    ReleasePage(page);
}

// Every document of every file: from record 1 and after each end marker, with 0 to 3
// heading lines in turn.
void ExpectSameDocuments(const Files& files) {
    for (uint8_t f = 1; f <= DataFile::LastLoaded; ++f) {
        if (f == DataFile::Dictionary)
            continue;
        SCOPED_TRACE(DataFileNames[f]);
        int documentNo = 0;
        for (int after = 0; after < static_cast<int>(files[f].size()); ++after)
            if (after == 0 || files[f][static_cast<size_t>(after - 1)].starts_with(EndMarkerByte)) {
                SCOPED_TRACE("after record " + std::to_string(after));
                ExpectSamePage(files, f, {{after, documentNo++ % 4}});
            }
    }
}

// The documents of the fixed menus, from their first record under their heading block.
void ExpectSameMenuDocuments(const Files& files) {
    for (const MenuDocument& document : MenuDocuments) {
        SCOPED_TRACE(DataFileNames[document.File]);
        ExpectSamePage(files, document.File, {{document.FirstRecord - 1, document.HeadingLines}});
    }
}

const std::vector<std::string>& Table(const Files& files) { return files[DataFile::DeviceTable]; }

// The device lines of a category with its mark blanked, as a device list holds them.
std::vector<std::string> CategoryRows(const Files& files, int category) {
    std::string mark = "~" + std::to_string(category);
    std::vector<std::string> rows;
    // The table's last record is a trailer.
    for (size_t r = 3; r < Table(files).size(); ++r) {
        std::string row = Table(files)[r - 1];
        size_t p = row.find(mark);
        if (p == std::string::npos)
            continue;
        row.replace(p, 2, "  ");
        rows.push_back(row);
    }
    return rows;
}

void ExpectSameGroups(const Files& files) {
    TableLayout table = LayOutTable(Table(files).empty() ? "" : Table(files)[0]);
    for (int category = 1; category <= 8; ++category) {
        SCOPED_TRACE("category " + std::to_string(category));
        std::vector<std::string> rows = CategoryRows(files, category);
        TableView shown = SelectCategory(DataFile::DeviceTable, "~" + std::to_string(category));
        BuildColumns(shown, DataFile::DeviceTable);
        ListView view;
        GroupColumns(view, shown);
        EXPECT_EQ(shown.ColumnStart, table.ColumnStart);
        EXPECT_EQ(shown.RowCount, rows.size());
        EXPECT_EQ(std::vector<std::string>(shown.DeviceRows.begin() + 3, shown.DeviceRows.end()), rows);
        EXPECT_EQ(view.GroupEnd, GroupEnds(table.ColumnStart));
    }
}

// The specifications of every line of every category list, as its device page builds
// them, against the rows of the line as the checker reads it: its first "~" blanked
// with the digit after it.
void ExpectSameSpecifications(const Files& files) {
    TableLayout table = LayOutTable(Table(files).empty() ? "" : Table(files)[0]);
    std::string heading2 = Table(files).size() < 2 ? "" : Table(files)[1];
    for (int category = 1; category <= 8; ++category) {
        SCOPED_TRACE("category " + std::to_string(category));
        std::vector<std::string> checked;
        for (size_t r = 3; r < Table(files).size(); ++r) {
            std::string line = Table(files)[r - 1];
            if (line.find("~" + std::to_string(category)) == std::string::npos)
                continue;
            size_t p = line.find('~');
            if (p + 1 < line.size() && line[p + 1] >= '0' && line[p + 1] <= '9')
                line.replace(p, 2, "  ");
            checked.push_back(line);
        }
        TableView shown = SelectCategory(DataFile::DeviceTable, "~" + std::to_string(category));
        BuildColumns(shown, DataFile::DeviceTable);
        ASSERT_EQ(shown.DeviceRows.size(), checked.size() + 3);
        for (size_t i = 0; i < checked.size(); ++i) {
            SCOPED_TRACE("line " + checked[i]);
            const std::string& row = shown.DeviceRows[i + 3];
            SpecTable spec = BuildSpecTable(DevicePageOf(shown, row, DataFile::DeviceTable));
            std::vector<SpecRow> rows = SpecRowsOf(table.ColumnStart, table.Heading1, heading2, checked[i]);
            for (size_t k = 0; k < static_cast<size_t>(Limit::SpecRows); ++k) {
                EXPECT_EQ(spec.Labels[k + 1], k < rows.size() ? rows[k].Caption : "") << "row " << k + 1;
                EXPECT_EQ(spec.Values[k + 1], k < rows.size() ? rows[k].Value : "") << "row " << k + 1;
            }
        }
    }
}

// Every device's run as its related-solutions menu takes it, and the page of each
// line of the run; a device's menu or page is left with ESC.
void ExpectSameRuns(const Files& files) {
    FileRecords tableRecords = RecordsOf(DataFile::DeviceTable, Table(files));
    FileRecords related = RecordsOf(DataFile::Related, files[DataFile::Related]);
    TableLayout table = LayOutTable(Table(files).empty() ? "" : Table(files)[0]);
    std::set<std::string> names;
    for (int category = 1; category <= 8; ++category)
        for (const std::string& row : CategoryRows(files, category))
            if (!row.starts_with(' '))
                names.insert(GetField(table.ColumnStart, row, 1));
    std::set<std::pair<int, int>> pages;
    for (const std::string& name : names) {
        SCOPED_TRACE("device " + name);
        DevicePage device;
        device.Name = name;
        test::StopStatusOf([&] { ShowRelatedSolutions(device); });
        DeviceRun run = FindRun(tableRecords, name);
        EXPECT_EQ(device.Related.First, run.First);
        EXPECT_EQ(device.Related.Count, run.Items);
        for (int r = run.First; r < run.First + run.Items; ++r) {
            RelatedKeys keys = RelatedKeysOf(Table(files)[static_cast<size_t>(r - 1)]);
            int first1 = FindSection(related, keys.Category);
            int first2 = FindSection(related, keys.Type);
            EXPECT_EQ(FindSection(keys.Category), first1);
            EXPECT_EQ(FindSection(keys.Type), first2);
            PageDocuments documents;
            for (int section : {first1, first2})
                if (section != 0)
                    documents.emplace_back(section, 3);
            if (pages.emplace(first1, first2).second)
                ExpectSamePage(files, DataFile::Related, documents);
        }
    }
}

void ExpectSameLogo(std::span<const uint8_t> archive) {
    ArchiveDirectory directory = ReadArchiveDirectory(archive, "KM3.DAT");
    std::span<const uint8_t> member =
        MemberData(archive, directory.Entries.at(static_cast<size_t>(FindMember(directory, LogoMember) - 1)));
    LoadLogo();
    DecodeLogo(member.size() >= 2 ? static_cast<uint16_t>(member[0] | member[1] << 8) : 0,
               {LogoData.Data(), LogoData.Size()});
    // The checker refuses a member shorter than its head; the program leaves the screen dark.
    bool headless = member.size() < LogoFormat::HeadSize;
    EXPECT_EQ(test::GraphicsPicture(), headless ? LogoPicture(LogoPixelCount, 0) : DecodeLogo(member));
}

// Start-up goes through with the budget the checker reckons and stops, saying so,
// with one byte less; what it keeps taken is the checker's figure too.
void ExpectSameMemory(std::span<const uint8_t> archive, const std::string& dir) {
    std::optional<CatalogMemory> memory = CheckedMemory(archive, "KM3.DAT");
    ASSERT_TRUE(memory);
    auto startUp = [] {
        OpenBigFile("KM3");
        LoadLogo();
        LoadDataFiles();
    };
    LogoData.Release();
    test::StartMachine(memory->StartUp.Peak - 1, "", dir);
    EXPECT_EQ(test::StopStatusOf(startUp), 1);
    EXPECT_TRUE(test::ScreenHolds("This program requires more memory."));
    LogoData.Release();
    test::StartMachine(memory->StartUp.Peak, "", dir);
    ASSERT_EQ(test::StopStatusOf(startUp), -1);
    EXPECT_EQ(MemoryAvailable(), memory->StartUp.Peak - memory->StartUp.Resident);
    EXPECT_GE(memory->Need, memory->StartUp.Peak);
    EXPECT_GT(memory->LargestPage, MemoryRule::PageRecord + MemoryRule::PageLineArray);
}

TEST(CatalogParity, ProgramAndCheckerReadTheSameCatalogue) {
    // The screen-save stack's sizes, which the checker's memory figure counts.
    EXPECT_EQ(MemoryRule::SavedScreenEntry, SavedScreenEntrySize);
    EXPECT_EQ(MemoryRule::SavedScreenCopy, static_cast<int64_t>(ScreenBytes));
    for (const auto& [name, dir] : Catalogues()) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> archive = test::ReadFileBytes(dir + "/KM3.DAT");
        Files files = CheckedRecords(archive, "KM3.DAT");
        std::string escapes;
        for (int key = 0; key < 2000; ++key)
            escapes += "<Esc>";
        test::StartMachine(Memory, escapes, dir);
        ASSERT_EQ(test::StopStatusOf([] {
                      OpenBigFile("KM3");
                      LoadDataFiles();
                  }),
                  -1);
        ExpectSameRecords(files);
        ExpectSameDocuments(files);
        ExpectSameMenuDocuments(files);
        ExpectSameGroups(files);
        ExpectSameSpecifications(files);
        ExpectSameRuns(files);
        ExpectSameLogo(archive);
        ExpectSameMemory(archive, dir);
    }
}

// ---------------------------------------------------------------- entries and marks

// The names a device page or the family list may look up: every device's, every
// family entry's.
std::set<std::string> NamesOf(const Files& files) {
    TableLayout table = LayOutTable(Table(files).empty() ? "" : Table(files)[0]);
    std::set<std::string> names;
    for (int category = 1; category <= CategoryCount; ++category)
        for (const std::string& row : CategoryRows(files, category))
            names.insert(GetField(table.ColumnStart, row, 1));
    for (const std::string& name : FamilyList(RecordsOf(DataFile::Devices, files[DataFile::Devices])))
        names.insert(name);
    return names;
}

// The family documents the items of menu 9 open, as ShowFamilyDocument finds them.
std::vector<size_t> ShownFamilyDocuments() {
    const MenuRec& menu = Menu(MenuId::FamilyChoice);
    std::vector<size_t> documents;
    for (int item = 1; item <= ItemCount(menu); ++item)
        for (size_t d = 0; d < FamilyDocuments.size(); ++d)
            if (Message(FamilyDocuments[d].MsgNo) == menu.Items[static_cast<size_t>(item)]) {
                documents.push_back(d);
                break;
            }
    return documents;
}

void ExpectSameFamilies(const Files& files, const Catalogue& catalogue) {
    FileRecords devices = RecordsOf(DataFile::Devices, files[DataFile::Devices]);
    FileRecords messages = RecordsOf(DataFile::Messages, files[DataFile::Messages]);
    ClearMenu(Menu(MenuId::Families));
    BuildFamilyList();
    std::vector<std::string> list = FamilyList(devices);
    ASSERT_EQ(ItemCount(Menu(MenuId::Families)), static_cast<int>(list.size()));
    ASSERT_EQ(catalogue.FamilyEntries.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(Menu(MenuId::Families).Items[i + 1], list[i].substr(0, Limit::MenuTextLength));
        EXPECT_EQ(catalogue.FamilyEntries[i].Text, list[i]);
        BuildFamilyMenu(list[i]);
        EXPECT_EQ(catalogue.FamilyEntries[i].Documents, ShownFamilyDocuments()) << list[i];
    }
    for (const std::string& name : NamesOf(files)) {
        SCOPED_TRACE("name " + name);
        EXPECT_EQ(FindFamilyEntry(LoadedRecords(DataFile::Devices), name), FindFamilyEntry(devices, name));
        bool hasMenu = BuildFamilyMenu(name);
        FamilyMenuItems items = FamilyMenuOf(devices, messages, name);
        EXPECT_EQ(hasMenu, items.HasMenu);
        ASSERT_EQ(ItemCount(Menu(MenuId::FamilyChoice)), static_cast<int>(items.Messages.size()));
        for (size_t k = 0; k < items.Messages.size(); ++k)
            EXPECT_EQ(Menu(MenuId::FamilyChoice).Items[k + 1],
                      messages.Text(items.Messages[k]).substr(0, Limit::MenuTextLength));
        if (const CatalogDevice* device = DeviceNamed(catalogue, name)) {
            EXPECT_EQ(device->HasFamilyMenu, hasMenu);
            EXPECT_EQ(device->Families, ShownFamilyDocuments());
        }
    }
}

void ExpectSameLiterature(const Files& files) {
    FileRecords xref = RecordsOf(DataFile::LiteratureXref, files[DataFile::LiteratureXref]);
    FileRecords list = RecordsOf(DataFile::LiteratureList, files[DataFile::LiteratureList]);
    for (const std::string& name : NamesOf(files)) {
        SCOPED_TRACE("name " + name);
        std::optional<std::string> entry = FindEntry(xref, name);
        EXPECT_EQ(FindEntry(LoadedRecords(DataFile::LiteratureXref), name), entry);
        if (!entry)
            continue;
        std::vector<std::string> items = LiteratureItems(*entry);
        std::vector<std::string> titles = FindEntries(list, items);
        for (size_t k = 0; k < items.size(); ++k)
            EXPECT_EQ(FindEntry(LoadedRecords(DataFile::LiteratureList), items[k]).value_or(""), titles[k]) << items[k];
    }
}

// Every category's list as SelectCategory holds it, and the footnote letter the
// screens draw for every value of its rows.
void ExpectSameMarks(const Files& files) {
    FileRecords table = RecordsOf(DataFile::DeviceTable, Table(files));
    TableLayout layout = LayOutTable(table.Text(HeadingRow1));
    for (int category = 1; category <= CategoryCount; ++category) {
        SCOPED_TRACE("category " + std::to_string(category));
        std::vector<CategoryRow> rows = SelectCategoryRows(table, category);
        TableView shown = SelectCategory(DataFile::DeviceTable, CategoryMark(category));
        ASSERT_EQ(shown.RowCount, rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(DeviceRow(shown, i + 3), rows[i].Row);
            for (int k = 1; k <= ColumnCount(layout.ColumnStart); ++k) {
                std::string value = GetField(layout.ColumnStart, rows[i].Row, k);
                std::vector<char> markers;
                DrawMarker(markers, value, 1, 1);
                char letter = FootnoteLetterOf(value);
                EXPECT_EQ(markers, letter ? std::vector<char>{letter} : std::vector<char>{}) << value;
            }
        }
    }
}

// What the checker reports of lookups that find nothing holds for the program's
// records and menus: a related row whose word opens no device line, a literature
// number without a title in a device's list, and the family list elements that open no
// family document, which its family menu then lacks.
void ExpectCheckerFindingsHold(const Files& files, const std::vector<std::string>& lines) {
    static const std::regex Pointed(
        R"re(^RELATED\.PRO record (\d+): "([^"\\]+)" begins no line of KMDAT3\.PRO)re");
    static const std::regex Untitled(
        R"re(^KMLITXRF\.PRO record (\d+): literature number "([^"\\]+)" has no title: no record of)re");
    static const std::regex Element(R"re(^DEVICES\.PRO record (\d+): list element )re"
                                    R"re(.*(is not a two-digit message number|which is no family document)$)re");
    const FileRecords xref = LoadedRecords(DataFile::LiteratureXref);
    std::map<int, size_t> openNothing;   // family entry -> its elements that open no document
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::smatch match;
        if (std::regex_search(line, match, Pointed)) {
            std::string word = match[2];
            auto recordNo = static_cast<uint16_t>(std::stoi(match[1]));
            std::string row = ShownCells(GetText(recordNo, DataFile::Related));
            EXPECT_EQ(row.substr(0, row.find(' ')), word);
            EXPECT_TRUE(ShowsDevice(word[0]));
            EXPECT_EQ(FindPointedLine(LoadedRecords(DataFile::DeviceTable), word), 0);
        } else if (std::regex_search(line, match, Untitled)) {
            std::string item = match[2];
            EXPECT_FALSE(FindEntry(LoadedRecords(DataFile::LiteratureList), item));
            bool listed = false;
            for (const std::string& name : NamesOf(files)) {
                std::optional<std::string> list = FindEntry(xref, name);
                if (!list || FirstRecordHolding(xref, name) != std::stoi(match[1]))
                    continue;
                std::vector<std::string> items = LiteratureItems(*list);
                listed = listed || std::find(items.begin(), items.end(), item) != items.end();
            }
            EXPECT_TRUE(listed);
        } else if (std::regex_search(line, match, Element)) {
            ++openNothing[std::stoi(match[1])];
        }
    }
    for (auto [entry, none] : openNothing) {
        std::string record = GetText(static_cast<uint16_t>(entry), DataFile::Devices);
        std::string name = record.substr(0, record.find('~'));
        SCOPED_TRACE("family entry " + name);
        // An empty list is reported as one empty element.
        size_t elements = std::max<size_t>(FamilyElements(record).size(), 1);
        if (FindFamilyEntry(LoadedRecords(DataFile::Devices), name) != entry ||
            elements > static_cast<size_t>(Limit::MenuItems))
            continue;
        ASSERT_TRUE(BuildFamilyMenu(name));
        EXPECT_EQ(ShownFamilyDocuments().size(), elements - none);
    }
}

// The sample with family entries that the site and the export once read otherwise
// than the program: an element of one digit and its comma ("7,") names no message,
// though message 7 has a family document's title; the 13 items of a menu are counted
// among all the messages its elements name, not among the family documents alone.
std::string FamilyVariant() {
    std::string dir = test::TempDir("parity-family-sources");
    std::filesystem::copy(std::string(KM3_SOURCE_DIR) + "/catalog", dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    auto lines = [](const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    };
    auto write = [](const std::string& path, const std::vector<std::string>& text) {
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : text)
            out << line << "\n";
    };
    std::vector<std::string> messages = lines(dir + "/Messages.Pro.txt");
    messages.at(7 - 1) = messages.at(Msg::FamilyMivo - 1);
    write(dir + "/Messages.Pro.txt", messages);
    std::vector<std::string> devices = lines(dir + "/Devices.Pro.txt");
    devices.at(0) = "All Product Family Tables~01,02,03,04,05,06,08,09,10,11,12,13,14,50";
    devices.at(1) = devices.at(1).substr(0, devices.at(1).find('~')) + "~7,51,7,";
    write(dir + "/Devices.Pro.txt", devices);
    return BuiltFrom("family", dir);
}

TEST(CatalogParity, ProgramAndSharedRulesReadEntriesAndMarksAlike) {
    std::vector<std::pair<std::string, std::string>> catalogues = Catalogues();
    catalogues.emplace_back("family", FamilyVariant());
    for (const auto& [name, dir] : catalogues) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> archive = test::ReadFileBytes(dir + "/KM3.DAT");
        Files files = CheckedRecords(archive, "KM3.DAT");
        test::StartMachine(Memory, "", dir);
        ASSERT_EQ(test::StopStatusOf([] {
                      OpenBigFile("KM3");
                      LoadDataFiles();
                  }),
                  -1);
        ExpectSameFamilies(files, ReadCatalogue(dir + "/KM3.DAT"));
        ExpectSameLiterature(files);
        ExpectSameMarks(files);
        ExpectCheckerFindingsHold(files, CheckCatalog(archive, "KM3.DAT"));
    }
}

// What changed for the site and the export: the variant's family documents as its
// family menus open them.
TEST(CatalogParity, FamilyElementsReadAsTheProgramReadsThem) {
    Catalogue catalogue = ReadCatalogue(FamilyVariant() + "/KM3.DAT");
    ASSERT_GE(catalogue.FamilyEntries.size(), 2u);
    const size_t Brel = 0, Mivo = 1;
    static_assert(FamilyDocuments[Brel].MsgNo == Msg::FamilyBrel && FamilyDocuments[Mivo].MsgNo == Msg::FamilyMivo);
    // Thirteen messages fill the menu before message 50 (Brel) is reached.
    EXPECT_EQ(catalogue.FamilyEntries[0].Documents, std::vector<size_t>{});
    // "7," names no message, though message 7 reads as Mivo's title; "51" is Mivo's.
    EXPECT_EQ(catalogue.FamilyEntries[1].Documents, std::vector<size_t>{Mivo});
    const CatalogDevice* device = DeviceNamed(catalogue, "KM21E16");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->HasFamilyMenu);
    EXPECT_EQ(device->Families, std::vector<size_t>{Mivo});
}

}  // namespace
}  // namespace km3
