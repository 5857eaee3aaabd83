#include "platform/start/consolechoice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/headless/console.h"
#include "platform/pc/files.h"
#include "platform/pc/programend.h"
#include "platform/start/windowmodule.h"
#include "platform/terminal/console.h"

namespace km3 {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Standard input and output are one terminal (not two, nor a pipe and a terminal).
bool OneTerminal() {
    struct stat in {};
    struct stat out {};
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 && fstat(STDIN_FILENO, &in) == 0 &&
           fstat(STDOUT_FILENO, &out) == 0 && in.st_rdev == out.st_rdev;
}

#if KM3_WINDOW
// The folder for the snapshot pictures, made when it is not there.
// Mended: a --shots that names a file says so, where it said "unknown error"; and the
// pictures of an earlier, longer run are removed, where they stayed beside the new
// ones as if this run had written them. Only names that km3 writes are removed.
void PrepareShotsFolder(const std::string& dir) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        const char* kind = S_ISREG(info.st_mode)                            ? "a file"
                           : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                            : "something else";
        HoldMessage("km3: --shots=" + QuotedPath(dir) + " names " + kind +
                    ", not a folder for the snapshot pictures");
        EndProgram(0, 1);
    }
    if (!MakeDirectories(dir)) {
        HoldMessage("km3: cannot make the folder " + QuotedPath(dir) + " for the snapshot pictures: " +
                    LastFileError());
        EndProgram(0, 1);
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (IsSnapshotPictureName(entry.path().filename().string()) && !entry.is_directory(error) &&
            !std::filesystem::remove(entry.path(), error)) {
            HoldMessage("km3: cannot remove the earlier snapshot picture " +
                        QuotedPath(entry.path().string()) + ": " + error.message());
            EndProgram(0, 1);
        }
    }
}
#endif

}  // namespace

bool IsSnapshotPictureName(std::string_view name) {
    constexpr std::string_view Head = "snap-", Tail = ".png";
    if (name.size() <= Head.size() + Tail.size() || name.substr(0, Head.size()) != Head ||
        name.substr(name.size() - Tail.size()) != Tail)
        return false;
    std::string_view number = name.substr(Head.size(), name.size() - Head.size() - Tail.size());
    return number[0] != '0' && number.find_first_not_of("0123456789") == std::string_view::npos;
}

ConsoleKind ChooseConsole(const PlatformSettings& settings, bool oneTerminal, bool display) {
    if (settings.Window)
        return ConsoleKind::Window;
    if (settings.KeysFile)
        return ConsoleKind::Headless;
    if (settings.Terminal || oneTerminal)
        return ConsoleKind::Terminal;
    return display ? ConsoleKind::Window : ConsoleKind::None;
}

std::unique_ptr<Console> MakeChosenConsole(const PlatformSettings& settings,
                                           std::optional<std::vector<ScriptItem>> script, std::FILE* snapOut) {
    // The tests' machines have a script and no key file.
    if (script && !settings.Window)
        return MakeHeadlessConsole(std::move(*script), snapOut);
    switch (ChooseConsole(settings, OneTerminal(), IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))) {
    case ConsoleKind::Headless: return MakeHeadlessConsole(std::move(script).value_or(std::vector<ScriptItem>{}), snapOut);
    case ConsoleKind::Terminal: return MakeTerminalConsole(settings.Mono);
    case ConsoleKind::Window: {
#if KM3_WINDOW
        WindowOptions options;
        options.Mono = settings.Mono;
        options.Scale = settings.Scale;
        options.ShotsDir = settings.ShotsDir;
        options.Script = std::move(script);
        options.SnapOut = snapOut;
        // Mended: without a display the window is refused at once; SDL used to fall back
        // on a driver that shows nothing, and km3 ran unseen until killed. A key script
        // that saves its pictures (--shots) needs nobody to see it: it plays unseen.
        if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
            if (!options.Script || !options.ShotsDir) {
                HoldMessage("km3: cannot open a window: no display (DISPLAY is not set)");
                EndProgram(0, 1);
            }
            options.Unseen = true;
        }
        if (options.ShotsDir)
            PrepareShotsFolder(*options.ShotsDir);
        return LoadWindowConsole(std::move(options));
#else
        HoldMessage("km3: this km3 was built without the window console; run it in a terminal (--terminal) "
                    "or give a key script with --keys=FILE");
        EndProgram(0, 1);
#endif
    }
    case ConsoleKind::None: break;
    }
    HoldMessage("km3: standard input and output are not a terminal and there is no graphical display "
                "(DISPLAY, WAYLAND_DISPLAY); run km3 in a terminal, on a desktop with --window, or give a key "
                "script with --keys=FILE (see km3 --help)");
    EndProgram(0, 1);
}

}  // namespace km3
