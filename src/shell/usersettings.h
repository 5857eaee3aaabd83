#pragma once
// The user's settings (the printer choice's two options and the colour scheme),
// kept in the three-byte file beside the archive, and the exit screen. A settings file that is missing or
// unreadable leaves the defaults; one that cannot be written where the archive
// lies goes to the user's own settings folder, as do always the settings of the
// catalogue installed with the program.

#include <cstdint>
#include <string>

namespace km3 {

// Operations
void ReadSettings();
bool WriteSettings();                 // false when the settings could not be saved anywhere
bool DateNoticeDue();
[[noreturn]] void ExitScreen();

// The settings file for the archive prefix, beside the archive (empty for the
// catalogue installed with the program), and the one in the user's settings folder
// (empty when there is none).
std::string SettingsFileName();
std::string UserSettingsFileName();

}
