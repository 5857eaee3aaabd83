#pragma once
// What a catalogue takes from the program's memory budget: the directory, the
// logo's bytes, every data file as read, the index of each, the device lines'
// list, and, once the program runs, its pages and saved screens. The program
// allocates by these sizes; the authoring tool adds them up to say whether a
// catalogue fits a budget. Nothing here reads anything.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/ids.h"
#include "catalog/limits.h"

namespace km3 {

// What a 640 KB PC had left for the program after DOS and the program itself: the
// program's budget unless told otherwise, and the one a catalogue is checked against.
constexpr int64_t DefaultMemory = 480000;

namespace MemoryRule {
constexpr int64_t TextListTable = 4 * Limit::DeviceLines;   // the device lines' list, 500 references
constexpr int64_t PageRecord = 32;           // a page's own record
constexpr int64_t PageLineArray = 4 * Limit::PageLines;     // its array of 500 line references
constexpr int64_t SavedScreenEntry = 10;     // one entry of the screen-save stack ...
constexpr int64_t SavedScreenCopy = 4000;    // ... and its copy of the text screen
}  // namespace MemoryRule

// Records
// The sizes the program's loader meets in a catalogue, for a colour display.
struct LoadedSizes {
    int64_t DirectoryBytes = 0;   // DirectoryEntryMemory (catalog/directory.h) per member
    int64_t LogoBytes = 0;        // KELMARN.BIG, read only on a colour display
    std::array<int64_t, DataFile::LastLoaded + 1> FileBytes{};   // data file f, f = 1 to 26
    // Word 0 of data file f (its records); for the dictionary, its word count.
    std::array<int64_t, DataFile::LastLoaded + 1> Counts{};
    std::vector<int64_t> DeviceLineLengths;   // the device table's records as expanded
};

struct StartUpMemory {
    int64_t Peak = 0;       // the budget start-up needs: below it the program stops
    int64_t Resident = 0;   // what stays taken once it runs
};

// Operations
// What start-up takes, step by step: the directory, the logo, each data file and its
// index, the device lines' list; then the device table's bytes go back.
StartUpMemory StartUpNeed(const LoadedSizes& sizes);
// What a page of these lines takes while it is open: its record, its line array and
// each line, as long as its text plus one; a page keeps at most 500 lines.
int64_t PageNeed(const std::vector<std::string>& lines);

}  // namespace km3
