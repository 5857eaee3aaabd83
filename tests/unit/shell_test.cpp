// The main loop over the sample catalogue: the menu it shows after F1 and F4 pressed
// inside the loops that the items of its menus open.

#include <gtest/gtest.h>

#include <string>

#include "archive/hugefile.h"
#include "catalog/ids.h"
#include "catalog/menutable.h"
#include "shell/startup.h"
#include "testsupport.h"
#include "texts/texts.h"

namespace km3 {
namespace {

// The title and first item of a main menu, as the screen shows them.
std::string TitleOf(uint8_t menu) { return " " + Message(FixedMenus[menu].Title) + " "; }
std::string FirstItemOf(uint8_t menu) { return "A. " + Message(FixedMenus[menu].Items[0]); }

// The main loop from menu 1 on the sample catalogue, until the keys run out.
void RunMainLoop(const std::string& keys) {
    test::StartMachine(DefaultMemory, keys, KM3_BINARY_DIR);
    EXPECT_EQ(test::StopStatusOf([] {
                  OpenBigFile("KM3");
                  LoadDataFiles();
                  MainLoop();
              }),
              3);
}

void ExpectMainMenuShown(uint8_t menu) {
    uint8_t other = menu == MenuId::Main ? MenuId::Services : MenuId::Main;
    EXPECT_TRUE(test::ScreenHolds(TitleOf(menu)));
    EXPECT_TRUE(test::ScreenHolds(FirstItemOf(menu)));
    EXPECT_FALSE(test::ScreenHolds(TitleOf(other)));
}

TEST(MainLoop, F1AndF4InsideALoopShowTheMenuTheyAskFor) {
    struct Case { std::string where, keys; };
    // The keys from menu 1 (ESC there shows menu 2) into each loop.
    const Case cases[] = {
        {"About", "A"},
        {"New Products", "B"},
        {"a category list", "CA"},
        {"the device search box", "D"},
        {"the partial search box", "E"},
        {"Disk Copy Instructions", "<Esc>E"},
        {"Technical Literature", "<Esc>F"},
        {"Free Subscription Service", "<Esc>G"},
        {"Bulletin Board Service", "<Esc>H"},
        {"the North American sales offices", "<Esc>CA"},
        {"the European sales offices", "<Esc>CB"},
        {"the Asian sales offices", "<Esc>CC"},
        {"a family document", "<Esc>BAA"},
        {"the request form's printer pop-up", "<Esc>D"},
    };
    struct Key { std::string name; uint8_t menu; };
    const Key keys[] = {{"<F1>", MenuId::Main}, {"<F4>", MenuId::Services}};
    for (const auto& c : cases)
        for (const auto& key : keys) {
            SCOPED_TRACE(key.name + " in " + c.where);
            RunMainLoop(c.keys + key.name);
            ExpectMainMenuShown(key.menu);
        }
}

// The other ways out of a search end in menu 1.
TEST(MainLoop, ASearchLeftOtherwiseEndsInTheMainMenu) {
    for (const std::string keys : {"D<Esc>", "E<Esc>", "DZZ<Enter>N<Esc>", "E2<Enter><Esc>"}) {
        SCOPED_TRACE(keys);
        RunMainLoop(keys);
        ExpectMainMenuShown(MenuId::Main);
    }
}

}  // namespace
}  // namespace km3
