#pragma once
// The command line as the platform understands it: the options it takes, their
// parser and the help text. Parsing never touches the machine: a malformed option
// is reported through UsageError and nothing else is done.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/memory.h"
#include "platform/pc/files.h"

namespace km3 {

struct PlatformSettings {
    std::string ProgramName;            // argv[0] as typed
    std::vector<std::string> Words;     // the words after the options
    std::optional<std::string> DataPath;
    std::optional<std::string> KeysFile;
    std::optional<std::string> SnapFile;
    std::string Printer;                // FILE:path, LP, LP:queue or NONE
    bool Mono = false;
    int64_t Memory = DefaultMemory;     // --memory=BYTES
    std::optional<DosDate> Date;        // --date=YYYY-MM-DD; none: the system's date
    std::optional<std::string> LogoFile;
    bool Window = false;                // --window
    bool Terminal = false;              // --terminal
    int Scale = 0;                      // --scale=N; 0: the largest that fits the desktop
    std::optional<std::string> ShotsDir;   // --shots=DIR
    bool Help = false;
    bool Version = false;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError naming the offending argument.
PlatformSettings ParseCommandLine(const std::vector<std::string>& args);
std::string DefaultPrinter();
std::string HelpText();

}
