#pragma once
// The start and the stop of the platform. The start reads the command line, sets
// the PC up (standard descriptors, screen, keyboard, memory, date, printer port,
// signals), chooses the console and puts the typed command on the screen; a usage
// error ends it with status 2 before anything else is done. The stop gives the
// terminal back, writes the last snapshots and then the held messages.

#include <cstdio>
#include <string>

#include "platform/pc/programend.h"

namespace km3 {

struct PlatformSettings;

// The command as the user typed it, which the data-disk search reads back.
struct TypedCommand {
    std::string Line;         // what the user typed, as it stands on the screen
    std::string DataOption;   // PATH of --data: the catalogue to use in place of the typed command
};
const TypedCommand& CommandLine();
// The options this run was started with (the defaults before the start).
const PlatformSettings& Settings();

// Parses the options, chooses the console, puts the typed command on the screen.
// A usage error ends here with status 2.
void StartPlatform(int argc, char** argv);
// Gives the terminal back, writes the last snapshots, then the held messages.
// Returns the process status: end's, or 1 when an output could not be written.
int StopPlatform(const ProgramEnd& end);

// ---- For the unit tests, the fuzz targets and the bench ----

// Sets the machine up as StartPlatform would, headless, with keys from keyScript
// and snapshots to snapOut (which stays the caller's).
void StartTestPlatform(const PlatformSettings& settings, const std::string& keyScript, std::FILE* snapOut);

}
