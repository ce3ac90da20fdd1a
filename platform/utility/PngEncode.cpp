/*
 * Encodes an RGB picture as PNG through libpng, which hands its output to a callback that appends
 * to a host vector. The outer function owns all the containers and the libpng structures, and the
 * inner one does the writing that may jump out on an error.
 */
#include "platform/utility/PngEncode.h"

#include <png.h>

#include <csetjmp>

namespace host::utility {

namespace {

// The io pointer is the vector given to png_set_write_fn.
void writeToVector(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<HostVector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void noFlush(png_structp) {}

// Runs libpng's write between its setjmp and the end; only plain pointers live across the jump.
bool writeRows(png_structp png, png_infop info, HostVector<uint8_t>* out, int width, int height,
               png_bytep* rows, png_text* chunks, int chunkCount) {
    // A libpng error comes back here by longjmp, so the caller's vectors are still destroyed
    // normally.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, out, writeToVector, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (chunkCount > 0)
        png_set_text(png, info, chunks, chunkCount);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

HostVector<uint8_t> encodePng(const uint8_t* rgb, int width, int height,
                              const std::vector<std::pair<std::string, std::string>>& texts) {
    HostVector<uint8_t> out;
    if (rgb == nullptr || width <= 0 || height <= 0)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Either structure may be missing here, so info is passed only if it was created.
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return out;
    }
    std::vector<png_text> chunks(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        chunks[i] = png_text{};
        chunks[i].compression = PNG_ITXT_COMPRESSION_NONE;
        // The chunks point into the caller's strings, which must live until the write is done.
        chunks[i].key = const_cast<char*>(texts[i].first.c_str());
        chunks[i].text = const_cast<char*>(texts[i].second.c_str());
        chunks[i].itxt_length = texts[i].second.size();
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Rows point into the caller's pixels without a copy, packed with no padding: at width 480,
    // row 2 starts at byte 2880.
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3);
    const bool ok = writeRows(png, info, &out, width, height, rows.data(), chunks.data(),
                              static_cast<int>(chunks.size()));
    png_destroy_write_struct(&png, &info);
    // Drops a half-written picture, so that empty means failure.
    if (!ok)
        out.clear();
    return out;
}

}  // namespace host::utility
