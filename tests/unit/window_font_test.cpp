// The window's fonts: PSF fonts with and without a character table, stand-ins for
// the characters a font lacks, damaged font files, and the PC ROM font's own bitmaps.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/window/font.h"

namespace km3 {
namespace {

using Bytes = std::vector<uint8_t>;

// The rows of a glyph as text, '#' for a lit pixel.
std::string Rows(const GlyphSet& glyphs, uint8_t code) {
    std::string text;
    for (int y = 0; y < glyphs.CellHeight; ++y) {
        for (int x = 0; x < glyphs.CellWidth; ++x)
            text += glyphs.Lit(code, x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Glyph g of a test font: its row y is the byte g ^ y.
uint8_t TestRow(size_t glyph, int y) { return static_cast<uint8_t>(glyph ^ static_cast<size_t>(y)); }

// A PSF 1 font of 256 glyphs 8 x height, without a character table.
Bytes Psf1(int height) {
    Bytes font = {0x36, 0x04, 0x00, static_cast<uint8_t>(height)};
    for (size_t glyph = 0; glyph < 256; ++glyph)
        for (int y = 0; y < height; ++y)
            font.push_back(TestRow(glyph, y));
    return font;
}

// A PSF 2 font 8 x 16 whose glyphs are the given characters, in that order, with a
// character table.
Bytes Psf2(const std::vector<char32_t>& characters) {
    auto word = [](Bytes& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    Bytes font = {0x72, 0xB5, 0x4A, 0x86};
    for (uint32_t value : {0u, 32u, 1u, static_cast<uint32_t>(characters.size()), 16u, 16u, 8u})
        word(font, value);
    for (size_t glyph = 0; glyph < characters.size(); ++glyph)
        for (int y = 0; y < 16; ++y)
            font.push_back(TestRow(glyph, y));
    for (char32_t c : characters) {
        std::string utf8;
        AppendUtf8(utf8, c);
        font.insert(font.end(), utf8.begin(), utf8.end());
        font.push_back(0xFF);
    }
    return font;
}

TEST(WindowFont, ReadsAPsfFontInCodePageOrder) {
    LoadedFont font = LoadPsfFont(Psf1(16), 8, 16);
    EXPECT_EQ(font.Missing, 0);
    for (int code : {0x41, 0x7F, 0xB3})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(font.Glyphs.Lit(static_cast<uint8_t>(code), x, y),
                          (TestRow(static_cast<size_t>(code), y) >> (7 - x) & 1) != 0);
    // Eight pixels in the monochrome adapter's nine: its line characters run on into
    // the ninth column, the others leave it dark.
    LoadedFont mono = LoadPsfFont(Psf1(14), 9, 14);
    for (int y = 0; y < 14; ++y) {
        EXPECT_EQ(mono.Glyphs.Lit(0xC4, 8, y), mono.Glyphs.Lit(0xC4, 7, y));
        EXPECT_FALSE(mono.Glyphs.Lit(0x41, 8, y));
    }
}

TEST(WindowFont, DrawsStandInsForWhatAFontLacks) {
    // A font of the letters and a space only: the rest of code page 437 is missing.
    LoadedFont font = LoadPsfFont(Psf2({U' ', U'A', U'B'}), 8, 16);
    EXPECT_EQ(font.Missing, 256 - 3 - 2);   // neither A, B and the blanks, nor NUL and the no-break space
    EXPECT_EQ(font.Glyphs.Lit('B', 0, 0), (TestRow(2, 0) >> 7 & 1) != 0);
    // The box characters as lines, the blocks as blocks, anything else a hollow box.
    std::string line = "........\n";
    std::string horizontal = std::string() + line + line + line + line + line + line + line + "########\n" + line +
                             line + line + line + line + line + line + line;
    EXPECT_EQ(Rows(font.Glyphs, 0xC4), horizontal);
    for (int y = 0; y < 16; ++y) {
        EXPECT_TRUE(font.Glyphs.Lit(0xB3, 3, y));         // │
        EXPECT_TRUE(font.Glyphs.Lit(0xBA, 2, y));         // ║
        EXPECT_TRUE(font.Glyphs.Lit(0xBA, 4, y));
        EXPECT_FALSE(font.Glyphs.Lit(0xBA, 3, y));
        EXPECT_EQ(font.Glyphs.Lit(0xDC, 0, y), y >= 8);   // ▄
        EXPECT_TRUE(font.Glyphs.Lit(0xDB, 7, y));         // █
    }
    std::string hollow = Rows(font.Glyphs, 0x01);
    EXPECT_EQ(hollow.substr(0, 18), "........\n........\n");
    EXPECT_EQ(hollow.substr(18, 9), ".######.\n");
    EXPECT_EQ(hollow.substr(27, 9), ".#....#.\n");
    EXPECT_EQ(Rows(font.Glyphs, 0xFF).find('#'), std::string::npos);   // the no-break space stays blank
}

TEST(WindowFont, RefusesDamagedFonts) {
    Bytes cut = Psf1(16);
    cut.resize(1000);
    Bytes wrongSize = Psf2({U'A'});
    wrongSize[24] = 0;   // glyphs of no bytes
    Bytes table = Psf2({U'A'});
    table[table.size() - 2] = 0xC3;   // a cut UTF-8 sequence in the table
    for (const Bytes& bytes : {cut, wrongSize, table, Bytes{0x36}, Bytes{1, 2, 3, 4}}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(LoadPsfFont(bytes, 8, 16), FontError);
    }
    EXPECT_THROW(LoadFont("/nonexistent/km3-font.ttf", 8, 16), FontError);
    std::string notFont = (std::filesystem::temp_directory_path() / "km3-not-a-font.ttf").string();
    std::FILE* out = std::fopen(notFont.c_str(), "wb");
    std::fputs("no font at all", out);
    std::fclose(out);
    EXPECT_THROW(LoadFont(notFont, 8, 16), FontError);
}

TEST(WindowFont, RasterisesThePcFontToItsOwnBitmaps) {
    // The window's fonts come from fonts-pc, which scripts/setup-machine installs.
    for (int mode : {3, 7})
        ASSERT_TRUE(std::filesystem::exists(DefaultFontPath(mode)))
            << DefaultFontPath(mode) << " is missing: fonts-pc is not installed";
    LoadedFont vga = LoadFont(DefaultFontPath(3), 8, 16);
    EXPECT_EQ(vga.Missing, 0);
    EXPECT_EQ(Rows(vga.Glyphs, 'A'),
              "........\n........\n...#....\n..###...\n.##.##..\n##...##.\n##...##.\n#######.\n"
              "##...##.\n##...##.\n##...##.\n##...##.\n........\n........\n........\n........\n");
    LoadedFont mda = LoadFont(DefaultFontPath(7), 9, 14);
    EXPECT_EQ(mda.Missing, 0);
    // The monochrome adapter's line characters fill the ninth column.
    EXPECT_EQ(Rows(mda.Glyphs, 0xC4).substr(7 * 10, 10), "#########\n");
    EXPECT_EQ(Rows(mda.Glyphs, 0xDB), [] {
        std::string all;
        for (int y = 0; y < 14; ++y)
            all += "#########\n";
        return all;
    }());
}

// What the console says of a font it takes, in a line each.
TEST(WindowFont, SaysOnceWhatAFontLacksAndCuts) {
    struct Case { int missing; int cut; bool monospaced; std::vector<std::string> notices; };
    const Case cases[] = {
        {0, 0, true, {}},
        {1, 0, true, {"km3: the font f lacks 1 character of code page 437; a stand-in is drawn for it"}},
        {200, 0, true, {"km3: the font f lacks 200 characters of code page 437; stand-ins are drawn for them"}},
        {0, 1, true,
         {"km3: the font f is larger than the cell of 8 x 16 pixels; 1 character is cut at its edges"}},
        {0, 90, true,
         {"km3: the font f is larger than the cell of 8 x 16 pixels; 90 characters are cut at its edges"}},
        {0, 0, false, {"km3: the font f is not monospaced; each character is drawn in a cell of 8 x 16 pixels"}},
        {2, 3, false, {"km3: the font f lacks 2 characters of code page 437; stand-ins are drawn for them",
                       "km3: the font f is not monospaced; each character is drawn in a cell of 8 x 16 pixels; "
                       "3 characters are cut at its edges"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.missing << " missing, " << c.cut << " cut");
        LoadedFont font;
        font.Missing = c.missing;
        font.Cut = c.cut;
        font.Monospaced = c.monospaced;
        EXPECT_EQ(FontNotices("f", font, 8, 16), c.notices);
    }
}

// The loader tells a font that the cell cuts or that is not monospaced: a PSF font
// taller than the cell, the 9-pixel PC font in the 8-pixel cell, a proportional
// TrueType font; the PC fonts in their own cells fit.
TEST(WindowFont, TellsAFontThatDoesNotFitTheCell) {
    struct Case { std::string path; int cellWidth, cellHeight; bool cut; bool monospaced; };
    const std::string pc = "/usr/share/fonts/pc/";
    const Case cases[] = {
        {DefaultFontPath(3), 8, 16, false, true},
        {DefaultFontPath(7), 9, 14, false, true},
        {pc + "Px_IBM_VGA9.ttf", 8, 16, true, true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 8, 16, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(std::filesystem::exists(c.path)) << "scripts/setup-machine installs it";
        LoadedFont font = LoadFont(c.path, c.cellWidth, c.cellHeight);
        EXPECT_EQ(font.Cut > 0, c.cut) << font.Cut;
        EXPECT_EQ(font.Monospaced, c.monospaced);
    }
    LoadedFont tall = LoadPsfFont(Psf1(16), 8, 14);
    EXPECT_GT(tall.Cut, 0);
    EXPECT_EQ(LoadPsfFont(Psf1(14), 9, 14).Cut, 0);   // narrower than the cell: nothing cut
}

// A FIFO or a device named as the font is refused at once, its kind named.
TEST(WindowFont, RefusesWhatIsNotARegularFile) {
    std::string fifo = (std::filesystem::temp_directory_path() / "km3-font-fifo").string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case { std::string path; std::string reason; };
    const Case cases[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {"/tmp", "it is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            LoadFont(c.path, 8, 16);
            ADD_FAILURE() << "taken";
        } catch (const FontError& error) {
            EXPECT_EQ(std::string(error.what()), c.reason);
        }
    }
    std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace km3
