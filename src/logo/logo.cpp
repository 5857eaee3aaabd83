#include "logo/logo.h"

#include <algorithm>
#include <array>

#include "archive/hugefile.h"
#include "platform/graphics.h"
#include "screen/crtstate.h"

namespace km3 {

MemBlock LogoData;

namespace {

constexpr std::string_view LogoMemberName = "Kelmarn.Big";
constexpr size_t LogoHeadSize = 4;              // the code count and the signature
constexpr uint32_t LogoRunStopOffset = 16000;   // a run that gets the output here ends decoding
constexpr size_t ClearedWords = 8191;           // of the 8,192 words of the 16 KB buffer
constexpr size_t RowBytes = 80;
constexpr uint16_t EvenRowMove = 0x1FB0;        // from the end of an even row to the next, odd, row
constexpr uint16_t OddRowMove = 0x2000;         // back from the end of an odd row
constexpr uint32_t ZeroRunLength = 65536;       // a run count of 0: the pixel counter wraps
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

// The decoder's whole state: a bit collector, the bytes left in the row and the
// output offset into the interlaced buffer.
struct LogoWriter {
    uint8_t* Video = nullptr;
    uint32_t Offset = 0;
    size_t RowBytesLeft = RowBytes;
    bool EvenRow = true;
    uint8_t Collector = 0;
    int Collected = 0;
};

// Feeds one pixel; true when it completed a byte, which is then written.
bool FeedPixel(LogoWriter& out, unsigned pixel) {
    out.Collector = static_cast<uint8_t>((out.Collector << 1) | pixel);
    if (++out.Collected < 8)
        return false;
    // Rows past 199 follow the same formula and soon leave the buffer; what would
    // land beyond it is dropped.
    if (out.Offset < GraphicsBytes)
        out.Video[out.Offset] ^= out.Collector;
    out.Collector = 0;
    out.Collected = 0;
    ++out.Offset;
    if (--out.RowBytesLeft == 0) {
        out.Offset = out.EvenRow ? out.Offset + EvenRowMove : out.Offset - OddRowMove;
        out.EvenRow = !out.EvenRow;
        out.RowBytesLeft = RowBytes;
    }
    return true;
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
    if (MemoryAvailable() < size)
        RunTimeFailure(LogoAllocationFailure, LogoFailSegment, AllocationStep);
    LogoData = MemBlock(size);
    uint16_t delivered = 0;
    ReadFile(handle, LogoData.Data(), size, delivered);
    if (delivered != size)
        LogoError("Loading Logo");
}

void DecodeLogo(uint16_t n, std::span<const uint8_t> data) {
    uint8_t* video = GraphicsMemory();
    // Faithful: the last word of the buffer is not cleared; it lies beyond row 199.
    std::fill(video, video + 2 * ClearedWords, 0);
    // Mended: a member too short for its head leaves the screen dark, as a wrong
    // signature does, instead of being read beyond its end.
    if (data.size() < LogoHeadSize || WordAt(data, 2) != LogoSignature)
        return;
    LogoWriter out;
    out.Video = video;
    uint16_t codesLeft = n;   // 0 wraps round to 65,536 codes
    size_t pos = LogoHeadSize;
    // Mended: the codes end where the member ends, whatever n says.
    while (pos < data.size()) {
        uint8_t code = data[pos++];
        --codesLeft;
        if ((code & 0x80) != 0) {
            // Faithful: literals never test the run's end rule.
            for (int bit = 6; bit >= 0; --bit)
                FeedPixel(out, (code >> bit) & 1u);
        } else {
            unsigned pixel = (code >> 6) & 1u;
            uint32_t length = code & 0x1Fu;
            if ((code & 0x20) != 0) {
                if (pos >= data.size())
                    return;   // the second byte of a long run lies beyond the member
                length = (length << 8) | data[pos++];
                --codesLeft;
            }
            if (length == 0)
                length = ZeroRunLength;
            for (uint32_t k = 0; k < length; ++k)
                if (FeedPixel(out, pixel) && out.Offset >= LogoRunStopOffset)
                    return;
        }
        // Faithful: a long run that takes the count from 1 past 0 makes it wrap, and
        // decoding goes on.
        if (codesLeft == 0)
            return;
    }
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
