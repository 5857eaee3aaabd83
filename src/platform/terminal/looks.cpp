// The looks of PC attributes and the glyphs of PC characters on a terminal.

#include "platform/terminal/looks.h"

#include "platform/cp437.h"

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

}   // namespace

DisplayModel ChooseModel(bool mono, bool noColourAsked, int colours) {
    if (mono)
        return DisplayModel::Mono;
    if (noColourAsked)
        return DisplayModel::NoColour;
    if (colours >= 0x1000000)
        return DisplayModel::Direct;
    if (colours >= 16)
        return DisplayModel::Sixteen;
    if (colours >= 8)
        return DisplayModel::Eight;
    return DisplayModel::NoColour;
}

int TerminalColour(int pcColour, DisplayModel model) {
    int colour = pcColour & 0x0F;
    switch (model) {
    case DisplayModel::Eight:
        return AnsiOrder.at(colour & 7);
    case DisplayModel::Sixteen:
        return AnsiOrder.at(colour & 7) + (colour & 8);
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
// and shaded areas keep their shape on the screen.
char AsciiStandIn(uint8_t code) {
    if (code >= 32 && code <= 126)
        return static_cast<char>(code);
    switch (code) {
    case 16: case 26: return '>';
    case 17: case 27: return '<';
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 128: return 'C';
    case 129: case 150: case 151: case 163: case 230: return 'u';
    case 130: case 136: case 137: case 138: return 'e';
    case 131: case 132: case 133: case 134: case 160: return 'a';
    case 135: return 'c';
    case 139: case 140: case 141: case 161: return 'i';
    case 142: case 143: return 'A';
    case 144: case 145: case 146: return 'E';
    case 147: case 148: case 149: case 162: return 'o';
    case 152: return 'y';
    case 153: return 'O';
    case 154: return 'U';
    case 164: return 'n';
    case 165: return 'N';
    case 168: return '?';
    case 169: case 170: return '+';
    case 179: case 186: return '|';
    case 196: case 205: return '-';
    case 225: return 'B';
    case 248: return '.';
    case 176: case 177: case 178: case 219: case 220: case 221: case 222: case 223: case 254:
        return '#';
    default:
        break;
    }
    if (code >= 180 && code <= 218)
        return '+';
    return ' ';
}

GlyphTable GlyphsOf(bool utf8) {
    GlyphTable glyphs;
    for (int code = 0; code < 256; ++code) {
        auto pc = static_cast<uint8_t>(code);
        glyphs[static_cast<size_t>(code)] = utf8 ? Cp437ToUnicode(pc) : static_cast<char32_t>(AsciiStandIn(pc));
    }
    return glyphs;
}

}
