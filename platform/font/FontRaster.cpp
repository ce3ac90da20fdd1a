#include "platform/font/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "platform/io/Io.h"

namespace host {

namespace {

// Folders of the Debian font packages the setup script installs.
constexpr const char* kFontDirs[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/",
    "/usr/share/fonts/truetype/dejavu/",
};

// Glyphs are outlines rendered without hinting and without the fonts' embedded bitmaps, so
// the bytes depend only on the font file and the FreeType release.
constexpr FT_Int32 kLoadFlags =
    FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER;

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// Font files are read once per process and shared by every open face.
using FileBytes = std::shared_ptr<const HostVector<uint8_t>>;
HostMap<HostString, FileBytes>& fileCache() {
    static HostMap<HostString, FileBytes> cache;
    return cache;
}

FT_Face face(void* f) {
    return static_cast<FT_Face>(f);
}

}  // namespace

std::string systemFontPath(const std::string& fileName) {
    for (const char* dir : kFontDirs) {
        const std::string path = std::string(dir) + fileName;
        // Probe by reading; the cache keeps the bytes for the open that follows.
        if (fileCache().count(path) != 0)
            return path;
        auto bytes = std::allocate_shared<HostVector<uint8_t>>(HostAllocator<uint8_t>());
        std::string error;
        if (readHostFile(path, *bytes, error)) {
            fileCache()[path] = std::move(bytes);
            return path;
        }
    }
    return "";
}

FontRaster::~FontRaster() {
    if (face_ != nullptr)
        FT_Done_Face(face(face_));
}

bool FontRaster::openFile(const std::string& path, int pixelSize, std::string& error) {
    auto it = fileCache().find(path);
    if (it == fileCache().end()) {
        auto bytes = std::allocate_shared<HostVector<uint8_t>>(HostAllocator<uint8_t>());
        if (!readHostFile(path, *bytes, error))
            return false;
        it = fileCache().emplace(path, std::move(bytes)).first;
    }
    bytes_ = it->second;
    return openBytes(pixelSize, error);
}

bool FontRaster::openMemory(const uint8_t* data, size_t size, int pixelSize, std::string& error) {
    bytes_ = std::allocate_shared<HostVector<uint8_t>>(HostAllocator<uint8_t>(), data, data + size);
    return openBytes(pixelSize, error);
}

bool FontRaster::openBytes(int pixelSize, std::string& error) {
    if (face_ != nullptr) {
        FT_Done_Face(face(face_));
        face_ = nullptr;
    }
    if (library() == nullptr) {
        error = "FreeType did not start";
        return false;
    }
    FT_Face f = nullptr;
    if (FT_New_Memory_Face(library(), bytes_->data(), static_cast<FT_Long>(bytes_->size()), 0,
                           &f) != 0) {
        error = "not a font file FreeType reads";
        return false;
    }
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(f);
        error = "the font has no outline at that size";
        return false;
    }
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(f);
        error = "the font has no Unicode character map";
        return false;
    }
    face_ = f;
    return true;
}

RasterFaceMetrics FontRaster::metrics() const {
    RasterFaceMetrics m;
    if (face_ == nullptr)
        return m;
    const FT_Size_Metrics& s = face(face_)->size->metrics;
    m.ascender64 = static_cast<int32_t>(s.ascender);
    m.descender64 = static_cast<int32_t>(s.descender);
    m.height64 = static_cast<int32_t>(s.height);
    m.maxAdvance64 = static_cast<int32_t>(s.max_advance);
    const FT_BBox& b = face(face_)->bbox;
    const FT_Long units = face(face_)->units_per_EM;
    m.bboxWidth64 = static_cast<int32_t>(FT_MulDiv(b.xMax - b.xMin, s.x_ppem * 64, units));
    m.bboxHeight64 = static_cast<int32_t>(FT_MulDiv(b.yMax - b.yMin, s.y_ppem * 64, units));
    return m;
}

bool FontRaster::hasChar(uint32_t code) const {
    return face_ != nullptr && FT_Get_Char_Index(face(face_), code) != 0;
}

RasterGlyph FontRaster::glyph(uint32_t code) const {
    RasterGlyph g;
    if (face_ == nullptr)
        return g;
    FT_Face f = face(face_);
    const FT_UInt index = FT_Get_Char_Index(f, code);
    if (index == 0 || FT_Load_Glyph(f, index, kLoadFlags) != 0)
        return g;
    const FT_GlyphSlot slot = f->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return g;
    g.found = true;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width64 = static_cast<int32_t>(slot->metrics.width);
    g.height64 = static_cast<int32_t>(slot->metrics.height);
    g.bearingX64 = static_cast<int32_t>(slot->metrics.horiBearingX);
    g.bearingY64 = static_cast<int32_t>(slot->metrics.horiBearingY);
    g.advance64 = static_cast<int32_t>(slot->metrics.horiAdvance);
    g.vBearingX64 = static_cast<int32_t>(slot->metrics.vertBearingX);
    g.vBearingY64 = static_cast<int32_t>(slot->metrics.vertBearingY);
    g.vAdvance64 = static_cast<int32_t>(slot->metrics.vertAdvance);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
        const uint8_t* row = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
        std::memcpy(g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width), row,
                    static_cast<size_t>(g.width));
    }
    return g;
}

}  // namespace host
