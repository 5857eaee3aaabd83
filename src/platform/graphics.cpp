// The graphics services and the PNG form of the two-colour picture.
//
// The adapter behind both consoles is a VGA: detection finds it once its driver is
// registered, initialisation loads the default palette, and in the two-colour mode
// palette entry 1 and the BIOS foreground colour are one and the same thing, the
// colour of lit pixels, which the console draws them in.

#include "platform/graphics.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/outfile.h"
#include "platform/pcstate.h"
#include "platform/settings.h"

namespace km3 {

namespace {

// The default palette of an EGA or VGA: the sixteen PC colours as six-bit values.
constexpr Palette DefaultPalette = {{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};

constexpr int CgaDriverNo = 1;
constexpr int EgaVgaDriverNo = 3;
constexpr int Refused = -1;

GraphicsFaults Faults;
bool EgaVgaRegistered = false;
bool Initialised = false;
int ModeBefore = 3;               // the video mode found at initialisation
Palette Current = DefaultPalette;

// ---- PNG ----

struct PngWriteState {
    std::vector<uint8_t>* Out = nullptr;
    char Message[128] = {};
};

extern "C" void PngFault(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->Message, sizeof state->Message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void PngWarning(png_structp, png_const_charp) {}

extern "C" void PngWriteBytes(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->Out->insert(state->Out->end(), data, data + length);
}

extern "C" void PngFlush(png_structp) {}

// libpng reports a fault by a long jump back into this frame, which therefore holds
// nothing that would need unwinding.
bool WritePngRows(PngWriteState* state, const PngForm& form, const uint8_t* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, PngFault, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, state, PngWriteBytes, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(form.Width), static_cast<png_uint_32>(form.Height),
                 form.Rgb ? 8 : 1, form.Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, form.Compression);
    png_write_info(png, info);
    size_t rowBytes = PngRowBytes(form);
    for (int row = 0; row < form.Height; ++row)
        png_write_row(png, rows + static_cast<size_t>(row) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> EncodeRows(std::span<const uint8_t> packedRows, std::string& error) {
    if (packedRows.size() != PictureRowBytes * PictureHeight) {
        error = "the picture is not 640 x 200 pixels";
        return {};
    }
    return EncodePng(PngForm{PictureWidth, PictureHeight, false, 9}, packedRows.data(), error);
}

}  // namespace

size_t PngRowBytes(const PngForm& form) {
    return form.Rgb ? static_cast<size_t>(form.Width) * 3 : (static_cast<size_t>(form.Width) + 7) / 8;
}

std::vector<uint8_t> EncodePng(const PngForm& form, const uint8_t* rows, std::string& error) {
    std::vector<uint8_t> out;
    PngWriteState state;
    state.Out = &out;
    if (!WritePngRows(&state, form, rows)) {
        error = state.Message[0] != '\0' ? state.Message : "the PNG library failed";
        out.clear();
    }
    return out;
}

// ---- The services ----

void StartGraphicsServices() {
    EgaVgaRegistered = false;
    Initialised = false;
    Current = DefaultPalette;
}

int RegisterDriver(GraphicsDriver driver) {
    if (driver == GraphicsDriver::Cga) {
        if (Faults.CgaDriverRefused)
            return Refused;
        return CgaDriverNo;
    }
    if (Faults.EgaVgaDriverRefused)
        return Refused;
    EgaVgaRegistered = true;
    return EgaVgaDriverNo;
}

AdapterFound DetectAndInitialise(std::string_view) {
    AdapterFound found;
    // No driver directory holds driver files here: an unregistered driver is missing.
    if (Faults.AdapterMissing || Settings().Mono)
        return found;
    found.Driver = VgaAdapter;
    if (!EgaVgaRegistered) {
        found.Result = DriverNotRegistered;
        return found;
    }
    found.Result = GraphicsOk;
    Initialised = true;
    ModeBefore = GetVideoMode();
    Current = DefaultPalette;
    return found;
}

bool GraphicsInitialised() { return Initialised; }

Palette ReadPalette() { return Current; }

void SetPaletteEntry(int entry, uint8_t colour) {
    if (!Initialised || entry < 0 || entry >= static_cast<int>(Current.Colours.size()))
        return;
    Current.Colours[static_cast<size_t>(entry)] = colour & 0x3F;
    if (entry == 1 && GetVideoMode() == 6)
        SetGraphicsForeground(PcColourOfPaletteValue(colour));
}

void CloseGraphicsServices() {
    if (Initialised && GetVideoMode() != ModeBefore)
        SetVideoMode(ModeBefore);
    StartGraphicsServices();
}

uint8_t PcColourOfPaletteValue(uint8_t value) {
    value &= 0x3F;
    for (size_t pc = 0; pc < DefaultPalette.Colours.size(); ++pc)
        if (DefaultPalette.Colours[pc] == value)
            return static_cast<uint8_t>(pc);
    // Otherwise the strong bits give the colour and any weak bit its intensity.
    return static_cast<uint8_t>((value & 0x07) | ((value & 0x38) != 0 ? 0x08 : 0));
}

void SetGraphicsFaults(const GraphicsFaults& faults) { Faults = faults; }

// ---- The platform's side ----

void LeaveGraphicsMode() {
    PcState& pc = Pc();
    if (const auto& file = Settings().LogoFile) {
        // A picture that cannot be written is reported and makes the run a failure;
        // the program goes on.
        std::string error;
        if (!WritePicturePng(pc.Graphics.data(), *file, error))
            NoteOutputFailure("km3: cannot write the picture to " + QuotedPath(*file) + ": " +
                              error);
    }
    if (pc.Screen)
        pc.Screen->HoldPicture(CurrentView());
}

std::vector<uint8_t> EncodePicturePng(std::span<const uint8_t> packedRows) {
    std::string ignored;
    return EncodeRows(packedRows, ignored);
}

bool WritePicturePng(const uint8_t* graphics, const std::string& path, std::string& error) {
    std::vector<uint8_t> rows(PictureRowBytes * PictureHeight);
    for (int row = 0; row < PictureHeight; ++row)
        std::memcpy(rows.data() + static_cast<size_t>(row) * PictureRowBytes, graphics + GraphicsRowOffset(row),
                    PictureRowBytes);
    std::vector<uint8_t> png = EncodeRows(rows, error);
    if (png.empty())
        return false;
    error = WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return error.empty();
}

}  // namespace km3
