/*
 * Opens a model archive, numbers its sections and turns their entries into objects a little at a
 * time. Open relocates the archive, recognises its form by the tag of the first entry and lets
 * assign write a section number into the header word of each part present. From then on GetSection
 * reads those words back, and LoadStep uses them to find entries. LoadStep is called repeatedly
 * until it returns 1, which means finished or failed, so the caller tells the two apart by the
 * failed flag. Part objects belong to this object; embedded files are either copies it frees or
 * pointers into the archive, which must then outlive them.
 */
#include "tarn/sv/object/wj_multimodel.h"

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

// Table position, not header offset, decides the numbering. If only textures (word 4), sprites
// (word 72) and texture bindings (word 16) are present, they get sections 1, 2 and 3.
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
// Here models come before textures, the reverse of the full form. Every row has level 0, because
// this form has no level word and is assigned with level 0.
constexpr Row kShortRows[] = {
    {4, wj_multimodel::kModels, 0},
    {8, wj_multimodel::kTextures, 0},
    {12, wj_multimodel::kMotions, 0},
    {16, wj_multimodel::kFiles, 0},
};
// Bytes of header words each form reads.
constexpr uint32_t kFullHeaderBytes = 76;
// Both sizes are the last word's offset plus its four bytes: 72 + 4 = 76 and 16 + 4 = 20. A row
// with a higher offset needs the matching size raised, or its word could be read past the entry's
// data.
constexpr uint32_t kShortHeaderBytes = 20;

// Header words are read in place, on any byte boundary the file gives them.
int32_t wordAt(const uint32_t* header, uint32_t offset) {
    // The signed result matters: a word with its top bit set, such as 0xFFFFFFFF, reads as
    // negative, and negative means that the part is absent.
    return static_cast<int32_t>(SvLoadU32(reinterpret_cast<const uint8_t*>(header) + offset));
}

}  // namespace

wj_multimodel::wj_multimodel(YqHeap* heap) : heap_(heap) {
    std::memcpy(tag, "BASE", 4);
}

wj_multimodel::~wj_multimodel() {
    freeParts();
    freeFiles();
    std::memcpy(tag, "DEAD", 4);
}

// The archive is opened once per object. A later call ignores the archives passed in, and only
// rewinds the load steps and takes the new copy flag.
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

int wj_multimodel::OpenArchive(SvChunkHeader* archive, SvChunkHeader* second) {
    if (!prepare(archive))
        return 0;
    // The first entry of section 0 is the header, which is why the parts are numbered from section
    // 1.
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
    // Only MLX1 needs the second archive, and it goes through the same relocation and check. A
    // refusal here still leaves the object unopened, since no member has been set yet.
    const bool mlx1 = SvChunkIsTag(entry, "MLX1");
    if (mlx1 && !prepare(second))
        return 0;
    // Set before assign, which counts sections and elements through this member, and cleared again
    // if assign refuses. The low four bits of word 28 are the feature level of a full header.
    archive_ = archive;
    if (!assign(header, full, full ? int(wordAt(header, 28) & 0xF) : 0,
                SvChunkIsTag(entry, "MLX0"))) {
        archive_ = nullptr;
        return 0;
    }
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
    uint32_t section[std::size(kFullRows)] = {};
    uint16_t counts[kPartKinds] = {};
    uint16_t imageCount = 0;
    uint32_t next = 1;
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[i];
        if (r.level > level || (r.part == kTextureImages && !images) ||
            wordAt(header, r.offset) < 0)
            continue;
        // Section 0 counts too, so an archive with 3 sections has room for parts 1 and 2; a third
        // present part finds next = 3 and the archive is refused.
        if (sections <= next)
            return false;
        const uint16_t count = uint16_t(YqContainerElementCount(archive_, next));
        if (r.part == kTextureBindings && count == 0)
            return false;
        if (r.part == kTextureImages)
            imageCount = count;
        else if (r.part < kPartKinds)
            counts[r.part] = count;
        section[i] = next++;
    }
    // Zero marks a skipped row, as no part can have section 0. Its header word keeps its old
    // value, so an absent part stays negative.
    for (int i = 0; i < n; ++i)
        if (section[i])
            SvStoreU32(reinterpret_cast<uint8_t*>(header) + rows[i].offset, section[i]);
    std::memcpy(counts_, counts, sizeof(counts_));
    imageCount_ = imageCount;
    return true;
}

// Applies the same level and form rules as assign, because a word that assign skipped was never
// replaced by a section number. Gives -1 for a part that is absent, not in this form's table or
// above the header's level.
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

// Shared by all objects and sized for the kinds before the textures, so a kind must be below
// kTextures to index it.
wj_multimodel::PartMaker g_makers[wj_multimodel::kTextures] = {};

// The object of one part entry, for the kinds this library layer can make; null for the others.
SvObject* makePart(int kind, SvChunkHeader* c) {
    // The entry's whole chunk tree is checked against its own extent before any constructor reads
    // it.
    if (!SvChunkCheckTree(c, size_t(SvChunkExtent(c))))
        return nullptr;
    // A registered maker takes precedence over the built-in classes below.
    if (g_makers[kind])
        return g_makers[kind](c);
    switch (kind) {
        case wj_multimodel::kModels:
            return new (std::nothrow) SvModel(c, 0);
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

// Has to agree with the switch in makePart. A kind listed here but missing there would give null
// and fail the load, whereas a kind not listed is skipped with a warning.
bool isMade(int kind) {
    return g_makers[kind] != nullptr || kind == wj_multimodel::kModels ||
           kind == wj_multimodel::kMorphMotions || kind == wj_multimodel::kCameras ||
           kind == wj_multimodel::kCameraMotions || kind == wj_multimodel::kScreens ||
           kind == wj_multimodel::kScreenMotions;
}

}  // namespace

// Lights are refused because LoadStep fails on them before any maker is asked. Passing null brings
// back the built-in class, if the kind has one.
void wj_multimodel::SetPartMaker(int kind, PartMaker maker) {
    if (kind >= 0 && kind < kTextures && kind != kLights)
        g_makers[kind] = maker;
}

// Steps 0-23 are a prepare and a create step for each part kind before the textures (one entry
// becomes one object per call), 24-25 the textures, 26 the embedded files.
int wj_multimodel::LoadStep() {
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
            // Adding 2 passes over both the prepare and the create step, so kinds without entries
            // cost no extra call.
            if (count == 0 || parts_[kind]) {
                loadStep_ += 2;
                continue;
            }
            if (kind == kLights) {
                YqPrintError("not support UfLight.\n");
                flags |= kFailed;
                return 1;
            }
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
            // freeParts visits every slot up to the count, so slots not yet filled when a load
            // stops halfway must be null.
            std::memset(parts_[kind], 0, size_t(count) * sizeof(SvObject*));
            partIndex_ = 0;
            ++loadStep_;
        }
        // The prepare step runs on into this one, so the call that allocates the array also makes
        // entry 0. Three models therefore take three calls, and the last one moves the step on to
        // the next kind.
        SvChunkHeader* e =
            YqContainerElement(archive_, uint32_t(GetSection(kind)), uint32_t(partIndex_));
        // A missing entry is not an error: its slot stays null and the count goes on.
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
    // Texture objects are not made here. The flag is shared with the steps above, so at most one
    // such warning appears per object.
    if (counts_[kTextures] && !reported_) {
        reported_ = true;
        YqPrintWarning("wj_multimodel: part objects of this kind are not made.");
    }
    // All embedded files are handled in this one final call, and prepared_ is set only if none of
    // them failed.
    loadFiles();
    if (!IsFailed())
        prepared_ = 1;
    return 1;
}

SvObject* wj_multimodel::GetPart(int kind, int i) const {
    if (kind < 0 || kind >= kTextures || !IsLoaded() || counts_[kind] == 0 || !parts_[kind])
        return nullptr;
    // The index is cut to 16 bits, and a negative or too large result selects entry 0 instead of
    // giving null. With three entries, both -1 and 3 return the first.
    const int16_t k = static_cast<int16_t>(i);
    return parts_[kind][(k < 0 || k >= counts_[kind]) ? 0 : k];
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
        // The entry must have a sound header and end within the archive's extent, measured from
        // the archive's start. The sum is in 64 bits so that a huge extent cannot wrap round.
        if (e && (!SvChunkHeaderSane(e) || at + SvChunkExtent(e) > extent)) {
            flags |= kFailed;
            return;
        }
        // Without copying, the slot simply points into the archive.
        if (!e || !copyFiles_) {
            files_[i] = e;
            continue;
        }
        // A sum above 0xFFFFFFF0 takes the same path as a failed allocation, since cutting it to
        // 32 bits would give a block smaller than the copy.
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

SvChunkHeader* wj_multimodel::GetFile(int i) const {
    const uint16_t n = counts_[kFiles];
    if (!IsLoaded() || n == 0 || !files_)
        return nullptr;
    const int16_t k = static_cast<int16_t>(i);
    return files_[(k < 0 || k >= n) ? 0 : k];
}

// Unlike GetFile, an index out of range is ignored here, so a wrong number never releases entry 0.
void wj_multimodel::ReleaseFile(int i) {
    if (!files_ || i < 0 || i >= counts_[kFiles])
        return;
    // Only copies are freed, each to where loadFiles got it: the object's heap if it has one,
    // otherwise the general allocator. Pointers into the archive are just dropped.
    if (copyFiles_ && files_[i]) {
        if (heap_)
            heap_->Free(files_[i]);
        else
            YqFree(files_[i]);
    }
    // The null makes a second release of the same file, or the later pass of freeFiles, skip it.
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
