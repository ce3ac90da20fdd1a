/*
 * Opens an archive of models, motions, textures and embedded files and turns its entries into
 * objects over repeated calls. Open checks the header and writes a section number over the word of
 * each part it accepts; GetSection later reads those words, and the counts taken with them size
 * the arrays. LoadStep goes through the part kinds, then textures, then files, and is called until
 * it returns 1, which also ends a failed load. Getters hand out borrowed pointers, and the
 * destructor releases what was made. The archive is held by pointer and must outlive the object.
 */
#include "tarn/sv/layers/wj_multimodel.h"

#include <cstring>
#include <iterator>
#include <new>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvScreenMotion.h"
#include "tarn/yq/YqContainer.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

// Ties one header word to one part. A negative word means the part is absent; zero or more means
// present, and assign then replaces it with the section number that GetSection reads back through
// the same row.
struct Row {
    uint32_t offset;  // header word
    int part;         // the count it sets
    int level;        // lowest feature level that reads it
};

// Sections are given out in this order.
constexpr Row kFullRows[] = {
    {4, wj_multimodel::kTextures, 0},       {8, wj_multimodel::kModels, 0},
    {12, wj_multimodel::kMotions, 0},       {32, wj_multimodel::kShadows, 1},
    {36, wj_multimodel::kMorphMotions, 1},  {40, wj_multimodel::kMaterialMotions, 1},
    {44, wj_multimodel::kCameras, 2},       {48, wj_multimodel::kCameraMotions, 2},
    {52, wj_multimodel::kScreens, 2},       {56, wj_multimodel::kScreenMotions, 2},
    {64, wj_multimodel::kLights, 3},        {68, wj_multimodel::kLightMotions, 3},
    {72, wj_multimodel::kSprites, 3},       {16, wj_multimodel::kTextureBindings, 0},
    {20, wj_multimodel::kTextureImages, 0}, {24, wj_multimodel::kFiles, 0},
};
// The short form has no feature level, so its rows are all level 0. Models come before textures
// here, the reverse of the full form, and this order decides the section numbers.
constexpr Row kShortRows[] = {
    {4, wj_multimodel::kModels, 0},
    {8, wj_multimodel::kTextures, 0},
    {12, wj_multimodel::kMotions, 0},
    {16, wj_multimodel::kFiles, 0},
};
// Bytes of header words each form reads.
constexpr uint32_t kFullHeaderBytes = 76;
// Both sizes end just after the last word read: 72 + 4 = 76 for the full form, 16 + 4 = 20 for the
// short one.
constexpr uint32_t kShortHeaderBytes = 20;

// Header words are read in place, on any byte boundary the file gives them.
int32_t wordAt(const uint32_t* header, uint32_t offset) {
    return static_cast<int32_t>(SvLoadU32(reinterpret_cast<const uint8_t*>(header) + offset));
}

}  // namespace

// The surface registry's node: shares one texture surface among the binding records that name
// the same image.
struct wj_multimodel::SurfaceNode {
    uint32_t word = 0;  // copied from the binding record
    const char* name = nullptr;
    // Held by the node: freeTextures releases it once, however many bindings point to it.
    SvObject* surface = nullptr;
    // Number of bindings sharing the surface. It is reported by GetBindingSurface and does not
    // decide when the surface is released.
    uint32_t references = 0;
    uint32_t spare = 0;
    uint32_t inUse = 0;
    // The node's own copy, and the one names are compared with; `name` points into the archive's
    // data.
    char* nameCopy = nullptr;
    SurfaceNode* next = nullptr;
};

namespace {

// Shared by all loaders in the process. The pointer itself is kept, so the table must stay alive
// while it is set.
const wj_multimodel::TextureMakers* g_textureMakers = nullptr;

// The data of an archive entry, bounded by its data size.
struct EntryData {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The sum is done in 64 bits, so a large 32-bit offset from the file cannot wrap round to a
    // small one. With 40 bytes, has(4, 36) holds and has(4, 37) does not. u32 and u16 do no check
    // themselves; callers ask here first.
    bool has(uint64_t at, uint64_t bytes) const { return data && at + bytes <= size; }
    uint32_t u32(uint64_t at) const { return SvLoadU32(data + at); }
    uint16_t u16(uint64_t at) const { return uint16_t(data[at] | (data[at + 1] << 8)); }
    // The NUL-terminated text at `at`, null when it runs past the data.
    const char* text(uint64_t at) const {
        if (!has(at, 1))
            return nullptr;
        // The search covers just the bytes from `at` to the end of the data, so a name without a
        // terminator gives null instead of running into the next entry.
        const void* end = std::memchr(data + at, 0, size_t(size - at));
        return end ? reinterpret_cast<const char*>(data + at) : nullptr;
    }
};

EntryData entryData(SvChunkHeader* e) {
    EntryData d;
    // An entry that is null or fails the header check yields empty data, for which has() is false
    // at any offset; callers need no separate test.
    if (e && SvChunkHeaderSane(e)) {
        d.data = reinterpret_cast<const uint8_t*>(e) + e->dataOffset;
        d.size = e->size;
    }
    return d;
}

// A null name equals nothing, not even another null, so nameless bindings never share a surface.
bool sameName(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

void wj_multimodel::SetTextureMakers(const TextureMakers* makers) {
    g_textureMakers = makers;
}

// A null heap is allowed: file copies then come from the general Yq allocator.
wj_multimodel::wj_multimodel(YqHeap* heap) : heap_(heap) {
    std::memcpy(tag, "BASE", 4);
}

// The counts must still be intact here, since the three functions use them to walk their arrays.
wj_multimodel::~wj_multimodel() {
    freeParts();
    freeTextures();
    freeFiles();
    std::memcpy(tag, "DEAD", 4);
}

// The first successful call fixes the archive. Later calls ignore both pointers, which may then be
// null, and just restart the step counter and store the copy flag. ReleaseFile reads the same flag
// to know whether a file is the loader's own copy.
int wj_multimodel::Open(SvChunkHeader* archive, SvChunkHeader* second, int copyFiles) {
    loadStep_ = 0;
    if (!archive_ && !OpenArchive(archive, second))
        return 0;
    copyFiles_ = copyFiles;
    return 1;
}

namespace {

// Relocates the archive once; the check after it also covers an image that arrives marked as
// relocated, whose entry words are then followed as addresses.
bool prepare(SvChunkHeader* archive) {
    return archive && YqContainerResolve(archive, nullptr) && YqContainerVisit(archive, nullptr);
}

}  // namespace

// Goes from container to header entry to form tag to header size, and returns 0 at the first thing
// that does not fit. The object's fields are set late, so a refused archive leaves it as unloaded
// as before.
int wj_multimodel::OpenArchive(SvChunkHeader* archive, SvChunkHeader* second) {
    if (!prepare(archive))
        return 0;
    SvChunkHeader* entry = YqContainerElement(archive, 0, 0);
    if (!entry)
        return 0;
    auto* header = reinterpret_cast<uint32_t*>(SvChunkOwnData(entry));
    const uint32_t bytes = SvChunkOwnDataSize(entry);
    const bool full = SvChunkIsTag(entry, "MLX0") || SvChunkIsTag(entry, "MLX1");
    if (!full && !SvChunkIsTag(entry, "MLD0"))
        return 0;
    // The header words must lie in the header entry's own data.
    if (!header || bytes < (full ? kFullHeaderBytes : kShortHeaderBytes))
        return 0;
    const bool mlx1 = SvChunkIsTag(entry, "MLX1");
    // An MLX1 archive takes its images from the second archive, so that one must be usable too
    // before anything is recorded.
    if (mlx1 && !prepare(second))
        return 0;
    // Set ahead of the call because assign counts sections and entries through archive_; put back
    // to null if it refuses.
    archive_ = archive;
    if (!assign(header, full, full ? int(wordAt(header, 28) & 0xF) : 0,
                SvChunkIsTag(entry, "MLX0"))) {
        archive_ = nullptr;
        return 0;
    }
    // Just one of the two header pointers is set, and GetSection picks its row table by which one
    // that is.
    if (!full) {
        form_ = kFormShort;
        shortHeader_ = header;
    } else {
        form_ = mlx1 ? kFormMlx1 : kFormMlx0;
        fullHeader_ = header;
        second_ = mlx1 ? second : nullptr;
    }
    return 1;
}

// Gives each present part its section, counting from 1; checked whole before a word changes.
bool wj_multimodel::assign(uint32_t* header, bool full, int level, bool images) {
    const Row* rows = full ? kFullRows : kShortRows;
    const int n = full ? int(std::size(kFullRows)) : int(std::size(kShortRows));
    const uint32_t sections = YqContainerRowCount(archive_);
    // Zero can mark a row without a section, since section 0 holds the header and is never given
    // out.
    uint32_t section[std::size(kFullRows)] = {};
    uint16_t counts[kPartKinds] = {};
    uint16_t imageCount = 0;
    uint32_t next = 1;
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[i];
        // A row that is skipped uses up no number, so the next present part moves up. If models
        // are absent in the short form, textures get section 1 instead of 2.
        if (r.level > level || (r.part == kTextureImages && !images) ||
            wordAt(header, r.offset) < 0)
            continue;
        // Section `next` must exist. With the header's section and one more there are 2: models
        // take 1, then textures would need 2, and 2 <= 2 refuses the archive.
        if (sections <= next)
            return false;
        const uint16_t count = uint16_t(YqContainerElementCount(archive_, next));
        // bindingPass reads its table from entry 0 of this section, so an empty section is refused
        // at once.
        if (r.part == kTextureBindings && count == 0)
            return false;
        if (r.part == kTextureImages)
            imageCount = count;
        else if (r.part < kPartKinds)
            counts[r.part] = count;
        section[i] = next++;
    }
    // Stored numbers are 1 or more and so still read as present; opening an undamaged archive
    // again with another object gives the same numbers.
    for (int i = 0; i < n; ++i)
        if (section[i])
            SvStoreU32(reinterpret_cast<uint8_t*>(header) + rows[i].offset, section[i]);
    std::memcpy(counts_, counts, sizeof(counts_));
    imageCount_ = imageCount;
    return true;
}

// Valid after a successful open, when present words hold section numbers. The level is read from
// the header again, so words above it, which assign left alone, are not mistaken for sections.
int32_t wj_multimodel::GetSection(int part) const {
    const uint32_t* header = fullHeader_ ? fullHeader_ : shortHeader_;
    if (!header)
        return -1;
    const Row* rows = fullHeader_ ? kFullRows : kShortRows;
    const int n = fullHeader_ ? int(std::size(kFullRows)) : int(std::size(kShortRows));
    const int level = fullHeader_ ? int(wordAt(header, 28) & 0xF) : 0;
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[i];
        if (r.part != part)
            continue;
        // In an MLX1 archive the image word may be zero or more but was never replaced, so its
        // value is no section number.
        if (r.level > level || (r.part == kTextureImages && form_ != kFormMlx0))
            return -1;
        const int32_t w = wordAt(header, r.offset);
        return w < 0 ? -1 : w;
    }
    return -1;
}

uint16_t wj_multimodel::GetCount(int part) const {
    return part >= 0 && part < kPartKinds ? counts_[part] : 0;
}

namespace {

// Makers set here take precedence over the built-in classes and apply to all loaders in the
// process.
wj_multimodel::PartMaker g_makers[wj_multimodel::kTextures] = {};

// The object of one part entry, for the kinds this library layer can make; null for the others.
SvObject* makePart(int kind, SvChunkHeader* c) {
    // The entry's whole tree is checked first, because the makers and constructors below go on to
    // read it.
    if (!SvChunkCheckTree(c, size_t(SvChunkExtent(c))))
        return nullptr;
    if (g_makers[kind])
        return g_makers[kind](c);
    switch (kind) {
        case wj_multimodel::kModels:
            return new (std::nothrow) SvModel(c, 0);
        case wj_multimodel::kMotions:
            return new (std::nothrow) SvMotion(c);
        case wj_multimodel::kMorphMotions:
            return new (std::nothrow) SvMorphMotion(c);
        case wj_multimodel::kCameras:
            return new (std::nothrow) SvCamera(c);
        case wj_multimodel::kCameraMotions:
            return new (std::nothrow) SvCameraMotion(c);
        case wj_multimodel::kScreens:
            return new (std::nothrow) SvScreen(c);
        case wj_multimodel::kScreenMotions:
            return new (std::nothrow) SvScreenMotion(c);
        default:
            return nullptr;
    }
}

// Must name the same kinds as the switch in makePart. A kind listed here alone would fail the load
// with a null object; one listed there alone would be skipped with a warning.
bool isMade(int kind) {
    return g_makers[kind] != nullptr || kind == wj_multimodel::kModels ||
           kind == wj_multimodel::kMotions || kind == wj_multimodel::kMorphMotions ||
           kind == wj_multimodel::kCameras || kind == wj_multimodel::kCameraMotions ||
           kind == wj_multimodel::kScreens || kind == wj_multimodel::kScreenMotions;
}

}  // namespace

// Lights are left out because LoadStep refuses light entries before it looks for a maker. Null
// restores the built-in class, where there is one.
void wj_multimodel::SetPartMaker(int kind, PartMaker maker) {
    if (kind >= 0 && kind < kTextures && kind != kLights)
        g_makers[kind] = maker;
}

// Steps 0-23 are a prepare and a create step for each part kind before the textures (one entry
// becomes one object per call), 24-25 the textures, 26 the embedded files.
int wj_multimodel::LoadStep() {
    // Finished and failed loads answer 1 without doing more work, so extra calls are harmless.
    if (IsFailed() || prepared_)
        return 1;
    if (!IsLoaded()) {
        flags |= kFailed;
        return 1;
    }
    while (loadStep_ < 24) {
        const int kind = int(loadStep_ / 2);
        const uint16_t count = counts_[kind];
        if (loadStep_ % 2 == 0) {
            // Kinds with no entries, or with an array from before, are passed over within the same
            // call; a call returns 0 only after dealing with an entry.
            if (count == 0 || parts_[kind]) {
                loadStep_ += 2;
                continue;
            }
            if (kind == kLights) {
                YqPrintError("not support UfLight.\n");
                flags |= kFailed;
                return 1;
            }
            // A kind without a maker does not fail the load. Its array stays null, so GetPart
            // gives null although GetCount still reports the entries.
            if (!isMade(kind)) {
                if (!reported_) {
                    reported_ = true;
                    YqPrintWarning("wj_multimodel: part objects of this kind are not made.");
                }
                loadStep_ += 2;
                continue;
            }
            parts_[kind] = static_cast<SvObject**>(YqAlloc(uint32_t(count) * sizeof(SvObject*)));
            if (!parts_[kind]) {
                flags |= kFailed;
                return 1;
            }
            // Null slots let freeParts clean up after a load that stops halfway.
            std::memset(parts_[kind], 0, size_t(count) * sizeof(SvObject*));
            partIndex_ = 0;
            // Control falls through to the create step, so the call that makes the array also
            // makes object 0. Three screens and nothing else thus take three calls and a fourth to
            // finish.
            ++loadStep_;
        }
        // An entry the container does not return leaves its slot null and the load goes on; an
        // entry that cannot become an object ends it.
        SvChunkHeader* e =
            YqContainerElement(archive_, uint32_t(GetSection(kind)), uint32_t(partIndex_));
        if (e) {
            SvObject* o = makePart(kind, e);
            if (!o || o->IsFailed()) {
                if (o)
                    o->Release();
                flags |= kFailed;
                return 1;
            }
            parts_[kind][partIndex_] = o;
        }
        if (++partIndex_ >= count)
            ++loadStep_;
        return 0;
    }
    if (loadStep_ == 24) {
        // Missing texture makers are not an error: one warning is given per loader and the
        // textures are skipped.
        if (counts_[kTextures] && !g_textureMakers) {
            if (!reported_)
                YqPrintWarning("wj_multimodel: part objects of this kind are not made.");
            reported_ = true;
        } else if (form_ != kFormShort) {
            // Without images (or bindings) no textures are built; the load goes on.
            if (bindingPass() && !texturePass())
                return 1;
        } else if (counts_[kTextures]) {
            textures_ = static_cast<SvObject**>(YqAlloc(counts_[kTextures] * sizeof(SvObject*)));
            if (!textures_) {
                flags |= kFailed;
                return 1;
            }
            std::memset(textures_, 0, counts_[kTextures] * sizeof(SvObject*));
            // The index was last used by the part kinds and has to start again for the textures.
            partIndex_ = 0;
            loadStep_ = 25;
        }
        // Still 24 means there is nothing to make entry by entry: the full forms did all their
        // textures above, or there are none. In the short form the step is already 25 and texture
        // 0 is made in this call.
        if (loadStep_ == 24)
            loadStep_ = 26;
    }
    if (loadStep_ == 25) {
        SvChunkHeader* e =
            YqContainerElement(archive_, uint32_t(GetSection(kTextures)), uint32_t(partIndex_));
        if (e) {
            SvObject* o = SvChunkCheckTree(e, size_t(SvChunkExtent(e)))
                              ? g_textureMakers->textureFromEntry(e)
                              : nullptr;
            if (!o || o->IsFailed()) {
                if (o)
                    o->Release();
                flags |= kFailed;
                return 1;
            }
            textures_[partIndex_] = o;
        }
        if (++partIndex_ >= counts_[kTextures])
            loadStep_ = 26;
        return 0;
    }
    // The files are handled in one call. prepared_ is set just for a load without failure, but the
    // answer is 1 either way, so the caller has to ask IsFailed.
    loadFiles();
    if (!IsFailed())
        prepared_ = 1;
    return 1;
}

// An index out of range gives object 0. The array exists from the first object on, so slots not
// yet filled return null while loading is under way.
SvObject* wj_multimodel::GetPart(int kind, int i) const {
    if (kind < 0 || kind >= kTextures || !IsLoaded() || counts_[kind] == 0 || !parts_[kind])
        return nullptr;
    const int16_t k = static_cast<int16_t>(i);
    return parts_[kind][(k < 0 || k >= counts_[kind]) ? 0 : k];
}

// Finds a name for each binding and then a surface for each name. False means no textures are to
// be built; it counts as a failure just where the flag is set, that is when memory runs out.
bool wj_multimodel::bindingPass() {
    if (imageCount_ == 0 && second_)
        imageCount_ = uint16_t(YqContainerElementCount(second_, 0));
    if (imageCount_ == 0)
        return false;
    const EntryData bindings =
        entryData(YqContainerElement(archive_, uint32_t(GetSection(kTextureBindings)), 0));
    const EntryData groups =
        entryData(YqContainerElement(archive_, uint32_t(GetSection(kTextures)), 0));
    if (!bindings.has(0, 4))
        return false;
    const uint16_t count = uint16_t(bindings.u32(0));
    // The table is a count followed by 12-byte records: 3 bindings need 4 + 36 = 40 bytes.
    if (count == 0 || !bindings.has(4, uint64_t(count) * 12))
        return false;
    bindingNames_ = static_cast<const char**>(YqAlloc(count * sizeof(char*)));
    bindingSurfaces_ = static_cast<SvObject**>(YqAlloc(count * sizeof(SvObject*)));
    if (!bindingNames_ || !bindingSurfaces_) {
        flags |= kFailed;
        return false;  // freed with the textures
    }
    std::memset(bindingNames_, 0, count * sizeof(char*));
    std::memset(bindingSurfaces_, 0, count * sizeof(SvObject*));
    bindingCount_ = count;
    const uint32_t groupCount = groups.has(0, 4) ? groups.u32(0) : 0;
    for (uint16_t i = 0; i < count; ++i) {
        // The low 16 bits of the record's word +8 are the number that group entries use to refer
        // to it.
        const uint16_t number = uint16_t(bindings.u32(4 + i * 12u + 8));
        // The name of the first group entry, over all groups, with this binding number.
        uint64_t at = 4;
        for (uint32_t g = 0; g < groupCount && !bindingNames_[i] && groups.has(at, 8); ++g) {
            // A group starts with the offset of its entries, counted from the group itself, and
            // has their number at +6. A group at 4 with offset 8 and 2 entries has them at 12 and
            // 24, and the next group follows at 36.
            const uint64_t first = at + groups.u32(at);
            const uint16_t n = groups.u16(at + 6);
            if (!groups.has(first, uint64_t(n) * 12))
                break;
            for (uint16_t k = 0; k < n && !bindingNames_[i]; ++k)
                if (uint16_t(groups.u32(first + k * 12u + 8)) == number)
                    bindingNames_[i] = groups.text(at + groups.u32(first + k * 12u));
            at = first + uint64_t(n) * 12;
        }
    }
    // The first node is made empty, so binding 0 fills it and registryAdd always has a list to
    // walk.
    if (!registry_) {
        registry_ = new (std::nothrow) SurfaceNode;
        if (!registry_) {
            flags |= kFailed;
            return false;
        }
    }
    bool ok = false;
    for (uint16_t i = 0; i < count; ++i)
        ok = registryAdd(i);
    return ok;
}

// Gives binding i a surface, shared when the name is already known. For the names "wall", "roof",
// "wall", images 0 and 1 become surfaces, and binding 2 takes the first one and raises its count
// to 2. The caller has checked that the binding table holds record i.
bool wj_multimodel::registryAdd(uint32_t i) {
    const char* name = bindingNames_[i];
    // Nodes are filled from the front, so the first unused one ends the search.
    for (SurfaceNode* n = registry_; n && n->inUse; n = n->next) {
        if (sameName(n->nameCopy, name)) {
            bindingSurfaces_[i] = n->surface;
            ++n->references;
            return true;
        }
    }
    // Image i of the image section ("MLX0") or of the second archive's section 0 ("MLX1").
    SvChunkHeader* image =
        i >= imageCount_ ? nullptr
        : second_        ? YqContainerElement(second_, 0, i)
                         : YqContainerElement(archive_, uint32_t(GetSection(kTextureImages)), i);
    SvObject* surface = image && SvChunkCheckTree(image, size_t(SvChunkExtent(image)))
                            ? g_textureMakers->surfaceFromImage(image)
                            : nullptr;
    // May be null, when there is no image or it cannot be made. The name is registered all the
    // same, and later bindings of that name share the null.
    bindingSurfaces_[i] = surface;
    const EntryData bindings =
        entryData(YqContainerElement(archive_, uint32_t(GetSection(kTextureBindings)), 0));
    SurfaceNode* node = nullptr;
    SurfaceNode* last = nullptr;
    for (SurfaceNode* n = registry_; n; n = n->next) {
        last = n;
        if (!n->inUse || sameName(n->nameCopy, name)) {
            node = n;
            break;
        }
    }
    // No free node was found, so `last` is the tail of the list; it is set because the list has at
    // least its first node.
    if (!node) {
        node = new (std::nothrow) SurfaceNode;
        if (!node) {
            if (surface)
                surface->Release();
            bindingSurfaces_[i] = nullptr;
            // Without a node nobody would release the surface, which is why it was given up above.
            return false;
        }
        last->next = node;
    }
    if (node->inUse) {
        if (surface)
            surface->Release();
        bindingSurfaces_[i] = node->surface;
        ++node->references;
        return true;
    }
    node->word = bindings.u32(4 + i * 12u);
    node->name = name;
    node->surface = surface;
    node->references = 1;
    node->inUse = 1;
    if (name) {
        // If this allocation fails the name cannot be matched later, and the next binding with it
        // gets a node of its own.
        node->nameCopy = new (std::nothrow) char[std::strlen(name) + 1];
        if (node->nameCopy)
            std::strcpy(node->nameCopy, name);
    }
    return true;
}

// Builds one texture per group from the surfaces that bindingPass found, so it must run after it.
bool wj_multimodel::texturePass() {
    const EntryData groups =
        entryData(YqContainerElement(archive_, uint32_t(GetSection(kTextures)), 0));
    const uint16_t count = groups.has(0, 4) ? uint16_t(groups.u32(0)) : 0;
    // Replaces the number of entries in the texture section, taken at Open, with the number of
    // groups inside entry 0. GetTexture and freeTextures then use this as the length of textures_.
    counts_[kTextures] = count;
    if (count == 0)
        return true;
    textures_ = static_cast<SvObject**>(YqAlloc(count * sizeof(SvObject*)));
    if (!textures_) {
        flags |= kFailed;
        return false;
    }
    std::memset(textures_, 0, count * sizeof(SvObject*));
    uint64_t at = 4;
    for (uint16_t g = 0; g < count; ++g) {
        // Zero serves as the error mark: `at` is 4 or more, so a readable group never has its
        // entries at 0.
        const uint64_t first = groups.has(at, 8) ? at + groups.u32(at) : 0;
        const uint16_t n = first ? groups.u16(at + 6) : 0;
        if (!first || !groups.has(first, uint64_t(n) * 12)) {
            flags |= kFailed;
            return false;
        }
        // A group without entries still asks for one slot, so a null result means a lack of memory
        // and not a request for zero bytes.
        auto* surfaces = static_cast<SvObject**>(YqAlloc((n ? n : 1) * sizeof(SvObject*)));
        if (!surfaces) {
            flags |= kFailed;
            return false;
        }
        for (uint16_t k = 0; k < n; ++k) {
            // The binding number is the index of the surface. A number beyond the table gives a
            // null surface and leaves it to the maker to accept or refuse it.
            const uint32_t number = uint16_t(groups.u32(first + k * 12u + 8));
            surfaces[k] = number < bindingCount_ ? bindingSurfaces_[number] : nullptr;
        }
        SvObject* t = g_textureMakers->textureFromSurfaces(n, surfaces);
        // The list lives just for the call, so a maker must not keep the pointer to it.
        YqFree(surfaces);
        if (!t || t->IsFailed()) {
            if (t)
                t->Release();
            flags |= kFailed;
            return false;
        }
        textures_[g] = t;
        at = first + uint64_t(n) * 12;
    }
    return true;
}

SvObject* wj_multimodel::GetTexture(int i) const {
    const uint16_t n = counts_[kTextures];
    if (!IsLoaded() || n == 0 || !textures_)
        return nullptr;
    const int16_t k = static_cast<int16_t>(i);
    return textures_[(k < 0 || k >= n) ? 0 : k];
}

// The first textures go with the models, one each, and sprites come after. With 3 models and 5
// textures, sprite 0 is texture 3; with 3 textures, index 3 is out of range and GetTexture falls
// back to texture 0.
SvObject* wj_multimodel::GetSpriteTexture(int i) const {
    return GetTexture(counts_[kModels] + i);
}

SvObject* wj_multimodel::GetLastTexture() const {
    const uint16_t n = counts_[kTextures];
    // Without models this is texture 0, whatever the number of textures.
    return GetTexture(counts_[kModels] != 0 && n ? n - 1 : 0);
}

SvObject* wj_multimodel::GetBindingSurface(int i, uint32_t* references) const {
    if (i < 0 || i >= bindingCount_ || !bindingSurfaces_)
        return nullptr;
    SvObject* s = bindingSurfaces_[i];
    // The count comes from the registry node holding the surface, and stays 0 for a binding whose
    // surface is null.
    if (references) {
        *references = 0;
        for (SurfaceNode* n = registry_; n; n = n->next)
            if (n->inUse && n->surface == s && s)
                *references = n->references;
    }
    return s;
}

// Textures go first and the surfaces they were built from afterwards. bindingSurfaces_ holds
// borrowed pointers, so its array is freed without a release; releasing there too would drop a
// shared surface more than once.
void wj_multimodel::freeTextures() {
    if (textures_) {
        for (int i = 0; i < counts_[kTextures]; ++i)
            if (textures_[i])
                textures_[i]->Release();
        YqFree(textures_);
        textures_ = nullptr;
    }
    while (SurfaceNode* n = registry_) {
        // The head moves on before the node is deleted, since the link is inside the node.
        registry_ = n->next;
        if (n->inUse && n->surface)
            n->surface->Release();
        delete[] n->nameCopy;
        delete n;
    }
    if (bindingNames_)
        YqFree(bindingNames_);
    if (bindingSurfaces_)
        YqFree(bindingSurfaces_);
    bindingNames_ = nullptr;
    bindingSurfaces_ = nullptr;
    bindingCount_ = 0;
}

void wj_multimodel::freeParts() {
    for (int kind = 0; kind < kTextures; ++kind) {
        if (!parts_[kind])
            continue;
        for (int i = 0; i < counts_[kind]; ++i)
            if (parts_[kind][i])
                parts_[kind][i]->Release();
        YqFree(parts_[kind]);
        parts_[kind] = nullptr;
    }
}

void wj_multimodel::loadFiles() {
    const uint16_t n = counts_[kFiles];
    // Files are set up once; an array from before is kept, along with slots that ReleaseFile has
    // emptied.
    if (n == 0 || files_)
        return;
    files_ = static_cast<SvChunkHeader**>(YqAlloc(uint32_t(n) * sizeof(SvChunkHeader*)));
    if (!files_) {
        flags |= kFailed;
        return;
    }
    std::memset(files_, 0, size_t(n) * sizeof(SvChunkHeader*));
    const int32_t section = GetSection(kFiles);
    const auto* start = reinterpret_cast<const uint8_t*>(archive_);
    const uint64_t extent = SvChunkExtent(archive_);
    for (uint16_t i = 0; i < n; ++i) {
        SvChunkHeader* e = YqContainerElement(archive_, uint32_t(section), i);
        // Checked again here: the section numbers written into the header may lie over an
        // entry of a damaged file.
        const uint64_t at = e ? uint64_t(reinterpret_cast<const uint8_t*>(e) - start) : 0;
        if (e && (!SvChunkHeaderSane(e) || at + SvChunkExtent(e) > extent)) {
            flags |= kFailed;
            return;
        }
        if (!e || !copyFiles_) {
            // The pointer leads into the archive, so the file is valid as long as the archive is.
            files_[i] = e;
            continue;
        }
        // Header and own data together, the part the copy takes. Sizes above 0xFFFFFFF0 are
        // refused, because rounding them up to 16 bytes would pass the 32-bit limit.
        const uint64_t size = uint64_t(e->size) + e->dataOffset;
        void* copy = size > 0xFFFFFFF0u ? nullptr
                     : heap_            ? heap_->AllocAlign(uint32_t(size), 16)
                                        : YqAllocAlign(uint32_t(size), 16);
        if (!copy) {
            YqPrintWarning("wj_multimodel::Memory Allocate Error.");
            flags |= kFailed;
            return;
        }
        std::memcpy(copy, e, size_t(size));
        files_[i] = static_cast<SvChunkHeader*>(copy);
    }
}

// An index out of range gives file 0, while a slot in range that was released gives null.
SvChunkHeader* wj_multimodel::GetFile(int i) const {
    const uint16_t n = counts_[kFiles];
    if (!IsLoaded() || n == 0 || !files_)
        return nullptr;
    const int16_t k = static_cast<int16_t>(i);
    return files_[(k < 0 || k >= n) ? 0 : k];
}

void wj_multimodel::ReleaseFile(int i) {
    if (!files_ || i < 0 || i >= counts_[kFiles])
        return;
    // Files used in place belong to the archive and are just forgotten. Copies go back to the
    // allocator they came from, chosen by heap_ as in loadFiles.
    if (copyFiles_ && files_[i]) {
        if (heap_)
            heap_->Free(files_[i]);
        else
            YqFree(files_[i]);
    }
    // Clearing the slot makes a second release do nothing, so freeFiles can pass over files
    // released earlier.
    files_[i] = nullptr;
}

void wj_multimodel::freeFiles() {
    if (!files_)
        return;
    for (int i = 0; i < counts_[kFiles]; ++i)
        ReleaseFile(i);
    YqFree(files_);
    files_ = nullptr;
}
