// PNG files through libpng.

#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/outfile.h"
#include "platform/pc/graphics.h"

namespace km3 {

namespace {

// Handed to libpng both as its error pointer and as its output pointer. It lives in EncodePng's
// frame, below the one the long jump returns to, so Message and the bytes in Out outlast a fault.
struct PngWriteState {
    std::vector<uint8_t>* Out = nullptr;
    char Message[128] = {};
};

// libpng requires that its error handler does not return, hence the jump. The message is copied
// first, cut to 127 characters if longer.
extern "C" void PngFault(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->Message, sizeof state->Message, "%s", message);
    png_longjmp(png, 1);
}

// Given so that libpng does not fall back on its own handler, which prints warnings on standard
// error.
extern "C" void PngWarning(png_structp, png_const_charp) {}

extern "C" void PngWriteBytes(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->Out->insert(state->Out->end(), data, data + length);
}

// Nothing is buffered here, but without a flush function libpng would use its default one, which
// takes the output pointer for a stdio FILE.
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
    // Gives 0 when first passed and nonzero when PngFault jumps back, so it has to precede the
    // writing calls below. png and info are not changed after this point, so both still hold good
    // values for the clean-up.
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
    // Rows lie back to back, top row first; the caller must supply Height times rowBytes bytes, as
    // no length comes with the pointer.
    for (int row = 0; row < form.Height; ++row)
        png_write_row(png, rows + static_cast<size_t>(row) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> EncodeRows(std::span<const uint8_t> packedRows, std::string& error) {
    // EncodePng takes a bare pointer, so the length has to be checked here, while the span still
    // knows it.
    if (packedRows.size() != PictureRowBytes * PictureHeight) {
        error = "the picture is not 640 x 200 pixels";
        return {};
    }
    return EncodePng(PngForm{PictureWidth, PictureHeight, false, 9}, packedRows.data(), error);
}

}  // namespace

// One-bit rows are rounded up to whole bytes: a width of 640 gives 80, 641 gives 81. In Rgb, 640
// gives 1920.
size_t PngRowBytes(const PngForm& form) {
    return form.Rgb ? static_cast<size_t>(form.Width) * 3 : (static_cast<size_t>(form.Width) + 7) / 8;
}

std::vector<uint8_t> EncodePng(const PngForm& form, const uint8_t* rows, std::string& error) {
    std::vector<uint8_t> out;
    PngWriteState state;
    state.Out = &out;
    if (!WritePngRows(&state, form, rows)) {
        // A null return from libpng's create calls may leave Message empty, hence the general
        // text. Bytes written before a fault are dropped, so callers can take an empty result as
        // failure.
        error = state.Message[0] != '\0' ? state.Message : "the PNG library failed";
        out.clear();
    }
    return out;
}

std::vector<uint8_t> EncodePicturePng(std::span<const uint8_t> packedRows) {
    std::string ignored;
    return EncodeRows(packedRows, ignored);
}

bool WritePicturePng(const uint8_t* graphics, const std::string& path, std::string& error) {
    std::vector<uint8_t> rows(PictureRowBytes * PictureHeight);
    // The buffer is interlaced, so each row is fetched from its own offset to put the rows in top
    // to bottom order.
    for (int row = 0; row < PictureHeight; ++row)
        std::memcpy(rows.data() + static_cast<size_t>(row) * PictureRowBytes, graphics + GraphicsRowOffset(row),
                    PictureRowBytes);
    std::vector<uint8_t> png = EncodeRows(rows, error);
    // EncodeRows has set error by now, and path has not been touched.
    if (png.empty())
        return false;
    error = WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return error.empty();
}

}  // namespace km3
