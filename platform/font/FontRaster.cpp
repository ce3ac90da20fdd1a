#include "platform/font/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"

namespace host {

// A font file's bytes: a read-only mapping of a system font (only the pages FreeType and the
// glyph measure read are loaded), or bytes held in memory.
struct FontBytes {
    HOST_ALLOCATED
    const uint8_t* data = nullptr;
    size_t size = 0;
    HostVector<uint8_t> held;
    void* mapped = nullptr;
    std::shared_ptr<const FontBytes> whole;  // of a view: the bytes it shows a part of
    // Of a mapped file: what names its bytes from one run to the next.
    bool keyed = false;
    uint64_t device = 0, inode = 0;
    int64_t modifiedNs = 0, changedNs = 0;

    FontBytes() = default;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
        if (mapped != nullptr)
            munmap(mapped, size);
    }
};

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

// Font files are mapped once per process and shared by every open face.
using FileBytes = std::shared_ptr<const FontBytes>;
HostMap<HostString, FileBytes>& fileCache() {
    static HostMap<HostString, FileBytes> cache;
    return cache;
}

// Maps a font file read-only; nullptr (and `error`) when it is no readable, non-empty file.
FileBytes mapFontFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    void* at = MAP_FAILED;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        error = "cannot read " + path + ": not a font file";
    else if ((at = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)) == MAP_FAILED)
        error = "cannot read " + path + ": " + std::strerror(errno);
    ::close(fd);
    if (at == MAP_FAILED)
        return nullptr;
    auto bytes = std::allocate_shared<FontBytes>(HostAllocator<FontBytes>());
    bytes->mapped = at;
    bytes->data = static_cast<const uint8_t*>(at);
    bytes->size = size_t(st.st_size);
    bytes->keyed = true;
    bytes->device = uint64_t(st.st_dev);
    bytes->inode = uint64_t(st.st_ino);
    bytes->modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    bytes->changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return bytes;
}

// A system font file from the cache, mapped on first use.
FileBytes cachedFontFile(const std::string& path, std::string& error) {
    auto it = fileCache().find(HostString(path));
    if (it != fileCache().end())
        return it->second;
    FileBytes bytes = mapFontFile(path, error);
    if (bytes)
        fileCache().emplace(HostString(path), bytes);
    return bytes;
}

FileBytes heldFontBytes(HostVector<uint8_t>&& held) {
    auto bytes = std::allocate_shared<FontBytes>(HostAllocator<FontBytes>());
    bytes->held = std::move(held);
    bytes->data = bytes->held.data();
    bytes->size = bytes->held.size();
    return bytes;
}

FT_Face face(void* f) {
    return static_cast<FT_Face>(f);
}

uint32_t be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A font table's bytes (empty when the font has none): read in place from a single TrueType
// font's table directory, else copied out by FreeType (collections, other containers).
struct SfntTable {
    const uint8_t* data = nullptr;
    size_t size = 0;
    HostVector<uint8_t> copy;
    bool empty() const { return size == 0; }
};

SfntTable sfntTable(FT_Face f, const FontBytes& file, FT_ULong tag) {
    SfntTable t;
    const uint8_t* p = file.data;
    const uint32_t version = file.size >= 12 ? be32(p) : 0;
    if (f->face_index == 0 && (version == 0x00010000u || version == 0x74727565u)) {
        const size_t tables = be16(p + 4);
        for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= file.size; ++i) {
            const uint8_t* r = p + 12 + 16 * i;
            if (be32(r) != tag)
                continue;
            const size_t offset = be32(r + 8), length = be32(r + 12);
            if (offset <= file.size && length <= file.size - offset) {
                t.data = p + offset;
                t.size = length;
            }
            return t;
        }
        return t;
    }
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(f, tag, 0, nullptr, &length) != 0 || length == 0)
        return t;
    t.copy.resize(length);
    if (FT_Load_Sfnt_Table(f, tag, 0, t.copy.data(), &length) != 0)
        return SfntTable{};
    t.data = t.copy.data();
    t.size = t.copy.size();
    return t;
}

// Marks the glyphs a format 12 character map reaches: each group maps its characters to
// consecutive glyphs from its first one, and the character walk skips glyph 0 and stops a group
// at the first glyph past the font's count. False (nothing marked) unless the map's table is
// found once in the font and its groups are in order without overlaps, as the walk reads them.
bool markGroupGlyphs(FT_Face f, const FontBytes& file, HostVector<uint8_t>& reached) {
    const FT_CharMap map = f->charmap;
    if (map == nullptr || FT_Get_CMap_Format(map) != 12)
        return false;
    const SfntTable cmap = sfntTable(f, file, TTAG_cmap);
    if (cmap.size < 4)
        return false;
    const uint8_t* p = cmap.data;
    const size_t records = be16(p + 2);
    const uint8_t* table = nullptr;
    size_t tableSize = 0;
    for (size_t i = 0; i < records && 4 + 8 * (i + 1) <= cmap.size; ++i) {
        const uint8_t* r = p + 4 + 8 * i;
        if (be16(r) != map->platform_id || be16(r + 2) != map->encoding_id)
            continue;
        const size_t at = be32(r + 4);
        if (table != nullptr || at > cmap.size || cmap.size - at < 16 || be16(p + at) != 12)
            return false;
        table = p + at;
        tableSize = cmap.size - at;
    }
    if (table == nullptr)
        return false;
    const uint64_t groups = be32(table + 12);
    if (groups > (tableSize - 16) / 12)
        return false;
    const uint64_t count = reached.size();
    uint64_t last = 0;
    for (uint64_t n = 0; n < groups; ++n) {
        const uint8_t* g = table + 16 + 12 * n;
        const uint64_t start = be32(g), end = be32(g + 4), first = be32(g + 8);
        if (start > end || (n > 0 && start <= last)) {
            std::fill(reached.begin(), reached.end(), uint8_t(0));
            return false;
        }
        last = end;
        const uint64_t from = std::max<uint64_t>(first, 1);
        const uint64_t to = std::min<uint64_t>(first + (end - start) + 1, count);
        for (uint64_t glyph = from; glyph < to; ++glyph)
            reached[size_t(glyph)] = 1;
    }
    return true;
}

// The glyphs (1 each) the face's character map reaches, by walking its characters through
// FreeType.
HostVector<uint8_t> walkedGlyphs(FT_Face f) {
    HostVector<uint8_t> reached(f->num_glyphs > 0 ? size_t(f->num_glyphs) : 0);
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(f, &index); index != 0;
         code = FT_Get_Next_Char(f, code, &index)) {
        if (index < reached.size())
            reached[index] = 1;
    }
    return reached;
}

// The same from a format 12 map's groups, when it has that form (else by the walk).
HostVector<uint8_t> reachedGlyphs(FT_Face f, const FontBytes& file) {
    HostVector<uint8_t> reached(f->num_glyphs > 0 ? size_t(f->num_glyphs) : 0);
    return markGroupGlyphs(f, file, reached) ? reached : walkedGlyphs(f);
}

// FreeType's FT_MulFix (a * b / 65536, rounded half away from zero), inline: the glyph measure
// scales four values of every glyph.
inline FT_Pos mulFix(FT_Pos a, FT_Fixed b) {
    const int64_t ab = int64_t(a) * int64_t(b);
    return FT_Pos((ab + 0x8000 - (ab < 0 ? 1 : 0)) >> 16);
}

// The box of each glyph the character map reaches (once each, in glyph order, so the headers
// are read front to back), in font units: from the outline headers of a TrueType font (no glyph
// is loaded), else from each loaded outline. Indices past the font's glyph count have no glyph.
template <typename Visit>
void eachGlyphBox(FT_Face f, const FontBytes& file, Visit visit) {
    const TT_Header* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(f, FT_SFNT_HEAD));
    const SfntTable loca = head != nullptr ? sfntTable(f, file, TTAG_loca) : SfntTable{};
    const SfntTable glyf = head != nullptr ? sfntTable(f, file, TTAG_glyf) : SfntTable{};
    const bool longOffsets = head != nullptr && head->Index_To_Loc_Format != 0;
    const size_t entry = longOffsets ? 4 : 2;
    const size_t glyphs = f->num_glyphs > 0 ? size_t(f->num_glyphs) : 0;
    const bool headers = !glyf.empty() && loca.size >= entry * (glyphs + 1);
    const HostVector<uint8_t> reached = reachedGlyphs(f, file);
    FT_UInt index = 0;
    if (headers) {
        // The headers lie far apart (a glyph's outline between two): their offsets first, so
        // each one can be fetched from memory well before it is read.
        HostVector<uint32_t> at;
        at.reserve(glyphs);
        for (index = 0; index < glyphs; ++index) {
            if (reached[index] == 0)
                continue;
            const uint8_t* e = loca.data + entry * index;
            const size_t from = longOffsets ? be32(e) : size_t(be16(e)) * 2;
            const size_t to = longOffsets ? be32(e + entry) : size_t(be16(e + entry)) * 2;
            if (to > from && from + 10 <= glyf.size)  // else an empty glyph
                at.push_back(uint32_t(from));
        }
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < at.size(); ++i) {
            if (i + kAhead < at.size())
                __builtin_prefetch(glyf.data + at[i + kAhead]);
            const uint8_t* g = glyf.data + at[i];
            visit(FT_Pos(int16_t(be16(g + 2))), FT_Pos(int16_t(be16(g + 4))),
                  FT_Pos(int16_t(be16(g + 6))), FT_Pos(int16_t(be16(g + 8))));
        }
        return;
    }
    for (index = 0; index < glyphs; ++index) {
        if (reached[index] == 0)
            continue;
        if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
            f->glyph->format != FT_GLYPH_FORMAT_OUTLINE || f->glyph->outline.n_points == 0)
            continue;
        FT_BBox b;
        FT_Outline_Get_CBox(&f->glyph->outline, &b);
        visit(b.xMin, b.yMin, b.xMax, b.yMax);
    }
}

// Glyph measures kept from one run to the next: measuring reads the outline header of every
// glyph, most of the pages of a large font (about a millisecond at each start of a game that
// opens one). A record names the mapped file by device, inode, size and modification and
// change times, and holds how many of its bytes the face reads (all, or the first ones), the
// face's scales and FreeType's release; one that does not match all of them is measured again
// and replaced. One record a file, length and size, 104 bytes in the host's byte order:
// 0 "GLYPHMS1", 8 device, 16 inode, 24 file size, 32 bytes read, 40 modified, 48 changed (ns),
// 56 x and 64 y scale (16.16), 72 FreeType's major, minor and patch numbers, 84 the face's
// index, then the largest glyph's 88 width and 92 height (26.6), 96 width and 100 height
// (pixels).
struct MeasureRecord {
    char magic[8];
    uint64_t device, inode, fileSize, size;
    int64_t modifiedNs, changedNs, xScale, yScale;
    int32_t release[3], faceIndex;
    int32_t width64, height64, width, height;
};
static_assert(sizeof(MeasureRecord) == 104 && offsetof(MeasureRecord, width64) == 88);
constexpr size_t kMeasureKeyBytes = offsetof(MeasureRecord, width64);
// Its last digit changes with what the measure finds, so that older records are measured again.
constexpr char kMeasureMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'M', 'S', '1'};

HostString& measureFolder() {
    static HostString folder;
    return folder;
}

// The record's path and key for a face read from a mapped file or the first bytes of one (""
// for other bytes or without a folder).
std::string measureRecordPath(FT_Face f, const FontBytes& bytes, MeasureRecord& key) {
    const FontBytes* file = &bytes;
    if (!file->keyed && file->whole != nullptr && file->data == file->whole->data &&
        file->size <= file->whole->size)
        file = file->whole.get();
    if (!file->keyed || measureFolder().empty())
        return "";
    key = MeasureRecord{};
    std::memcpy(key.magic, kMeasureMagic, sizeof key.magic);
    key.device = file->device;
    key.inode = file->inode;
    key.fileSize = file->size;
    key.size = bytes.size;
    key.modifiedNs = file->modifiedNs;
    key.changedNs = file->changedNs;
    key.xScale = f->size->metrics.x_scale;
    key.yScale = f->size->metrics.y_scale;
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library(), &major, &minor, &patch);
    key.release[0] = major;
    key.release[1] = minor;
    key.release[2] = patch;
    key.faceIndex = int32_t(f->face_index);
    char name[128];
    std::snprintf(
        name, sizeof name, "/glyphs-%llx-%llx-%llx-%llx-%llx.measure",
        static_cast<unsigned long long>(key.device), static_cast<unsigned long long>(key.inode),
        static_cast<unsigned long long>(key.size), static_cast<unsigned long long>(key.xScale),
        static_cast<unsigned long long>(key.yScale));
    return std::string(measureFolder()) + name;
}

// The kept measure when the record at `path` is whole, matches `key` and holds sizes (what the
// font information's 16-bit fields can carry).
bool readMeasure(const std::string& path, const MeasureRecord& key, MeasureRecord& kept) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    uint8_t buffer[sizeof(MeasureRecord) + 1];
    ssize_t got = 0, n = 0;
    while (got < ssize_t(sizeof buffer) &&
           (n = ::read(fd, buffer + got, sizeof buffer - size_t(got))) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got != ssize_t(sizeof(MeasureRecord)))
        return false;
    std::memcpy(&kept, buffer, sizeof kept);
    auto size = [](int32_t v, int32_t most) { return v >= 0 && v <= most; };
    return std::memcmp(&kept, &key, kMeasureKeyBytes) == 0 && size(kept.width64, 32767 * 64) &&
           size(kept.height64, 32767 * 64) && size(kept.width, 32767) && size(kept.height, 32767);
}

// Keeps `record` at `path`: written beside it and renamed over it, so that a reader meets a
// whole record or none.
void writeMeasure(const std::string& path, const MeasureRecord& record) {
    std::error_code failed;
    std::filesystem::create_directories(std::string(measureFolder()), failed);
    const std::string written = path + "." + std::to_string(getpid()) + ".new";
    const int fd =
        ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool whole = fd >= 0;
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    for (size_t done = 0; whole && done < sizeof record;) {
        const ssize_t n = ::write(fd, p + done, sizeof record - done);
        if (n < 0 && errno == EINTR)
            continue;
        whole = n > 0;
        done += whole ? size_t(n) : 0;
    }
    if (fd >= 0 && ::close(fd) != 0)
        whole = false;
    if (whole && std::rename(written.c_str(), path.c_str()) == 0)
        return;
    const int error = errno;
    if (fd >= 0)
        ::unlink(written.c_str());
    log(LogLevel::Debug, "cannot keep the glyph measure at %s: %s", path.c_str(),
        std::strerror(error));
}

}  // namespace

std::string systemFontPath(const std::string& fileName) {
    for (const char* dir : kFontDirs) {
        const std::string path = std::string(dir) + fileName;
        // Probe by mapping; the cache keeps the mapping for the open that follows.
        std::string error;
        if (cachedFontFile(path, error))
            return path;
    }
    return "";
}

std::shared_ptr<const FontBytes> systemFontBytes(const std::string& fileName) {
    const std::string path = systemFontPath(fileName);
    std::string error;
    return path.empty() ? nullptr : cachedFontFile(path, error);
}

std::shared_ptr<const FontBytes> fontBytesPrefix(std::shared_ptr<const FontBytes> bytes,
                                                 size_t size) {
    auto view = std::allocate_shared<FontBytes>(HostAllocator<FontBytes>());
    view->data = bytes->data;
    view->size = std::min(size, bytes->size);
    view->whole = std::move(bytes);
    return view;
}

const uint8_t* fontBytesData(const FontBytes& bytes) {
    return bytes.data;
}

size_t fontBytesSize(const FontBytes& bytes) {
    return bytes.size;
}

FontRaster::~FontRaster() {
    if (face_ != nullptr)
        FT_Done_Face(face(face_));
}

bool FontRaster::openFile(const std::string& path, int pixelSize, std::string& error) {
    FileBytes bytes = cachedFontFile(path, error);
    if (!bytes)
        return false;
    bytes_ = std::move(bytes);
    return openBytes(pixelSize, error);
}

bool FontRaster::openMemory(const uint8_t* data, size_t size, int pixelSize, std::string& error) {
    bytes_ = heldFontBytes(HostVector<uint8_t>(data, data + size));
    return openBytes(pixelSize, error);
}

bool FontRaster::openMemory(HostVector<uint8_t>&& bytes, int pixelSize, std::string& error) {
    bytes_ = heldFontBytes(std::move(bytes));
    return openBytes(pixelSize, error);
}

bool FontRaster::openBuffer(std::shared_ptr<const FontBytes> bytes, int pixelSize,
                            std::string& error) {
    bytes_ = std::move(bytes);
    return openBytes(pixelSize, error);
}

std::shared_ptr<FontBytes> newFontBuffer(size_t size) {
    if (size == 0)
        return nullptr;
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    auto bytes = std::allocate_shared<FontBytes>(HostAllocator<FontBytes>());
    bytes->mapped = at;
    bytes->data = static_cast<const uint8_t*>(at);
    bytes->size = size;
    return bytes;
}

uint8_t* fontBufferData(FontBytes& bytes) {
    return static_cast<uint8_t*>(bytes.mapped);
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
    if (FT_New_Memory_Face(library(), bytes_->data, static_cast<FT_Long>(bytes_->size), 0, &f) !=
        0) {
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
    measureGlyphs();
    return true;
}

// The largest glyph at the face's size, as the renderer rounds its bitmaps: from the floor of
// the scaled box's left and bottom to the ceiling of its right and top.
void FontRaster::measureGlyphs() {
    FT_Face f = face(face_);
    const FT_Fixed xs = f->size->metrics.x_scale;
    const FT_Fixed ys = f->size->metrics.y_scale;
    MeasureRecord record, found;
    const std::string kept = measureRecordPath(f, *bytes_, record);
    if (!kept.empty() && readMeasure(kept, record, found)) {
        maxWidth64_ = found.width64;
        maxHeight64_ = found.height64;
        maxWidth_ = found.width;
        maxHeight_ = found.height;
        return;
    }
    // Kept in locals (the font's bytes could alias members); the pixel sizes are whole multiples
    // of 64 until the end.
    int32_t width64 = 0, height64 = 0;
    int widthPx64 = 0, heightPx64 = 0;
    eachGlyphBox(f, *bytes_, [&](FT_Pos xMin, FT_Pos yMin, FT_Pos xMax, FT_Pos yMax) {
        const FT_Pos x0 = mulFix(xMin, xs), x1 = mulFix(xMax, xs);
        const FT_Pos y0 = mulFix(yMin, ys), y1 = mulFix(yMax, ys);
        width64 = std::max(width64, int32_t(x1 - x0));
        height64 = std::max(height64, int32_t(y1 - y0));
        widthPx64 = std::max(widthPx64, int(((x1 + 63) & ~63) - (x0 & ~63)));
        heightPx64 = std::max(heightPx64, int(((y1 + 63) & ~63) - (y0 & ~63)));
    });
    maxWidth64_ = width64;
    maxHeight64_ = height64;
    maxWidth_ = widthPx64 / 64;
    maxHeight_ = heightPx64 / 64;
    if (kept.empty())
        return;
    record.width64 = maxWidth64_;
    record.height64 = maxHeight64_;
    record.width = maxWidth_;
    record.height = maxHeight_;
    writeMeasure(kept, record);
}

void setGlyphMeasureFolder(const std::string& folder) {
    measureFolder() = HostString(folder);
}

std::string userGlyphMeasureFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/platform-font";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/platform-font";
    return "";
}

HostVector<uint8_t> FontRaster::reachedGlyphs(bool charWalk) const {
    HostVector<uint8_t> reached;
    if (face_ == nullptr)
        return reached;
    if (charWalk)
        return walkedGlyphs(face(face_));
    reached.resize(size_t(std::max<FT_Long>(face(face_)->num_glyphs, 0)));
    if (!markGroupGlyphs(face(face_), *bytes_, reached))
        reached.clear();
    return reached;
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
    m.maxGlyphWidth64 = maxWidth64_;
    m.maxGlyphHeight64 = maxHeight64_;
    m.maxGlyphWidth = maxWidth_;
    m.maxGlyphHeight = maxHeight_;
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
