#include "shell/usersettings.h"

#include "archive/hugefile.h"
#include "catalog/ids.h"
#include "platform/machine.h"
#include "printing/printerchoice.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

namespace {

// The notice of a newer edition is due from this date on.
constexpr uint16_t ReferenceYear = 1991, ReferenceMonth = 1, ReferenceDay = 1;

bool ReadFrom(const std::string& name) {
    if (name.empty())
        return false;
    FileHandle file = OpenForReading(name);
    if (file < 0)
        return false;
    uint8_t bytes[3] = {};
    long got = ReadBlock(file, bytes, 3);
    CloseFile(file);
    // Mended: a file shorter than three bytes is read as far as it goes; the rest
    // keeps its defaults instead of ending the program.
    if (got < 1)
        return got == 0;
    bool optionB = got >= 2 ? bytes[1] == 1 : CurrentPrinterChoice().OptionB == 1;
    SetPrinterOptions(bytes[0] == 1, optionB);
    if (got >= 3)
        SchemeNo = bytes[2];
    return true;
}

// Mended: the bytes go to a temporary file beside the settings file first, which
// then takes its place: a write that is cut short never leaves a damaged file. A
// settings file that is a symlink stays one, and the file keeps its mode.
bool WriteTo(const std::string& name) {
    if (name.empty())
        return false;
    const PrinterChoice& printer = CurrentPrinterChoice();
    const char bytes[3] = {static_cast<char>(printer.OptionA), static_cast<char>(printer.OptionB),
                           static_cast<char>(SchemeNo)};
    return ReplaceWholeFile(name, std::string_view(bytes, 3));
}

}  // namespace

// Mended: the catalogue installed with the program lies in a folder that belongs to
// the installation, not to a user; its settings always go to the user's settings
// folder, for root too, where a file beside it would outlive the package's removal.
std::string SettingsFileName() {
    if (ArchiveLiesIn(DataPath, InstalledCatalogueDir()))
        return std::string();
    return DataPath + ".USR";
}

std::string UserSettingsFileName() {
    std::string dir = UserSettingsDir();
    if (dir.empty())
        return std::string();
    // The archive's full path, its slashes turned into a character no name holds.
    std::string name = AbsolutePath(DataPath);
    for (char& c : name)
        if (c == '/')
            c = '%';
    return dir + "/" + name + ".USR";
}

void ReadSettings() {
    if (!ReadFrom(SettingsFileName()))
        ReadFrom(UserSettingsFileName());
    // Mended: a stored scheme outside 1 to 10 would look colours up outside the
    // table; such a file starts with scheme 1.
    if (SchemeNo < 1 || SchemeNo > SchemeCount)
        SchemeNo = 1;
    if (IsMono())
        SchemeNo = 1;
}

bool WriteSettings() {
    if (WriteTo(SettingsFileName()))
        return true;
    std::string user = UserSettingsFileName();
    if (user.empty() || !MakeDirectories(UserSettingsDir()))
        return false;
    return WriteTo(user);
}

bool DateNoticeDue() {
    DosDate date = GetDate();
    return date.Year > ReferenceYear || (date.Year == ReferenceYear && date.Month > ReferenceMonth) ||
           (date.Year == ReferenceYear && date.Month == ReferenceMonth && date.Day >= ReferenceDay);
}

void ExitScreen() {
    ClearScreen();
    RestoreCrtState();
    WriteCentered(Message(Msg::ThankYou), 10);
    if (DateNoticeDue()) {
        WriteCentered(Message(Msg::NewerEdition), 15);
        WriteCentered(Message(Msg::NewerEditionCall), 16);
    }
    SetCursorPos(1, 25);
    if (!WriteSettings()) {
        std::string message = "The settings could not be saved: " + LastFileError() + ".";
        SetCursorPos(1, 23);
        WriteLine(message.substr(0, 79));
        SetCursorPos(1, 25);
        HoldMessage(message);
        EndProgram(0, 1);
    }
    EndProgram(0, 0);
}

}  // namespace km3
