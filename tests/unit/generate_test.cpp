// The limit catalogue: one seed always gives the same sources, and the archive
// built from them loads in the program with every part at its limit.

#include <gtest/gtest.h>

#include <filesystem>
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
    EXPECT_EQ(TextCount(1), 67);
    EXPECT_EQ(TextCount(DataFile::DeviceTable), Limit::DeviceLines);
    EXPECT_EQ(GetText(Limit::DeviceLines, DataFile::DeviceTable), "~0");
    EXPECT_EQ(TextCount(9), TextCount(11));   // one marker for each product-family record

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
