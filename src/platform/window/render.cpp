// The pictures of the PC's display modes.
//
// A colour text cell shows its character in the foreground colour (bits 0-3) on the
// background colour (bits 4-6); bit 7 blinks the character. The monochrome adapter
// knows only black, normal and intense: 00h, 08h, 80h and 88h show nothing, 70h is
// reverse video (black on normal), a foreground of 1 or 9 is underlined, bit 3 makes
// the character intense and bit 7 blinks it; every other background shows as black.
// The cursor is drawn over its cell in the cell's foreground colour, on the lines its
// shape gives, counted in the adapter's own cell (8 lines on a colour adapter, whose
// BIOS shapes the VGA stretches to its 16, and 14 on the monochrome one).

#include "platform/window/render.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/pc/graphics.h"

namespace km3 {

namespace {

constexpr uint32_t Black = 0x000000;
constexpr uint32_t MonoNormal = 0xAAAAAA;
constexpr uint32_t MonoIntense = 0xFFFFFF;
constexpr int ColourCursorCell = 8;    // the lines a colour adapter's cursor shape counts in
constexpr int MonoCursorCell = 14;

// Left at its defaults a look is black on black, which MonoLook returns for an invisible cell.
struct CellLook {
    uint32_t Fore = 0;
    uint32_t Back = 0;
    bool Underline = false;
};

CellLook ColourLook(uint8_t attr, BlinkPhases phases) {
    CellLook look;
    look.Back = PcPalette[(attr >> 4) & 7];
    // In the hidden phase the character takes its background colour, so DrawCell still fills the
    // whole cell. For attribute 9Eh the background is entry 1 (blue) and the character entry 14
    // (yellow), which turns blue while hidden.
    look.Fore = (attr & 0x80) != 0 && !phases.CharactersShown ? look.Back : PcPalette[attr & 15];
    return look;
}

CellLook MonoLook(uint8_t attr, BlinkPhases phases) {
    int fore = attr & 7;
    int back = (attr >> 4) & 7;
    CellLook look;
    // Bits 3 and 7 are masked out of both numbers, so one test catches 00h, 08h, 80h and 88h.
    if (fore == 0 && back == 0)
        return look;   // invisible
    // Fore keeps its default black here. Bits 3 and 7 play no part in this choice either, so 78h
    // and F0h are also reverse video, and F0h still blinks below.
    if (fore == 0 && back == 7) {
        look.Back = MonoNormal;
    } else {
        look.Fore = (attr & 8) != 0 ? MonoIntense : MonoNormal;
        look.Underline = fore == 1;
    }
    if ((attr & 0x80) != 0 && !phases.CharactersShown) {
        look.Fore = look.Back;
        look.Underline = false;
    }
    return look;
}

// The high byte of a shape holds the start line in bits 0-4 and the hiding flag in bit 5, so a
// shape of 2000h hides the cursor.
bool CursorHidden(uint16_t shape) { return ((shape >> 8) & 0x20) != 0; }

// Whether pixel line y of a cell cellHeight high is covered by the cursor's shape.
bool CursorCovers(uint16_t shape, int mode, int cellHeight, int y) {
    int own = mode == 7 ? MonoCursorCell : ColourCursorCell;
    int line = y * own / cellHeight;
    // Lines past the cell count as its last one: 0B0Ch on a colour adapter becomes 7 to 7, so the
    // cursor stays visible at the bottom.
    int start = std::min((shape >> 8) & 0x1F, own - 1);
    int end = std::min(shape & 0x1F, own - 1);
    // A start below the end wraps round the cell, as the CGA and the monochrome adapter do.
    return start <= end ? line >= start && line <= end : line >= start || line <= end;
}

// Nothing is clipped, so the rectangle must lie inside out.Pixels, which must already have its
// full size.
void Fill(Picture& out, int x0, int y0, int width, int height, uint32_t colour) {
    for (int y = y0; y < y0 + height; ++y)
        std::fill_n(out.Pixels.begin() + static_cast<ptrdiff_t>(y) * out.Width + x0, width, colour);
}

// The smallest rectangle holding both, where one of Width 0 counts as nothing. It may take in
// unchanged pixels: two changed cells in opposite corners give the whole text area.
PixelRect Unite(PixelRect a, PixelRect b) {
    if (a.Width == 0)
        return b;
    if (b.Width == 0)
        return a;
    int x1 = std::max(a.X + a.Width, b.X + b.Width);
    int y1 = std::max(a.Y + a.Height, b.Y + b.Height);
    PixelRect r;
    r.X = std::min(a.X, b.X);
    r.Y = std::min(a.Y, b.Y);
    r.Width = x1 - r.X;
    r.Height = y1 - r.Y;
    return r;
}

}  // namespace

// Both phases count from the same zero, where both are shown. At 300 ms, 300 / 267 is 1, odd, so
// blinking characters are hidden, while 300 / 133 is 2, even, so the cursor is shown.
BlinkPhases PhasesAt(long long ms) {
    BlinkPhases phases;
    phases.CharactersShown = (ms / CharacterBlinkMs) % 2 == 0;
    phases.CursorShown = (ms / CursorBlinkMs) % 2 == 0;
    return phases;
}

bool ViewBlinks(const VideoView& view) {
    if (!IsTextMode(view.Mode) || view.Text == nullptr)
        return false;
    if (!CursorHidden(view.CursorShape))
        return true;
    // Attributes are the odd bytes, after each character's code. This scan is reached only when
    // the cursor is hidden, since a shown one has already settled the answer.
    for (size_t i = 1; i < ScreenBytes; i += 2)
        if ((view.Text[i] & 0x80) != 0)
            return true;
    return false;
}

// Returns -1 when nothing blinks, otherwise at least 1. At 300 ms the characters turn at 534 and
// the cursor at 399, so with a cursor shown the answer is 99. The character boundary counts even
// if only the cursor blinks, so a wake may find nothing to redraw.
int MsToNextPhase(const VideoView& view, long long ms) {
    if (!ViewBlinks(view))
        return -1;
    long long next = (ms / CharacterBlinkMs + 1) * CharacterBlinkMs;
    if (!CursorHidden(view.CursorShape))
        next = std::min(next, (ms / CursorBlinkMs + 1) * CursorBlinkMs);
    return static_cast<int>(next - ms);
}

bool IsTextMode(int mode) { return mode == 2 || mode == 3 || mode == 7; }
int CellWidthOf(int mode) { return mode == 7 ? 9 : 8; }
int CellHeightOf(int mode) { return mode == 7 ? 14 : 16; }

int PictureWidthOf(int mode) {
    return (IsTextMode(mode) ? ScreenCols * CellWidthOf(mode) : PictureWidth) + 2 * BorderPixels;
}

int PictureHeightOf(int mode) {
    // The two-colour mode's 200 rows are doubled, giving 400 + 16 = 416 lines. Mode 3 has 25 x 16
    // + 16 = 416 as well, while mode 7 has 25 x 14 + 16 = 366.
    return (IsTextMode(mode) ? ScreenRows * CellHeightOf(mode) : 2 * PictureHeight) + 2 * BorderPixels;
}

// Paints one whole cell, so whatever stood there, an old cursor included, is gone afterwards. On
// each pixel line the cursor comes before the underline and the underline before the glyph.
// Columns and rows count from 1, and out must already have the mode's size.
void Renderer::DrawCell(const VideoView& view, const GlyphSet& glyphs, BlinkPhases phases, int col, int row,
                        Picture& out) const {
    size_t at = static_cast<size_t>(((row - 1) * ScreenCols + (col - 1)) * 2);
    uint8_t code = view.Text[at];
    uint8_t attr = view.Text[at + 1];
    CellLook look = view.Mode == 7 ? MonoLook(attr, phases) : ColourLook(attr, phases);
    int width = CellWidthOf(view.Mode);
    int height = CellHeightOf(view.Mode);
    int x0 = BorderPixels + (col - 1) * width;
    int y0 = BorderPixels + (row - 1) * height;
    bool cursor = phases.CursorShown && !CursorHidden(view.CursorShape) && col == view.CursorCol &&
                  row == view.CursorRow;
    // The colour modes take the attribute's own foreground rather than look.Fore, which equals the
    // background while a blinking character is hidden and would hide the cursor with it. The
    // monochrome mode falls back to normal for the same reason, which also shows the cursor on an
    // invisible cell.
    uint32_t cursorColour = view.Mode == 7 ? (look.Fore != look.Back ? look.Fore : MonoNormal) : PcPalette[attr & 15];
    // A glyph smaller than the cell leaves the rest in the background colour, and a larger one is
    // cut off at the cell's edge.
    int glyphWidth = std::min(width, glyphs.CellWidth);
    int glyphHeight = std::min(height, glyphs.CellHeight);
    for (int y = 0; y < height; ++y) {
        uint32_t* line = out.Pixels.data() + static_cast<size_t>(y0 + y) * out.Width + x0;
        if (cursor && CursorCovers(view.CursorShape, view.Mode, height, y)) {
            std::fill_n(line, width, cursorColour);
            continue;
        }
        if (look.Underline && y == height - 2) {
            std::fill_n(line, width, look.Fore);
            continue;
        }
        for (int x = 0; x < width; ++x)
            line[x] = x < glyphWidth && y < glyphHeight && glyphs.Lit(code, x, y) ? look.Fore : look.Back;
    }
}

void Renderer::DrawGraphics(const VideoView& view, Picture& out) const {
    uint32_t lit = PcPalette[view.GraphicsForeground & 15];
    for (int row = 0; row < PictureHeight; ++row) {
        // Each row's start is looked up, because the rows need not follow one another in the
        // buffer. The highest bit of a byte is its leftmost pixel: x = 10 is bit 5 of byte 1.
        const uint8_t* bytes = view.Graphics + GraphicsRowOffset(row);
        for (int copy = 0; copy < 2; ++copy) {
            uint32_t* line = out.Pixels.data() + static_cast<size_t>(BorderPixels + 2 * row + copy) * out.Width +
                             BorderPixels;
            for (int x = 0; x < PictureWidth; ++x)
                line[x] = (bytes[x / 8] >> (7 - x % 8) & 1) != 0 ? lit : Black;
        }
    }
}

// Compares the view with the copies kept from the last call and draws only the differences, so out
// must be the same picture, unaltered, from call to call. After putting another picture in its
// place, call Forget, as only a changed size is noticed here.
PixelRect Renderer::Render(const VideoView& view, const GlyphSet& glyphs, BlinkPhases phases, Picture& out) {
    int width = PictureWidthOf(view.Mode);
    int height = PictureHeightOf(view.Mode);
    bool text = IsTextMode(view.Mode) && view.Text != nullptr;
    bool graphics = view.Mode == 6 && view.Graphics != nullptr;
    // Glyph sets are compared by address, so one altered in place needs a Forget to show.
    bool full = !Valid || view.Mode != Mode || view.Border != Border || out.Width != width ||
                out.Height != height || (text && &glyphs != Glyphs);
    PixelRect changed;
    if (full) {
        out.Width = width;
        out.Height = height;
        // The border colour goes over everything first. The branches below then paint the inside,
        // which leaves the margin.
        out.Pixels.assign(static_cast<size_t>(width) * height, PcPalette[view.Border & 15]);
        changed = PixelRect{0, 0, width, height};
    }
    if (text) {
        bool cursorShown = phases.CursorShown && !CursorHidden(view.CursorShape);
        bool cursorMoved = full || cursorShown != CursorDrawn ||
                           (cursorShown && (view.CursorCol != CursorCol || view.CursorRow != CursorRow ||
                                            view.CursorShape != CursorShape));
        // Must be read before CursorDrawn is overwritten on the next line, as it says whether an
        // old cursor has to be erased. After a full repaint there is none.
        bool cursorWasDrawn = !full && CursorDrawn;
        CursorDrawn = cursorShown;
        bool blinkTurned = phases.CharactersShown != Phases.CharactersShown;
        int cellWidth = CellWidthOf(view.Mode);
        int cellHeight = CellHeightOf(view.Mode);
        for (int row = 1; row <= ScreenRows; ++row) {
            size_t rowStart = static_cast<size_t>((row - 1) * ScreenCols * 2);
            bool rowSame = !full && std::memcmp(view.Text + rowStart, Text.data() + rowStart, ScreenCols * 2) == 0;
            bool rowHasCursor = cursorMoved && ((cursorShown && row == view.CursorRow) ||
                                                (cursorWasDrawn && row == CursorRow));
            // A row is passed over only if its bytes match, no blink phase has turned and no
            // cursor came or went there. This spares an idle screen the look at every cell.
            if (rowSame && !blinkTurned && !rowHasCursor)
                continue;
            for (int col = 1; col <= ScreenCols; ++col) {
                size_t at = rowStart + static_cast<size_t>((col - 1) * 2);
                bool same = !full && view.Text[at] == Text[at] && view.Text[at + 1] == Text[at + 1];
                bool blinks = blinkTurned && (view.Text[at + 1] & 0x80) != 0;
                // A moved cursor touches two cells, the one it left and the one it entered. Their
                // bytes may be unchanged, so comparing the text alone would leave the old cursor
                // standing.
                bool cursorCell = cursorMoved && ((cursorShown && col == view.CursorCol && row == view.CursorRow) ||
                                                  (cursorWasDrawn && col == CursorCol && row == CursorRow));
                if (same && !blinks && !cursorCell)
                    continue;
                DrawCell(view, glyphs, phases, col, row, out);
                changed = Unite(changed, PixelRect{BorderPixels + (col - 1) * cellWidth,
                                                   BorderPixels + (row - 1) * cellHeight, cellWidth, cellHeight});
            }
        }
        // Copied only after the loop, which compares against the previous text throughout.
        std::memcpy(Text.data(), view.Text, ScreenBytes);
        Glyphs = &glyphs;
    } else if (graphics) {
        // There is no finer step here: one changed byte or a new foreground redraws the whole
        // picture.
        if (full || view.GraphicsForeground != GraphicsForeground ||
            std::memcmp(view.Graphics, Graphics.data(), GraphicsBytes) != 0) {
            DrawGraphics(view, out);
            changed = Unite(changed, PixelRect{BorderPixels, BorderPixels, PictureWidth, 2 * PictureHeight});
        }
        std::memcpy(Graphics.data(), view.Graphics, GraphicsBytes);
    } else if (full) {
        // With neither text nor graphics to show, the inside is black within the border.
        Fill(out, BorderPixels, BorderPixels, width - 2 * BorderPixels, height - 2 * BorderPixels, Black);
    }
    Valid = true;
    Mode = view.Mode;
    Border = view.Border;
    GraphicsForeground = view.GraphicsForeground;
    Phases = phases;
    CursorCol = view.CursorCol;
    CursorRow = view.CursorRow;
    CursorShape = view.CursorShape;
    return changed;
}

Picture RenderView(const VideoView& view, const GlyphSet& glyphs, BlinkPhases phases) {
    Picture picture;
    Renderer renderer;
    renderer.Render(view, glyphs, phases, picture);
    return picture;
}

std::string ScreenText(const uint8_t* text) {
    std::string out;
    for (int row = 0; row < ScreenRows; ++row) {
        std::string line;
        for (int col = 0; col < ScreenCols; ++col)
            line += static_cast<char>(text[(row * ScreenCols + col) * 2]);
        // Trimming comes before the conversion, while each character is still one byte. Codes 0
        // and FFh look blank on the PC as well as the space. An empty row still gives its newline.
        while (!line.empty() && (line.back() == ' ' || line.back() == 0 || line.back() == '\xFF'))
            line.pop_back();
        out += Cp437ToUtf8(line) + "\n";
    }
    return out;
}

// Mended: a window smaller than the picture shows it shrunk; it used to show it at
// scale 1, its header and status lines cut off.
PicturePlace PlacePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PicturePlace place;
    // An empty picture gets a place of size 0, which also keeps the divisions below from dividing
    // by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return place;
    // Whole division rounds down: a 1400 x 900 window and a 656 x 416 picture give the smaller of
    // 2 and 2, so 1312 x 832 at 44, 34.
    place.Scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (place.Scale >= 1) {
        place.Width = pictureWidth * place.Scale;
        place.Height = pictureHeight * place.Scale;
    } else if (static_cast<long>(windowWidth) * pictureHeight <= static_cast<long>(windowHeight) * pictureWidth) {
        // The window is the narrower in proportion, found by cross-multiplying to avoid fractions.
        // For a 400 x 300 window and a 656 x 416 picture, 166400 <= 196800, so the width is 400
        // and the height 253. Neither side falls below 1, even in a window of size 0.
        place.Width = std::max(1, windowWidth);
        place.Height = std::max(1, static_cast<int>(long{place.Width} * pictureHeight / pictureWidth));
    } else {
        place.Height = std::max(1, windowHeight);
        place.Width = std::max(1, static_cast<int>(long{place.Height} * pictureWidth / pictureHeight));
    }
    place.X = (windowWidth - place.Width) / 2;
    place.Y = (windowHeight - place.Height) / 2;
    return place;
}

Picture ShrinkPicture(const Picture& picture, int width, int height) {
    Picture small;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the picture is empty.
    small.Width = std::clamp(width, 1, std::max(1, picture.Width));
    small.Height = std::clamp(height, 1, std::max(1, picture.Height));
    small.Pixels.assign(static_cast<size_t>(small.Width) * small.Height, 0);
    if (picture.Width <= 0 || picture.Height <= 0)
        return small;
    for (int y = 0; y < small.Height; ++y) {
        int y0 = y * picture.Height / small.Height;
        // Each range starts where the one before ended, so every source pixel is counted exactly
        // once. Shrinking 656 columns to 400, column 0 covers source column 0 and column 1 covers
        // 1 and 2.
        int y1 = std::max(y0 + 1, (y + 1) * picture.Height / small.Height);
        for (int x = 0; x < small.Width; ++x) {
            int x0 = x * picture.Width / small.Width;
            int x1 = std::max(x0 + 1, (x + 1) * picture.Width / small.Width);
            uint32_t sums[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    uint32_t pixel = picture.At(sx, sy);
                    sums[0] += pixel >> 16 & 0xFF;
                    sums[1] += pixel >> 8 & 0xFF;
                    sums[2] += pixel & 0xFF;
                }
            auto count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            // Adding half the count rounds to the nearest value: 255 and 0 average to 128.
            auto mean = [&](int channel) { return (sums[channel] + count / 2) / count; };
            small.Pixels[static_cast<size_t>(y) * small.Width + x] = mean(0) << 16 | mean(1) << 8 | mean(2);
        }
    }
    return small;
}

}  // namespace km3
