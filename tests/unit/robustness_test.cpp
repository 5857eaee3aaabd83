// Damaged data disks end in a clear stop: a sound small catalogue (the broken-base
// fixture) cut after every one of its bytes, on a colour and on a monochrome
// display, stops with the message of the part it was cut in, or loads when the cut
// spares everything that display reads.

#include <gtest/gtest.h>

#include <sstream>

#include "archive/hugefile.h"
#include "logo/logo.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "screen/crtstate.h"
#include "screen/savestack.h"
#include "shell/startup.h"
#include "testsupport.h"
#include "texts/texts.h"
#include "tools/archive/archivefile.h"
#include "tools/archive/verbs.h"

namespace km3 {
namespace {

const std::string BaseSources = std::string(KM3_SOURCE_DIR) + "/tests/fixtures/broken-base";

test::Bytes BaseArchive() {
    std::string dir = test::TempDir("robustness-base");
    std::ostringstream out, err;
    BuildCatalog(BaseSources, dir + "/KM3.DAT", out, err);
    return test::ReadFileBytes(dir + "/KM3.DAT");
}

// The start-up steps that read the disk, as RunProgram takes them; the message of
// the stop, or empty when they all returned.
std::string StartOn(const std::string& dir, bool mono) {
    test::StartMachine(DefaultMemory, "", dir);
    StartGraphics();
    if (mono)
        SetVideoMode(7);
    int status = test::StopStatusOf([] {
        OpenBigFile("KM3");
        ShowLogo();
        LoadDataFiles();
    });
    if (status == -1)
        return std::string();
    EXPECT_EQ(status, 1);
    return HeldMessages().empty() ? std::string("(no message)") : HeldMessages().back();
}

TEST(Robustness, ArchiveCutAnywhereStopsWithTheMessageOfItsPart) {
    test::Bytes whole = BaseArchive();
    ArchiveDirectory directory = ReadArchiveDirectory(whole, "KM3.DAT");
    size_t membersStart = directory.HeaderSize + directory.DirectorySize;
    // Where each member ends, by name, for the stops that name the file being read.
    const ArchiveEntry& logo = directory.Entries.at(static_cast<size_t>(FindMember(directory, "KELMARN.BIG") - 1));
    ASSERT_EQ(static_cast<size_t>(logo.Start + logo.Size), whole.size()) << "the logo is the last member";
    std::string dir = test::TempDir("robustness-cut");
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(whole.size()) + " bytes");
        test::WriteFile(dir + "/KM3.DAT", test::Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        std::string colour, mono;
        if (cut < directory.HeaderSize) {
            colour = mono = "*** Error: HugeFile: KM3 ends inside its header.";
        } else if (cut < membersStart) {
            colour = mono = "*** Error: HugeFile: KM3 ends inside its directory.";
        } else if (cut < whole.size()) {
            // The logo is read before the data files and lies last: a colour display
            // finds it cut; a monochrome one reads only the data files.
            colour = "**** ERROR: Loading Logo";
            mono = cut < static_cast<size_t>(logo.Start) ? "Error in loading" : "";
        }
        EXPECT_EQ(StartOn(dir, false), colour);
        EXPECT_EQ(StartOn(dir, true), mono);
    }
}

// The soak's check of debug builds: a screen left saved while a main menu is
// current stops the program at the top of the main loop.
TEST(Robustness, DebugBuildStopsOnAScreenLeftSavedAtAMainMenu) {
#if defined(NDEBUG) && !defined(KM3_CHECK_SAVESTACK)
    GTEST_SKIP() << "the check is part of debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (uint8_t menu : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE("main menu " + std::to_string(menu));
        EXPECT_DEATH(
            {
                test::LoadTextDisk("savestack-check", {});
                SaveScreen();
                MainLoop(LoopMenus{.CurMenu = menu});
            },
            "1 saved screens left on the stack at main menu");
    }
    // A menu drawn over another keeps its saves: the check lets it pass.
    test::LoadTextDisk("savestack-check", {});
    SaveScreen();
    EXPECT_EQ(test::StopStatusOf([] { MainLoop(LoopMenus{.CurMenu = MenuId::Categories}); }), 3);
    StartSaveStack();
#endif
}

}  // namespace
}  // namespace km3
