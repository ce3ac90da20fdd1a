/*
 * Implements the console's font calls on top of host::FontRaster. A library or font handle is the
 * address of a small block from the caller's allocator, while the real state lives in two maps
 * keyed by that address. A public call first checks that the font module is started, then looks up
 * its handle, then its arguments. The ways of opening a font differ in where the bytes come from,
 * but all end in finishOpen, which makes the handle and counts the font against its library's
 * limit. Character info and drawing share one glyph lookup, so both use the same replacement for a
 * missing character.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/font/Font.h"
#include "platform/font/FontRaster.h"
#include "platform/module/Module.h"

namespace {

// The system fonts: the console's style fields mapped onto Debian's font files, which the
// system's flash ("flash0:", the host's font folder) holds. Every face is drawn at 16 pixels
// (16 points at the library's 72 dpi); a font is read through the caller's file callbacks (a
// library made without them reads the files itself).
struct SystemFontRow {
    uint16_t family;
    uint16_t style;
    uint16_t language;
    const char* name;
    // Reported as the style's file name and used to find the installed copy on the host.
    const char* file;
    // What the caller's open callback is given.
    const char* path;
};

// The position in this table is the font index callers see, and both searches prefer the earlier
// row among equals. Reordering rows changes the meaning of indexes and the default: a style with
// all fields 0 finds row 0.
constexpr SystemFontRow kSystemFonts[] = {
    {PSP_FONT_FAMILY_SANS_SERIF, PSP_FONT_STYLE_REGULAR, PSP_FONT_LANGUAGE_JAPANESE, "IPAGothic",
     "ipag.ttf", "flash0:/opentype/ipafont-gothic/ipag.ttf"},
    {PSP_FONT_FAMILY_SANS_SERIF, PSP_FONT_STYLE_REGULAR, PSP_FONT_LANGUAGE_LATIN, "DejaVuSans",
     "DejaVuSans.ttf", "flash0:/truetype/dejavu/DejaVuSans.ttf"},
    {PSP_FONT_FAMILY_SERIF, PSP_FONT_STYLE_REGULAR, PSP_FONT_LANGUAGE_LATIN, "DejaVuSerif",
     "DejaVuSerif.ttf", "flash0:/truetype/dejavu/DejaVuSerif.ttf"},
    {PSP_FONT_FAMILY_SANS_SERIF, PSP_FONT_STYLE_BOLD, PSP_FONT_LANGUAGE_LATIN, "DejaVuSans-Bold",
     "DejaVuSans-Bold.ttf", "flash0:/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {PSP_FONT_FAMILY_SERIF, PSP_FONT_STYLE_BOLD, PSP_FONT_LANGUAGE_LATIN, "DejaVuSerif-Bold",
     "DejaVuSerif-Bold.ttf", "flash0:/truetype/dejavu/DejaVuSerif-Bold.ttf"},
};
constexpr int kSystemFontCount = static_cast<int>(std::size(kSystemFonts));
// Has to agree with the two constants below: 16 points x 72 dpi / 72 is 16 pixels. Otherwise a
// style from the font list would no longer be found by sceFontFindFont.
constexpr int kPixelSize = 16;
constexpr float kPoints = 16.0f;
constexpr float kDpi = 72.0f;
// The underscore.
constexpr uint32_t kDefaultAltChar = 0x5F;
constexpr uint32_t kRecordSize = 64;       // what the library asks of the caller's allocator
constexpr uint32_t kLibTag = 0x42494C46;   // "FLIB"
constexpr uint32_t kFontTag = 0x544E4F46;  // "FONT"

struct FontState;

// Host-side state of one library, from sceFontNewLib to sceFontDoneLib.
struct LibState {
    // A copy, so the caller's parameter record need not outlive sceFontNewLib.
    SceFontNewLibParams params{};
    uint32_t altChar = kDefaultAltChar;
    // Raised in finishOpen, lowered in sceFontClose and held below params.numFonts by a check
    // before each opening.
    int openFonts = 0;
};

struct FontState {
    // A handle and not a pointer to the state: users go through findLib, which answers nullptr
    // when the library is gone.
    SceFontLib* lib = nullptr;
    int index = -1;  // system font row, -1 for a caller's font
    std::unique_ptr<host::FontRaster> raster;
};

// The maps of live handles. An entry is erased before its block goes back to the caller, because
// the allocator may hand out the same address again for the next record.
struct Fonts {
    host::HostMap<const void*, LibState> libs;
    host::HostMap<const void*, FontState> fonts;
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

bool linked() {
    return host::isModuleStarted("libfont.prx");
}

// Callers may pass nullptr when they do not want the code. The negative int is stored as its
// unsigned bit pattern, so comparisons must cast the constant too.
void setError(uint32_t* errorCode, int code) {
    if (errorCode != nullptr)
        *errorCode = static_cast<uint32_t>(code);
}

// Looks the address up without dereferencing it, so a null, closed or made-up handle simply gives
// nullptr. The result is good until the entry is erased.
LibState* findLib(SceFontLibHandle lib) {
    auto it = fonts().libs.find(lib);
    return it == fonts().libs.end() ? nullptr : &it->second;
}

FontState* findFont(SceFontHandle font) {
    auto it = fonts().fonts.find(font);
    return it == fonts().fonts.end() ? nullptr : &it->second;
}

// Builds the public style of a system font. The index must already be checked. Fields the table
// does not know, such as region and country, stay 0.
SceFontStyle styleOf(int index) {
    SceFontStyle s{};
    const SystemFontRow& r = kSystemFonts[index];
    s.fontH = s.fontV = kPoints;
    s.fontHRes = s.fontVRes = kDpi;
    s.fontWeight = r.style == PSP_FONT_STYLE_BOLD ? 700.0f : 400.0f;
    s.fontFamily = r.family;
    s.fontStyle = r.style;
    s.fontLanguage = r.language;
    std::snprintf(s.fontName, sizeof s.fontName, "%s", r.name);
    std::snprintf(s.fontFileName, sizeof s.fontFileName, "%s", r.file);
    return s;
}

// A style's size in pixels: points at its resolution, or at the library's when it gives none.
float pixels(float points, float dpi) {
    return points * (dpi > 0.0f ? dpi : kDpi) / 72.0f;
}

// How far a style's size lies from the system fonts' (pixels, both directions; 0 is any size).
float sizeDistance(const SceFontStyle& s) {
    float d = 0.0f;
    if (s.fontH != 0.0f)
        d += std::fabs(pixels(s.fontH, s.fontHRes) - kPixelSize);
    if (s.fontV != 0.0f)
        d += std::fabs(pixels(s.fontV, s.fontVRes) - kPixelSize);
    return d;
}

// Allocates a record through the caller's allocator and tags it.
void* allocRecord(const SceFontNewLibParams& p, uint32_t tag) {
    if (p.allocFuncAddr == nullptr)
        return nullptr;
    void* block = p.allocFuncAddr(p.userDataAddr, kRecordSize);
    if (block != nullptr) {
        std::memset(block, 0, kRecordSize);
        std::memcpy(block, &tag, 4);
    }
    return block;
}

void freeRecord(const SceFontNewLibParams& p, void* block) {
    if (p.freeFuncAddr != nullptr && block != nullptr)
        p.freeFuncAddr(p.userDataAddr, block);
}

// The last step of each opening. It takes over the raster; if the caller's allocator fails, the
// raster is destroyed on return and the library is unchanged. The limit on open fonts is not
// checked here, so callers must do it first.
SceFontHandle finishOpen(SceFontLibHandle lib, LibState& ls, int index,
                         std::unique_ptr<host::FontRaster> raster, uint32_t* errorCode) {
    void* block = allocRecord(ls.params, kFontTag);
    if (block == nullptr) {
        setError(errorCode, kErrorFontOutOfMemory);
        return nullptr;
    }
    auto* handle = static_cast<SceFontHandle>(block);
    FontState& fs = fonts().fonts[handle];
    fs.lib = lib;
    fs.index = index;
    fs.raster = std::move(raster);
    ++ls.openFonts;
    setError(errorCode, 0);
    return handle;
}

// The glyph of a character, or of the library's replacement when the font lacks it.
host::RasterGlyph glyphOf(const FontState& fs, uint32_t code) {
    host::RasterGlyph g = fs.raster->glyph(code);
    if (!g.found) {
        const LibState* ls = findLib(fs.lib);
        if (ls != nullptr && ls->altChar != code)
            g = fs.raster->glyph(ls->altChar);
    }
    return g;
}

// Copies a glyph's coverage into the caller's page, limited to the overlap of page and clip
// rectangle. Coverage replaces what was there, zeros included, so the glyph's whole box is
// overwritten and not blended. A glyph wholly outside is no error and gives 0.
int drawGlyph(SceFontHandle font, uint32_t code, SceFontGlyphImage* image, int clipX, int clipY,
              int clipW, int clipH) {
    if (!linked())
        return kErrorLibraryNotLinked;
    FontState* fs = findFont(font);
    if (fs == nullptr)
        return kErrorFontInvalidParameter;
    if (image == nullptr || image->buffer == nullptr)
        return kErrorFontInvalidParameter;
    const uint32_t format = image->pixelFormat;
    if (format > PSP_FONT_PIXELFORMAT_8)
        return kErrorFontInvalidParameter;
    const int bits = format == PSP_FONT_PIXELFORMAT_8 ? 8 : 4;
    // A line must hold the page's width. At 4 bits, 33 pixels need 132 bits: 16 bytes per line are
    // refused and 17 accepted.
    if (static_cast<int>(image->bytesPerLine) * 8 < static_cast<int>(image->bufWidth) * bits)
        return kErrorFontInvalidParameter;
    const host::RasterGlyph g = glyphOf(*fs, code);
    // Pen positions round down to whole pixels.
    const int x0 = static_cast<int>(std::floor(image->xPos64 / 64.0));
    // Integer division would round towards zero and turn -1/64 into 0; floor gives -1, so a pen
    // just off the page stays off it.
    const int y0 = static_cast<int>(std::floor(image->yPos64 / 64.0));
    const int left = std::max(0, clipX);
    const int top = std::max(0, clipY);
    // The sum is made in 64 bits because clipX + clipW can exceed an int. After the minimum with
    // the page size it fits again.
    const int right = static_cast<int>(std::min<int64_t>(image->bufWidth, int64_t{clipX} + clipW));
    const int bottom =
        static_cast<int>(std::min<int64_t>(image->bufHeight, int64_t{clipY} + clipH));
    auto* page = static_cast<uint8_t*>(image->buffer);
    for (int y = 0; y < g.height; ++y) {
        const int py = y0 + y;
        if (py < top || py >= bottom)
            continue;
        // Formed only after the row has passed the clip test, so the pointer never leaves the
        // page.
        uint8_t* row = page + static_cast<size_t>(py) * image->bytesPerLine;
        for (int x = 0; x < g.width; ++x) {
            const int px = x0 + x;
            if (px < left || px >= right)
                continue;
            const uint8_t c = g.coverage[static_cast<size_t>(y) * g.width + x];
            if (bits == 8) {
                row[px] = c;
                continue;
            }
            // Four-bit pages keep the upper half of the coverage: 0xFF becomes 15, 0x80 becomes 8
            // and 0x0F becomes 0.
            const uint8_t v = c >> 4;
            uint8_t& b = row[px / 2];
            // Pixel 5 lies in byte 2. In format 4 it is the right pixel of the pair and takes the
            // high nibble; in the REV format it takes the low one.
            const bool lowNibble = (px & 1) == (format == PSP_FONT_PIXELFORMAT_4 ? 0 : 1);
            // The other nibble belongs to the neighbouring pixel and has to survive, even where
            // that pixel is outside the clip.
            b = lowNibble ? static_cast<uint8_t>((b & 0xF0) | v)
                          : static_cast<uint8_t>((b & 0x0F) | (v << 4));
        }
    }
    return 0;
}

}  // namespace

namespace {

// Font files store numbers with the high byte first, whatever the host's byte order.
uint32_t be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads exactly `size` bytes at the file's position through the read callback into `to`; 0 or
// the library's read error.
int readExactlyInto(const SceFontNewLibParams& p, void* file, uint8_t* to, size_t size) {
    constexpr uint32_t kChunk = 64 * 1024;
    while (size > 0) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(size, kChunk));
        uint32_t err = 0;
        // Asks for one item of n bytes, so a short read comes back as 0 items and counts as a
        // failure.
        if (p.readFuncAddr(p.userDataAddr, file, to, n, 1, &err) != 1 || err != 0)
            return kErrorFontFileRead;
        to += n;
        size -= n;
    }
    return 0;
}

// The same, appending to `bytes`.
int readExactly(const SceFontNewLibParams& p, void* file, host::HostVector<uint8_t>& bytes,
                size_t size) {
    // Taken before the resize, which may also move the buffer; pointers into `bytes` from before
    // this call are no longer good.
    const size_t at = bytes.size();
    bytes.resize(at + size);
    return readExactlyInto(p, file, bytes.data() + at, size);
}

// Reads the rest of a font of tables, from `bytes` (read so far) to `end`. While what the
// callbacks give equals the installed file's bytes, those are kept in place of a copy (fresh
// memory for a copy costs more than the read); from the first chunk that differs on, the bytes
// go into a buffer of their own.
int readTablesRest(const SceFontNewLibParams& p, void* file, const host::HostVector<uint8_t>& bytes,
                   size_t end, const std::shared_ptr<const host::FontBytes>& installed,
                   std::shared_ptr<const host::FontBytes>& whole) {
    constexpr size_t kChunk = 64 * 1024;
    const size_t head = bytes.size();
    const uint8_t* known = nullptr;
    size_t same = head;  // bytes read that equal the installed file's
    host::HostVector<uint8_t> chunk;
    size_t differing = 0;  // bytes of the last chunk read, when they differ
    // The installed copy is a candidate only if it is long enough and starts with the same
    // directory. With a caller's own font `installed` is null and the comparison is skipped.
    if (installed && host::fontBytesSize(*installed) >= end &&
        std::memcmp(host::fontBytesData(*installed), bytes.data(), head) == 0) {
        known = host::fontBytesData(*installed);
        chunk.resize(std::min(kChunk, end - head));
        // `same` moves on only after a chunk has matched, so after the break it is the offset of
        // the chunk that differs.
        for (; same < end; same += std::min(kChunk, end - same)) {
            const size_t n = std::min(kChunk, end - same);
            if (const int r = readExactlyInto(p, file, chunk.data(), n))
                return r;
            if (std::memcmp(chunk.data(), known + same, n) != 0) {
                differing = n;
                break;
            }
        }
        if (same == end) {
            // The installed file may be longer than the tables need, hence a prefix of exactly
            // `end` bytes.
            whole = host::fontBytesPrefix(installed, end);
            return 0;
        }
    }
    std::shared_ptr<host::FontBytes> own = host::newFontBuffer(end);
    if (!own)
        return kErrorFontOutOfMemory;
    uint8_t* to = host::fontBufferData(*own);
    // The chunk buffer holds only the latest read, so earlier bytes are taken from the installed
    // copy they were found equal to. Without a candidate, `same` is still the size of the head in
    // `bytes`.
    std::memcpy(to, known != nullptr ? known : bytes.data(), same);
    // The differing chunk has already been consumed from the file and cannot be read again. With a
    // head of 300 bytes, an end of 200000 and a difference in the second chunk, 65836 bytes come
    // from the installed copy, 65536 from this chunk, and the last 68628 are read below.
    if (differing > 0) {
        std::memcpy(to + same, chunk.data(), differing);
        same += differing;
    }
    whole = own;
    return readExactlyInto(p, file, to + same, end - same);
}

// A font file read whole through the callbacks. A font of tables (TrueType, OpenType) is read
// exactly to the end of its last table, which its directory gives, so no read asks for bytes
// past the end of the file, in chunks of 64 KiB (`whole`: the installed bytes of a system font
// when they are the same, else a buffer of that size); any other file is read in chunks up to
// the first short one (into `bytes`).
int readFontFile(const SceFontNewLibParams& p, void* file, host::HostVector<uint8_t>& bytes,
                 const std::shared_ptr<const host::FontBytes>& installed,
                 std::shared_ptr<const host::FontBytes>& whole) {
    constexpr size_t kMaxFont = 64u << 20;
    // The caller's open need not leave the file at its start, so the position is set here.
    if (p.seekFuncAddr(p.userDataAddr, file, 0, 0) != 0)
        return kErrorFontFileSeek;
    // The fixed header of a table font is 12 bytes. A file shorter than that fails with the read
    // error, whatever its kind.
    if (const int r = readExactly(p, file, bytes, 12))
        return r;
    const uint32_t tag = be32(bytes.data());
    if (tag == 0x00010000u || tag == 0x74727565u || tag == 0x4F54544Fu) {  // 1.0, "true", "OTTO"
        // The table count is a 16-bit number at offset 4, followed from offset 12 by one 16-byte
        // entry per table.
        const size_t tables = be16(bytes.data() + 4);
        if (const int r = readExactly(p, file, bytes, 16 * tables))
            return r;
        size_t end = bytes.size();
        // Entries hold the table's offset at byte 8 and its length at byte 12. They need not be in
        // file order, so the largest end counts, not the last entry's. A table at 0x1000 of length
        // 0x234 ends at 0x1234. Starting from the directory's own end keeps `end` from falling
        // below what was read.
        for (size_t t = 0; t < tables; ++t) {
            const uint8_t* entry = bytes.data() + 12 + 16 * t;
            end = std::max<size_t>(end, size_t(be32(entry + 8)) + be32(entry + 12));
        }
        // Checked before the rest is read, so a damaged directory cannot demand a huge buffer.
        if (end > kMaxFont)
            return kErrorFontDataIncorrect;
        return readTablesRest(p, file, bytes, end, installed, whole);
    }
    constexpr uint32_t kChunk = 64 * 1024;
    for (;;) {
        const size_t at = bytes.size();
        bytes.resize(at + kChunk);
        uint32_t err = 0;
        // Here the item size is 1, so the result counts bytes and a short read marks the end of
        // the file instead of a failure.
        const uint32_t got =
            p.readFuncAddr(p.userDataAddr, file, bytes.data() + at, 1, kChunk, &err);
        // A count above the request cannot be true, and accepting it would grow the buffer over
        // bytes that were never read.
        if (err != 0 || got > kChunk)
            return kErrorFontFileRead;
        // Trims the buffer to what arrived. If the file ends exactly with a full chunk, one more
        // read giving 0 bytes ends the loop.
        bytes.resize(at + got);
        if (got < kChunk)
            return 0;
        if (bytes.size() > kMaxFont)
            return kErrorFontDataIncorrect;
    }
}

// Opens a font file through the library's open, seek, read and close callbacks.
SceFontHandle openThroughCallbacks(SceFontLibHandle lib, LibState& ls, const char* fileName,
                                   int index, uint32_t* errorCode) {
    const SceFontNewLibParams& p = ls.params;
    // All four callbacks are needed; a library with only some of them cannot open files.
    if (p.openFuncAddr == nullptr || p.readFuncAddr == nullptr || p.closeFuncAddr == nullptr ||
        p.seekFuncAddr == nullptr) {
        setError(errorCode, kErrorFontInvalidParameter);
        return nullptr;
    }
    // Checked before the file is opened, so this refusal has nothing to close.
    if (ls.openFonts >= static_cast<int>(p.numFonts)) {
        setError(errorCode, kErrorFontTooManyOpenFonts);
        return nullptr;
    }
    uint32_t err = 0;
    void* file = p.openFuncAddr(p.userDataAddr, fileName, &err);
    if (file == nullptr || err != 0) {
        setError(errorCode, kErrorFontFileOpen);
        return nullptr;
    }
    host::HostVector<uint8_t> bytes;
    std::shared_ptr<const host::FontBytes> whole;
    // For a system font the installed bytes are offered so that the read can share them instead of
    // keeping a copy.
    int failure =
        readFontFile(p, file, bytes,
                     index >= 0 ? host::systemFontBytes(kSystemFonts[index].file) : nullptr, whole);
    // The close call stands first in the condition so that it also runs after a failed read;
    // swapped, the file would stay open. Its own error is reported only when reading went well.
    if (p.closeFuncAddr(p.userDataAddr, file) != 0 && failure == 0)
        failure = kErrorFontFileClose;
    if (failure != 0) {
        setError(errorCode, failure);
        return nullptr;
    }
    auto raster = std::make_unique<host::FontRaster>();
    std::string error;
    // Exactly one of the two holds the font: `whole` for a font of tables, `bytes` for any other
    // file.
    const bool opened = whole ? raster->openBuffer(std::move(whole), kPixelSize, error)
                              : raster->openMemory(std::move(bytes), kPixelSize, error);
    if (!opened) {
        setError(errorCode, kErrorFontDataIncorrect);
        return nullptr;
    }
    return finishOpen(lib, ls, index, std::move(raster), errorCode);
}

}  // namespace

// Only the allocator callbacks and a nonzero font limit are required here. Missing file callbacks
// matter first when a font is opened.
SceFontLibHandle sceFontNewLib(SceFontNewLibParams* params, uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return nullptr;
    }
    if (params == nullptr || params->allocFuncAddr == nullptr || params->freeFuncAddr == nullptr ||
        params->numFonts == 0) {
        setError(errorCode, kErrorFontInvalidParameter);
        return nullptr;
    }
    void* block = allocRecord(*params, kLibTag);
    if (block == nullptr) {
        setError(errorCode, kErrorFontOutOfMemory);
        return nullptr;
    }
    auto* lib = static_cast<SceFontLibHandle>(block);
    LibState& ls = fonts().libs[lib];
    ls.params = *params;
    setError(errorCode, 0);
    return lib;
}

int sceFontDoneLib(SceFontLibHandle lib) {
    if (!linked())
        return kErrorLibraryNotLinked;
    LibState* ls = findLib(lib);
    if (ls == nullptr)
        return kErrorFontInvalidLibId;
    // Copied because erasing the entry destroys the original, while the free callback is still
    // needed afterwards.
    const SceFontNewLibParams params = ls->params;
    // Fonts still open go with their library.
    for (auto it = fonts().fonts.begin(); it != fonts().fonts.end();) {
        if (it->second.lib == lib) {
            // The key is the caller's block; it is saved since erasing the entry removes it. The
            // cast undoes the const that only the map's key type adds.
            void* block = const_cast<void*>(it->first);
            it = fonts().fonts.erase(it);
            freeRecord(params, block);
        } else {
            ++it;
        }
    }
    fonts().libs.erase(lib);
    // The library's own block goes last, after those of its fonts.
    freeRecord(params, lib);
    return 0;
}

// Takes effect at once for fonts already open, as the replacement is looked up at each glyph
// request. The character is not checked against any font.
int sceFontSetAltCharacterCode(SceFontLibHandle lib, uint32_t charCode) {
    if (!linked())
        return kErrorLibraryNotLinked;
    LibState* ls = findLib(lib);
    if (ls == nullptr)
        return kErrorFontInvalidLibId;
    ls->altChar = charCode;
    return 0;
}

int sceFontGetNumFontList(SceFontLibHandle lib, uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return kErrorLibraryNotLinked;
    }
    if (findLib(lib) == nullptr) {
        setError(errorCode, kErrorFontInvalidLibId);
        return kErrorFontInvalidLibId;
    }
    setError(errorCode, 0);
    return kSystemFontCount;
}

int sceFontGetFontList(SceFontLibHandle lib, SceFontStyle* styles, int count) {
    if (!linked())
        return kErrorLibraryNotLinked;
    if (findLib(lib) == nullptr)
        return kErrorFontInvalidLibId;
    if (styles == nullptr || count < 0)
        return kErrorFontInvalidParameter;
    // A count above the table's size fills only the rows that exist and leaves the caller's
    // further entries untouched.
    for (int i = 0; i < std::min(count, kSystemFontCount); ++i)
        styles[i] = styleOf(i);
    return 0;
}

int sceFontGetFontInfoByIndexNumber(SceFontLibHandle lib, SceFontStyle* style, int index) {
    if (!linked())
        return kErrorLibraryNotLinked;
    if (findLib(lib) == nullptr)
        return kErrorFontInvalidLibId;
    if (style == nullptr || index < 0 || index >= kSystemFontCount)
        return kErrorFontInvalidParameter;
    *style = styleOf(index);
    return 0;
}

// Scores each row by weights of 1000, 100 and 10, so a match in language outweighs family and
// style together. For Latin, serif and italic, rows 2 and 4 both reach 1100 before the size
// penalty, and row 2 wins as the earlier one. With valid arguments there is always an answer,
// since `best` starts at row 0.
int sceFontFindOptimumFont(SceFontLibHandle lib, const SceFontStyle* style, uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return kErrorLibraryNotLinked;
    }
    if (findLib(lib) == nullptr || style == nullptr) {
        const int e = style == nullptr ? kErrorFontInvalidParameter : kErrorFontInvalidLibId;
        setError(errorCode, e);
        return e;
    }
    int best = 0;
    float bestScore = -1.0f;
    for (int i = 0; i < kSystemFontCount; ++i) {
        const SystemFontRow& r = kSystemFonts[i];
        float score = 0.0f;
        if (style->fontLanguage == 0 || style->fontLanguage == r.language)
            score += 1000.0f;
        if (style->fontFamily == 0 || style->fontFamily == r.family)
            score += 100.0f;
        if (style->fontStyle == 0 || style->fontStyle == r.style)
            score += 10.0f;
        // Every row has the same size; the size in pixels (points at the style's resolution)
        // only breaks ties between equal rows.
        score -= std::min(9.0f, sizeDistance(*style) / 100.0f);
        // Strictly greater, so the first of equal rows is kept.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    setError(errorCode, 0);
    return best;
}

// Unlike the optimum search, a field that is given must match. Finding nothing is not an error:
// the result is -1 and the error code 0.
int sceFontFindFont(SceFontLibHandle lib, const SceFontStyle* style, uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return kErrorLibraryNotLinked;
    }
    if (findLib(lib) == nullptr || style == nullptr) {
        const int e = style == nullptr ? kErrorFontInvalidParameter : kErrorFontInvalidLibId;
        setError(errorCode, e);
        return e;
    }
    setError(errorCode, 0);
    for (int i = 0; i < kSystemFontCount; ++i) {
        const SystemFontRow& r = kSystemFonts[i];
        // Sizes are compared in pixels with a small tolerance for float rounding, so 12 points at
        // 96 dpi match the 16-pixel fonts as well as 16 points at 72 dpi do.
        if ((style->fontLanguage == 0 || style->fontLanguage == r.language) &&
            (style->fontFamily == 0 || style->fontFamily == r.family) &&
            (style->fontStyle == 0 || style->fontStyle == r.style) &&
            (style->fontH == 0.0f ||
             std::fabs(pixels(style->fontH, style->fontHRes) - kPixelSize) < 0.01f) &&
            (style->fontV == 0.0f ||
             std::fabs(pixels(style->fontV, style->fontVRes) - kPixelSize) < 0.01f))
            return i;
    }
    return -1;
}

SceFontHandle sceFontOpen(SceFontLibHandle lib, int index, int /*mode*/, uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return nullptr;
    }
    LibState* ls = findLib(lib);
    if (ls == nullptr) {
        setError(errorCode, kErrorFontInvalidLibId);
        return nullptr;
    }
    if (index < 0 || index >= kSystemFontCount) {
        setError(errorCode, kErrorFontInvalidParameter);
        return nullptr;
    }
    const SystemFontRow& row = kSystemFonts[index];
    const SceFontNewLibParams& p = ls->params;
    // Only a library with none of the four callbacks takes this way; one with some of them goes on
    // and is refused by openThroughCallbacks.
    if (p.openFuncAddr == nullptr && p.readFuncAddr == nullptr && p.closeFuncAddr == nullptr &&
        p.seekFuncAddr == nullptr) {
        // A library made without file callbacks reads the system's fonts itself.
        if (ls->openFonts >= static_cast<int>(p.numFonts)) {
            setError(errorCode, kErrorFontTooManyOpenFonts);
            return nullptr;
        }
        auto raster = std::make_unique<host::FontRaster>();
        const std::string path = host::systemFontPath(row.file);
        // Preset for the case of an empty path, where openFile is not reached and cannot fill in a
        // reason.
        std::string error = "not installed (run tools/setup-host.sh)";
        if (path.empty() || !raster->openFile(path, kPixelSize, error)) {
            host::log(host::LogLevel::Error, "system font %s: %s", row.file, error.c_str());
            setError(errorCode, kErrorFontFileOpen);
            return nullptr;
        }
        return finishOpen(lib, *ls, index, std::move(raster), errorCode);
    }
    SceFontHandle font = openThroughCallbacks(lib, *ls, row.path, index, errorCode);
    // The kind of failure is known only through *errorCode, so without one nothing is logged.
    if (font == nullptr && errorCode != nullptr && *errorCode == uint32_t(kErrorFontFileOpen))
        host::log(host::LogLevel::Error, "system font %s: not installed (run tools/setup-host.sh)",
                  row.path);
    return font;
}

SceFontHandle sceFontOpenUserMemory(SceFontLibHandle lib, const void* data, SceSize size,
                                    uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return nullptr;
    }
    LibState* ls = findLib(lib);
    if (ls == nullptr) {
        setError(errorCode, kErrorFontInvalidLibId);
        return nullptr;
    }
    if (data == nullptr || size == 0) {
        setError(errorCode, kErrorFontInvalidParameter);
        return nullptr;
    }
    if (ls->openFonts >= static_cast<int>(ls->params.numFonts)) {
        setError(errorCode, kErrorFontTooManyOpenFonts);
        return nullptr;
    }
    auto raster = std::make_unique<host::FontRaster>();
    std::string error;
    if (!raster->openMemory(static_cast<const uint8_t*>(data), size, kPixelSize, error)) {
        setError(errorCode, kErrorFontDataIncorrect);
        return nullptr;
    }
    // Index -1 marks a font that is not in the system table; its info then has an empty style.
    return finishOpen(lib, *ls, -1, std::move(raster), errorCode);
}

SceFontHandle sceFontOpenUserFile(SceFontLibHandle lib, const char* fileName, int /*mode*/,
                                  uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return nullptr;
    }
    LibState* ls = findLib(lib);
    if (ls == nullptr) {
        setError(errorCode, kErrorFontInvalidLibId);
        return nullptr;
    }
    if (fileName == nullptr) {
        setError(errorCode, kErrorFontInvalidParameter);
        return nullptr;
    }
    // The name goes to the caller's open callback unchanged.
    return openThroughCallbacks(lib, *ls, fileName, -1, errorCode);
}

// Gives the font's place in the limit back to its library and the block back to the caller's
// allocator.
int sceFontClose(SceFontHandle font) {
    if (!linked())
        return kErrorLibraryNotLinked;
    FontState* fs = findFont(font);
    if (fs == nullptr)
        return kErrorFontInvalidParameter;
    // Looked up before the erase, which destroys `fs` and with it the library handle.
    LibState* ls = findLib(fs->lib);
    fonts().fonts.erase(font);
    if (ls != nullptr) {
        --ls->openFonts;
        freeRecord(ls->params, font);
    }
    return 0;
}

// Fills the 26.6 values and their float twins from one set of face metrics. What is not set here,
// such as the left and centre values and the map lengths, stays 0.
int sceFontGetFontInfo(SceFontHandle font, SceFontInfo* info) {
    if (!linked())
        return kErrorLibraryNotLinked;
    FontState* fs = findFont(font);
    if (fs == nullptr || info == nullptr)
        return kErrorFontInvalidParameter;
    std::memset(info, 0, sizeof *info);
    const host::RasterFaceMetrics m = fs->raster->metrics();
    info->maxGlyphWidthI = m.maxGlyphWidth64;
    info->maxGlyphHeightI = m.maxGlyphHeight64;
    info->maxGlyphAscenderI = m.ascender64;
    info->maxGlyphDescenderI = m.descender64;
    info->maxGlyphBaseYI = m.ascender64;
    info->maxGlyphTopYI = m.ascender64;
    info->maxGlyphAdvanceXI = m.maxAdvance64;
    info->maxGlyphAdvanceYI = m.height64;
    // 26.6 fixed point counts 64ths of a pixel: 1184 becomes 18.5.
    info->maxGlyphWidthF = static_cast<float>(m.maxGlyphWidth64) / 64.0f;
    info->maxGlyphHeightF = static_cast<float>(m.maxGlyphHeight64) / 64.0f;
    info->maxGlyphAscenderF = static_cast<float>(m.ascender64) / 64.0f;
    info->maxGlyphDescenderF = static_cast<float>(m.descender64) / 64.0f;
    info->maxGlyphBaseYF = info->maxGlyphAscenderF;
    info->maxGlyphTopYF = info->maxGlyphAscenderF;
    info->maxGlyphAdvanceXF = static_cast<float>(m.maxAdvance64) / 64.0f;
    info->maxGlyphAdvanceYF = static_cast<float>(m.height64) / 64.0f;
    // The largest bitmap any character draws, not the union of all glyph boxes.
    info->maxGlyphWidth = static_cast<int16_t>(m.maxGlyphWidth);
    info->maxGlyphHeight = static_cast<int16_t>(m.maxGlyphHeight);
    // A caller's font has no table row, so its style is all zeros.
    info->fontStyle = fs->index >= 0 ? styleOf(fs->index) : SceFontStyle{};
    info->BPP = 4;
    return 0;
}

int sceFontGetCharInfo(SceFontHandle font, uint32_t charCode, SceFontCharInfo* info) {
    if (!linked())
        return kErrorLibraryNotLinked;
    FontState* fs = findFont(font);
    if (fs == nullptr || info == nullptr)
        return kErrorFontInvalidParameter;
    std::memset(info, 0, sizeof *info);
    // The same lookup as in drawing, so the sizes describe the bitmap that will really be drawn,
    // replacement included.
    const host::RasterGlyph g = glyphOf(*fs, charCode);
    const host::RasterFaceMetrics m = fs->raster->metrics();
    info->bitmapWidth = static_cast<uint32_t>(g.width);
    info->bitmapHeight = static_cast<uint32_t>(g.height);
    info->bitmapLeft = g.left;
    info->bitmapTop = g.top;
    info->sfp26Width = static_cast<uint32_t>(g.width64);
    info->sfp26Height = static_cast<uint32_t>(g.height64);
    // Ascender and descender are those of the face, so they are equal for all characters of a
    // font; the other values belong to the glyph.
    info->sfp26Ascender = m.ascender64;
    info->sfp26Descender = m.descender64;
    info->sfp26BearingHX = g.bearingX64;
    info->sfp26BearingHY = g.bearingY64;
    info->sfp26BearingVX = g.vBearingX64;
    info->sfp26BearingVY = g.vBearingY64;
    info->sfp26AdvanceH = g.advance64;
    info->sfp26AdvanceV = g.vAdvance64;
    return 0;
}

int sceFontGetCharGlyphImage(SceFontHandle font, uint32_t charCode, SceFontGlyphImage* image) {
    // Null is handled here because the page size is read before drawGlyph can check it. The
    // not-linked answer still comes first, as in the other calls.
    if (image == nullptr)
        return linked() ? kErrorFontInvalidParameter : kErrorLibraryNotLinked;
    return drawGlyph(font, charCode, image, 0, 0, image->bufWidth, image->bufHeight);
}

int sceFontGetCharGlyphImage_Clip(SceFontHandle font, uint32_t charCode, SceFontGlyphImage* image,
                                  int clipX, int clipY, int clipWidth, int clipHeight) {
    // A zero size is allowed and draws nothing. A negative corner is allowed too and is cut off at
    // the page's edge.
    if (clipWidth < 0 || clipHeight < 0)
        return linked() ? kErrorFontInvalidParameter : kErrorLibraryNotLinked;
    return drawGlyph(font, charCode, image, clipX, clipY, clipWidth, clipHeight);
}

// Has nothing to write out or drop; it only tells whether the handle is valid.
int sceFontFlush(SceFontHandle font) {
    if (!linked())
        return kErrorLibraryNotLinked;
    return findFont(font) != nullptr ? 0 : kErrorFontInvalidParameter;
}

namespace {
// Shared body of the four conversions. The library handle is only validated and does not influence
// the factor. Failures give 0.0 along with the code.
float convert(SceFontLibHandle lib, float v, float factor, uint32_t* errorCode) {
    if (!linked()) {
        setError(errorCode, kErrorLibraryNotLinked);
        return 0.0f;
    }
    if (findLib(lib) == nullptr) {
        setError(errorCode, kErrorFontInvalidLibId);
        return 0.0f;
    }
    setError(errorCode, 0);
    return v * factor;
}
}  // namespace

// At 72 dpi a point is one pixel, so the factor is 1 in both directions. The pixel-to-point and
// point-to-pixel factors are reciprocals and follow kDpi together.
float sceFontPixelToPointH(SceFontLibHandle lib, float pixels, uint32_t* errorCode) {
    return convert(lib, pixels, 72.0f / kDpi, errorCode);
}
float sceFontPixelToPointV(SceFontLibHandle lib, float pixels, uint32_t* errorCode) {
    return convert(lib, pixels, 72.0f / kDpi, errorCode);
}
float sceFontPointToPixelH(SceFontLibHandle lib, float points, uint32_t* errorCode) {
    return convert(lib, points, kDpi / 72.0f, errorCode);
}
float sceFontPointToPixelV(SceFontLibHandle lib, float points, uint32_t* errorCode) {
    return convert(lib, points, kDpi / 72.0f, errorCode);
}

namespace host {

// Forgets all libraries and fonts without calling any free callback, so the blocks stay with their
// allocators. Handles from before are unknown afterwards.
void resetFonts() {
    fonts().libs.clear();
    fonts().fonts.clear();
}

}  // namespace host
