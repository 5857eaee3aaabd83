// The limit catalogue.
//
// The catalogue is made twice over the same structure. The first time every place
// for filler text gets one stand-in word, so that the words of the structure itself
// (device names, values, numbers, headings, blank runs) can be counted. The second
// time those places get a word list made to bring the dictionary to exactly 16,383
// words and its member to just under 64 KB. Structure and filler draw on separate
// random streams, and filler text holds single blanks only, so the filler never
// changes the structure nor adds a word of its own kind.
//
// A data file's stored size is 2 bytes, plus 2 per record, plus 2 per word code.
// Sizes are planned by counting codes as the encoder makes them; where filler
// must bring a file to its size it uses words and then a leader of dots
// (". . ."), which the encoder stores as one code per character, so that a line
// of a page can carry as many codes as it has characters.

#include "tools/generate/generate.h"

#include "platform/cp437.h"
#include "tools/archive/verbs.h"
#include "tools/archive/wordcoder.h"
#include "tools/generate/parts.h"
#include "tools/km3tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace km3 {

namespace fs = std::filesystem;

namespace Generator {

namespace {

const std::string_view FootnoteTexts[] = {
    "Typical", "Maximum", "Preview", "Derated", "Sampled", "On req.", "Planned", "Limited", "Special", "Per pin",
};

std::vector<GeneratedFile> MakeFiles(uint32_t seed, Filler& filler) {
    Catalogue cat;
    cat.Seed = seed;
    cat.Files.resize(DataFile::Count);
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo)
        if (fileNo != DataFile::Dictionary)
            cat.Files[static_cast<size_t>(fileNo)].FileName = std::string(DataFileNames[fileNo]) + ".txt";
    MakeDevices(cat);
    LiteratureKeys(cat);

    auto records = [&cat](uint8_t fileNo) -> std::vector<std::string>& { return cat.Files[fileNo].Records; };
    const std::string offices = Title("Office and address                 Telephone and fax");

    for (const auto& text : MessageTexts)
        records(DataFile::Messages).emplace_back(text);
    // The overviews come first: their start records go into Markers.Pro.
    Overviews(cat, filler, DataFile::View1);
    Overviews(cat, filler, DataFile::View2);
    records(DataFile::AboutKm) = FullDocument(filler, {Title("About Kelmarn Semiconductor"), ""}, 0);
    records(DataFile::Nad) = FullDocument(filler, {offices}, 1);
    records(DataFile::Naso) = FullDocument(filler, {offices}, 1);
    records(DataFile::DeviceTable) = DeviceTable(cat, filler);
    records(DataFile::LiteratureRequest) = FullDocument(filler, {"            KELMARN SEMICONDUCTOR CORPORATION",
                                                                 "                 LITERATURE REQUEST FORM", ""},
                                                        0, FormBoxes());
    FamiliesAndMarkers(cat);
    records(DataFile::Zel55) =
        FullDocument(filler, {Title("Device    Type      Bits  Access  Supply  Packages"), std::string(Rule70)}, 2);
    records(DataFile::Vantor) =
        FullDocument(filler, {Title("Device    Function           Drivers  Rate  Supply"), std::string(Rule70)}, 2);
    {
        // The footnote texts are records 1 to 10, which the disk copy
        // instructions (opened from record 1) show as their first lines.
        std::vector<std::string> heading(std::begin(FootnoteTexts), std::end(FootnoteTexts));
        heading.push_back(Title("Disk Copy Instructions"));
        records(DataFile::CopyNote) = FullDocument(filler, heading, 0);
    }
    RelatedSections(cat, filler);
    CrossReferences(cat);
    LiteratureList(cat, filler);
    records(DataFile::Subscription) = FullDocument(filler, {Title("Free Subscription Service"), ""}, 0);
    records(DataFile::Bbs) = FullDocument(filler, {Title("Bulletin Board Service"), ""}, 0);
    records(DataFile::Brel) = FullDocument(filler, {Title("Device    Type    Bits   Organiz.  Access  Packages")}, 1);
    records(DataFile::Mivo) = FullDocument(filler, {Title("Device    Clock  ROM   RAM   I/O  Timers  Packages")}, 1);
    records(DataFile::Sardel) = FullDocument(filler, {Title("Device    Bits  Channels  Conversion  Supply")}, 1);
    records(DataFile::Quindar) = FullDocument(filler, {Title("Device    Output  Current  Dropout  Packages")}, 1);
    records(DataFile::Iso) = FullDocument(filler, {offices}, 1);
    records(DataFile::NewProducts) = FullDocument(filler, {Title("New Products, Limit Edition"), ""}, 0);
    records(DataFile::Zel56) = FullDocument(filler, {Title("Device    Macrocells  Pins  Speed  Tools")}, 1);

    std::vector<GeneratedFile> files;
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo) {
        if (fileNo == DataFile::Dictionary)
            continue;
        files.push_back(cat.Files[static_cast<size_t>(fileNo)]);
        // The build drops blanks at the end of a line; the records here are as built.
        for (auto& record : files.back().Records)
            while (!record.empty() && record.back() == ' ')
                record.pop_back();
    }
    return files;
}

std::vector<TextFile> AsTextFiles(const std::vector<GeneratedFile>& files) {
    std::vector<TextFile> texts;
    for (const auto& file : files)
        texts.push_back({file.FileName, file.Records});
    return texts;
}

}   // namespace

}   // namespace Generator

using namespace Generator;

GeneratedCatalogue MakeLimitCatalogue(uint32_t seed) {
    // First the structure alone, each filler place holding one stand-in word.
    const std::string standIn = "\x7F";
    Filler counting;
    counting.Repeats[1] = {standIn};
    std::vector<GeneratedFile> structure = MakeFiles(seed, counting);
    CodedCatalog structureCoded = EncodeTexts(AsTextFiles(structure));
    size_t structureWords = structureCoded.Words.size() - 1;
    size_t structureBytes = 6;
    for (const auto& word : structureCoded.Words)
        structureBytes += 1 + word.size();
    structureBytes -= 1 + standIn.size();
    if (structureWords >= static_cast<size_t>(MaxWords))
        ToolFail("generate: the structure alone needs " + std::to_string(structureWords) + " words");

    Filler filler = PlannedFiller(seed, MaxWords - structureWords, DictionaryTarget - structureBytes,
                                  TakenWords(structure, structureCoded));
    GeneratedCatalogue catalogue;
    catalogue.Files = MakeFiles(seed, filler);
    if (filler.NextFresh != filler.Fresh.size())
        ToolFail("generate: " + std::to_string(filler.Fresh.size() - filler.NextFresh) +
                 " filler words found no place");

    CodedCatalog coded = EncodeTexts(AsTextFiles(catalogue.Files));
    if (coded.Words.size() != static_cast<size_t>(MaxWords))
        ToolFail("generate: the dictionary came out with " + std::to_string(coded.Words.size()) +
                 " words instead of " + std::to_string(MaxWords));
    PackDictionary(coded.Words);   // fails when it passes 64 KB
    for (size_t i = 0; i < coded.Files.size(); ++i)
        PackDataFile(coded.Files[i], catalogue.Files[i].FileName);
    catalogue.Logo = MakeLogo(seed);
    return catalogue;
}

void GenerateCatalogue(const std::string& outDir, uint32_t seed) {
    GeneratedCatalogue catalogue = MakeLimitCatalogue(seed);
    CreateDirectory(outDir);
    for (const auto& file : catalogue.Files) {
        std::string text;
        for (const auto& record : file.Records)
            text += FormatSourceLine(record) + "\n";
        WriteWholeFile((fs::path(outDir) / file.FileName).string(),
                       {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    std::vector<uint8_t> pbm = WritePbm(catalogue.Logo);
    WriteWholeFile((fs::path(outDir) / "Kelmarn.pbm").string(), {pbm.data(), pbm.size()});
}

int RunGenerate(const std::string& outDir, uint32_t seed) {
    // Mended: the sources go to a folder of a name no other user can take first.
    std::string folder = (fs::temp_directory_path() / "km3-generate-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        ToolFail(QuotedPath(folder) + ": cannot create the directory: " + std::strerror(errno));
    fs::path sources = folder;
    std::error_code error;
    try {
        GenerateCatalogue(sources.string(), seed);
        CreateDirectory(outDir);
        BuildCatalog(sources.string(), (fs::path(outDir) / "KM3.DAT").string(), std::cout, std::cerr);
    } catch (const ToolFailure&) {
        fs::remove_all(sources, error);
        throw;
    }
    fs::remove_all(sources, error);
    return 0;
}

}   // namespace km3
