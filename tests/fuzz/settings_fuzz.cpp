// ReadSettings over a fuzzed settings file. The input is one byte of options
// (bit 0: a monochrome display; bit 1: the file lies in the user's settings
// folder instead of beside the archive; bit 2: no file at all), then the file's
// bytes. The settings read must be ones the program can use: printer options 0
// or 1, a scheme from 1 to 10 (1 on a monochrome display); the screens drawn in
// them stay on the screen; written back and read again they are the same.

#include <filesystem>
#include <string>

#include "archive/hugefile.h"
#include "fuzzsupport.h"
#include "menus/menus.h"
#include "platform/start/commandline.h"
#include "printing/printerchoice.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
#include "screen/textout.h"
#include "shell/usersettings.h"
#include "testsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    static const std::string dir = fuzz::FuzzSubDir("settings");
    static const std::string config = fuzz::FuzzSubDir("settings-config");
    static bool configured = setenv("XDG_CONFIG_HOME", config.c_str(), 1) == 0;
    fuzz::Require(configured, "cannot set XDG_CONFIG_HOME");
    uint8_t options = size > 0 ? data[0] : 0;
    test::Bytes bytes(data + (size > 0 ? 1 : 0), data + size);

    PlatformSettings platform;
    platform.ProgramName = "km3";
    platform.Mono = (options & 1) != 0;
    platform.DataPath = dir;
    StartTestPlatform(platform, "", nullptr);
    ResetMenus();
    SaveCrtState();
    DataPath = dir + "/KM3";
    std::error_code error;
    std::filesystem::remove(SettingsFileName(), error);
    std::filesystem::remove(UserSettingsFileName(), error);
    if ((options & 4) == 0)
        test::WriteFile((options & 2) != 0 ? UserSettingsFileName() : SettingsFileName(), bytes);
    ResetPrinterChoice();
    SchemeNo = 1;

    fuzz::RunsThrough([&] {
        ReadSettings();
        const PrinterChoice& printer = CurrentPrinterChoice();
        fuzz::Require(printer.OptionA <= 1 && printer.OptionB <= 1, "a printer option other than 0 or 1");
        fuzz::Require(SchemeNo >= 1 && SchemeNo <= SchemeCount, "a scheme outside 1 to 10");
        fuzz::Require(!IsMono() || SchemeNo == 1, "a monochrome display with a colour scheme");
        ShowBackground();
        for (uint8_t id : {uint8_t{1}, uint8_t{3}}) {
            MenuRec& menu = Menu(id);
            BuildMenu(menu);
            LayoutMenu(menu);
            ShowMenu(menu);
        }
        uint8_t a = printer.OptionA, b = printer.OptionB, scheme = SchemeNo;
        fuzz::Require(WriteSettings(), "the settings could not be written");
        SetPrinterOptions(a == 0, b == 0);
        SchemeNo = 0;
        ReadSettings();
        fuzz::Require(printer.OptionA == a && printer.OptionB == b && SchemeNo == scheme,
                      "the settings read back differ from those written");
    }, {});
    return 0;
}
