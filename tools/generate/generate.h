#pragma once
// The limit catalogue: a made-up data disk whose every part stands at the edge of
// what the stored formats and the program hold, for benchmarks and load tests.
// Every data file but the messages is stored in just under 64 KB, the dictionary
// holds 16,383 words in just under 64 KB, the device table has 500 records in 14
// columns, documents fill their 500 page lines, family menus and related-solutions
// menus have 13 items. The same seed always gives the same sources, byte for byte.
// A plan that does not come out as designed fails with a ToolFailure.

#include "tools/archive/logocodec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace km3 {

// Records
struct GeneratedFile {
    std::string FileName;               // the source's name, e.g. "Messages.Pro.txt"
    std::vector<std::string> Records;   // code page 437 bytes, record 1 first
};

struct GeneratedCatalogue {
    std::vector<GeneratedFile> Files;   // the 25 data files in DataFileNo order, no dictionary
    LogoPicture Logo;
};

// What the catalogue is built to (the unit test and the benchmarks rely on it).
constexpr uint32_t DefaultGenerateSeed = 1;
constexpr size_t LimitFileSize = 65000;      // what each data file is filled to, in bytes

// Operations
GeneratedCatalogue MakeLimitCatalogue(uint32_t seed);
// Writes <Name>.txt for each data file and Kelmarn.pbm into outDir, in the source
// form that km3tool build reads; outDir is created when missing.
void GenerateCatalogue(const std::string& outDir, uint32_t seed);
// The generate verb: the sources go to a temporary folder, the archive is built
// from them into outDir/KM3.DAT. Returns the exit status.
int RunGenerate(const std::string& outDir, uint32_t seed);

}
