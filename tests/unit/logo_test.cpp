// The start-up logo: the decoder's end rules and bounds, the sample logo from the
// tool's compressor to the screen, the banner, the stops, the graphics services,
// the picture on the terminal, and the PNG forms of the picture.

#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>

#include "archive/hugefile.h"
#include "logo/logo.h"
#include "platform/machine.h"
#include "platform/pc/graphics.h"
#include "platform/start/commandline.h"
#include "testsupport.h"
#include "tools/archive/logocodec.h"
#include "tools/archive/verbs.h"
#include "tools/km3tool.h"

namespace km3 {
namespace {

using test::Bytes;

// The picture is read from the source tree and the archive from the build tree, so the tests on
// the sample logo need a finished build as well as the checkout.
const std::string SamplePicturePath = std::string(KM3_SOURCE_DIR) + "/catalog/Kelmarn.pbm";
const std::string SampleDisk = KM3_BINARY_DIR;

using Video = std::array<uint8_t, GraphicsBytes>;

// Returns a copy by value, so that a test can compare the whole buffer with an expected one in a
// single step.
Video CurrentVideo() {
    Video video;
    std::copy(GraphicsMemory(), GraphicsMemory() + GraphicsBytes, video.begin());
    return video;
}

// The member: count, signature, codes.
Bytes LogoMember(const Bytes& codes, uint16_t n, uint16_t signature = LogoFormat::Signature) {
    // The argument order changes here: the helper in test takes count and signature first. The
    // count is passed on as given, so a case can state one that disagrees with the codes.
    return test::LogoMember(n, signature, codes);
}

// The usual member, whose count is the true number of code bytes.
Bytes LogoMember(const Bytes& codes) { return LogoMember(codes, static_cast<uint16_t>(codes.size())); }

Bytes Repeated(const Bytes& codes, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Lights bytes first to first + count - 1 of picture row `row`.
void LightRow(Video& video, int row, size_t first = 0, size_t count = PictureRowBytes) {
    // A row's 80 bytes are contiguous, so only the row's start needs the interlaced offset. The
    // at() call throws if a case paints outside the buffer.
    for (size_t b = first; b < first + count; ++b)
        video.at(GraphicsRowOffset(row) + b) = 0xFF;
}

void LightRows(Video& video, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row)
        LightRow(video, row);
}

// Neither dark nor fully lit, so a byte the decoder fails to clear or write differs from both
// expected values.
constexpr uint8_t Prefill = 0xA5;   // what the buffer held before the decoder ran
// The top bit marks a literal and the other seven bits are its pixels, so FFh is seven lit pixels.
constexpr uint8_t LitLiteral = 0xFF;
// In 62h 80h, bit 40h makes the pixels lit, bit 20h makes the run long, and the low five bits are
// the high part of the count: 02h and 80h give 280h = 640.
const Bytes FullLitRow = {0x62, 0x80};    // a long run of 640 lit pixels
const Bytes FullDarkRow = {0x22, 0x80};   // the same, dark
// Rounded up to whole literals: 18,286 of them give 128,002 pixels for the 128,000 of the picture.
// The two left over never fill a byte, so they are not drawn.
constexpr size_t LiteralsFor200Rows = (640 * 200 + 6) / 7;

// One member and the picture it must give. The function paints only what differs from a cleared
// buffer.
struct DecodeCase {
    std::string name;
    Bytes member;
    std::function<void(Video&)> lit;   // paints the expected picture on a dark buffer
};

// Pixels reach the buffer only as whole bytes. In the first case 81h gives 0000001 and 45h five
// lit pixels; the first eight make 00000011 = 03h, and the four left over are lost.
std::vector<DecodeCase> DecodeCases() {
    return {
        {"81h 45h: 0000001 and five lit pixels", LogoMember({0x81, 0x45}),
         [](Video& v) { v[0] = 0x03; }},
        {"a long run of 640 draws one row", LogoMember(FullLitRow), [](Video& v) { LightRow(v, 0); }},
        {"a long run per row ends after byte 48 of row 195", LogoMember(Repeated(FullLitRow, 200)),
         [](Video& v) {
             // Row 195 starts at 2000h + 97 x 80 = 15,952, so its 48 lit bytes end just before
             // offset 16,000. The remaining runs must draw nothing.
             LightRows(v, 0, 194);
             LightRow(v, 195, 0, 48);
         }},
        {"literals are never stopped by the run's rule", LogoMember(Repeated({LitLiteral}, LiteralsFor200Rows)),
         [](Video& v) { LightRows(v, 0, 199); }},
        {"a run completing row 196 ends decoding",
         LogoMember(Joined({Repeated(FullDarkRow, 195), Repeated({LitLiteral}, 92), {0x62, 0x7C}, {LitLiteral}})),
         [](Video& v) { LightRows(v, 195, 196); }},
        {"n = 1 and 85h: seven pixels collected, none written", LogoMember({0x85}), [](Video&) {}},
        {"a wrong signature leaves the screen dark", LogoMember(FullLitRow, 2, 0xCC04), [](Video&) {}},
        {"a member shorter than its head leaves the screen dark", Bytes{0x02, 0x00, 0x04}, [](Video&) {}},
        {"n = 0 decodes the codes present", LogoMember(Repeated(FullLitRow, 2), 0),
         [](Video& v) { LightRows(v, 0, 1); }},
        {"n beyond the codes present", LogoMember(FullLitRow, 1000), [](Video& v) { LightRow(v, 0); }},
        {"a long run cut by the member's end is dropped", LogoMember({0x62, 0x80, 0x62}, 3),
         [](Video& v) { LightRow(v, 0); }},
        {"n = 1 with a long run wraps the count and goes on", LogoMember(Repeated(FullLitRow, 2), 1),
         [](Video& v) { LightRows(v, 0, 1); }},
        {"a run count of 0 is 65,536 pixels", LogoMember({0x40}),
         [](Video& v) {
             // 65,536 pixels are 8,192 bytes: 102 full rows take 8,160 of them and row 102 gets
             // the last 32.
             LightRows(v, 0, 101);
             LightRow(v, 102, 0, 32);
         }},
    };
}

TEST(Logo, DecodesAsThePcDrew) {
    test::StartMachine();
    for (const auto& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        // The prefill shows that the decoder clears the buffer itself, even where it rejects the
        // member and draws nothing.
        std::fill(GraphicsMemory(), GraphicsMemory() + GraphicsBytes, Prefill);
        Bytes member = c.member;   // exactly its size: a read beyond it is caught
        // The count is the member's first two bytes, low byte first, and is passed separately from
        // the member. A member too short to hold one would give 0.
        DecodeLogo(member.size() >= 2 ? static_cast<uint16_t>(member[0] | member[1] << 8) : 0, member);
        Video expected{};
        // The last word of the buffer is never cleared.
        expected[GraphicsBytes - 2] = Prefill;
        expected[GraphicsBytes - 1] = Prefill;
        // Painted after the uncleared word is set, so the expected buffer is built in the
        // decoder's order: clear first, then draw.
        c.lit(expected);
        Video actual = CurrentVideo();
        // Compared byte by byte so that a failure names its offset. The first difference ends the
        // whole test, and later cases do not run.
        for (size_t offset = 0; offset < GraphicsBytes; ++offset)
            ASSERT_EQ(actual[offset], expected[offset]) << "at offset " << offset;
    }
}

// Literals for 206 rows: rows 200 to 205 follow the interlaced formula, overlap the
// picture and leave the buffer; bytes are combined by exclusive-or.
TEST(Logo, OutputPastRow199StaysInTheBuffer) {
    test::StartMachine();
    // Distinctive values for the state checked at the end, so that a write past the buffer has
    // something to disturb.
    SetGraphicsForeground(12);
    SetCursorPos(7, 8);
    constexpr int Rows = 206;
    // 206 rows are 131,840 pixels. The division gives 18,834 literals, which fall two pixels
    // short, and the added one completes the last row.
    size_t literals = (640 * Rows) / 7 + 1;
    DecodeLogo(static_cast<uint16_t>(literals), LogoMember(Repeated({LitLiteral}, literals)));
    Video expected{};
    // Toggling rather than setting matters where rows overlap: a byte reached twice is dark again.
    // Row 205 starts 32 bytes before 4000h, so the bound drops what falls outside the buffer.
    for (int row = 0; row < Rows; ++row)
        for (size_t b = 0; b < PictureRowBytes; ++b)
            if (size_t offset = GraphicsRowOffset(row) + b; offset < GraphicsBytes)
                expected[offset] ^= 0xFF;
    // Row 204 starts at 102 x 80 = 8,160, so its byte 32 lands on 2000h, which row 1 had already
    // lit.
    EXPECT_EQ(expected[0x2000], 0x00);   // row 204 darkens the start of row 1
    EXPECT_EQ(CurrentVideo(), expected);
    // The machine's state beside the buffer is untouched.
    EXPECT_EQ(GetVideoMode(), 3);
    EXPECT_EQ(GraphicsForeground(), 12);
    EXPECT_EQ(CursorCol(), 7);
    EXPECT_EQ(CursorRow(), 8);
}

LogoPicture SamplePicture() { return ReadPbm(test::ReadFileBytes(SamplePicturePath), SamplePicturePath); }

TEST(Logo, TheToolsCompressionDrawsTheSamplePicture) {
    test::StartMachine();
    LogoPicture picture = SamplePicture();
    // The decoder's result is compared with the source picture and not with stored codes, so the
    // compressor may choose other codes as long as they draw the same pixels.
    Bytes member = CompressLogo(picture);
    DecodeLogo(static_cast<uint16_t>(member[0] | member[1] << 8), member);
    EXPECT_EQ(test::GraphicsPicture(), picture);
}

// A disk holding only a logo member (and the archive's directory).
std::string LogoDisk(const std::string& name, const Bytes& logo, size_t cutOff = 0) {
    // An empty logo leaves the member out altogether, which differs from storing one of no bytes.
    std::vector<std::pair<std::string, Bytes>> members = {{"MESSAGES.PRO", {0, 0}}};
    if (!logo.empty())
        members.push_back({"KELMARN.BIG", logo});
    Bytes archive = test::MakeArchive(members);
    // The cut is made on the finished archive, so its directory still states the full sizes and
    // the shortage shows only when the data is read. A cut larger than the archive would wrap the
    // size.
    archive.resize(archive.size() - cutOff);
    std::string dir = test::TempDir(name);
    test::WriteFile(dir + "/KM3.DAT", archive);
    return dir;
}

void OpenDisk(const std::string& dir) {
    LogoData.Release();   // the last case's picture, before the new machine's budget is set
    // The machine must be started on the folder before the archive is opened, and the graphics
    // start comes last. Faults and memory limits are set by the callers after this returns.
    test::StartMachine(DefaultMemory, "", dir);
    OpenBigFile("KM3");
    StartGraphics();
}

// The faults outlive a test. A destructor clears them even when an ASSERT leaves the test early,
// so they cannot reach the next one.
struct FaultsCleared {
    ~FaultsCleared() { SetGraphicsFaults({}); }
};

TEST(Logo, ShowsThePictureInLightBlue) {
    struct Case {
        std::string name;
        bool adapterMissing;
        uint8_t paletteEntry1;   // as read back after ShowLogo
        uint8_t attribute;       // the text attribute afterwards, from 1Fh
    };
    const Case cases[] = {
        {"VGA: palette entry 1 takes entry 9", false, 57, 0x1F},
        {"no adapter: foreground 9, text background 0", true, 1, 0x0F},
    };
    FaultsCleared cleared;
    Bytes member = LogoMember(FullLitRow);
    std::string dir = LogoDisk("logo-light-blue", member);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDisk(dir);
        // Only the third fault is used: the drivers still register, but no adapter is found.
        SetGraphicsFaults({false, false, c.adapterMissing});
        SetTextAttr(0x1F);
        // Taken after the disk is open, so the difference measured below is the logo's own memory.
        int64_t before = MemoryAvailable();
        ShowLogo();
        EXPECT_EQ(GetVideoMode(), 6);
        EXPECT_EQ(GraphicsForeground(), 9);
        EXPECT_EQ(ReadPalette().Colours[1], c.paletteEntry1);
        EXPECT_EQ(TextAttr(), c.attribute);
        EXPECT_EQ(GraphicsInitialised(), !c.adapterMissing);
        EXPECT_EQ(LogoData.Size(), member.size());
        // The picture stays allocated after it is shown, and costs exactly the member's size.
        // OpenDisk releases it before the next case.
        EXPECT_EQ(MemoryAvailable(), before - static_cast<int64_t>(member.size()));
        Video expected{};
        LightRow(expected, 0);
        EXPECT_EQ(CurrentVideo(), expected);
        CloseGraphics();
        // With no adapter the graphics services were never initialised, so closing them does not
        // restore the text mode and mode 6 stays.
        EXPECT_EQ(GetVideoMode(), c.adapterMissing ? 6 : 3);
        EXPECT_FALSE(GraphicsInitialised());
    }
}

TEST(Logo, ShowsTheSampleLogo) {
    OpenDisk(SampleDisk);
    ShowLogo();
    EXPECT_EQ(GetVideoMode(), 6);
    EXPECT_EQ(test::GraphicsPicture(), SamplePicture());
}

TEST(Logo, BannerHasItsLineLengths) {
    std::vector<std::string> lines = TextBannerLines();
    ASSERT_EQ(lines.size(), 14u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        // Two blocks of seven lines: the first is 79 wide throughout, the second 64 except for its
        // last line of 71.
        EXPECT_EQ(lines[i].size(), i < 7 ? 79u : i < 13 ? 64u : 71u);
        // Only spaces and the solid block character DBh may occur, and the next check requires at
        // least one block in each line.
        EXPECT_EQ(lines[i].find_first_not_of(std::string("\x20\xDB")), std::string::npos);
        EXPECT_NE(lines[i].find('\xDB'), std::string::npos);
    }
}

TEST(Logo, MonochromeShowsTheBannerAndReadsNothing) {
    // The disk has no logo member, so an attempt to load it would stop the program as in the
    // missing member case below. The -1 says that no stop took place.
    OpenDisk(LogoDisk("logo-mono", {}));
    SetVideoMode(7);
    EXPECT_EQ(test::StopStatusOf([] { ShowLogo(); }), -1);
    EXPECT_EQ(GetVideoMode(), 7);
    std::vector<std::string> lines = TextBannerLines();
    for (int row = 1; row <= ScreenRows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        std::string want(ScreenCols, ' ');
        if (row >= 4 && row <= 10)
            want.replace(0, lines[static_cast<size_t>(row - 4)].size(), lines[static_cast<size_t>(row - 4)]);
        if (row >= 13 && row <= 19)
            want.replace(0, lines[static_cast<size_t>(row - 6)].size(), lines[static_cast<size_t>(row - 6)]);
        EXPECT_EQ(test::ScreenRow(row), want);
    }
    EXPECT_EQ(TextAttr(), 0x09);
    // Each screen cell is a character byte followed by its attribute byte, hence the doubling and
    // the final 1.
    EXPECT_EQ(ScreenMemory()[(12 * ScreenCols + 3) * 2 + 1], 0x09);   // row 13, column 4
    // Bit 2000h of the cursor shape hides the cursor.
    EXPECT_EQ(GetCursorShape() & 0x2000, 0x2000);
    EXPECT_EQ(CursorRow(), 20);
    EXPECT_EQ(CursorCol(), 1);
}

TEST(Logo, FaultsStopTheProgram) {
    struct Case {
        std::string name;
        std::string dir;
        GraphicsFaults faults;
        int64_t memoryLeft;   // for the logo, or -1 for plenty
        std::string message;
        int exitCode;
    };
    // Six bytes: count, signature and one long run. The short read repeats it 20 times to get 120,
    // so that the 90 bytes cut off are fewer than the member's own.
    Bytes member = LogoMember(FullLitRow);
    const Case cases[] = {
        {"missing member", LogoDisk("logo-missing", {}), {}, -1,
         "*** Error: HugeFile: SizeOfFile: Invalid file handle = -1.", 1},
        {"short read", LogoDisk("logo-short", Repeated(member, 20), 90), {}, -1, "**** ERROR: Loading Logo", 1},
        {"CGA driver refused", LogoDisk("logo-cga", member), {true, false, false}, -1, "**** ERROR: No CGA Driver",
         1},
        {"EGA/VGA driver refused", LogoDisk("logo-egavga", member), {false, true, false}, -1,
         "**** ERROR: No EGA/VGA Driver", 1},
        {"allocation fails", LogoDisk("logo-memory", member), {}, static_cast<int64_t>(member.size()) - 1, "",
         LogoAllocationFailure},
    };
    FaultsCleared cleared;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDisk(c.dir);
        SetGraphicsFaults(c.faults);
        // Must follow OpenDisk, because starting the machine sets the budget anew. One byte less
        // than the member is enough to make the allocation fail.
        if (c.memoryLeft >= 0)
            SetMemoryBudget(c.memoryLeft);
        // Filled from the caught stop, so the checks can run after the handler. Without a stop the
        // ASSERT ends the test before these fields are read.
        ProgramEnd end;
        bool stopped = false;
        try {
            ShowLogo();
        } catch (const ProgramEnd& caught) {
            end = caught;
            stopped = true;
        }
        ASSERT_TRUE(stopped);
        // Status is 1 for every fault; ExitCode is what tells the failed allocation from the
        // others.
        EXPECT_EQ(end.Status, 1);
        EXPECT_EQ(end.ExitCode, c.exitCode);
        EXPECT_EQ(GetVideoMode(), 3);
        // An empty message marks the allocation failure, which is reported by a fail address and
        // leaves no text to look for.
        if (c.message.empty()) {
            EXPECT_NE(end.FailSegment, 0);
            EXPECT_TRUE(HeldMessages().empty());
            continue;
        }
        // An empty line, the message, its line end and an empty line, from the top.
        EXPECT_EQ(test::ScreenRow(2).substr(0, c.message.size()), c.message);
        // The empty line takes row 1, the message row 2 and the second empty line row 3, which
        // leaves the cursor at the start of row 4.
        EXPECT_EQ(CursorRow(), 4);
        EXPECT_EQ(CursorCol(), 1);
        EXPECT_EQ(HeldMessages(), std::vector<std::string>{c.message});
    }
}

TEST(GraphicsServices, DetectOnlyWhatIsRegistered) {
    test::StartMachine();
    StartGraphicsServices();
    // Nothing is registered yet, so detection must fail and leave the services uninitialised. The
    // same call succeeds once both drivers are in.
    EXPECT_EQ(DetectAndInitialise("").Result, DriverNotRegistered);
    EXPECT_FALSE(GraphicsInitialised());
    EXPECT_GE(RegisterDriver(GraphicsDriver::Cga), 0);
    EXPECT_GE(RegisterDriver(GraphicsDriver::EgaVga), 0);
    AdapterFound found = DetectAndInitialise("");
    EXPECT_EQ(found.Result, GraphicsOk);
    EXPECT_EQ(found.Driver, VgaAdapter);
    EXPECT_EQ(ReadPalette().Colours[9], 57);   // light blue
    CloseGraphicsServices();
}

TEST(GraphicsServices, PaletteValuesShowAsPcColours) {
    // The first seven pairs are standard palette values with their colour numbers. The last two
    // lie outside that set: 41h has a bit above the six that a palette value uses, and shows as
    // 01h does.
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0}, {1, 1}, {20, 6}, {7, 7}, {56, 8}, {57, 9}, {63, 15},
                                                 {0x0C, 12}, {0x41, 1}};
    for (auto [value, colour] : cases)
        EXPECT_EQ(PcColourOfPaletteValue(value), colour) << "value " << int(value);
}

// ---- PNG ----

// Ends the run as km3 would be started with --logo=path.
void StartWithLogoFile(const std::string& dataPath, const std::string& path) {
    // The disk is opened first, because the settings copied next are those of the machine it
    // starts. Only the logo path is changed in them.
    OpenDisk(dataPath);
    PlatformSettings settings = Settings();
    settings.LogoFile = path;
    // Opened once and kept for the whole process, since the platform goes on writing to it after
    // this function returns.
    static std::FILE* nowhere = std::fopen("/dev/null", "wb");
    StartTestPlatform(settings, "", nowhere);
}

TEST(LogoFile, LeavingTheGraphicsModeWritesThePicture) {
    std::string dir = test::TempDir("logo-png");
    std::string path = dir + "/logo.png";
    StartWithLogoFile(SampleDisk, path);
    ShowLogo();
    // Showing the logo writes no file; the change back to mode 3 does.
    EXPECT_FALSE(FileExists(path));
    SetVideoMode(3);
    Bytes png = test::ReadFileBytes(path);
    EXPECT_EQ(ReadPng(png, path), SamplePicture());
    // km3tool writes the same bytes for the same archive.
    std::ostringstream out, err;
    ExtractLogo(SampleDisk + "/KM3.DAT", dir + "/tool.png", out, err);
    // Equal bytes, not just equal pixels: the run and the tool must encode the picture in the same
    // way.
    EXPECT_EQ(test::ReadFileBytes(dir + "/tool.png"), png);
    EXPECT_TRUE(HeldMessages().empty());
}

// The run goes on; the message is for standard error only (no stop repeats it on the
// screen), and the end's status becomes 1.
TEST(LogoFile, AFailureToWriteIsReportedAndTheRunGoesOn) {
    // The folder in the path is never created, so opening the file fails whatever rights the test
    // runs with.
    std::string path = test::TempDir("logo-png-fails") + "/no-such-dir/logo.png";
    StartWithLogoFile(SampleDisk, path);
    ShowLogo();
    EXPECT_EQ(test::StopStatusOf([] { SetVideoMode(3); }), -1);
    EXPECT_TRUE(HeldMessages().empty());
    EXPECT_EQ(HeldDetails(),
              std::vector<std::string>{"km3: cannot write the picture to " + path + ": No such file or directory"});
}

// A 640 x 200 PNG in the given format, every pixel from colourOf(x, y).
Bytes MakePng(uint32_t format, const std::function<std::vector<uint16_t>(int, int)>& colourOf,
              uint32_t width = 640) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = 200;
    image.format = format;
    // Both sample widths are collected, because libpng takes 16-bit samples for linear formats and
    // 8-bit ones for the rest. The narrow sample is the high byte: 5555h becomes 55h.
    std::vector<uint16_t> wide;
    std::vector<uint8_t> narrow;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < static_cast<int>(width); ++x)
            for (uint16_t channel : colourOf(x, y)) {
                wide.push_back(channel);
                narrow.push_back(static_cast<uint8_t>(channel >> 8));
            }
    bool linear = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
    const void* buffer = linear ? static_cast<const void*>(wide.data()) : narrow.data();
    // The first call has no memory to write to and only reports the size needed; the second writes
    // the picture. A row stride of 0 means that the rows are packed.
    png_alloc_size_t size = 0;
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, buffer, 0, nullptr), 0) << image.message;
    Bytes out(size);
    EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, buffer, 0, nullptr), 0) << image.message;
    out.resize(size);
    return out;
}

TEST(LogoPng, ReadsLightPixelsAsLit) {
    LogoPicture picture = SamplePicture();
    auto lit = [&](int x, int y) { return picture[static_cast<size_t>(y * 640 + x)] != 0; };
    struct Case {
        std::string name;
        Bytes png;
    };
    const Case cases[] = {
        {"one-bit, as written", WritePng(picture)},
        {"light blue on black, half the black transparent", MakePng(PNG_FORMAT_RGBA, [&](int x, int y) {
             // Dark pixels are white with an alpha of 0 in odd columns and 0Fh in even ones. They
             // count as dark only if the reader applies alpha over black; one that looked at
             // colour alone would light them all.
             return lit(x, y) ? std::vector<uint16_t>{0x5555, 0x5555, 0xFFFF, 0xFFFF}
                              : std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, static_cast<uint16_t>(x % 2 ? 0 : 0x0F00)};
         })},
        {"sixteen-bit grey, dim grey for dark", MakePng(PNG_FORMAT_LINEAR_Y, [&](int x, int y) {
             // Neither value is an end of the scale: C000h is 75% of full light and 0800h about
             // 3%, so the reader has to apply a threshold and not test for zero.
             return std::vector<uint16_t>{static_cast<uint16_t>(lit(x, y) ? 0xC000 : 0x0800)};
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadPng(c.png, "Kelmarn.png"), picture);
    }
}

// Returns the message of a ToolFailure, or an empty string when nothing was thrown. Other
// exceptions pass through and fail the test.
std::string FailureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ToolFailure& failure) {
        return failure.Text;
    }
    return "";
}

TEST(LogoPng, RefusesWhatIsNoLogo) {
    // A valid PNG with the right height and half the width, so that only the size check can refuse
    // it.
    Bytes narrow = MakePng(PNG_FORMAT_GRAY, [](int, int) { return std::vector<uint16_t>{0}; }, 320);
    EXPECT_EQ(FailureOf([&] { ReadPng(narrow, "K.png"); }),
              "K.png: the picture is 320 x 200 pixels; the logo must be 640 x 200");
    Bytes pbm = WritePbm(LogoPicture(LogoPixelCount, 0));
    // rfind from position 0 tests for a prefix; what follows it in the message is left open.
    EXPECT_EQ(FailureOf([&] { ReadPng(pbm, "K.png"); }).rfind("K.png: not a PNG picture", 0), 0u);
}

TEST(LogoPng, SourcesTakeEitherPictureButNotBoth) {
    std::string dir = test::TempDir("logo-sources");
    test::WriteFile(dir + "/Kelmarn.png", WritePng(SamplePicture()));
    std::ostringstream err;
    // The folder holds nothing but the PNG, so a logo alone is enough for the sources to be read.
    CatalogSources sources = ReadCatalogSources(dir, err);
    ASSERT_TRUE(sources.Logo.has_value());
    EXPECT_EQ(*sources.Logo, SamplePicture());
    // Holds the same picture as the PNG, so the refusal comes from there being two files and not
    // from a difference between them.
    test::WriteFile(dir + "/Kelmarn.pbm", WritePbm(SamplePicture()));
    EXPECT_NE(FailureOf([&] { ReadCatalogSources(dir, err); }).find("a second logo picture"), std::string::npos);
}

}  // namespace
}  // namespace km3
