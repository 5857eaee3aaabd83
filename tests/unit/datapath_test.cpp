// Finding the data disk from the command as it stands on the screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/datapath.h"
#include "archive/hugefile.h"
#include "platform/machine.h"
#include "testsupport.h"

namespace km3 {
namespace {

// Runs in a folder of its own, holding an archive under each of the given prefixes.
class DataPathTest : public testing::Test {
protected:
    void SetUp() override {
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(test::TempDir("datapath"));
    }
    void TearDown() override { std::filesystem::current_path(Saved); }

    static void Archives(const std::vector<std::string>& prefixes) {
        for (const auto& prefix : prefixes) {
            std::filesystem::create_directories(std::filesystem::path(prefix + ".DAT").parent_path().empty()
                                                    ? "."
                                                    : std::filesystem::path(prefix + ".DAT").parent_path());
            test::WriteFile(prefix + ".DAT", test::MakeArchive({}));
        }
    }

    // Puts lines on the screen as DOS left them and the cursor below the last one.
    static void Typed(const std::vector<std::string>& lines) {
        test::StartMachine();
        ClearScreen();
        for (const auto& line : lines)
            WriteLine(line);
    }

    std::filesystem::path Saved;
};

TEST_F(DataPathTest, ReadsTheTypedCommandBack) {
    struct Case { std::vector<std::string> screen; std::vector<std::string> archives; std::string found; };
    const Case cases[] = {
        {{"C:\\>A:\\KM3"}, {"A:\\KM3", "KM3"}, "A:\\KM3"},                  // the prompt's ">" ends the scan
        {{"work$ ./build/km3"}, {"build/km3", "KM3"}, "./build/km3"},
        {{"", "$ A: KM3"}, {"A:KM3", "KM3"}, "A:KM3"},                      // blanks are dropped
        {{"", "$ KM3 X"}, {"KM3"}, "KM3"},                                  // KM3X is not there
        {{"", "$ km3 <in >out"}, {"out", "KM3"}, "out"},                    // only what follows the last delimiter
        {{"", "$ a:\\km3"}, {"a:\\km3", "KM3"}, "a:\\km3"},                  // typed case is kept
        {{"no prompt here at all"}, {"noprompthereatall", "KM3"}, "KM3"},   // reaching the top gives the base name
        {{"$ km3"}, {"km3", "KM3"}, "KM3"},                                 // even when the top cell ends the scan
        {{"", "$ " + std::string(76, 'x') + "abcd"}, {std::string(76, 'x') + "abcd", "KM3"},
         std::string(76, 'x') + "abcd"},                                    // wrapped across two rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.back());
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        Archives(c.archives);
        Typed(c.screen);
        EXPECT_EQ(FindDataPath("KM3"), c.found);
    }
}

TEST_F(DataPathTest, TellsTheUserWhereToLogOn) {
    Typed({"$ km3"});
    int row = CursorRow();
    EXPECT_EQ(test::StopStatusOf([] { FindDataPath("Km3"); }), 1);
    EXPECT_EQ(test::ScreenRow(row).substr(0, 72),
              "Please log onto the drive and/or directory where the Data Disk files are");
    EXPECT_EQ(test::ScreenRow(row + 1).substr(0, 38), "stored.  Type \"Km3\", then press Enter.");
}

TEST_F(DataPathTest, DataOptionTakesThePlaceOfTheCommand) {
    Archives({"disk/KM3", "other/cat", "KM3"});
    struct Case { std::string option; std::string found; };
    const Case cases[] = {
        {"disk", "disk/KM3"},
        {"disk/", "disk/KM3"},
        {"other/cat.dat", "other/cat"},
        {"other/cat", "other/cat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        test::StartMachine(DefaultMemory, "", c.option);
        EXPECT_EQ(FindDataPath("KM3"), c.found);
    }
}

// A catalogue that --data names and that is not there is never replaced by the one in
// the working directory: the notice, and standard error names the archive and why.
TEST_F(DataPathTest, DataOptionThatNamesNothingStops) {
    Archives({"KM3"});
    std::filesystem::create_directories("empty");
    std::string overlong(5000, 'a');
    struct Case { std::string option; std::string detail; };
    const Case cases[] = {
        {"nowhere", "km3: --data=nowhere: no archive nowhere.DAT: No such file or directory"},
        {"empty", "km3: --data=empty: no archive empty/KM3.DAT: No such file or directory"},
        // A path that names a file is named as given.
        {"nowhere/cat.dat", "km3: --data=nowhere/cat.dat: no archive nowhere/cat.dat: No such file or directory"},
        {"/dev/null", "km3: --data=/dev/null: no archive /dev/null: it is a device, not a regular file"},
        {overlong, ": File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option.substr(0, 20));
        test::StartMachine(DefaultMemory, "", c.option);
        EXPECT_EQ(test::StopStatusOf([] { FindDataPath("KM3"); }), 1);
        EXPECT_TRUE(test::ScreenHolds("Please log onto the drive and/or directory where the Data Disk files are"));
        ASSERT_EQ(HeldDetails().size(), 1u);
        EXPECT_TRUE(HeldDetails()[0].starts_with(c.detail) || HeldDetails()[0].ends_with(c.detail))
            << HeldDetails()[0].substr(0, 200);
    }
}

TEST_F(DataPathTest, NamesDifferingInCaseAreFound) {
    std::filesystem::create_directories("Disk");
    test::WriteFile("Disk/km3.dat", test::MakeArchive({{"A", {1}}}));
    test::StartMachine(DefaultMemory, "", "disk");
    OpenBigFile("KM3");
    EXPECT_EQ(DataPath, "disk/KM3");
    EXPECT_EQ(OpenFile("A"), 1);
}

}  // namespace
}  // namespace km3
