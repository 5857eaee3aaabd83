#include "logo/logo.h"

#include <algorithm>
#include <array>

#include "archive/hugefile.h"
#include "catalog/datafiles.h"
#include "catalog/logocodes.h"
#include "screen/crtstate.h"

namespace km3 {

MemBlock LogoData;

namespace {

constexpr size_t ClearedWords = 8191;           // of the 8,192 words of the 16 KB buffer
// The failure place of a failed allocation, as the report line shows it: the logo
// module and the step of LoadLogo.
constexpr uint16_t LogoFailSegment = 0x1001;
constexpr uint16_t AllocationStep = 3;

// The banner, "#" standing for the full block: the maker's name, then the word
// CATALOG standing on a bar.
constexpr std::array<std::string_view, 14> BannerArt = {
    "  ##     ##  #########  ##         ##     ##     ###     ########   ##     ##  ",
    "  ##   ##    ##         ##         ###   ###    ## ##    ##     ##  ###    ##  ",
    "  ## ##      ##         ##         #### ####   ##   ##   ##     ##  ####   ##  ",
    "  ####       #######    ##         ## ### ##  ##     ##  ########   ## ##  ##  ",
    "  ## ##      ##         ##         ##  #  ##  #########  ##   ##    ##  ## ##  ",
    "  ##   ##    ##         ##         ##     ##  ##     ##  ##    ##   ##   ####  ",
    "  ##     ##  #########  #########  ##     ##  ##     ##  ##     ##  ##    ###  ",
    "    ######    ###    #######    ###    ##        #####    ######",
    "   ##        ## ##     ###     ## ##   ##       ##   ##  ##     ",
    "   ##       ##   ##    ###    ##   ##  ##       ##   ##  ##     ",
    "   ##       #######    ###    #######  ##       ##   ##  ##  ###",
    "   ##       ##   ##    ###    ##   ##  ##       ##   ##  ##   ##",
    "    ######  ##   ##    ###    ##   ##  #######   #####    ######",
    "#######################################################################",
};

constexpr uint8_t FullBlock = 0xDB;

uint16_t WordAt(std::span<const uint8_t> data, size_t pos) {
    return static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
}

}  // namespace

void StartGraphics() { StartGraphicsServices(); }

void CloseGraphics() { CloseGraphicsServices(); }

std::vector<std::string> TextBannerLines() {
    std::vector<std::string> lines;
    for (std::string_view art : BannerArt) {
        std::string line(art);
        std::replace(line.begin(), line.end(), '#', static_cast<char>(FullBlock));
        lines.push_back(line);
    }
    return lines;
}

void ShowTextBanner() {
    HideCursor();
    SetBorder(0);
    SetTextBackground(0);
    SetTextColor(9);
    std::vector<std::string> lines = TextBannerLines();
    SetCursorPos(1, 4);
    for (size_t i = 0; i < 7; ++i)
        WriteLine(lines[i]);
    SetCursorPos(1, 13);
    for (size_t i = 7; i < lines.size(); ++i)
        WriteLine(lines[i]);
}

void LogoError(std::string_view text) { StopWithReport("**** ERROR: " + std::string(text)); }

void LoadLogo() {
    // Faithful: the handle is not tested; a missing member stops in SizeOfFile.
    int16_t handle = OpenFile(LogoMemberName);
    auto size = static_cast<uint16_t>(SizeOfFile(handle));
    // The picture is allocated without the memory test that the data files get: on
    // the PC a shortage here was a heap overflow.
    if (MemoryAvailable() < size) {
        HoldDetail("km3: no memory for the start-up picture: " + std::to_string(size) + " bytes wanted, " +
                   std::to_string(MemoryAvailable()) + " free (--memory=BYTES gives the program more)");
        RunTimeFailure(LogoAllocationFailure, LogoFailSegment, AllocationStep);
    }
    LogoData = MemBlock(size);
    uint16_t delivered = 0;
    ReadFile(handle, LogoData.Data(), size, delivered);
    if (delivered != size) {
        NoteMemberCutShort(handle);
        LogoError("Loading Logo");
    }
}

void DecodeLogo(uint16_t n, std::span<const uint8_t> data) {
    uint8_t* video = GraphicsMemory();
    // Faithful: the last word of the buffer is not cleared; it lies beyond row 199.
    std::fill(video, video + 2 * ClearedWords, 0);
    DrawLogoCodes(data, n, {video, GraphicsBytes});
}

void ShowLogo() {
    ClearScreen();
    if (GetVideoMode() == 7) {
        ShowTextBanner();
        return;
    }
    LoadLogo();
    if (RegisterDriver(GraphicsDriver::Cga) < 0)
        LogoError("No CGA Driver");
    if (RegisterDriver(GraphicsDriver::EgaVga) < 0)
        LogoError("No EGA/VGA Driver");
    AdapterFound found = DetectAndInitialise("");
    SetVideoMode(6);
    if (found.Result == GraphicsOk && (found.Driver == EgaAdapter || found.Driver == VgaAdapter)) {
        Palette palette = ReadPalette();
        SetGraphicsForeground(0);
        SetPaletteEntry(1, palette.Colours[9]);
    } else {
        SetTextBackground(0);
        SetGraphicsForeground(9);
    }
    std::span<const uint8_t> data(LogoData.Data(), LogoData.Size());
    // Mended: a member of fewer than two bytes has no count; it gives none.
    DecodeLogo(data.size() >= 2 ? WordAt(data, 0) : 0, data);
    // The PC showed the picture as it was drawn; the console shows the screen when
    // the program waits, and this wait takes no time.
    PresentFrame(0);
}

}  // namespace km3
