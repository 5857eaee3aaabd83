// The command line: the options, their parser and the help text.

#include "platform/start/commandline.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace km3 {

namespace {

// Turns the argument list into a PlatformSettings and composes the help text, keeping no state
// between calls. ParseCommandLine handles the general options itself, passes what it does not
// recognise to ParseConsoleOption, and turns to UnknownOption for the message when that declines
// too. Checks on combinations run after the last argument, when the settings are complete. Each
// refusal is thrown as a UsageError, so a caller gets either a full set of settings or an
// exception. DefaultPrinter serves both the parser and the help, which therefore name the same
// destination.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// False for an empty text, which stoi and stoll would throw on. It sets no upper length, so
// callers check that themselves.
bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Checks the form first and the calendar second, with a message for each: 2024-2-01 is malformed,
// 2024-02-30 is no such date. The test of the length comes first because the positions after it
// rely on ten characters.
DosDate ParseDate(const std::string& value) {
    // YYYY-MM-DD, a real calendar date
    if (value.size() != 10 || value[4] != '-' || value[7] != '-' || !AllDigits(value.substr(0, 4)) ||
        !AllDigits(value.substr(5, 2)) || !AllDigits(value.substr(8, 2)))
        throw UsageError("malformed date in --date=" + value + " (YYYY-MM-DD)");
    int year = std::stoi(value.substr(0, 4));
    int month = std::stoi(value.substr(5, 2));
    int day = std::stoi(value.substr(8, 2));
    static const int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Order matters: the month is known to be 1 to 12 before it indexes Days. The table allows 29
    // days in February, so 1900-02-29 would be stopped by the year and 2023-02-29 by the leap
    // test.
    if (year < 1980 || month < 1 || month > 12 || day < 1 || day > Days[month - 1] ||
        (month == 2 && day == 29 && !leap))
        throw UsageError("no such date in --date=" + value);
    return DosDate{static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
}

// True at the first PATH directory where access grants execute permission on the name; false when
// PATH is not set.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string dirs(path);
    size_t pos = 0;
    // Runs once more at the very end of the string, so that the empty entry after a trailing colon
    // is looked at.
    while (pos <= dirs.size()) {
        size_t colon = dirs.find(':', pos);
        std::string dir = dirs.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        // By the shell's convention an empty entry is the working directory; left empty, it would
        // turn the path into "/lp", in the root.
        if (dir.empty())
            dir = ".";
        if (::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (colon == std::string::npos)
            break;
        pos = colon + 1;
    }
    return false;
}

// The last place looked: the catalogue installed with the program, when there is one.
std::string InstalledCatalogueHelp() {
    std::string installed = InstalledCatalogueDir();
    if (installed.empty())
        return "then in the catalogue installed with km3 (none is installed beside this one).\n";
    return "then in the catalogue installed with km3, " + installed + "/KM3.DAT.\n";
}

// The options that take a value, as the help writes them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> ValueOptions = {{
    {"--data", "PATH"}, {"--keys", "FILE"}, {"--snap", "FILE"}, {"--printer", "DEST"}, {"--memory", "BYTES"},
    {"--date", "YYYY-MM-DD"}, {"--logo", "FILE"}, {"--scale", "N"}, {"--shots", "DIR"},
}};

// Why an option is not known: one that takes a value and was given without "=".
std::string UnknownOption(const std::string& arg) {
    // Only an exact name matches: "--data" gives "--data takes its value after an equals sign:
    // --data=PATH", while "--dat" and "--window=1" get the plain message. An option added to the
    // parser with a value needs an entry in ValueOptions to get this hint.
    for (const auto& [name, value] : ValueOptions)
        if (arg == name)
            return arg + " takes its value after an equals sign: " + arg + "=" + std::string(value);
    return "unknown option " + arg;
}

// Records one of --window, --terminal, --scale=N, --shots=DIR in settings; false for
// any other argument. Throws UsageError for a malformed value.
bool ParseConsoleOption(const std::string& arg, PlatformSettings& settings) {
    if (arg == "--window") {
        settings.Window = true;
    } else if (arg == "--terminal") {
        settings.Terminal = true;
    } else if (arg.rfind("--scale=", 0) == 0) {
        // 8 is the length of "--scale=", and of "--shots=" below.
        std::string value = arg.substr(8);
        // The tests before stoi leave it one or two digits, so it can neither throw nor overflow.
        // "0" and "00" fail the last test; "07" is accepted as 7.
        if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(value) < 1)
            throw UsageError("malformed scale in " + arg + " (a whole number from 1 to 99)");
        settings.Scale = std::stoi(value);
    } else if (arg.rfind("--shots=", 0) == 0) {
        if (arg.size() == 8)
            throw UsageError("empty value in " + arg);
        settings.ShotsDir = arg.substr(8);
    } else {
        return false;
    }
    return true;
}

// Options of the consoles that contradict each other are a usage error.
void CheckConsoleOptions(const PlatformSettings& settings) {
    // Looks at the finished settings, so the result does not depend on the order of the options.
    if (settings.Window && settings.Terminal)
        throw UsageError("--window and --terminal exclude each other");
    // A key script without --window runs headless, so it rules the window out just as --terminal
    // does. With none of the three options the console is not settled yet, and --scale and --shots
    // are let through.
    bool noWindow = settings.Terminal || (settings.KeysFile && !settings.Window);
    // Scale 0 means that the option was not given, which works because the parser accepts only 1
    // to 99.
    if (noWindow && settings.Scale != 0)
        throw UsageError("--scale is for the window console (--window)");
    if (noWindow && settings.ShotsDir)
        throw UsageError("--shots is for the window console (--window)");
}

}  // namespace

// The fallback file is relative, so it belongs to the working directory of the run.
std::string DefaultPrinter() { return OnPath("lp") ? "LP" : "FILE:km3-printer.prn"; }

// Stops at the first argument it cannot accept. When an option is repeated, the last value stands.
PlatformSettings ParseCommandLine(const std::vector<std::string>& args) {
    PlatformSettings settings;
    settings.ProgramName = args.empty() ? "km3" : args[0];
    bool printerGiven = false;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is not a word: it starts with a dash, matches no option and is refused. An
        // empty argument is a word, and is tested before its first character is read.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            settings.Words.push_back(arg);
            continue;
        }
        // Only the first "--" is dropped; a second one is stored as a word by the test above.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // An empty result lets the else-if chain go on to the next name. The "=" is part of the
        // prefix, so "--database=x" is not mistaken for --data.
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            std::string prefix = "--" + std::string(name) + "=";
            if (!StartsWith(arg, prefix))
                return std::nullopt;
            std::string v = arg.substr(prefix.size());
            if (v.empty())
                throw UsageError("empty value in " + arg);
            return v;
        };
        if (arg == "--help") {
            settings.Help = true;
        } else if (arg == "--version") {
            settings.Version = true;
        } else if (arg == "--mono") {
            settings.Mono = true;
        } else if (auto v = value("data")) {
            settings.DataPath = *v;
        } else if (auto v = value("keys")) {
            settings.KeysFile = *v;
        } else if (auto v = value("snap")) {
            settings.SnapFile = *v;
        } else if (auto v = value("printer")) {
            // Prefixes need something behind them: "LP:" has 3 characters and is refused, "LP:a"
            // has 4 and passes. The comparison is case-sensitive, so "lp" is refused too.
            if (!(StartsWith(*v, "FILE:") && v->size() > 5) && *v != "LP" && !(StartsWith(*v, "LP:") && v->size() > 3) &&
                *v != "NONE")
                throw UsageError("unknown printer destination in " + arg + " (FILE:path, LP, LP:queue or NONE)");
            settings.Printer = *v;
            printerGiven = true;
        } else if (auto v = value("memory")) {
            // The limit of 12 digits keeps stoll far from overflow; a minus sign already fails
            // AllDigits.
            if (!AllDigits(*v) || v->size() > 12)
                throw UsageError("malformed number of bytes in " + arg);
            settings.Memory = std::stoll(*v);
        } else if (auto v = value("date")) {
            settings.Date = ParseDate(*v);
        } else if (auto v = value("logo")) {
            settings.LogoFile = *v;
        } else if (ParseConsoleOption(arg, settings)) {
        } else {
            throw UsageError(UnknownOption(arg));
        }
    }
    // Waits for the end of the loop so that --snap may stand before --keys.
    if (settings.SnapFile && !settings.KeysFile)
        throw UsageError("--snap needs --keys (snapshots come from the headless console)");
    CheckConsoleOptions(settings);
    // A given destination, NONE included, avoids the search through PATH.
    if (!printerGiven)
        settings.Printer = DefaultPrinter();
    return settings;
}

// Built anew on each call, because the installed catalogue, the default printer and the default
// memory are filled in from this machine and build. Options added to the parser have to be added
// here by hand.
std::string HelpText() {
    return "Usage: km3 [OPTION]... [WORD]...\n"
           "Show a semiconductor maker's product catalogue from its data disk (KM3.DAT) on an\n"
           "80 x 25 text screen. The archive is looked for under the command as typed, with\n"
           "the WORDs joined to it and .DAT appended, then as KM3.DAT in the working directory,\n" +
           InstalledCatalogueHelp() +
           "\n"
           "Options:\n"
           "  --data=PATH         the catalogue: a directory holding KM3.DAT, or the archive\n"
           "                      file (default: found from the command as typed)\n"
           "  --keys=FILE         headless: keys from the key script FILE (- for standard input)\n"
           "  --snap=FILE         headless: where snapshots go (default: standard output)\n"
           "  --window            the PC's display in a window of its own (with --keys: the\n"
           "                      script drives the window)\n"
           "  --terminal          the PC's display in this terminal (default in a terminal)\n"
           "  --scale=N           window: each PC pixel as N x N pixels at the start\n"
           "  --shots=DIR         window: every snapshot also as DIR/snap-N.png\n"
           "  --printer=DEST      FILE:path, LP, LP:queue or NONE (default here: " + DefaultPrinter() + ")\n"
           "  --mono              the display is monochrome\n"
           "  --memory=BYTES      memory the program can allocate (default: " + std::to_string(DefaultMemory) + ")\n"
           "  --date=YYYY-MM-DD   the system date (default: today)\n"
           "  --logo=FILE         write the start-up picture to FILE as a PNG\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Keys:\n"
           "  A, B, C ...         choose the menu item with that letter\n"
           "  Enter               choose the highlighted item, open the marked device\n"
           "  Up, Down            move the highlight or marker; turn pages in documents\n"
           "  Left, Right         the other column groups of a device list\n"
           "  PgUp, PgDn          previous and next page\n"
           "  Home, End           first and last page\n"
           "  ESC                 back one level\n"
           "  F1                  the main menu\n"
           "  F2                  print the screen (the first time, choose the printer)\n"
           "  F3                  try the colour schemes\n"
           "  F4                  the second main menu, Exit highlighted\n"
           "  F5                  show the free memory\n"
           "  Ctrl-V              show the version\n"
           "  In a terminal, Esc or Alt and a digit 1 ... 9, 0, typed together, stand for\n"
           "  F1 ... F10, for terminals that keep the F-keys (where Alt does not, set\n"
           "  XTerm*metaSendsEscape: true; see km3(1)). In the window the F-keys work, and\n"
           "  Esc and a digit are Esc and the digit; Alt+Enter or F11 full screen,\n"
           "  Ctrl+Insert copies the screen.\n"
           "\n"
           "Files: the colour scheme and printer choice are kept beside the archive under its\n"
           "name with .USR (KM3.USR for KM3.DAT, a.USR for a.dat), or in $XDG_CONFIG_HOME/km3/\n"
           "(~/.config/km3/) when that directory cannot be written, and always for the catalogue\n"
           "installed with km3.\n"
           "Printouts go to the destination of --printer.\n"
           "\n"
           "Exit status: 0 after the Exit item, 1 after an error, 2 for a usage error,\n"
           "3 when a key script runs out, 128+N after signal N.\n";
}

}  // namespace km3
