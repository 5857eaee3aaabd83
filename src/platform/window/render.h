#pragma once
// The PC's display as pixels: the text modes in their adapters' own cells (mode 3
// in the 8 x 16 cells of a VGA, mode 7 in the 9 x 14 cells of the monochrome
// adapter), the two-colour mode's 640 x 200 pixels with each row shown twice, and
// the border colour as a margin round the picture in every mode. Pure: the
// picture comes from the VideoView, the glyphs and the blink phases alone, so
// tests and snapshots see exactly what the window shows. Nothing here touches a
// window or a clock.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/pc/video.h"

namespace km3 {

// Records

// The PC's sixteen colours as 0xRRGGBB (brown, not dark yellow).
constexpr std::array<uint32_t, 16> PcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The overscan round the picture, in PC pixels, on every side.
constexpr int BorderPixels = 8;

// The blink rates of the PC: a blinking character is shown, then hidden, each for
// 16 frames of 60 (about 1.9 Hz); the cursor changes every 8 frames (about 3.75 Hz).
constexpr int CharacterBlinkMs = 267;
constexpr int CursorBlinkMs = 133;

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;   // 0xRRGGBB, row by row from the top left
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// The glyphs of one text mode: 256 bitmaps of one cell each, a byte a pixel (1 lit).
struct GlyphSet {
    int CellWidth = 8;
    int CellHeight = 16;
    std::vector<uint8_t> Bits;      // 256 x CellHeight x CellWidth
    bool Lit(uint8_t code, int x, int y) const {
        return Bits[(static_cast<size_t>(code) * CellHeight + y) * CellWidth + x] != 0;
    }
};

// Where the blinking things stand at a moment.
struct BlinkPhases {
    bool CharactersShown = true;    // attribute bit 7: the character is drawn
    bool CursorShown = true;
};

// A rectangle of the picture, in picture pixels; empty when Width is 0.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Operations

// The phases at ms since the display started.
BlinkPhases PhasesAt(long long ms);
// Whether anything on the view blinks (a character with bit 7, a shown cursor).
bool ViewBlinks(const VideoView& view);
// The milliseconds from ms to the next change of a phase that the view shows.
int MsToNextPhase(const VideoView& view, long long ms);

// The size of the picture of a video mode, border included.
int PictureWidthOf(int mode);
int PictureHeightOf(int mode);
// The cell of a text mode: 9 x 14 for mode 7, 8 x 16 otherwise.
int CellWidthOf(int mode);
int CellHeightOf(int mode);
// A text mode (2, 3, 7) as opposed to the two-colour mode.
bool IsTextMode(int mode);

// Draws pictures of successive views, re-drawing only what changed since the last.
class Renderer {
public:
    // Brings out up to date with view; glyphs are those of the view's text mode
    // (unused in mode 6). Returns the rectangle that changed (empty when nothing did).
    PixelRect Render(const VideoView& view, const GlyphSet& glyphs, BlinkPhases phases, Picture& out);
    // The next Render draws everything.
    void Forget() { Valid = false; }

private:
    void DrawCell(const VideoView& view, const GlyphSet& glyphs, BlinkPhases phases, int col, int row,
                  Picture& out) const;
    void DrawGraphics(const VideoView& view, Picture& out) const;

    bool Valid = false;
    int Mode = -1;
    uint8_t Border = 0;
    uint8_t GraphicsForeground = 0;
    const GlyphSet* Glyphs = nullptr;
    BlinkPhases Phases;
    int CursorCol = 0;
    int CursorRow = 0;
    uint16_t CursorShape = 0;
    bool CursorDrawn = false;
    std::array<uint8_t, ScreenBytes> Text{};
    std::array<uint8_t, GraphicsBytes> Graphics{};
};

// The whole picture of one view, as a fresh Renderer draws it.
Picture RenderView(const VideoView& view, const GlyphSet& glyphs, BlinkPhases phases);

// The screen's 25 lines as UTF-8 text, trailing blanks dropped, for the clipboard.
std::string ScreenText(const uint8_t* text);

// Where a picture of the given size stands in a window of the given size: the
// largest whole scale at which it fits, centred. In a window smaller than the
// picture, the picture is shrunk to fit (Scale 0), keeping its proportions, so that
// no edge of the screen is lost.
struct PicturePlace {
    int Scale = 1;    // 0: shrunk to Width x Height
    int X = 0;
    int Y = 0;
    int Width = 0;    // as drawn
    int Height = 0;
};
PicturePlace PlacePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The picture shrunk to width x height (no larger than it), each pixel the mean of
// the pixels it covers, so that thin lines stay as faint lines instead of vanishing.
Picture ShrinkPicture(const Picture& picture, int width, int height);

}
