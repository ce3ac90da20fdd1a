#pragma once
// Glyph rasterising for the font library and the system dialogs: the system's font files
// (Debian's fonts, mapped once per process) rendered by FreeType at fixed settings (no
// hinting, no embedded bitmaps, 8-bit coverage), so that the same character gives the same
// bytes on every run.
// Part of platform/font; it uses platform/base, platform/io and FreeType.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/HostAllocator.h"

namespace host {

struct RasterGlyph {
    bool found = false;  // the font has the character
    int width = 0;       // bitmap size in pixels
    int height = 0;
    int left = 0;  // pen to the bitmap's left edge, pixels
    int top = 0;   // baseline to the bitmap's top edge, pixels (up is positive)
    // 26.6 fixed point metrics.
    int32_t width64 = 0, height64 = 0, bearingX64 = 0, bearingY64 = 0, advance64 = 0;
    int32_t vBearingX64 = 0, vBearingY64 = 0, vAdvance64 = 0;
    host::HostVector<uint8_t> coverage;  // width x height, 0..255, row by row
};

struct RasterFaceMetrics {
    int32_t ascender64 = 0, descender64 = 0, height64 = 0, maxAdvance64 = 0;
    // The union of every glyph's box: wider than any one glyph when the glyphs reaching
    // furthest left and furthest right differ.
    int32_t bboxWidth64 = 0, bboxHeight64 = 0;
    // The largest glyph: its box in 26.6 fixed point, and the largest bitmap in pixels.
    int32_t maxGlyphWidth64 = 0, maxGlyphHeight64 = 0;
    int maxGlyphWidth = 0, maxGlyphHeight = 0;
};

// A font file's bytes (defined with the rasteriser).
struct FontBytes;

// One font file at one pixel size.
class FontRaster {
  public:
    // Fonts live in host memory (they are opened on guest threads).
    HOST_ALLOCATED
    FontRaster() = default;
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;
    ~FontRaster();

    // Opens a system font file by path, or font file bytes given by the caller.
    bool openFile(const std::string& path, int pixelSize, std::string& error);
    bool openMemory(const uint8_t* data, size_t size, int pixelSize, std::string& error);
    bool openMemory(HostVector<uint8_t>&& bytes, int pixelSize, std::string& error);
    // Opens bytes the caller read into a buffer from newFontBuffer, or installed bytes.
    bool openBuffer(std::shared_ptr<const FontBytes> bytes, int pixelSize, std::string& error);
    bool isOpen() const { return face_ != nullptr; }

    RasterFaceMetrics metrics() const;
    // The glyphs (1 each, by index) the Unicode character map reaches, as the glyph measure
    // finds them: read from the map's groups (empty when it has no groups of the form read), or
    // with `charWalk` by walking its characters.
    HostVector<uint8_t> reachedGlyphs(bool charWalk) const;
    bool hasChar(uint32_t code) const;
    // Renders a character (an empty glyph with found=false when the font lacks it).
    RasterGlyph glyph(uint32_t code) const;

  private:
    bool openBytes(int pixelSize, std::string& error);
    void measureGlyphs();
    std::shared_ptr<const FontBytes> bytes_;  // FreeType reads the face from here
    void* face_ = nullptr;                    // FT_Face
    int32_t maxWidth64_ = 0, maxHeight64_ = 0;
    int maxWidth_ = 0, maxHeight_ = 0;
};

// The folder keeping the glyph measures of mapped font files from one run to the next ("", the
// default, keeps none); set before fonts open. The user's cache folder for them:
// $XDG_CACHE_HOME/platform-font, else ~/.cache/platform-font ("" without either).
void setGlyphMeasureFolder(const std::string& folder);
std::string userGlyphMeasureFolder();

// A buffer of `size` bytes for a font file the caller reads: mapped memory the system hands
// out already zeroed, so it is not filled twice; nullptr when there is no memory for it.
std::shared_ptr<FontBytes> newFontBuffer(size_t size);
uint8_t* fontBufferData(FontBytes& bytes);

// The installed system font files of the font table, by file name ("" when not found).
std::string systemFontPath(const std::string& fileName);

// An installed system font file's bytes, mapped read-only once per process (nullptr when
// not found), and a view of the first `size` of them (at most their size).
std::shared_ptr<const FontBytes> systemFontBytes(const std::string& fileName);
std::shared_ptr<const FontBytes> fontBytesPrefix(std::shared_ptr<const FontBytes> bytes,
                                                 size_t size);
const uint8_t* fontBytesData(const FontBytes& bytes);
size_t fontBytesSize(const FontBytes& bytes);

}  // namespace host
