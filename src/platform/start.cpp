// The command line, the choice of console, and the way the terminal is given back.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/consolechoice.h"
#include "platform/cp437.h"
#include "platform/pcstate.h"
#include "platform/settings.h"

namespace km3 {

namespace {

// Turns the program's arguments into settings, puts the emulated PC and its console in place, and
// takes them down again at the end of the run. StartPlatform guards the standard descriptors,
// parses, answers --help and --version, reads the key script and only then calls SetUpMachine,
// which the tests enter directly through StartTestPlatform. The variables here carry the run's
// state from that start to StopPlatform. Messages are held while the console owns the display and
// reach standard error once it is gone. A failed output is noted along the way and changes the
// exit status at the very end.
PlatformSettings Current;
TypedCommand Typed;
std::vector<std::string> Held;   // the stops' messages, for standard error
std::vector<std::string> Details;   // what they do not say, for standard error only
bool OutputFailed = false;       // an output could not be written: the status becomes 1
bool StdoutClosed = false;       // the program was started without a standard output
// Stays null without --keys. Otherwise it is stdout or the file of --snap, and SnapOutOwned tells
// the two apart so that StopPlatform closes only a file opened here.
std::FILE* SnapOut = nullptr;
bool SnapOutOwned = false;

// Searching backwards from position 0 lets rfind match at the start only, so the rest of the text
// is not scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// An empty text is refused because the callers pass accepted text on to stoi or stoll, which throw
// on one. Signs and spaces fail too. Length is not limited here, so a caller must bound it against
// overflow.
bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The length is tested first, so the fixed positions 4 and 7 exist when they are read. Once the
// three groups are known to be digits, stoi cannot fail, and the largest year, 9999, fits in 16
// bits.
DosDate ParseDate(const std::string& value) {
    // YYYY-MM-DD, a real calendar date
    if (value.size() != 10 || value[4] != '-' || value[7] != '-' || !AllDigits(value.substr(0, 4)) ||
        !AllDigits(value.substr(5, 2)) || !AllDigits(value.substr(8, 2)))
        throw UsageError("malformed date in --date=" + value + " (YYYY-MM-DD)");
    int year = std::stoi(value.substr(0, 4));
    int month = std::stoi(value.substr(5, 2));
    int day = std::stoi(value.substr(8, 2));
    // February stands at 29 here; the separate leap test takes that day away in common years.
    static const int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month's range is tested before Days[month - 1] is read, which keeps the index within the
    // table. 2023-02-29 passes the table but fails the leap test; 2000-02-29 is accepted because
    // 2000 divides by 400. DOS dates begin in 1980.
    if (year < 1980 || month < 1 || month > 12 || day < 1 || day > Days[month - 1] ||
        (month == 2 && day == 29 && !leap))
        throw UsageError("no such date in --date=" + value);
    return DosDate{static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
}

// Walks the directories of PATH in order and stops at the first that holds an entry of this name
// with execute permission. Without a PATH nothing is found.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string dirs(path);
    size_t pos = 0;
    // The comparison includes the end of the string so that a trailing colon still yields its
    // empty last entry: for "/bin:" the second round starts at 5, the size.
    while (pos <= dirs.size()) {
        size_t colon = dirs.find(':', pos);
        std::string dir = dirs.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        // An empty entry means the working directory, as in the shell: "/usr/bin::/bin" is
        // searched as /usr/bin, then ".", then /bin.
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

// Mended: a key script that is a directory or cannot be read whole is a usage error
// naming it, where it used to run as an empty script.
std::string ReadWholeFile(const std::string& name) {
    // Builds the exception and leaves the throw to the caller, so each exit from the function
    // stays visible where it happens.
    auto refuse = [&name](const std::string& reason) {
        return UsageError("cannot read the key script " + QuotedPath(name) + ": " + reason);
    };
    struct stat info {};
    // Opening a directory for reading can succeed and fail only at the first read, so it is
    // recognised beforehand. A failed stat is passed over here; fopen then reports the reason.
    if (name != "-" && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw refuse("it is a directory");
    std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (in == nullptr)
        throw refuse(std::strerror(errno));
    std::string text;
    char buffer[4096];
    size_t got = 0;
    // Appending by count keeps zero bytes in the script. A return of 0 means either the end or an
    // error, which ferror separates below.
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, got);
    // The reason is saved before fclose, which may change errno.
    int error = std::ferror(in) ? errno : 0;
    if (in != stdin)
        std::fclose(in);
    if (error != 0)
        throw refuse(std::strerror(error));
    return text;
}

// The DOS prompt the user typed the command at, and the command itself.
void PutTypedCommand() {
    // Something stands before the "$": a prompt in the top-left cell would end the
    // data-disk search as if the screen held no command.
    std::string prompt = "/$ ";
    std::error_code error;
    // The last part of the working directory becomes the prompt: in /home/user/parts it is "parts$
    // ". In the root directory that part is empty, and the fallback "/$ " stays, as it does for a
    // name of 30 bytes or more.
    std::string cwd = std::filesystem::current_path(error).filename().string();
    if (!error && !cwd.empty() && cwd.size() < 30)
        prompt = cwd + "$ ";
    SetCursorPos(1, 1);
    std::string line;
    // Control characters become "?", in the directory name as well as in the words, so a tab or
    // line feed in an argument takes one ordinary cell. The unsigned type matters: with a signed
    // char, bytes from 128 up would be negative and be replaced too.
    for (unsigned char c : prompt + Typed.Line)
        line += static_cast<char>(c < 32 ? '?' : c);
    WriteLine(line);
}

// A descriptor 0, 1 or 2 that the program was started without gets /dev/null in its
// place, so that no file opened later (the archive, a printer file) takes its number
// and receives what goes to standard output.
void ReserveStandardDescriptors() {
    // Going upwards matters: open returns the lowest free number, so with the lower ones already
    // filled the new descriptor normally lands on fd itself. The dup2 covers the case where it
    // does not.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        // Remembered because writes to /dev/null succeed; without the flag, lost output would look
        // like a success.
        if (fd == 1)
            StdoutClosed = true;
        int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// Writes text to standard output whole; false, with the reason, when it could not.
bool WriteStandardOutput(std::string_view text, std::string& reason) {
    if (StdoutClosed) {
        reason = std::strerror(EBADF);
        return false;
    }
    // Cleared so that an older error is not given as the reason. If the library sets none, EIO
    // stands in below.
    errno = 0;
    bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush is part of the test: fwrite may only have filled the buffer, and a full disk then
    // shows up only here. It runs even after a short write.
    if (std::fflush(stdout) != 0 || !whole) {
        reason = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

// Mended: --help and --version whose text cannot be written end with status 1 and
// say so, instead of 0 with the text lost.
[[noreturn]] void EndAfterWriting(std::string_view what, std::string_view text) {
    std::string reason;
    if (WriteStandardOutput(text, reason))
        EndProgram(0, 0);
    std::fprintf(stderr, "km3: cannot write the %.*s to standard output: %s\n", static_cast<int>(what.size()),
                 what.data(), reason.c_str());
    EndProgram(0, 1);
}

// Copies the characters of text memory to standard output as UTF-8. Blank rows at the top and
// bottom are dropped, those in between are kept, and trailing blanks are cut from each row.
void WriteFinalScreen() {
    std::vector<std::string> lines;
    const uint8_t* text = Pc().Text.data();
    for (int row = 0; row < ScreenRows; ++row) {
        std::string line;
        // Each cell takes two bytes, with the character first, hence the factor 2. With 80
        // columns, row 1, column 2 is read at (80 + 2) * 2 = 164.
        for (int col = 0; col < ScreenCols; ++col)
            line += static_cast<char>(text[(row * ScreenCols + col) * 2]);
        // Cells holding 0 count as blanks too. The cut is made while one byte is still one cell,
        // before the conversion to UTF-8.
        while (!line.empty() && (line.back() == ' ' || line.back() == 0))
            line.pop_back();
        lines.push_back(Cp437ToUtf8(line));
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    size_t first = 0;
    while (first < lines.size() && lines[first].empty())
        ++first;
    std::string out;
    for (size_t i = first; i < lines.size(); ++i)
        out += lines[i] + "\n";
    std::string reason;
    if (!WriteStandardOutput(out, reason))
        NoteOutputFailure("km3: cannot write the exit screen to standard output: " + reason);
}

// The held messages, then the details, on standard error.
void WriteHeldMessages() {
    // Held lines are in the PC's character set and are converted; the details are written byte for
    // byte, so they must already be in the encoding of standard error.
    for (const auto& line : Held) {
        std::string text = Cp437ToUtf8(line);
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    for (const auto& line : Details)
        std::fprintf(stderr, "%s\n", line.c_str());
    // Emptied so that a second call does not repeat them.
    Held.clear();
    Details.clear();
}

// What the program's start and the tests' share: the machine set up for `settings`
// with the typed command on its screen, the printer port and the signal handlers,
// then the console (see consolechoice.h).
void SetUpMachine(const PlatformSettings& settings, std::optional<std::vector<ScriptItem>> script,
                  std::FILE* snapOut) {
    // Stored first, since the steps below read Current and Settings() hands it out. The typed line
    // must likewise be complete before PutTypedCommand shows it.
    Current = settings;
    Typed = TypedCommand{};
    Typed.Line = Current.ProgramName;
    for (const auto& word : Current.Words)
        Typed.Line += " " + word;
    // Empty stands for "no --data"; the parser refuses an empty value, so the two cannot be
    // confused on a command line.
    Typed.DataOption = Current.DataPath.value_or("");
    // Leftovers of an earlier run in the same process, as in tests, are dropped. Anything held
    // before this point is lost.
    Held.clear();
    Details.clear();
    OutputFailed = false;
    ClearKeyboard();
    // StartPlatform has filled in Memory by now, so the 0 is reached only by test settings that
    // leave it out.
    SetMemoryBudget(Current.Memory.value_or(0));
    // The mode comes before the typed command, which is written onto the screen this sets up.
    ResetVideo(Current.Mono ? 7 : 3);
    PutTypedCommand();
    // Settings made in a test name no printer unless it asks for one.
    StartPrinter(Current.Printer.empty() ? "NONE" : Current.Printer);
    InstallSignalHandlers();
    // Last, so that the console starts on a machine whose screen already shows the command. The
    // script is moved; an absent one means that no --keys was given.
    Pc().Screen = MakeChosenConsole(Current, std::move(script), snapOut);
}

// The last place looked: the catalogue installed with the program, when there is one.
std::string InstalledCatalogueHelp() {
    std::string installed = InstalledCatalogueDir();
    if (installed.empty())
        return "then in the catalogue installed with km3 (none is installed beside this one).\n";
    return "then in the catalogue installed with km3, " + installed + "/KM3.DAT.\n";
}

// A monochrome display never enters the two-colour mode, so --logo has no picture.
void NoteMonochromePicture() {
    // Only a detail, not an output failure: the exit status is left alone.
    if (Current.Mono && Current.LogoFile)
        HoldDetail("km3: a monochrome display shows no picture; nothing is written to " +
                   QuotedPath(*Current.LogoFile));
}

}  // namespace

// An lp program on PATH selects the print system; otherwise printouts go to a file named relative
// to the working directory.
std::string DefaultPrinter() { return OnPath("lp") ? "LP" : "FILE:km3-printer.prn"; }

// Takes the arguments left to right, starting after the program name. A repeated option overwrites
// the earlier value. Rules that involve two options wait until the loop is over, so their order on
// the command line does not matter.
PlatformSettings ParseCommandLine(const std::vector<std::string>& args) {
    PlatformSettings settings;
    settings.ProgramName = args.empty() ? "km3" : args[0];
    bool printerGiven = false;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument is a word, and testing for it first keeps arg[0] meaningful. After
        // "--" even words that begin with a dash are taken as they are.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            settings.Words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Gives the text after "--name=", or nothing when the argument is another option.
        // "--data=" throws, while "--data" alone does not match and falls through the chain.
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
            // The size tests demand something after the colon: "FILE:" has 5 characters and is
            // refused, "FILE:a" has 6 and passes. LP without a colon is complete as it stands.
            if (!(StartsWith(*v, "FILE:") && v->size() > 5) && *v != "LP" && !(StartsWith(*v, "LP:") && v->size() > 3) &&
                *v != "NONE")
                throw UsageError("unknown printer destination in " + arg + " (FILE:path, LP, LP:queue or NONE)");
            settings.Printer = *v;
            printerGiven = true;
        } else if (auto v = value("memory")) {
            // Twelve digits are at most 999999999999, which stoll holds without overflow.
            if (!AllDigits(*v) || v->size() > 12)
                throw UsageError("malformed number of bytes in " + arg);
            settings.Memory = std::stoll(*v);
        } else if (auto v = value("date")) {
            settings.Date = ParseDate(*v);
            settings.DateGiven = true;
        } else if (auto v = value("logo")) {
            settings.LogoFile = *v;
        } else if (ParseConsoleOption(arg, settings)) {
        } else {
            // Reached only when ParseConsoleOption has declined as well. When it accepts, it has
            // already stored the option, which is why its branch above is empty.
            throw UsageError("unknown option " + arg);
        }
    }
    if (settings.SnapFile && !settings.KeysFile)
        throw UsageError("--snap needs --keys (snapshots come from the headless console)");
    CheckConsoleOptions(settings);
    // PATH is searched only when no --printer was given.
    if (!printerGiven)
        settings.Printer = DefaultPrinter();
    return settings;
}

// The printer default and the memory default are worked out at run time, so the text shows what
// would apply on this machine. The exit statuses listed at the end must agree with those used by
// StartPlatform and StopPlatform.
std::string HelpText(int64_t defaultMemory) {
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
           "  --memory=BYTES      memory the program can allocate (default: " + std::to_string(defaultMemory) + ")\n"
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
           "  Esc or Alt and a digit 1 ... 9, 0, typed together, stand for F1 ... F10.\n"
           "  In the window: Alt+Enter or F11 full screen, Ctrl+Insert copies the screen.\n"
           "\n"
           "Files: the colour scheme and printer choice are kept beside the archive under its\n"
           "name with .USR (KM3.USR for KM3.DAT, a.USR for a.dat), or in $XDG_CONFIG_HOME/km3/\n"
           "(~/.config/km3/) when that directory cannot be written.\n"
           "Printouts go to the destination of --printer.\n"
           "\n"
           "Exit status: 0 after the Exit item, 1 after an error, 2 for a usage error,\n"
           "3 when a key script runs out, 128+N after signal N.\n";
}

const PlatformSettings& Settings() { return Current; }
const TypedCommand& CommandLine() { return Typed; }

// The text is copied into the list, so the caller's buffer need not outlive the call.
void HoldMessage(std::string_view line) { Held.emplace_back(line); }
const std::vector<std::string>& HeldMessages() { return Held; }
void HoldDetail(std::string_view line) { Details.emplace_back(line); }
const std::vector<std::string>& HeldDetails() { return Details; }

// Must be called before StopPlatform writes the held messages and settles the status; a later call
// would reach neither.
void NoteOutputFailure(std::string_view message) {
    HoldDetail(message);
    OutputFailed = true;
}

std::string SnapshotDestination() {
    return Current.SnapFile ? QuotedPath(*Current.SnapFile) : std::string("standard output");
}

// A usage error ends the run with status 2 before the machine is set up, so its message goes
// straight to standard error rather than being held.
void StartPlatform(int argc, char** argv, int64_t defaultMemory) {
    // Has to precede every opening of a file, or that file could receive the number of a missing
    // standard descriptor.
    ReserveStandardDescriptors();
    std::vector<std::string> args(argv, argv + argc);
    PlatformSettings settings;
    try {
        settings = ParseCommandLine(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "km3: %s\n", error.what());
        EndProgram(0, 2);
    }
    // Filled in after parsing, so from here on Memory has a value.
    if (!settings.Memory)
        settings.Memory = defaultMemory;
    // Set before --help and --version are answered, because StopPlatform looks there to leave out
    // the exit screen for both.
    Current = settings;
    if (settings.Help)
        EndAfterWriting("help", HelpText(defaultMemory));
    if (settings.Version)
        EndAfterWriting("version", KM3_VERSION "\n");
    std::optional<std::vector<ScriptItem>> script;
    if (settings.KeysFile) {
        try {
            // The script is read and parsed in full before any console exists. ReadWholeFile
            // throws UsageError and a faulty script KeyScriptError; both end with status 2.
            script = ParseKeyScript(ReadWholeFile(*settings.KeysFile));
        } catch (const KeyScriptError& error) {
            std::fprintf(stderr, "km3: key script %s: %s\n", settings.KeysFile->c_str(), error.what());
            EndProgram(0, 2);
        } catch (const UsageError& error) {
            std::fprintf(stderr, "km3: %s\n", error.what());
            EndProgram(0, 2);
        }
        SnapOut = stdout;
        // Checked up front: descriptor 1 now leads to /dev/null, where the snapshots would vanish
        // without an error.
        if (!settings.SnapFile && StdoutClosed) {
            std::fprintf(stderr, "km3: cannot write the snapshots to standard output: %s\n", std::strerror(EBADF));
            EndProgram(0, 1);
        }
        if (settings.SnapFile) {
            SnapOut = std::fopen(settings.SnapFile->c_str(), "wb");
            if (SnapOut == nullptr) {
                std::fprintf(stderr, "km3: cannot write the snapshots to %s\n", settings.SnapFile->c_str());
                EndProgram(0, 2);
            }
            SnapOutOwned = true;
        }
    }
    SetUpMachine(settings, std::move(script), SnapOut);
    // Must follow SetUpMachine, which empties the details.
    NoteMonochromePicture();
}

void StartPrinterForTests(const std::string& destination) { StartPrinter(destination); }

// Skips the command line and its checks. A script is present even when keyScript is empty. The
// snapshot stream stays the caller's: it is not recorded in SnapOut, so StopPlatform does not
// close it.
void StartTestPlatform(const PlatformSettings& settings, const std::string& keyScript, std::FILE* snapOut) {
    SetUpMachine(settings, ParseKeyScript(keyScript), snapOut);
}

// Works in a fixed order: printer, console, exit screen, snapshot file, messages, status. Each
// output that can fail comes before WriteHeldMessages, so its failure is still reported.
int StopPlatform(const ProgramEnd& end) {
    StopPrinter();
    // Empty when no console was made; the reset also makes a second call pass over this step.
    if (Pc().Screen) {
        Pc().Screen->Finish(CurrentView(), end.BySignal);
        Pc().Screen.reset();
    }
    // The terminal comes back as it was, so the exit screen would vanish with the
    // program's own screen: its lines are written out once the terminal is back.
    if (end.Status == 0 && !end.BySignal && !Current.KeysFile && !Current.Help && !Current.Version)
        WriteFinalScreen();
    if (SnapOutOwned && SnapOut != nullptr) {
        // Closing writes out what is still buffered, so a full disk may be noticed only now.
        if (std::fclose(SnapOut) != 0)
            NoteOutputFailure("km3: cannot write the snapshots to " + SnapshotDestination() + ": " +
                              std::strerror(errno));
        // Cleared so that a second call does not close the file again.
        SnapOut = nullptr;
    }
    WriteHeldMessages();
    WritePrinterReport();
    // Mended: an output that could not be written whole (the snapshots, the picture
    // of --logo, the exit screen) makes the run a failure instead of a success.
    int status = end.Status;
    // Only 0 and 3 give way to 1: a run that ended with 2 keeps it, and so does a run ended by a
    // signal.
    if (OutputFailed && !end.BySignal && (status == 0 || status == 3))
        status = 1;
    OutputFailed = false;
    return status;
}

}  // namespace km3
