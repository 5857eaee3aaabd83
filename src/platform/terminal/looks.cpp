// The looks of PC attributes and the glyphs of PC characters on a terminal.

#include "platform/terminal/looks.h"

#include "platform/cp437.h"

#include <cstdio>
#include <cwchar>
#include <limits>
#include <string_view>

namespace km3 {

namespace {

// The PC's text palette as 0xRRGGBB.
constexpr std::array<int, 16> PcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// PC colour (low three bits) to ANSI colour.
constexpr std::array<int, 8> AnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

int Lightness(int pcColour) {
    int rgb = PcPalette.at(pcColour);
    return 299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF);
}

// The colour of the 256-colour palette nearest to the PC colour: of the cube (16 +
// 36 r + 6 g + b, each of r, g, b one of six levels) or of the grey ramp (232 ... 255,
// grey 8 + 10 n).
int NearestOf256(int pcColour) {
    static const std::array<int, 16> Nearest = [] {
        static constexpr std::array<int, 6> Levels = {0, 95, 135, 175, 215, 255};
        std::array<int, 16> nearest{};
        for (size_t pc = 0; pc < nearest.size(); ++pc) {
            int rgb = PcPalette.at(pc);
            int bestDistance = std::numeric_limits<int>::max();
            auto consider = [&](int index, int r, int g, int b) {
                int dr = r - (rgb >> 16), dg = g - ((rgb >> 8) & 0xFF), db = b - (rgb & 0xFF);
                if (dr * dr + dg * dg + db * db < bestDistance) {
                    bestDistance = dr * dr + dg * dg + db * db;
                    nearest.at(pc) = index;
                }
            };
            for (size_t r = 0; r < 6; ++r)
                for (size_t g = 0; g < 6; ++g)
                    for (size_t b = 0; b < 6; ++b)
                        consider(static_cast<int>(16 + 36 * r + 6 * g + b), Levels.at(r), Levels.at(g), Levels.at(b));
            for (int n = 0; n < 24; ++n)
                consider(232 + n, 8 + 10 * n, 8 + 10 * n, 8 + 10 * n);
        }
        return nearest;
    }();
    return Nearest.at(static_cast<size_t>(pcColour));
}

}   // namespace

DisplayModel ChooseModel(bool mono, bool noColourAsked, int colours, bool directAnnounced) {
    if (mono)
        return DisplayModel::Mono;
    if (noColourAsked)
        return DisplayModel::NoColour;
    if (colours >= 0x1000000 || (directAnnounced && colours >= 8))
        return DisplayModel::Direct;
    if (colours >= 256)
        return DisplayModel::Cube;
    if (colours >= 16)
        return DisplayModel::Sixteen;
    if (colours >= 8)
        return DisplayModel::Eight;
    return DisplayModel::NoColour;
}

bool AnnouncesDirectColour(const char* colorTerm) {
    if (colorTerm == nullptr)
        return false;
    std::string_view value(colorTerm);
    return value == "truecolor" || value == "24bit";
}

int TerminalColour(int pcColour, DisplayModel model) {
    int colour = pcColour & 0x0F;
    switch (model) {
    case DisplayModel::Eight:
        return AnsiOrder.at(colour & 7);
    case DisplayModel::Sixteen:
        return AnsiOrder.at(colour & 7) + (colour & 8);
    case DisplayModel::Cube:
        return NearestOf256(colour);
    case DisplayModel::Direct:
        return PcPalette.at(colour);
    case DisplayModel::Mono:
    case DisplayModel::NoColour:
        break;
    }
    return -1;
}

CellLook LookOf(uint8_t attr, DisplayModel model) {
    int foreground = attr & 0x0F;
    int background = (attr >> 4) & 0x07;
    CellLook look;
    look.Blink = (attr & 0x80) != 0;
    switch (model) {
    case DisplayModel::Mono: {
        // The monochrome adapter knows only a few patterns: nothing, underline,
        // reverse and normal, each with or without intensity.
        int ink = attr & 0x07;
        if (ink == 0 && background == 0) {
            look.Invisible = true;
            look.Blink = false;
            return look;
        }
        look.Reverse = background == 7 && ink != 7;
        look.Underline = ink == 1 && !look.Reverse;
        look.Bold = (attr & 0x08) != 0;
        return look;
    }
    case DisplayModel::NoColour:
        if (foreground == background) {
            look.Invisible = true;
            look.Blink = false;
            return look;
        }
        look.Bold = foreground >= 8;
        look.Reverse = Lightness(background) > Lightness(foreground);
        return look;
    case DisplayModel::Eight:
        look.Bold = foreground >= 8;
        [[fallthrough]];
    case DisplayModel::Sixteen:
    case DisplayModel::Cube:
    case DisplayModel::Direct:
        look.Foreground = TerminalColour(foreground, model);
        look.Background = TerminalColour(background, model);
        return look;
    }
    return look;
}

LookTable LooksOf(DisplayModel model) {
    LookTable looks;
    for (int attr = 0; attr < 256; ++attr)
        looks[static_cast<size_t>(attr)] = LookOf(static_cast<uint8_t>(attr), model);
    return looks;
}

// The printer's stand-ins, except that blocks and shades show as "#" so that bars
// and shaded areas keep their shape on the screen, and that the characters the printer
// leaves out show as the nearest ASCII character: on the screen only a blank stays a
// blank.
char AsciiStandIn(uint8_t code) {
    if (code >= 32 && code <= 126)
        return static_cast<char>(code);
    switch (code) {
    case 16: case 26: case 175: case 242: return '>';
    case 17: case 27: case 174: case 243: return '<';
    case 24: case 30: case 127: return '^';
    case 25: case 31: case 251: return 'v';
    case 128: return 'C';
    case 129: case 150: case 151: case 163: case 230: return 'u';
    case 130: case 136: case 137: case 138: case 238: return 'e';
    case 131: case 132: case 133: case 134: case 160: case 166: case 224: return 'a';
    case 135: case 155: return 'c';
    case 139: case 140: case 141: case 161: return 'i';
    case 142: case 143: return 'A';
    case 144: case 145: case 146: return 'E';
    case 147: case 148: case 149: case 162: case 167: case 1: case 2: case 9: return 'o';
    case 152: return 'y';
    case 153: case 233: case 234: return 'O';
    case 154: return 'U';
    case 164: return 'n';
    case 165: return 'N';
    case 168: return '?';
    case 169: case 170: case 241: return '+';
    case 179: case 186: case 18: case 23: case 244: case 245: return '|';
    case 196: case 205: case 29: return '-';
    case 225: return 'B';
    case 248: case 249: case 250: return '.';
    case 176: case 177: case 178: case 219: case 220: case 221: case 222: case 223: case 254:
    case 8: case 10: case 22:
        return '#';
    case 19: case 173: return '!';
    case 20: case 158: return 'P';
    case 21: case 228: return 'S';
    case 28: case 156: return 'L';
    case 157: return 'Y';
    case 159: case 237: return 'f';
    case 171: case 172: case 246: return '/';
    case 226: return 'G';
    case 227: return 'p';
    case 229: return 's';
    case 231: return 't';
    case 232: return 'F';
    case 235: return 'd';
    case 236: return '8';
    case 239: case 252: return 'n';
    case 240: return '=';
    case 247: return '~';
    case 253: return '2';
    case 0: case 255: return ' ';
    default:
        break;
    }
    if (code >= 180 && code <= 218)
        return '+';
    return '*';   // the card suits, notes and other signs
}

int LocaleByte(char32_t glyph) {
    int byte = std::wctob(static_cast<wint_t>(glyph));
    return byte == EOF ? -1 : byte;
}

GlyphTable GlyphsOf(bool utf8, int (*byteOf)(char32_t)) {
    GlyphTable glyphs;
    for (int code = 0; code < 256; ++code) {
        auto pc = static_cast<uint8_t>(code);
        char32_t glyph = Cp437ToUnicode(pc);
        if (!utf8) {
            // The locale's own character where it is printable, never a control;
            // otherwise the stand-in.
            int byte = byteOf(glyph);
            bool printable = byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte >= 0xA0);
            glyph = printable ? static_cast<char32_t>(byte) : static_cast<char32_t>(AsciiStandIn(pc));
        }
        glyphs[static_cast<size_t>(code)] = glyph;
    }
    return glyphs;
}

}
