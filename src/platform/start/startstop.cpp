// The start and the stop of the platform: the standard descriptors, the machine
// set up for the options, the console started and given back, and what is written
// on standard output and standard error when the program ends.

#include "platform/start/startstop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless/keyscript.h"
#include "platform/headless/scriptplayer.h"
#include "platform/pc/files.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/memory.h"
#include "platform/pc/pcstate.h"
#include "platform/pc/printerport.h"
#include "platform/pc/signals.h"
#include "platform/pc/video.h"
#include "platform/start/commandline.h"
#include "platform/start/consolechoice.h"
#include "platform/start/logofile.h"

namespace km3 {

namespace {

PlatformSettings Current;        // the options of this run
TypedCommand Typed;
bool StdoutClosed = false;       // the program was started without a standard output
std::FILE* SnapOut = nullptr;
bool SnapOutOwned = false;

// Mended: a key script that is a directory or cannot be read whole is a usage error
// naming it, where it used to run as an empty script.
std::string ReadWholeFile(const std::string& name) {
    auto refuse = [&name](const std::string& reason) {
        return UsageError("cannot read the key script " + QuotedPath(name) + ": " + reason);
    };
    struct stat info {};
    if (name != "-" && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw refuse("it is a directory");
    std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (in == nullptr)
        throw refuse(std::strerror(errno));
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, got);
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
    std::string cwd = std::filesystem::current_path(error).filename().string();
    if (!error && !cwd.empty() && cwd.size() < 30)
        prompt = cwd + "$ ";
    SetCursorPos(1, 1);
    std::string line;
    for (unsigned char c : prompt + Typed.Line)
        line += static_cast<char>(c < 32 ? '?' : c);
    WriteLine(line);
}

// A descriptor 0, 1 or 2 that the program was started without gets /dev/null in its
// place, so that no file opened later (the archive, a printer file) takes its number
// and receives what goes to standard output.
void ReserveStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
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
    errno = 0;
    bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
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

void WriteFinalScreen() {
    std::vector<std::string> lines;
    const uint8_t* text = Pc().Text.data();
    for (int row = 0; row < ScreenRows; ++row) {
        std::string line;
        for (int col = 0; col < ScreenCols; ++col)
            line += static_cast<char>(text[(row * ScreenCols + col) * 2]);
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
    for (const auto& line : HeldMessages()) {
        std::string text = Cp437ToUtf8(line);
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    for (const auto& line : HeldDetails())
        std::fprintf(stderr, "%s\n", line.c_str());
    ForgetHeldMessages();
}

// What the program's start and the tests' share: the machine set up for `settings`
// with the typed command on its screen, the printer port and the signal handlers,
// then the console (see consolechoice.h).
void SetUpMachine(const PlatformSettings& settings, std::optional<std::vector<ScriptItem>> script,
                  std::FILE* snapOut) {
    Current = settings;
    Typed = TypedCommand{};
    Typed.Line = settings.ProgramName;
    for (const auto& word : settings.Words)
        Typed.Line += " " + word;
    Typed.DataOption = settings.DataPath.value_or("");
    ForgetHeldMessages();
    ForgetOutputFailure();
    ClearKeyboard();
    SetMemoryBudget(settings.Memory);
    FixDate(settings.Date);
    KeepPictureIn(settings.LogoFile);
    NameSnapshotDestination(settings.SnapFile ? QuotedPath(*settings.SnapFile) : std::string("standard output"));
    StartVideo(settings.Mono);
    PutTypedCommand();
    // Settings made in a test name no printer unless it asks for one.
    StartPrinter(settings.Printer.empty() ? "NONE" : settings.Printer);
    InstallSignalHandlers();
    Pc().Screen = MakeChosenConsole(settings, std::move(script), snapOut);
}

}  // namespace

const TypedCommand& CommandLine() { return Typed; }
const PlatformSettings& Settings() { return Current; }

void StartPlatform(int argc, char** argv) {
    ReserveStandardDescriptors();
    std::vector<std::string> args(argv, argv + argc);
    PlatformSettings settings;
    try {
        settings = ParseCommandLine(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "km3: %s\n", error.what());
        EndProgram(0, 2);
    }
    Current = settings;
    if (settings.Help)
        EndAfterWriting("help", HelpText());
    if (settings.Version)
        EndAfterWriting("version", KM3_VERSION "\n");
    std::optional<std::vector<ScriptItem>> script;
    if (settings.KeysFile) {
        try {
            script = ParseKeyScript(ReadWholeFile(*settings.KeysFile));
        } catch (const KeyScriptError& error) {
            std::fprintf(stderr, "km3: key script %s: %s\n", settings.KeysFile->c_str(), error.what());
            EndProgram(0, 2);
        } catch (const UsageError& error) {
            std::fprintf(stderr, "km3: %s\n", error.what());
            EndProgram(0, 2);
        }
        SnapOut = stdout;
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
    NoteMonochromePicture(settings);
}

void StartTestPlatform(const PlatformSettings& settings, const std::string& keyScript, std::FILE* snapOut) {
    SetUpMachine(settings, ParseKeyScript(keyScript), snapOut);
}

int StopPlatform(const ProgramEnd& end) {
    StopPrinter();
    if (Pc().Screen) {
        Pc().Screen->Finish(CurrentView(), end.BySignal);
        Pc().Screen.reset();
    }
    // The terminal comes back as it was, so the exit screen would vanish with the
    // program's own screen: its lines are written out once the terminal is back.
    if (end.Status == 0 && !end.BySignal && !Current.KeysFile && !Current.Help && !Current.Version)
        WriteFinalScreen();
    if (SnapOutOwned && SnapOut != nullptr) {
        if (std::fclose(SnapOut) != 0)
            NoteOutputFailure("km3: cannot write the snapshots to " + SnapshotDestination() + ": " +
                              std::strerror(errno));
        SnapOut = nullptr;
    }
    WriteHeldMessages();
    WritePrinterReport();
    // Mended: an output that could not be written whole (the snapshots, the picture
    // of --logo, the exit screen) makes the run a failure instead of a success.
    int status = end.Status;
    if (OutputFailed() && !end.BySignal && (status == 0 || status == 3))
        status = 1;
    ForgetOutputFailure();
    return status;
}

}  // namespace km3
