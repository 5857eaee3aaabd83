#pragma once
// What the parts of the limit-catalogue generator share: the random streams, the
// count of word codes a text takes, the filler that brings a file to its size, the
// records planned with room for it, and the catalogue's devices as the parts make
// them, each data file's records made by one part (devices.cpp, devicetable.cpp,
// documents.cpp, ...). Only the generator includes this. A part whose plan does not
// come out as designed fails with a ToolFailure ("generate: ...").

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "tools/archive/logocodec.h"
#include "tools/archive/wordcoder.h"
#include "tools/generate/generate.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace km3::Generator {

// Records
struct Rng {
    uint64_t State = 0;
};

struct Filler {
    std::vector<std::string> Fresh;             // each placed once, in order, before any repeat
    size_t NextFresh = 0;
    std::array<std::vector<std::string>, 3> Repeats;   // by length 1 and 2: words placed again
    Rng Random;
};

// The random streams, one per purpose: what one part draws never moves another.
// Each number stands once, in rising order; changing one changes the catalogue that
// every seed gives. Some are the number of the data file their part fills.
enum class RandomStream : uint32_t {
    Devices = 1,          // the devices' names, types, runs and families
    View1Overviews = 2,   // the overviews' lengths, by their View file
    View2Overviews = 3,
    DeviceTable = 7,      // the device lines' values
    Families = 9,         // the documents each family entry names
    LiteratureXref = 15,  // which literature each device lists
    LiteratureKeys = 16,  // the literature entries' keys
    FillerWords = 100,    // the filler word list
    FillerChoice = 101,   // which filler word is placed again
    Logo = 200,
};

struct RecordPlan {
    std::string Text;     // the record, or its start when FillWidth is given
    int FillWidth = 0;    // 0: Text is the whole record; else the width the filled record may have
};

struct TypeRec {
    std::string_view Word;   // the type word of the device lines and its related section
    int Category;
    std::string_view Noun;
};

struct DeviceRec {
    std::string Name;
    int Type = 0;
    int Lines = 1;                  // lines in the device table, one after the other
    bool ContinuationAfter = false; // a line without a name follows its lines
    int Family = 0;                 // 1 to 13, 0 for none
    uint8_t OverviewFile = DataFile::View1;
    int OverviewStart = 0;          // the record of its View file after which the overview starts
    std::vector<int> Literature;    // literature entries, 0-based; empty: no cross-reference
};

struct TableLine {
    int Device = 0;     // the device whose line it is, or the one a continuation line follows
    int Category = 1;
    bool Continuation = false;
};

struct Catalogue {
    uint32_t Seed = 0;
    std::vector<DeviceRec> Devices;   // sorted by name
    std::vector<TableLine> Lines;     // records 3 to 499 of the device table
    std::vector<std::string> LiteratureKeys;
    std::vector<GeneratedFile> Files;   // by DataFileNo; entry 0 and 25 stay empty
};

// What the catalogue is built to
constexpr int DeviceLineCount = Limit::DeviceLines - 3;   // between the headings and the trailer
constexpr size_t DictionaryTarget = 65400;
inline constexpr char EndMarkerText[] = "\x13";
inline constexpr std::string_view Rule70 =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

// The device types (devices.cpp), Types[DeviceRec::Type].
extern const TypeRec Types[];
extern const int TypeCount;

// The messages (messages.cpp), message n being MessageTexts[n - 1].
extern const std::string_view MessageTexts[Limit::MessagesUsed];

// Operations
// Random numbers (random.cpp): splitmix64, the same on every machine and library.
uint64_t NextRandom(Rng& rng);
int Below(Rng& rng, int n);              // 0 to n - 1
int Between(Rng& rng, int low, int high);
// One stream per purpose, so that what one part draws never moves another.
Rng Stream(uint32_t seed, RandomStream purpose);

template <typename T>
void Shuffle(std::vector<T>& items, Rng& rng) {
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<size_t>(Below(rng, static_cast<int>(i)))]);
}

// The value with leading zeros to digits.
std::string Number(int value, int digits = 0);

// Codes and filler (filler.cpp).
// The word codes a record's text takes; where the encoder may save a code, the larger
// number, so that a planned size is never passed.
int CodesOf(std::string_view text);
// Exactly codes word codes within width characters: filler words, then dots.
std::string FillerText(Filler& filler, int codes, int width);
// The planned records filled so that the stored file takes about targetSize bytes.
std::vector<std::string> FillRecords(const std::vector<RecordPlan>& plan, Filler& filler, size_t targetSize);

// The filler word list (fillerwords.cpp).
// Words the structure already uses, and the bare forms of its words that end in
// "." or ",", whose coding a filler word of that form would change.
std::unordered_set<std::string> TakenWords(const std::vector<GeneratedFile>& files, const CodedCatalog& coded);
// count words whose stored entries (length byte and letters) take bytes in all.
Filler PlannedFiller(uint32_t seed, size_t count, size_t bytes, const std::unordered_set<std::string>& taken);

// The parts of the catalogue, each filling its data files in cat.Files.
void MakeDevices(Catalogue& cat);                                      // devices.cpp
std::vector<std::string> DeviceTable(Catalogue& cat, Filler& filler);   // devicetable.cpp
std::string_view MessageText(uint16_t msgNo);                          // messages.cpp

// Documents (documents.cpp).
// The page lines of a document of records whose first headingLines records are
// repeated at the top of every further screen page.
int PageLines(int records, int headingLines);
std::string Title(std::string_view text);   // in the title colours
// A document of the full page: its heading records, filler lines, the end marker.
std::vector<std::string> FullDocument(Filler& filler, const std::vector<std::string>& heading,
                                      int headingLines, const std::vector<RecordPlan>& more = {});
// Lines with blank runs of every length from 2 to 74.
std::vector<RecordPlan> FormBoxes();

// Families, overviews and markers (families.cpp). The overviews come first: their
// start records go into Markers.Pro.
void Overviews(Catalogue& cat, Filler& filler, uint8_t fileNo);
void FamiliesAndMarkers(Catalogue& cat);

void RelatedSections(Catalogue& cat, Filler& filler);   // related.cpp

// Technical literature (literature.cpp): the keys first, then the cross-references
// and the list that use them.
void LiteratureKeys(Catalogue& cat);
void CrossReferences(Catalogue& cat);
void LiteratureList(Catalogue& cat, Filler& filler);

LogoPicture MakeLogo(uint32_t seed);   // logo.cpp

}   // namespace km3::Generator
