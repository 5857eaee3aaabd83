#pragma once
// The check verb: reads a catalogue archive as the program reads it and lists,
// one line each, everything in it that the program cannot load or cannot show as
// meant: missing and damaged members, device lines that do not fit their
// columns, lookups that find nothing, texts too wide for their box, documents
// too long for a page, a logo that does not draw whole. A line names the member
// and, where there is one, the record: "KMDAT3.PRO record 14: ...". The checker
// never fails: whatever it cannot read becomes a line, and what depends on it is
// passed over.

#include "catalog/memory.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Records
// An archive read as the program reads it at start-up, for the verbs that show it.
struct LoadedCatalog {
    // The records of the data files 1 to 26, record 1 first; entry 0 and the
    // dictionary's are empty.
    std::vector<std::vector<std::string>> Records;
    std::vector<uint8_t> Logo;          // the logo member as the program opens it; empty for none
    std::vector<std::string> Faults;    // the checker's lines when the program would stop at start-up
};

// The memory a catalogue takes from the program's budget, as the checker reckons it.
struct CatalogMemory {
    StartUpMemory StartUp;
    int64_t LargestPage = 0;   // what the largest page the screens make takes while open
    int64_t Need = 0;          // the budget the whole run needs; reported above DefaultMemory
};

// Operations
// The problems of the archive's bytes, in the order they were found; empty when
// the catalogue is clean. archiveName names the archive in the lines about its
// directory.
std::vector<std::string> CheckCatalog(std::span<const uint8_t> archive, std::string_view archiveName);
// Writes one line per problem to out, or "ARCHIVE: no problems found"; returns
// 0 when clean, 1 when not (an archive that cannot be read included).
int RunCheck(const std::string& archivePath, std::ostream& out);
// Nothing when start-up stops before it has loaded every file and the logo.
std::optional<CatalogMemory> CheckedMemory(std::span<const uint8_t> archive, std::string_view archiveName);
// The records of the data files 1 to 26 as the checker reads them, record 1 first;
// empty for the dictionary and for a file that cannot be loaded.
std::vector<std::vector<std::string>> CheckedRecords(std::span<const uint8_t> archive,
                                                     std::string_view archiveName);
// The catalogue of an archive file; Faults is not empty when it cannot be shown.
LoadedCatalog LoadCatalogFile(const std::string& archivePath);

}   // namespace km3
