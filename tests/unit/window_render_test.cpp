// The window's pictures: cells, colours, blinking, the cursor, the monochrome
// attributes, the border, the two-colour mode, and what a change re-draws; all from
// hand-made screens and glyphs.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/pc/graphics.h"
#include "platform/window/console.h"
#include "platform/window/font.h"
#include "platform/window/render.h"
#include "platform/window/shots.h"
#include "platform/window/speaker.h"

namespace km3 {
namespace {

// A screen of blanks in attribute 07h, with its own memory.
struct Screen {
    std::array<uint8_t, ScreenBytes> Text{};
    std::array<uint8_t, GraphicsBytes> Graphics{};
    VideoView View;
    explicit Screen(int mode = 3) {
        for (size_t i = 0; i < ScreenBytes; i += 2) {
            Text[i] = ' ';
            Text[i + 1] = 0x07;
        }
        View.Text = Text.data();
        View.Graphics = Graphics.data();
        View.Mode = mode;
        View.CursorShape = 0x2607;   // hidden unless a test shows it
    }
    void Put(int col, int row, uint8_t code, uint8_t attr) {
        size_t at = static_cast<size_t>(((row - 1) * ScreenCols + col - 1) * 2);
        Text[at] = code;
        Text[at + 1] = attr;
    }
};

// Glyphs with a lopsided pattern for 'A', a full block for DBh, the rest empty.
GlyphSet TestGlyphs(int width, int height) {
    GlyphSet glyphs;
    glyphs.CellWidth = width;
    glyphs.CellHeight = height;
    glyphs.Bits.assign(static_cast<size_t>(256) * width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glyphs.Bits[(static_cast<size_t>('A') * height + y) * width + x] = (x + 2 * y) % 5 == 0 || y == 0;
            glyphs.Bits[(static_cast<size_t>(0xDB) * height + y) * width + x] = 1;
        }
    return glyphs;
}

const GlyphSet Vga = TestGlyphs(8, 16);
const GlyphSet Mda = TestGlyphs(9, 14);
constexpr BlinkPhases Shown{true, true};

// The top left pixel of a cell in the picture.
int CellX(int col, int mode = 3) { return BorderPixels + (col - 1) * CellWidthOf(mode); }
int CellY(int row, int mode = 3) { return BorderPixels + (row - 1) * CellHeightOf(mode); }

TEST(WindowRender, DrawsAGlyphsExactPixelsWhereverItStands) {
    for (auto [col, row] : {std::pair{1, 1}, std::pair{80, 25}, std::pair{37, 12}}) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        Screen screen;
        screen.Put(col, row, 'A', 0x1E);
        Picture picture = RenderView(screen.View, Vga, Shown);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(picture.At(CellX(col) + x, CellY(row) + y), Vga.Lit('A', x, y) ? 0xFFFF55u : 0x0000AAu)
                    << x << "," << y;
        // The cells around keep the screen's blanks.
        if (col < 80) {
            EXPECT_EQ(picture.At(CellX(col + 1), CellY(row)), 0x000000u);
        }
    }
}

TEST(WindowRender, ShowsTheSixteenColoursOfThePc) {
    const uint32_t Expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    Screen screen;
    for (int colour = 0; colour < 16; ++colour) {
        screen.Put(colour + 1, 1, 0xDB, static_cast<uint8_t>(colour));          // foreground
        screen.Put(colour + 1, 2, ' ', static_cast<uint8_t>((colour & 7) << 4)); // background: three bits
    }
    Picture picture = RenderView(screen.View, Vga, Shown);
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(picture.At(CellX(colour + 1) + 3, CellY(1) + 5), Expected[colour]);
        EXPECT_EQ(picture.At(CellX(colour + 1) + 3, CellY(2) + 5), Expected[colour & 7]);
    }
}

TEST(WindowRender, BlinkingCharactersComeAndGo) {
    Screen screen;
    screen.Put(10, 5, 'A', 0x9E);   // blinking yellow on blue: bit 7 blinks, the background stays blue
    screen.Put(11, 5, 'A', 0x1E);
    BlinkPhases off{false, true};
    Picture on = RenderView(screen.View, Vga, Shown);
    Picture hidden = RenderView(screen.View, Vga, off);
    EXPECT_EQ(on.At(CellX(10), CellY(5)), 0xFFFF55u);        // row 0 of 'A' is lit
    EXPECT_EQ(hidden.At(CellX(10), CellY(5)), 0x0000AAu);
    EXPECT_EQ(hidden.At(CellX(11), CellY(5)), 0xFFFF55u);    // no blink bit, no blinking
    EXPECT_TRUE(ViewBlinks(screen.View));
    // The phases at their rates: the characters change every 267 ms, the cursor every 133 ms.
    EXPECT_TRUE(PhasesAt(0).CharactersShown);
    EXPECT_TRUE(PhasesAt(266).CharactersShown);
    EXPECT_FALSE(PhasesAt(267).CharactersShown);
    EXPECT_TRUE(PhasesAt(534).CharactersShown);
    EXPECT_FALSE(PhasesAt(133).CursorShown);
    EXPECT_TRUE(PhasesAt(266).CursorShown);
    EXPECT_EQ(MsToNextPhase(screen.View, 100), 167);
    Screen still;
    EXPECT_FALSE(ViewBlinks(still.View));
    EXPECT_EQ(MsToNextPhase(still.View, 100), -1);
}

struct CursorCase {
    uint16_t shape;
    int mode;
    std::string lines;   // one character a pixel line of the cell: # cursor
};

const CursorCase CursorCases[] = {
    {0x0607, 3, "............####"},   // the colour default: the bottom quarter of the 16 lines
    {0x0007, 3, "################"},
    {0x0001, 3, "####............"},
    {0x0601, 3, "####........####"},   // a start below the end wraps round
    {0x000F, 3, "################"},   // lines beyond the cell stop at its last
    {0x2607, 3, "................"},   // bit 20h hides it
    {0x0C0D, 7, "............##"},     // the monochrome default, in its own 14 lines
    {0x0B0C, 7, "...........##."},
    {0x2C0D, 7, ".............."},
};

TEST(WindowRender, DrawsTheCursorsShapeFromItsLines) {
    for (const auto& c : CursorCases) {
        SCOPED_TRACE(std::to_string(c.shape) + " mode " + std::to_string(c.mode));
        Screen screen(c.mode);
        screen.Put(3, 4, ' ', c.mode == 7 ? 0x0F : 0x1C);   // the cursor takes the cell's foreground
        screen.View.CursorCol = 3;
        screen.View.CursorRow = 4;
        screen.View.CursorShape = c.shape;
        const GlyphSet& glyphs = c.mode == 7 ? Mda : Vga;
        Picture picture = RenderView(screen.View, glyphs, Shown);
        Picture blinkedOff = RenderView(screen.View, glyphs, BlinkPhases{true, false});
        uint32_t cursor = c.mode == 7 ? 0xFFFFFF : 0xFF5555;
        std::string lines;
        for (int y = 0; y < CellHeightOf(c.mode); ++y) {
            uint32_t left = picture.At(CellX(3, c.mode), CellY(4, c.mode) + y);
            uint32_t right = picture.At(CellX(3, c.mode) + CellWidthOf(c.mode) - 1, CellY(4, c.mode) + y);
            lines += left == cursor && right == cursor ? '#' : '.';
            EXPECT_NE(blinkedOff.At(CellX(3, c.mode), CellY(4, c.mode) + y), cursor);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

struct MonoCase {
    uint8_t attr;
    uint32_t lit;        // a lit pixel of the glyph
    uint32_t unlit;      // an unlit one
    bool underline;
    bool blinks;
};

const MonoCase MonoCases[] = {
    {0x07, 0xAAAAAA, 0x000000, false, false},   // normal
    {0x0F, 0xFFFFFF, 0x000000, false, false},   // intense
    {0x01, 0xAAAAAA, 0x000000, true, false},    // underline
    {0x09, 0xFFFFFF, 0x000000, true, false},    // intense underline
    {0x70, 0x000000, 0xAAAAAA, false, false},   // reverse
    {0x00, 0x000000, 0x000000, false, false},   // invisible
    {0x08, 0x000000, 0x000000, false, false},
    {0x80, 0x000000, 0x000000, false, false},
    {0x88, 0x000000, 0x000000, false, false},
    {0x87, 0xAAAAAA, 0x000000, false, true},    // blinking
    {0xF0, 0x000000, 0xAAAAAA, false, true},    // blinking reverse
    {0x17, 0xAAAAAA, 0x000000, false, false},   // other backgrounds show black
};

TEST(WindowRender, ShowsTheMonochromeAdaptersAttributes) {
    for (const auto& c : MonoCases) {
        SCOPED_TRACE(std::to_string(c.attr));
        Screen screen(7);
        screen.Put(2, 2, 'A', c.attr);
        Picture on = RenderView(screen.View, Mda, Shown);
        Picture off = RenderView(screen.View, Mda, BlinkPhases{false, true});
        int x = CellX(2, 7), y = CellY(2, 7);
        EXPECT_EQ(on.At(x, y), c.lit);                          // row 0 of 'A' is lit
        EXPECT_EQ(on.At(x + 1, y + 1), c.unlit);                // (1, 1) is not
        EXPECT_EQ(on.At(x + 1, y + 12) == c.lit && on.At(x + 2, y + 12) == c.lit && c.lit != c.unlit, c.underline);
        EXPECT_EQ(off.At(x, y) == c.unlit && c.lit != c.unlit, c.blinks);
    }
}

TEST(WindowRender, FramesEveryModeInTheBorderColour) {
    for (int mode : {3, 7, 6}) {
        SCOPED_TRACE(mode);
        Screen screen(mode);
        screen.View.Border = 4;
        screen.Graphics.fill(0xFF);
        Picture picture = RenderView(screen.View, mode == 7 ? Mda : Vga, Shown);
        EXPECT_EQ(picture.Width, mode == 7 ? 736 : 656);
        EXPECT_EQ(picture.Height, mode == 7 ? 366 : 416);
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) {
                bool margin = x < 8 || y < 8 || x >= picture.Width - 8 || y >= picture.Height - 8;
                if (margin)
                    ASSERT_EQ(picture.At(x, y), 0xAA0000u) << x << "," << y;
                else
                    ASSERT_NE(picture.At(x, y), 0xAA0000u) << x << "," << y;
            }
    }
}

TEST(WindowRender, ShowsTheTwoColourPictureRowByRowTwice) {
    Screen screen(6);
    screen.View.GraphicsForeground = 9;
    screen.Graphics[GraphicsRowOffset(0)] = 0x80;         // pixel (0, 0)
    screen.Graphics[GraphicsRowOffset(1) + 79] = 0x01;    // pixel (639, 1), in the odd rows' half
    screen.Graphics[GraphicsRowOffset(199) + 40] = 0x20;  // pixel (322, 199)
    Picture picture = RenderView(screen.View, Vga, Shown);
    auto at = [&](int x, int row, int copy) { return picture.At(BorderPixels + x, BorderPixels + 2 * row + copy); };
    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(at(0, 0, copy), 0x5555FFu);
        EXPECT_EQ(at(639, 1, copy), 0x5555FFu);
        EXPECT_EQ(at(322, 199, copy), 0x5555FFu);
        EXPECT_EQ(at(1, 0, copy), 0x000000u);
        EXPECT_EQ(at(639, 0, copy), 0x000000u);
        EXPECT_EQ(at(321, 199, copy), 0x000000u);
    }
    EXPECT_EQ(at(0, 1, 0), 0x000000u);
}

TEST(WindowRender, RedrawsOnlyWhatChanged) {
    Screen screen;
    for (int col = 1; col <= 80; ++col)
        screen.Put(col, 10, 'A', 0x17);
    Renderer renderer;
    Picture picture;
    PixelRect first = renderer.Render(screen.View, Vga, Shown, picture);
    EXPECT_EQ(first.Width, 656);
    // Nothing changed, nothing blinks: nothing to draw, whatever the phase.
    EXPECT_EQ(renderer.Render(screen.View, Vga, BlinkPhases{false, false}, picture).Width, 0);
    // A highlight moves: the cells of one row.
    for (int col = 20; col <= 40; ++col)
        screen.Put(col, 10, 'A', 0x70);
    PixelRect moved = renderer.Render(screen.View, Vga, Shown, picture);
    EXPECT_EQ(moved.X, CellX(20));
    EXPECT_EQ(moved.Y, CellY(10));
    EXPECT_EQ(moved.Width, 21 * 8);
    EXPECT_EQ(moved.Height, 16);
    // The cursor shown: its cell alone.
    screen.View.CursorShape = 0x0607;
    screen.View.CursorCol = 5;
    screen.View.CursorRow = 3;
    PixelRect cursor = renderer.Render(screen.View, Vga, Shown, picture);
    EXPECT_EQ(cursor.X, CellX(5));
    EXPECT_EQ(cursor.Width, 8);
    EXPECT_EQ(cursor.Height, 16);
    // What was drawn bit by bit is the whole picture of the last screen.
    EXPECT_EQ(picture.Pixels, RenderView(screen.View, Vga, Shown).Pixels);
    // A new border colour draws everything.
    screen.View.Border = 1;
    EXPECT_EQ(renderer.Render(screen.View, Vga, Shown, picture).Width, 656);
}

TEST(WindowRender, PlacesThePictureAtAWholeScaleInTheMiddle) {
    struct { int w, h, scale, x, y, width, height; } cases[] = {
        {656, 416, 1, 0, 0, 656, 416}, {1312, 832, 2, 0, 0, 1312, 832}, {1920, 1080, 2, 304, 124, 1312, 832},
        {1000, 900, 1, 172, 242, 656, 416},
        // Smaller than the picture: shrunk to fit whole, in its proportions, never cut.
        {600, 400, 0, 0, 10, 600, 380}, {700, 300, 0, 113, 0, 473, 300}, {656, 415, 0, 1, 0, 654, 415},
        {1, 1, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PicturePlace place = PlacePicture(c.w, c.h, 656, 416);
        EXPECT_EQ(place.Scale, c.scale);
        EXPECT_EQ(place.X, c.x);
        EXPECT_EQ(place.Y, c.y);
        EXPECT_EQ(place.Width, c.width);
        EXPECT_EQ(place.Height, c.height);
        EXPECT_LE(place.X + place.Width, c.w);
        EXPECT_LE(place.Y + place.Height, c.h);
    }
}

// Shrunk, each pixel is the mean of those it covers: a white line on black stays
// a grey line, and the corners keep their colours.
TEST(WindowRender, ShrinksAPictureByTheMeanOfItsPixels) {
    Picture picture;
    picture.Width = 4;
    picture.Height = 4;
    picture.Pixels = {0xFF0000, 0xFF0000, 0, 0,         0xFF0000, 0xFF0000, 0, 0,
                      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0x0000FF};
    struct Case { int width, height; std::vector<uint32_t> pixels; };
    const Case cases[] = {
        {2, 2, {0xFF0000, 0, 0x808080, 0x8080BF}},
        {1, 1, {0x804050}},
        {4, 4, picture.Pixels},
        {8, 8, picture.Pixels},   // never larger than the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Picture small = ShrinkPicture(picture, c.width, c.height);
        EXPECT_EQ(small.Width, std::min(c.width, 4));
        EXPECT_EQ(small.Pixels, c.pixels);
    }
}

TEST(WindowRender, CopiesTheScreenAsUtf8Lines) {
    Screen screen;
    screen.Put(1, 1, 0xC9, 0x07);
    screen.Put(2, 1, 'K', 0x07);
    screen.Put(3, 2, 0x01, 0x07);
    std::string text = ScreenText(screen.Text.data());
    EXPECT_EQ(text.substr(0, 13), "╔K\n  ☺\n\n\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST(WindowRender, MakesTheIconFromTheMostNearlySquarePartOfThePicture) {
    std::array<uint8_t, GraphicsBytes> graphics{};
    // A wide band of text on rows 100-109 and a square emblem (40 x 20 rows) on rows 10-29.
    for (int row = 100; row < 110; ++row)
        for (int byte = 0; byte < 80; ++byte)
            graphics[GraphicsRowOffset(row) + byte] = 0xAA;
    for (int row = 10; row < 30; ++row)
        for (int byte = 30; byte < 35; ++byte)
            graphics[GraphicsRowOffset(row) + byte] = 0xFF;
    Picture icon = MakeIcon(graphics.data(), 9, 64);
    EXPECT_EQ(icon.Width, 64);
    EXPECT_EQ(icon.At(32, 32), 0x5555FFu);   // the emblem, filling the icon
    EXPECT_EQ(icon.At(0, 0), 0x000000u);
}

TEST(WindowSpeaker, BeepsASquareWaveOfTheToneAskedFor) {
    std::vector<int16_t> samples(4410);   // 100 ms at 44.1 kHz
    BeepSamples(44100, 1200, samples.data(), static_cast<int>(samples.size()));
    int turns = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        turns += (samples[i] > 0) != (samples[i - 1] > 0) ? 1 : 0;
    EXPECT_NEAR(turns / 2 * 10, 1200, 20);   // two turns a period, ten tenths of a second
    for (int16_t sample : samples)
        EXPECT_TRUE(sample == samples[0] || sample == -samples[0]);
}

}  // namespace
}  // namespace km3
