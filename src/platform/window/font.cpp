// Font files to glyphs. A PSF font is outside input: every read is checked against
// the bytes loaded, and a glyph is taken only when it lies wholly inside them.

#include "platform/window/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "platform/cp437.h"
#include "platform/outfile.h"

#ifndef KM3_PC_FONT_DIR
#define KM3_PC_FONT_DIR "/usr/share/fonts/pc"
#endif

namespace km3 {

namespace {

// Blank cells need no glyph: the NUL, the space and the no-break space.
bool Blank(uint8_t code) { return code == 0 || code == 32 || code == 255; }

// Bits holds the cells in code order, each row by row: in 8 x 16 cells, code 65 at x 3, y 2 is
// element (65 * 16 + 2) * 8 + 3 = 8339. Pixels outside the cell are dropped here, which
// LoadTrueType counts on. Nothing here darkens a pixel, so a cell must start dark.
void SetLit(GlyphSet& glyphs, uint8_t code, int x, int y) {
    if (x >= 0 && y >= 0 && x < glyphs.CellWidth && y < glyphs.CellHeight)
        glyphs.Bits[(static_cast<size_t>(code) * glyphs.CellHeight + y) * glyphs.CellWidth + x] = 1;
}

// One element a pixel for all 256 codes, 256 * 8 * 16 = 32768 in 8 x 16 cells, so that SetLit can
// index with any code unchecked.
GlyphSet EmptyGlyphs(int cellWidth, int cellHeight) {
    GlyphSet glyphs;
    glyphs.CellWidth = cellWidth;
    glyphs.CellHeight = cellHeight;
    glyphs.Bits.assign(static_cast<size_t>(256) * cellWidth * cellHeight, 0);
    return glyphs;
}

// The monochrome adapter's line characters (C0h-DFh) run on into the ninth column of
// a cell; a font drawn eight pixels wide gets that column as the hardware made it.
void ExtendLineCharacter(GlyphSet& glyphs, uint8_t code, int drawnWidth) {
    // A drawn width that reaches the cell's leaves no column to fill. Otherwise the last drawn
    // column is repeated to the right edge: 8 pixels in a cell of 9 copy column 7 to column 8.
    if (code < 0xC0 || code > 0xDF || drawnWidth <= 0 || drawnWidth >= glyphs.CellWidth)
        return;
    for (int y = 0; y < glyphs.CellHeight; ++y)
        if (glyphs.Lit(code, drawnWidth - 1, y))
            for (int x = drawnWidth; x < glyphs.CellWidth; ++x)
                SetLit(glyphs, code, x, y);
}

// ---- Stand-ins ----

// The arms of the box characters B3h..DAh: up, right, down, left; 1 single, 2 double.
constexpr std::array<std::array<uint8_t, 4>, 40> BoxArms = {{
    {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 1, 2}, {2, 0, 2, 2},
    {2, 0, 2, 0}, {0, 0, 2, 2}, {2, 0, 0, 2}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 1}, {1, 1, 0, 0},
    {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 2, 1, 0}, {2, 1, 2, 0},
    {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 2, 0, 2}, {0, 2, 2, 2}, {2, 2, 2, 0}, {0, 2, 0, 2}, {2, 2, 2, 2},
    {1, 2, 0, 2}, {2, 1, 0, 1}, {0, 2, 1, 2}, {0, 1, 2, 1}, {2, 1, 0, 0}, {1, 2, 0, 0}, {0, 2, 1, 0},
    {0, 1, 2, 0}, {2, 1, 2, 1}, {1, 2, 1, 2}, {1, 0, 0, 1}, {0, 1, 1, 0},
}};

// The code must lie in B3h..DAh, as it indexes BoxArms unchecked; DrawStandIn sees to that. C4h,
// for example, is entry 17, {0, 1, 0, 1}: a single line to the right and left. Kind 0 draws
// nothing.
void DrawBox(GlyphSet& glyphs, uint8_t code) {
    const auto& arms = BoxArms[code - 0xB3];
    // An 8 x 16 cell gives cx 3 and cy 7. A double line skips that middle and lights both sides of
    // it: columns 2 and 4, or rows 6 and 8.
    int cx = (glyphs.CellWidth - 1) / 2;
    int cy = (glyphs.CellHeight - 1) / 2;
    auto vertical = [&](int kind, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            if (kind == 1)
                SetLit(glyphs, code, cx, y);
            if (kind == 2) {
                SetLit(glyphs, code, cx - 1, y);
                SetLit(glyphs, code, cx + 1, y);
            }
        }
    };
    auto horizontal = [&](int kind, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) {
            if (kind == 1)
                SetLit(glyphs, code, x, cy);
            if (kind == 2) {
                SetLit(glyphs, code, x, cy - 1);
                SetLit(glyphs, code, x, cy + 1);
            }
        }
    };
    // Each arm runs one pixel past the centre, to the far rail of a double line, so that corners
    // close. For C9h, double to the right and down, the rows start at x 2 and the columns at y 6,
    // and the outer corner meets at (2, 6).
    vertical(arms[0], 0, cy + 1);
    horizontal(arms[1], cx - 1, glyphs.CellWidth - 1);
    vertical(arms[2], cy - 1, glyphs.CellHeight - 1);
    horizontal(arms[3], 0, cx + 1);
}

}  // namespace

void DrawStandIn(GlyphSet& glyphs, uint8_t code) {
    int width = glyphs.CellWidth;
    int height = glyphs.CellHeight;
    // SetLit can only light pixels, so the code's own cell is cleared first; a blank code then
    // simply stays dark.
    std::fill_n(glyphs.Bits.begin() + static_cast<ptrdiff_t>(code) * width * height, width * height, 0);
    if (Blank(code))
        return;
    if (code >= 0xB3 && code <= 0xDA) {
        DrawBox(glyphs, code);
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool lit = false;
            switch (code) {
            case 0xB0: lit = x % 2 == 0 && y % 2 == 0; break;
            case 0xB1: lit = (x + y) % 2 == 0; break;
            case 0xB2: lit = !(x % 2 == 0 && y % 2 == 0); break;
            case 0xDB: lit = true; break;
            case 0xDC: lit = y >= height / 2; break;
            // The halves share one dividing line, so DDh and DEh, like DFh and DCh, fill the cell
            // between them without gap or overlap even at odd sizes: at width 9 they take columns
            // 0-3 and 4-8.
            case 0xDD: lit = x < width / 2; break;
            case 0xDE: lit = x >= width / 2; break;
            case 0xDF: lit = y < height / 2; break;
            case 0xFE: lit = x >= width / 4 && x < width - width / 4 && y >= height / 4 && y < height - height / 4; break;
            // A hollow box, which no character of the set looks like.
            default: lit = x >= 1 && x <= width - 2 && y >= 2 && y <= height - 3 &&
                           (x == 1 || x == width - 2 || y == 2 || y == height - 3); break;
            }
            if (lit)
                SetLit(glyphs, code, x, y);
        }
    }
}

std::string DefaultFontPath(int mode) {
    return std::string(KM3_PC_FONT_DIR) + (mode == 7 ? "/Px_IBM_MDA.ttf" : "/Px_IBM_VGA8.ttf");
}

// ---- PSF ----

LoadedFont LoadPsfFont(const std::vector<uint8_t>& bytes, int cellWidth, int cellHeight) {
    // Header fields and version 1 table entries are read through this check, so a file that ends
    // early throws instead of being read past its end.
    auto byteAt = [&](size_t at) -> uint32_t {
        if (at >= bytes.size())
            throw FontError("the PSF font is cut short");
        return bytes[at];
    };
    auto word32 = [&](size_t at) { return byteAt(at) | byteAt(at + 1) << 8 | byteAt(at + 2) << 16 | byteAt(at + 3) << 24; };
    size_t glyphStart = 0;
    size_t glyphCount = 0;
    size_t glyphBytes = 0;
    int width = 8;
    int height = 0;
    bool hasTable = false;
    bool version2 = false;
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86) {
        version2 = true;
        glyphStart = word32(8);
        hasTable = (word32(12) & 1) != 0;
        glyphCount = word32(16);
        glyphBytes = word32(20);
        // A value too large for int comes out negative here and is refused by the range check
        // below.
        height = static_cast<int>(word32(24));
        width = static_cast<int>(word32(28));
    } else if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
        uint32_t mode = byteAt(2);
        glyphStart = 4;
        glyphCount = (mode & 1) != 0 ? 512 : 256;
        hasTable = (mode & 6) != 0;
        height = static_cast<int>(byteAt(3));
        glyphBytes = static_cast<size_t>(height);
    } else {
        throw FontError("not a TrueType or PSF font");
    }
    // Rows are padded to whole bytes, so 9 pixels take 2. The clamp keeps a negative width from
    // turning into a huge size before the test below refuses it.
    size_t rowBytes = (static_cast<size_t>(std::max(width, 0)) + 7) / 8;
    // Past this test each glyph lies wholly inside bytes, which lets the drawing below read them
    // without byteAt. The order matters: glyphStart is compared with the size before being
    // subtracted from it, or the difference could wrap. glyphBytes may exceed what the rows need;
    // it is then just the distance between glyphs.
    if (width <= 0 || height <= 0 || width > 64 || height > 64 || glyphCount == 0 || glyphCount > 65536 ||
        glyphBytes < rowBytes * static_cast<size_t>(height) || glyphStart > bytes.size() ||
        glyphCount * glyphBytes > bytes.size() - glyphStart)
        throw FontError("the PSF font's header does not fit its bytes");

    // The glyph of each Unicode character, from the table after the glyphs.
    std::map<char32_t, size_t> glyphOf;
    if (hasTable) {
        size_t at = glyphStart + glyphCount * glyphBytes;
        // The table holds one list of characters for each glyph, in glyph order. A version 2 table
        // that ends early leaves the remaining glyphs without characters; an unfinished version 1
        // list throws from byteAt.
        for (size_t glyph = 0; glyph < glyphCount && at < bytes.size(); ++glyph) {
            bool inSequence = false;
            if (version2) {
                while (at < bytes.size() && bytes[at] != 0xFF) {
                    // From FEh to the end of the list come sequences of characters, which no
                    // single code page character can match, so they are decoded only to step over
                    // them.
                    if (bytes[at] == 0xFE) {
                        inSequence = true;
                        ++at;
                        continue;
                    }
                    std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + at, bytes.size() - at);
                    size_t pos = 0;
                    auto glyphCode = NextUtf8(rest, pos);
                    if (!glyphCode)
                        throw FontError("the PSF font's character table is damaged");
                    // emplace keeps what is there: a character listed by two glyphs belongs to the
                    // first.
                    if (!inSequence)
                        glyphOf.emplace(*glyphCode, glyph);
                    at += pos;
                }
                ++at;
            } else {
                for (;;) {
                    uint32_t value = byteAt(at) | byteAt(at + 1) << 8;
                    at += 2;
                    if (value == 0xFFFF)
                        break;
                    if (value == 0xFFFE)
                        inSequence = true;
                    else if (!inSequence)
                        glyphOf.emplace(static_cast<char32_t>(value), glyph);
                }
            }
        }
    }

    LoadedFont font;
    font.Glyphs = EmptyGlyphs(cellWidth, cellHeight);
    for (int code = 0; code < 256; ++code) {
        auto pc = static_cast<uint8_t>(code);
        std::optional<size_t> glyph;
        // With a table only the character decides, not the glyph's place; a font of 512 glyphs
        // without one gives its first 256.
        if (hasTable) {
            if (auto found = glyphOf.find(Cp437ToUnicode(pc)); found != glyphOf.end())
                glyph = found->second;
        } else if (static_cast<size_t>(code) < glyphCount) {
            glyph = static_cast<size_t>(code);   // without a table, the glyphs stand in code page order
        }
        if (!glyph) {
            if (!Blank(pc))
                ++font.Missing;
            DrawStandIn(font.Glyphs, pc);
            continue;
        }
        const uint8_t* bits = bytes.data() + glyphStart + *glyph * glyphBytes;
        // The leftmost pixel is the highest bit: x 10 is in the row's second byte, shifted right
        // by 7 - 2 = 5.
        auto lit = [&](int x, int y) {
            return (bits[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] >> (7 - x % 8) & 1) != 0;
        };
        // Only a lit pixel outside the cell counts as a cut, so a large font with empty margins
        // there is not reported. The loops stop at the first one, and a character counts once.
        if (width > cellWidth || height > cellHeight) {
            bool outside = false;
            for (int y = 0; y < height && !outside; ++y)
                for (int x = 0; x < width && !outside; ++x)
                    outside = (x >= cellWidth || y >= cellHeight) && lit(x, y);
            font.Cut += outside ? 1 : 0;
        }
        for (int y = 0; y < std::min(height, cellHeight); ++y)
            for (int x = 0; x < std::min(width, cellWidth); ++x)
                if ((bits[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] >> (7 - x % 8) & 1) != 0)
                    SetLit(font.Glyphs, pc, x, y);
        ExtendLineCharacter(font.Glyphs, pc, width);
    }
    return font;
}

// ---- TrueType ----

namespace {

// From the file's bytes as read, so that the file is opened once.
LoadedFont LoadTrueType(const std::vector<uint8_t>& bytes, int cellWidth, int cellHeight) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw FontError("FreeType cannot start");
    FT_Face face = nullptr;
    // FreeType does not copy the bytes, so the vector must outlive the face; it does, since the
    // face is released before this returns.
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw FontError("not a font FreeType can read");
    }
    LoadedFont font;
    font.Glyphs = EmptyGlyphs(cellWidth, cellHeight);
    font.Monospaced = FT_IS_FIXED_WIDTH(face);
    // The size at which the font's line (ascender to descender) is the cell's height:
    // a pixel font's own size, at which each of its squares is one pixel.
    long lineUnits = face->ascender - face->descender;
    long pixelsPerEm = cellHeight;
    // Scales the cell's height by em over line, adding half the divisor to round: for 14 pixels,
    // an em of 2000 and a line of 2400 units, (28000 + 1200) / 2400 gives 12. A font of fixed
    // bitmap sizes is asked for the cell's height itself, and refused below if it has no such
    // size.
    if (FT_IS_SCALABLE(face) && lineUnits > 0)
        pixelsPerEm = (static_cast<long>(cellHeight) * face->units_per_EM + lineUnits / 2) / lineUnits;
    if (pixelsPerEm <= 0 || pixelsPerEm > 256 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw FontError("the font cannot be drawn " + std::to_string(cellHeight) + " pixels high");
    }
    // FreeType's metrics are in 64ths of a pixel; adding 32 before the shift rounds, so 830
    // becomes 13.
    int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    for (int code = 0; code < 256; ++code) {
        auto pc = static_cast<uint8_t>(code);
        FT_UInt index = FT_Get_Char_Index(face, Cp437ToUnicode(pc));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
            if (!Blank(pc))
                ++font.Missing;
            DrawStandIn(font.Glyphs, pc);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        int left = slot->bitmap_left;
        // bitmap_top counts upwards from the baseline, while rows count down from the cell's top:
        // with an ascender of 13, a glyph reaching 10 above the baseline starts at row 3.
        int top = ascender - slot->bitmap_top;
        bool cut = false;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                bool lit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8) & 1) != 0
                                                                  : row[x] >= 128;
                if (!lit)
                    continue;
                int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
                // Drawn at the cell's height, a font overruns it at most by a row of
                // rounding (the PC font's own Y does): only a font too wide is cut.
                cut = cut || px < 0 || px >= cellWidth;
                SetLit(font.Glyphs, pc, px, py);
            }
        }
        font.Cut += cut ? 1 : 0;
        // The advance, not the bitmap's width, tells how wide the character was drawn, as the
        // bitmap leaves out empty margins.
        ExtendLineCharacter(font.Glyphs, pc, static_cast<int>((slot->advance.x + 32) >> 6));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return font;
}

}  // namespace

// Mended: a FIFO or a device named as the font is refused at once, by its kind told
// before any open and an open that never waits; the open used to wait for a writer.
LoadedFont LoadFont(const std::string& path, int cellWidth, int cellHeight) {
    struct stat info {};
    // A failed stat is not reported here; the open below gives the reason.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw FontError(NotRegularReason(info.st_mode));
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FontError(std::strerror(errno));
    // The name may lead to another file by now, so the kind is checked again on the descriptor
    // itself.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::string reason = S_ISREG(info.st_mode) ? std::strerror(errno) : NotRegularReason(info.st_mode);
        ::close(fd);
        throw FontError(reason);
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    // The limit of 64 MiB is tested before each read, so the last one may carry the total past it
    // by less than a buffer.
    while (bytes.size() < (64u << 20)) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Taken before close, which may change errno.
            std::string reason = std::strerror(errno);
            ::close(fd);
            throw FontError(reason);
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    // Two bytes settle the loader; LoadPsfFont then tests version 2's full signature. Anything
    // else, an empty file included, goes to FreeType, whose refusal becomes a FontError.
    bool psf = bytes.size() >= 2 && ((bytes[0] == 0x36 && bytes[1] == 0x04) || (bytes[0] == 0x72 && bytes[1] == 0xB5));
    if (psf)
        return LoadPsfFont(bytes, cellWidth, cellHeight);
    return LoadTrueType(bytes, cellWidth, cellHeight);
}

std::vector<std::string> FontNotices(const std::string& shownPath, const LoadedFont& font, int cellWidth,
                                     int cellHeight) {
    std::vector<std::string> notices;
    // Mended: "lacks 1 character", not "1 characters".
    if (font.Missing == 1)
        notices.push_back("km3: the font " + shownPath +
                          " lacks 1 character of code page 437; a stand-in is drawn for it");
    else if (font.Missing > 1)
        notices.push_back("km3: the font " + shownPath + " lacks " + std::to_string(font.Missing) +
                          " characters of code page 437; stand-ins are drawn for them");
    // Mended: a font whose letters the cell cuts was taken silently.
    if (font.Cut > 0 || !font.Monospaced) {
        std::string cell = std::to_string(cellWidth) + " x " + std::to_string(cellHeight) + " pixels";
        std::string notice = "km3: the font " + shownPath;
        // A font that is not monospaced is reported even when nothing is cut, and that wording
        // wins when both hold; the number cut is added to either.
        notice += font.Monospaced ? " is larger than the cell of " + cell
                                  : " is not monospaced; each character is drawn in a cell of " + cell;
        if (font.Cut == 1)
            notice += "; 1 character is cut at its edges";
        else if (font.Cut > 1)
            notice += "; " + std::to_string(font.Cut) + " characters are cut at its edges";
        notices.push_back(notice);
    }
    return notices;
}

}  // namespace km3
