#pragma once
// What the checker's sections share: the Checker context that every check takes (the
// lines found so far and the data files as the program loads them), the device table
// as the checks read it, and the helpers that name a record and quote its bytes in a
// line. Each section adds its lines to the context and never fails; what it cannot
// read has been reported by the section that loads it. The parts live in a namespace
// of their own, so that their short names meet no other part of km3tool or km3.

#include "tools/check/check.h"

#include "catalog/directory.h"
#include "catalog/documents.h"
#include "catalog/pagetext.h"
#include "catalog/records.h"
#include "catalog/table.h"
#include "catalog/wordcodes.h"
#include "tools/archive/archivefile.h"
#include "tools/archive/wordcoder.h"
#include "tools/km3tool.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3::check {

// Records
struct LoadedFile {
    std::string Member;    // the name the program opens, e.g. KMDAT3.PRO
    bool Loaded = false;   // its records could be read and expanded
    std::vector<RecordCodes> Codes;
    std::vector<std::string> Records;   // record 1 first, as GetText gives them
};

struct Checker {
    std::vector<std::string> Lines;
    std::span<const uint8_t> Archive;            // the archive's bytes, which outlive the checker
    std::optional<ArchiveDirectory> Directory;   // read once; none when it cannot be read (a line)
    std::array<LoadedFile, DataFile::LastLoaded + 1> Files;
    std::set<std::string> Reported;   // lines of ReportOnce, for records met on several pages
    LoadedSizes Sizes;                // what start-up takes, once every file loads
    bool SizesKnown = false;
    int64_t LargestPage = 0;          // the memory of the largest page the screens make
};

// The device table: its columns, from the first heading row, and its rows.
struct Table {
    TableLayout Layout;
    std::string Heading2;
    size_t Columns = 0;   // the columns that end in a "~", at most 14
    int LastLine = 0;     // the last device line: the table's last record is a trailer
};

struct Page {
    PageShape Shape;
    size_t Width = 0;   // of the widest line
    int WidestFile = 0, WidestRecord = 0;   // where the widest line comes from
    std::vector<std::string> Lines;
};

// Helpers
void Report(Checker& c, int fileNo, int recordNo, const std::string& what);
// Reports a line only once, for records met on several pages.
void ReportOnce(Checker& c, int fileNo, int recordNo, const std::string& what);
bool Loaded(const Checker& c, int fileNo);
int Count(const Checker& c, int fileNo);
const std::string& Text(const Checker& c, int recordNo, int fileNo);   // empty outside the file
const std::string& Member(const Checker& c, int fileNo);
FileRecords Records(const Checker& c, int fileNo);
std::string Counted(size_t count, std::string_view what);   // "1 byte", "3 bytes"
// Record bytes in a line: escaped as the source form writes them, and cut, so that
// no control byte reaches the terminal and no damaged text fills the screen.
std::string Shown(std::string_view text);
std::string Quoted(std::string_view text);
std::string Trimmed(std::string_view text);
bool BeginsWith(std::string_view text, std::string_view start);
bool AllDigits(std::string_view text);
// A page line's visible length, in the checker's sizes.
size_t Visible(std::string_view text);

// Loading (load.cpp)
// Reads the archive's directory into the checker, then every data file it names.
void LoadMembers(Checker& c, std::span<const uint8_t> archive, std::string_view archiveName);
// The member's bytes, or nothing (with a line) when the program cannot open it; the
// directory has been read.
std::optional<std::span<const uint8_t>> MemberBytes(Checker& c, std::string_view name,
                                                    std::string_view whenMissing);
// Whether the loader takes a member of this size; a line when not.
bool FitsLoader(Checker& c, std::string_view member, size_t size);

// Pages and menus (pages.cpp)
// Adds the document after record `after` to the page as the viewer does, checking
// the width of every line it puts there. True when an end marker ended it.
bool AppendDocument(Checker& c, Page& page, int fileNo, int after, int headingLines);
void CheckPageLength(Checker& c, const Page& page, int fileNo, int recordNo, const std::string& what);
// The box the program draws for the page under this title must not stand with a side
// beside the header box's frame; the line reported is the page's widest.
void CheckPageBox(Checker& c, const Page& page, std::string_view title, const std::string& what);
// Adds a line that is not a record's text (a literature line) to a page's width.
void WidenPage(Page& page, size_t width, int fileNo, int recordNo);
void CheckDocuments(Checker& c);
// A message shown as a menu's title or item; seen holds the messages checked so far.
void CheckMenuText(Checker& c, int messageNo, const std::string& role, std::set<int>& seen);
void CheckMenus(Checker& c, std::set<int>& seen);
void CheckRequestForm(Checker& c);

// The device table and its lists (table.cpp)
// False, with a line, when the table has no columns to check.
bool ReadTableLayout(Checker& c, Table& table);
// The 0-based position of the "~" that ends column k.
size_t ColumnEnd(const Table& table, size_t column);
std::string Field(const Table& table, std::string_view row, size_t column);
void CheckTable(Checker& c, const Table& table);
void CheckCategories(Checker& c, const Table& table);

// Devices (devices.cpp): search names, related solutions, overviews, literature.
void CheckDevices(Checker& c, const Table& table);

// Families (families.cpp)
void CheckFamilies(Checker& c, std::set<int>& seenMessages);

// Memory (memory.cpp): nothing when start-up stops before it has loaded every file
// and the logo.
std::optional<CatalogMemory> MemoryOf(const Checker& c);
void CheckMemory(Checker& c, std::string_view archiveName);

// The logo (logo.cpp)
// Nothing when the directory could not be read.
void CheckLogo(Checker& c);

}  // namespace km3::check
