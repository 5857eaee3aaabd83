// The limit catalogue: one seed always gives the same sources, and the archive
// built from them loads in the program with every part at its limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>

#include "archive/hugefile.h"
#include "testsupport.h"
#include "texts/texts.h"
#include "tools/archive/verbs.h"
#include "tools/archive/wordcoder.h"
#include "tools/check/check.h"
#include "tools/generate/generate.h"
#include "tools/km3tool.h"

namespace km3 {
namespace {

namespace fs = std::filesystem;

TEST(Generate, SameSeedSameSources) {
    std::string first = test::TempDir("generate-first");
    std::string second = test::TempDir("generate-second");
    std::string other = test::TempDir("generate-other");
    GenerateCatalogue(first, 1);
    GenerateCatalogue(second, 1);
    GenerateCatalogue(other, 2);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(first)) {
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        test::Bytes bytes = test::ReadFileBytes(entry.path().string());
        EXPECT_EQ(bytes, test::ReadFileBytes(second + "/" + name));
        if (name == "KMdat3.Pro.txt" || name == "Kelmarn.pbm") {
            EXPECT_NE(bytes, test::ReadFileBytes(other + "/" + name));
        }
        ++files;
    }
    EXPECT_EQ(files, 26u);   // 25 data files and the logo's picture
}

// FNV-1a, 64 bits: enough to tell any change in a source from none.
uint64_t Fnv1a(const test::Bytes& bytes) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001B3ULL;
    return hash;
}

std::string Hex(uint64_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

// What seed 1 makes, pinned: any change to what the generator writes, even one that
// keeps every limit, shows here. A deliberate change writes the new sizes and digests.
struct SourceCase {
    std::string fileName;
    size_t size;
    uint64_t digest;
};

const SourceCase SeedOneSources[] = {
    {"AboutKM.Pro.txt", 38029, 0xCBEDFE6E80CBD6BFULL},
    {"BBS.Pro.txt", 38034, 0x802C893B4BAEFEE9ULL},
    {"Brel.Pro.txt", 36145, 0x1F73DC805D4B1D4ULL},
    {"Copynote.Pro.txt", 37425, 0xB3FD25C0BAB2AB50ULL},
    {"Devices.Pro.txt", 142720, 0xB4A7183101C1FB94ULL},
    {"Iso.Pro.txt", 36124, 0x30BBBDE4C8C347E8ULL},
    {"KMLitreq.Pro.txt", 35328, 0xD6018F117077F4EEULL},
    {"KMdat3.Pro.txt", 93867, 0x8A94C0B1E12BD25EULL},
    {"KMlitLst.Pro.txt", 36323, 0x2A5BFA3046471288ULL},
    {"KMlitXrf.Pro.txt", 78622, 0xFD66A4E99C345485ULL},
    {"Kelmarn.pbm", 16011, 0x4B1BF3FB5B381062ULL},
    {"Markers.Pro.txt", 55638, 0xAD076367506F9396ULL},
    {"Messages.Pro.txt", 2184, 0x6B879EB112932F49ULL},
    {"Mivo.Pro.txt", 36090, 0x6605BEA5466E1A0FULL},
    {"Nad.Pro.txt", 36116, 0xD0E056CED202C8E2ULL},
    {"Naso.Pro.txt", 36122, 0x8699675E25C5CE03ULL},
    {"NewProd.Pro.txt", 38046, 0x5CE58DBDC9F4E70DULL},
    {"Quindar.Pro.txt", 36119, 0x5E0E91EDE45B44B7ULL},
    {"Related.Pro.txt", 68483, 0x3A3432A1C81D74BFULL},
    {"Sardel.Pro.txt", 36112, 0x754F7AD09DA781AULL},
    {"Subscrip.Pro.txt", 38037, 0x16FC132CF1B8282CULL},
    {"Vantor.Pro.txt", 34205, 0x21F34209F6C92E70ULL},
    {"View1.Pro.txt", 98615, 0x4C89DE76AD39B84DULL},
    {"View2.Pro.txt", 77920, 0xEEEDEFCF71535ACDULL},
    {"Zel55.Pro.txt", 34223, 0x1FDCDC179A9B107CULL},
    {"Zel56.Pro.txt", 36082, 0xEAE8728121AF42CBULL},
};

// Each pinned source of a run in dir has its size and digest.
template <size_t N>
void ExpectPinned(const std::string& run, const std::string& dir, const SourceCase (&cases)[N]) {
    for (const auto& c : cases) {
        SCOPED_TRACE(run + ": " + c.fileName);
        test::Bytes bytes = test::ReadFileBytes(dir + "/" + c.fileName);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Hex(Fnv1a(bytes)), Hex(c.digest));
    }
}

TEST(Generate, SeedOneMakesThePinnedSources) {
    std::string dir = test::TempDir("generate-pinned");
    GenerateCatalogue(dir, DefaultGenerateSeed);
    auto files = std::distance(fs::directory_iterator(dir), fs::directory_iterator{});
    EXPECT_EQ(static_cast<size_t>(files), std::size(SeedOneSources));
    ExpectPinned("seed 1", dir, SeedOneSources);
}

// Seed 2 makes another device table and another picture, each pinned too; a second
// run of seed 1 in the same process still makes the pinned sources.
TEST(Generate, EachRunMakesThePinnedFiguresOfItsSeed) {
    const SourceCase SeedTwoSources[] = {
        {"KMdat3.Pro.txt", 93873, 0x234AF2A5035244C3ULL},
        {"Kelmarn.pbm", 16011, 0x7A478582E5967A60ULL},
    };
    std::string other = test::TempDir("generate-pinned-two");
    GenerateCatalogue(other, 2);
    ExpectPinned("seed 2", other, SeedTwoSources);
    std::string again = test::TempDir("generate-pinned-again");
    GenerateCatalogue(again, 1);
    ExpectPinned("seed 1 again", again, SeedOneSources);
}

// What each data file of the built archive takes, and where the program sees it.
struct MemberCase {
    int fileNo;
    size_t smallest;   // stored bytes at least
};

const MemberCase Members[] = {
    {1, 500},   // the 67 messages are short texts
    {2, 60000}, {3, 60000}, {4, 60000}, {5, 60000}, {6, 60000}, {7, 60000}, {8, 60000},
    {9, 60000}, {10, 60000}, {11, 60000}, {12, 60000}, {13, 60000}, {14, 60000}, {15, 60000},
    {16, 60000}, {17, 60000}, {18, 60000}, {19, 60000}, {20, 60000}, {21, 60000}, {22, 60000},
    {23, 60000}, {24, 60000}, {25, 65000}, {26, 60000},
};

TEST(Generate, LoadsAtTheLimits) {
    std::string dir = test::TempDir("generate-load");
    std::ostringstream out, err;
    GenerateCatalogue(dir + "/src", 1);
    BuildCatalog(dir + "/src", dir + "/KM3.DAT", out, err);
    EXPECT_EQ(err.str(), "");

    test::StartMachine(16000000, "", dir);
    EXPECT_EQ(test::StopStatusOf([] {
                  OpenBigFile("KM3");
                  LoadDataFiles();
              }),
              -1);
    for (const auto& c : Members) {
        SCOPED_TRACE(DataFileNames[c.fileNo]);
        int16_t handle = OpenFile(DataFileNames[c.fileNo]);
        ASSERT_GT(handle, 0);
        int32_t size = SizeOfFile(handle);
        EXPECT_GE(static_cast<size_t>(size), c.smallest);
        EXPECT_LT(size, 65536);
    }
    EXPECT_EQ(TextCount(DataFile::Messages), Limit::MessagesUsed);
    EXPECT_EQ(TextCount(DataFile::DeviceTable), Limit::DeviceLines);
    EXPECT_EQ(GetText(Limit::DeviceLines, DataFile::DeviceTable), "~0");
    EXPECT_EQ(TextCount(DataFile::Devices), TextCount(DataFile::Markers));   // one marker for each product-family record

    // The checker finds nothing wrong but the memory it needs.
    std::vector<uint8_t> bytes = test::ReadFileBytes(dir + "/KM3.DAT");
    std::vector<std::string> problems = CheckCatalog(bytes, "KM3.DAT");
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("KM3.DAT: the catalogue needs "), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(" more than the program's default budget of 480000: start km3 with --memory="),
              std::string::npos)
        << problems[0];

    std::vector<uint8_t> archive = test::ReadFileBytes(dir + "/KM3.DAT");
    ArchiveDirectory directory = ReadArchiveDirectory({archive.data(), archive.size()}, "KM3.DAT");
    int dictionary = FindMember(directory, DictionaryMember);
    ASSERT_GT(dictionary, 0);
    EXPECT_EQ(UnpackDictionary(MemberData({archive.data(), archive.size()},
                                          directory.Entries[static_cast<size_t>(dictionary - 1)]),
                               "PT3.BIG")
                  .size(),
              static_cast<size_t>(MaxWords));
}

}  // namespace
}  // namespace km3
