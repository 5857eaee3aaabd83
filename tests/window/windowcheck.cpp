// What the window tests compare pictures with: the renderer's pictures of text
// snapshots and of the start-up picture, and a search for a picture, scaled, in a
// screenshot of the whole screen.
//
// usage: window_check shots SNAPFILE DIR BORDERS
//                                              every DIR/snap-N.png is the picture of snapshot N
//                                              in the border colour BORDERS names for it (a
//                                              comma-separated list, one colour 0-15 a snapshot)
//        window_check render SNAPFILE N BORDER OUT.png [hidden|inner]
//                                              snapshot N's picture (border colour 0-15), with
//                                              the cursor hidden, or without the margin
//        window_check pixels PICTURE.png X Y W H
//                                              writes the W x H pixels from X, Y as RRGGBB,
//                                              a line of W for each row
//        window_check logo LOGO.png FG OUT.png  the window's picture of a --logo picture
//        window_check shrink IN.png W H OUT.png the picture shrunk to W x H, as a small window
//                                              shows it
//        window_check contains SCREEN.png SCALE PICTURE.png...
//                                              the screenshot holds one of the pictures at SCALE
//        window_check close WINDOW             asks the window to close, as a desktop's close
//                                              button does (WM_DELETE_WINDOW)
//        window_check clipboard                writes what the clipboard holds
// Exit status 0 when the check holds, 1 when it does not (with a line saying how), 2
// for a fault of the test itself.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc/graphics.h"
#include "platform/window/font.h"
#include "platform/window/render.h"
#include "platform/window/shots.h"

using namespace km3;

// In a file of its own, away from the X headers' macros.
int CloseWindow(const std::string& window);
// Returns the empty string when there is no X display, and also when no owner answers, so the
// caller cannot tell either case from an empty clipboard.
std::string ClipboardText();

namespace {

// Ends the process with status 2, which keeps a broken test setup apart from a check that fails
// with 1. It does not return, so callers need no value or branch after it.
[[noreturn]] void Fault(const std::string& message) {
    std::fprintf(stderr, "window_check: %s\n", message.c_str());
    std::exit(2);
}

// Reads in libpng's two steps: the first fills in the size from the header, the second decodes
// into a buffer made to fit. Either one failing ends the program through Fault, so a Picture that
// comes back is complete.
Picture ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        Fault("cannot read " + path + ": " + image.message);
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: three
    // bytes a pixel here, the layout the packing loop below relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
        Fault("cannot read " + path + ": " + image.message);
    Picture picture;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    // Widened to size_t before multiplying, so the product is not formed in int. Each pixel then
    // becomes 0xRRGGBB: the bytes AA 55 00 give 0xAA5500, the form in which the palette's colours
    // are compared.
    picture.Pixels.resize(static_cast<size_t>(picture.Width) * picture.Height);
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
        picture.Pixels[i] = static_cast<uint32_t>(bytes[3 * i]) << 16 | static_cast<uint32_t>(bytes[3 * i + 1]) << 8 |
                            bytes[3 * i + 2];
    return picture;
}

void WritePng(const Picture& picture, const std::string& path) {
    std::string error;
    if (!WritePicturePng(picture, path, error))
        Fault("cannot write " + path + ": " + error);
}

struct Snapshot {
    bool Graphics = false;
    int CursorCol = 1;
    int CursorRow = 1;
    bool CursorShown = false;
    // Character and attribute bytes in turn, as in the PC's text memory. All are zero at first,
    // and stay so for a graphics snapshot.
    std::vector<uint8_t> Text = std::vector<uint8_t>(ScreenBytes);
};

// Each snapshot is a header line. A text one is followed by a line of UTF-8 characters for each
// row, one separator line, and a line of hex attributes for each row. The reader keeps its place
// only by counting these lines, so a missing or extra one shows up as a bad header or character
// further on.
std::vector<Snapshot> ReadSnapshots(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        Fault("cannot read " + path);
    std::vector<Snapshot> snaps;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("=== snap ", 0) != 0)
            Fault("not a snapshot header: " + line);
        Snapshot snap;
        snap.Graphics = line.find("mode=graphics") != std::string::npos;
        size_t cursor = line.find("cursor=");
        std::sscanf(line.c_str() + cursor, "cursor=%d,%d", &snap.CursorCol, &snap.CursorRow);
        // The word counts only with a blank on both sides; otherwise the cursor stays hidden.
        snap.CursorShown = line.find(" shown ") != std::string::npos;
        // A graphics snapshot has no body: the next line read must already be another header.
        if (!snap.Graphics) {
            for (int row = 0; row < ScreenRows; ++row) {
                std::getline(in, line);
                size_t pos = 0;
                for (int col = 0; col < ScreenCols; ++col) {
                    // Columns are counted in characters, not bytes, as one character may take
                    // several bytes of UTF-8; pos carries the place in the line from cell to cell.
                    auto glyph = NextUtf8(line, pos);
                    auto code = glyph ? UnicodeToCp437(*glyph) : std::nullopt;
                    if (!code)
                        Fault("a character no code page 437 glyph stands for, in " + path);
                    // The blank of an empty cell and of the space look the same.
                    snap.Text[static_cast<size_t>((row * ScreenCols + col) * 2)] = *code;
                }
            }
            // Read only to step over it; its wording is not checked.
            std::getline(in, line);   // --- attributes
            // Two hex digits a cell with nothing between them: column 5 is read from characters 10
            // and 11, and "1E" becomes 0x1E. The attribute goes to the odd byte just after the
            // cell's character.
            for (int row = 0; row < ScreenRows; ++row) {
                std::getline(in, line);
                for (int col = 0; col < ScreenCols; ++col)
                    snap.Text[static_cast<size_t>((row * ScreenCols + col) * 2 + 1)] =
                        static_cast<uint8_t>(std::stoi(line.substr(static_cast<size_t>(col * 2), 2), nullptr, 16));
            }
        }
        snaps.push_back(snap);
    }
    return snaps;
}

// The view only points at the snapshot's text, so snap must stay alive until RenderView returns.
// The mode chooses the font, the cell size and the cursor's lines together.
Picture RenderSnapshot(const Snapshot& snap, int mode, uint8_t border, bool cursorHidden = false) {
    LoadedFont font = LoadFont(DefaultFontPath(mode), CellWidthOf(mode), CellHeightOf(mode));
    VideoView view;
    view.Text = snap.Text.data();
    view.Mode = mode;
    view.CursorCol = snap.CursorCol;
    view.CursorRow = snap.CursorRow;
    uint16_t shown = mode == 7 ? 0x0C0D : 0x0607;
    // Bit 0x2000 of the shape hides the cursor, so 0x0607 becomes 0x2607 while its lines stay as
    // they were.
    view.CursorShape = snap.CursorShown && !cursorHidden ? shown : static_cast<uint16_t>(shown | 0x2000);
    view.Border = border;
    return RenderView(view, font.Glyphs, BlinkPhases{});
}

// The match must be exact: 0xAA0000 gives 4, and a shade one step off gives -1.
int PaletteIndex(uint32_t colour) {
    for (int i = 0; i < 16; ++i)
        if (PcPalette[static_cast<size_t>(i)] == colour)
            return i;
    return -1;
}

int CheckShots(const std::string& snapFile, const std::string& dir, const std::string& borderList) {
    std::vector<Snapshot> snaps = ReadSnapshots(snapFile);
    if (snaps.empty())
        Fault("no snapshots in " + snapFile);
    std::vector<int> borders;
    std::stringstream list(borderList);
    for (std::string item; std::getline(list, item, ',');)
        borders.push_back(std::stoi(item));
    if (borders.size() != snaps.size())
        Fault(std::to_string(borders.size()) + " border colours for " + std::to_string(snaps.size()) + " snapshots");
    int faults = 0;
    for (size_t i = 0; i < snaps.size(); ++i) {
        std::string path = dir + "/snap-" + std::to_string(i + 1) + ".png";
        Picture shot = ReadPng(path);
        if (snaps[i].Graphics)
            continue;
        int mode = shot.Width == PictureWidthOf(7) ? 7 : 3;
        // The border's colour is the one the scheme asks for, whatever the picture holds.
        int border = borders[i];
        if (PaletteIndex(shot.At(0, 0)) != border) {
            std::printf("%s: the border is colour %d, not %d\n", path.c_str(), PaletteIndex(shot.At(0, 0)), border);
            ++faults;
            continue;
        }
        Picture expected = RenderSnapshot(snaps[i], mode, static_cast<uint8_t>(border));
        if (expected.Width != shot.Width || expected.Height != shot.Height) {
            std::printf("%s: %d x %d, not %d x %d\n", path.c_str(), shot.Width, shot.Height, expected.Width,
                        expected.Height);
            ++faults;
            continue;
        }
        for (int y = 0; y < shot.Height && expected.Pixels != shot.Pixels; ++y)
            for (int x = 0; x < shot.Width; ++x)
                if (shot.At(x, y) != expected.At(x, y)) {
                    std::printf("%s: pixel %d,%d is %06X, not %06X\n", path.c_str(), x, y, shot.At(x, y),
                                expected.At(x, y));
                    ++faults;
                    y = shot.Height;
                    break;
                }
    }
    if (faults == 0)
        std::printf("%zu snapshot pictures match their snapshots\n", snaps.size());
    return faults == 0 ? 0 : 1;
}

// Whether screen holds picture scaled by scale with its top left at (x0, y0).
bool HoldsAt(const Picture& screen, const Picture& picture, int scale, int x0, int y0) {
    // There is no bounds check here: the caller passes only places where the scaled picture fits
    // on the screen. At scale 2, screen pixels 0 and 1 are both compared with picture pixel 0.
    for (int y = 0; y < picture.Height * scale; ++y)
        for (int x = 0; x < picture.Width * scale; ++x)
            if (screen.At(x0 + x, y0 + y) != picture.At(x / scale, y / scale))
                return false;
    return true;
}

int Contains(const std::string& screenFile, int scale, const std::vector<std::string>& pictureFiles) {
    Picture screen = ReadPng(screenFile);
    for (const auto& file : pictureFiles) {
        Picture picture = ReadPng(file);
        int width = picture.Width * scale;
        int height = picture.Height * scale;
        // A first look at a few pixels inside the picture rules most places out fast.
        std::vector<std::pair<int, int>> probes;
        // An 8 by 8 grid without its first point. For a 656 x 416 picture, i = 9 gives (85, 55),
        // looked up at scale 2 at (170, 110) from the place tried. The offset of 3 keeps the
        // probes inside only when the picture is more than 24 pixels wide and high.
        for (int i = 1; i < 64; ++i)
            probes.emplace_back(picture.Width * (i % 8) / 8 + 3, picture.Height * (i / 8) / 8 + 3);
        // A scaled picture larger than the screen gives no places to try and so is not found.
        for (int y0 = 0; y0 + height <= screen.Height; ++y0)
            for (int x0 = 0; x0 + width <= screen.Width; ++x0) {
                bool likely = screen.At(x0, y0) == picture.At(0, 0);
                for (size_t i = 0; likely && i < probes.size(); ++i)
                    likely = screen.At(x0 + probes[i].first * scale, y0 + probes[i].second * scale) ==
                             picture.At(probes[i].first, probes[i].second);
                // The probes can only rule a place out; a match counts only after every pixel has
                // been compared.
                if (likely && HoldsAt(screen, picture, scale, x0, y0)) {
                    std::printf("%s holds %s at scale %d at %d,%d\n", screenFile.c_str(), file.c_str(), scale, x0, y0);
                    // One picture found is enough; the files after it are not read.
                    return 0;
                }
            }
    }
    std::printf("%s (%d x %d) holds none of the pictures at scale %d\n", screenFile.c_str(), screen.Width,
                screen.Height, scale);
    return 1;
}

// Builds the graphics memory the window would show and draws it through the same RenderView, so
// the result has the margin and the doubled rows: 656 x 416 from 640 x 200.
Picture LogoPicture(const std::string& logoFile, uint8_t foreground) {
    Picture logo = ReadPng(logoFile);
    if (logo.Width != PictureWidth || logo.Height != PictureHeight)
        Fault(logoFile + " is not 640 x 200");
    // Starts all dark, and each logo pixel that is not pure black sets its bit. The leftmost pixel
    // is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
    std::vector<uint8_t> graphics(GraphicsBytes);
    for (int row = 0; row < PictureHeight; ++row)
        for (int x = 0; x < PictureWidth; ++x)
            if (logo.At(x, row) != 0)
                graphics[GraphicsRowOffset(row) + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    VideoView view;
    view.Mode = 6;
    view.Graphics = graphics.data();
    view.GraphicsForeground = foreground;
    // Mode 6 draws from the graphics bits, so an empty glyph set will do.
    return RenderView(view, GlyphSet{}, BlinkPhases{});
}

// The picture without its margin.
Picture Inner(const Picture& picture) {
    Picture inner;
    inner.Width = picture.Width - 2 * BorderPixels;
    inner.Height = picture.Height - 2 * BorderPixels;
    // Pixels are appended, so rows must be the outer loop to keep the row by row order. A 656 x
    // 416 picture leaves 640 x 400.
    for (int y = 0; y < inner.Height; ++y)
        for (int x = 0; x < inner.Width; ++x)
            inner.Pixels.push_back(picture.At(x + BorderPixels, y + BorderPixels));
    return inner;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "shots")
        return CheckShots(args[1], args[2], args[3]);
    if ((args.size() == 5 || args.size() == 6) && args[0] == "render") {
        std::vector<Snapshot> snaps = ReadSnapshots(args[1]);
        size_t number = std::stoul(args[2]);
        if (number < 1 || number > snaps.size())
            Fault("no snapshot " + args[2] + " in " + args[1]);
        std::string how = args.size() == 6 ? args[5] : "";
        Picture picture = RenderSnapshot(snaps[number - 1], 3, static_cast<uint8_t>(std::stoi(args[3])), how == "hidden");
        WritePng(how == "inner" ? Inner(picture) : picture, args[4]);
        return 0;
    }
    if (args.size() == 6 && args[0] == "pixels") {
        Picture picture = ReadPng(args[1]);
        int x0 = std::stoi(args[2]), y0 = std::stoi(args[3]), w = std::stoi(args[4]), h = std::stoi(args[5]);
        if (x0 < 0 || y0 < 0 || w < 1 || h < 1 || x0 + w > picture.Width || y0 + h > picture.Height)
            Fault("the pixels asked for lie outside " + args[1]);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                std::printf("%06X%c", picture.At(x, y), x + 1 < x0 + w ? ' ' : '\n');
        return 0;
    }
    if (args.size() == 4 && args[0] == "logo") {
        WritePng(LogoPicture(args[1], static_cast<uint8_t>(std::stoi(args[2]))), args[3]);
        return 0;
    }
    if (args.size() == 5 && args[0] == "shrink") {
        WritePng(ShrinkPicture(ReadPng(args[1]), std::stoi(args[2]), std::stoi(args[3])), args[4]);
        return 0;
    }
    if (args.size() == 2 && args[0] == "close")
        return CloseWindow(args[1]);
    if (args.size() == 1 && args[0] == "clipboard") {
        std::fputs(ClipboardText().c_str(), stdout);
        return 0;
    }
    if (args.size() >= 4 && args[0] == "contains")
        return Contains(args[1], std::stoi(args[2]), std::vector<std::string>(args.begin() + 3, args.end()));
    Fault("usage: window_check shots|render|logo|shrink|contains ...");
}
