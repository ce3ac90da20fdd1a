/*
 * Holds the resource objects that effect elements refer to by index. Load checks an image, grows
 * six parallel tables to fit and turns each chunk into an object; Unload drops references by load
 * number and releases objects that reach zero. Images share one index space, so a slot that is
 * already filled is kept and counted again. FrCheckElementResources uses GetResource to tell
 * whether an element can be spawned.
 */
#include "tarn/ferrolin/FrLibrary.h"

#include <cstring>

#include "tarn/ferrolin/FrData.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvScreenMotion.h"
#include "tarn/sv/shadow/SvShadow.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// The array parameter accepts literals of exactly four characters plus the terminator, so a tag of
// the wrong length does not compile.
constexpr uint32_t tag(const char (&t)[5]) {
    return FrResourceTag(t);
}

// Returns a larger copy and leaves the old table to the caller, who can still back out. The new
// tail is filled bytewise, so a fill of 0xFF gives -1 in each 32-bit entry. n must not be below
// oldCount, or the copy would overrun.
template <class T>
void* grown(T* old, uint32_t oldCount, uint32_t n, int fill) {
    auto* p = static_cast<T*>(FrAlloc(uint32_t(sizeof(T) * (n ? n : 1)), 0));
    if (!p)
        return nullptr;
    std::memset(p, fill, sizeof(T) * n);
    if (old && oldCount)
        std::memcpy(p, old, sizeof(T) * oldCount);
    return p;
}

}  // namespace

FrLibrary::FrLibrary(void* nativeImage, uint32_t size)
    : native_(FrCheckNativeData(nativeImage, size)) {}

FrLibrary::~FrLibrary() {
    for (uint32_t i = 0; i < count_; ++i)
        ReleaseResource(i);
    FrFree(objects_);
    FrFree(kinds_);
    FrFree(loadIds_);
    FrFree(refCounts_);
    FrFree(resourceIds_);
    FrFree(noRelease_);
}

bool FrLibrary::grow(uint32_t n) {
    auto* objects = static_cast<SvObject**>(grown(objects_, count_, n, 0));
    auto* kinds = static_cast<uint32_t*>(grown(kinds_, count_, n, 0));
    auto* loadIds = static_cast<int32_t*>(grown(loadIds_, count_, n, 0));
    auto* refCounts = static_cast<int32_t*>(grown(refCounts_, count_, n, 0));
    auto* resourceIds = static_cast<int32_t*>(grown(resourceIds_, count_, n, 0xFF));
    auto* noRelease = static_cast<uint8_t*>(grown(noRelease_, count_, n, 0));
    // Either all six tables are replaced or none, so they always share the length count_. FrFree
    // gets null for the tables that could not be allocated.
    if (!objects || !kinds || !loadIds || !refCounts || !resourceIds || !noRelease) {
        FrFree(objects);
        FrFree(kinds);
        FrFree(loadIds);
        FrFree(refCounts);
        FrFree(resourceIds);
        FrFree(noRelease);
        return false;
    }
    FrFree(objects_);
    FrFree(kinds_);
    FrFree(loadIds_);
    FrFree(refCounts_);
    FrFree(resourceIds_);
    FrFree(noRelease_);
    objects_ = objects;
    kinds_ = kinds;
    loadIds_ = loadIds;
    refCounts_ = refCounts;
    resourceIds_ = resourceIds;
    noRelease_ = noRelease;
    count_ = n;
    return true;
}

// Returns the load number to pass to Unload, or 0 on failure. It begins by clearing kFrBroken, so
// an earlier failed load does not block a new one.
int32_t FrLibrary::Load(void* resourceImage, uint32_t size, int32_t arg) {
    flags &= ~kFrBroken;
    status_ = kOk;
    if (!resourceImage) {
        flags |= kFrBroken;
        status_ = kNoData;
        return 0;
    }
    void* image = FrCheckResourceData(resourceImage, size);
    const uint32_t n = image ? FrGetResourceCount(image) : 0;
    if ((!objects_ || n > count_) && !grow(n > count_ ? n : count_)) {
        flags |= kFrBroken;
        status_ = kNoMemory;
    }
    if (flags & kFrBroken) {
        status_ = kNoData;
        return 0;
    }
    int32_t number = 0;
    // If a chunk meets a slot that already holds an object, the whole load takes over that slot's
    // number: with an object of load 1 in slot 2, a new image whose first such chunk has index 2
    // returns 1 as well.
    for (uint32_t i = 0; i < n && !number; ++i)
        if (FrGetResourceChunk(image, i) && objects_[i])
            number = loadIds_[i];
    if (!number)
        number = ++serial_;
    for (uint32_t j = 0; j < n; ++j) {
        // The reference is counted before the test for an existing object, so loading the same
        // image twice needs two Unload calls. The object already in the slot stays and the new
        // chunk is ignored.
        ++refCounts_[j];
        if (objects_[j])
            continue;
        resourceIds_[j] = int32_t(FrGetResourceId(image, j));
        if (void* chunk = FrGetResourceChunk(image, j)) {
            // The number has to be set before CreateResource, which puts it back to 0 for an
            // unknown chunk type. In the other order, an empty slot would count as loaded.
            loadIds_[j] = number;
            CreateResource(chunk, j, arg);
        }
    }
    return number;
}

// Takes one reference from each slot of the given load, or from each loaded slot if all is set. A
// slot with two references survives the first call and is released by the second. The result is 1
// even when no slot matched.
int FrLibrary::Unload(int32_t loadNumber, int all) {
    if (!objects_)
        return 0;
    for (uint32_t i = 0; i < count_; ++i) {
        if (loadIds_[i] == 0 || (!all && loadIds_[i] != loadNumber))
            continue;
        if (refCounts_[i] > 0 && --refCounts_[i] == 0) {
            ReleaseResource(i);
            loadIds_[i] = 0;
        }
    }
    return 1;
}

// Gives null for a negative index, one past the tables, an empty slot, or any index while the
// library is broken. The sign is tested before the cast, which would turn -1 into a huge value.
SvObject* FrLibrary::GetResource(int32_t index) const {
    if (index < 0 || (flags & kFrBroken) || uint32_t(index) >= count_)
        return nullptr;
    return objects_[index];
}

uint32_t FrLibrary::GetResourceKind(int32_t index) const {
    return GetResource(index) ? kinds_[index] : 0;
}

void FrLibrary::CreateResource(void* chunk, uint32_t index, int32_t) {
    if (!chunk || (flags & kFrBroken) || index >= count_)
        return;
    auto* c = static_cast<SvChunkHeader*>(chunk);
    uint32_t t;
    std::memcpy(&t, chunk, 4);
    // Maps a chunk's tag to the kind stored for it and a function that makes its object. The two
    // tags can differ: HBSP is stored as HMDL, HMRP as HMMT and HMMT as SVMA, so compare kinds_
    // with stored kinds and not with chunk tags.
    struct Factory {
        uint32_t tag;
        uint32_t kind;
        SvObject* (*make)(SvChunkHeader* c);
    };
    static const Factory kFactories[] = {
        {tag("HMDL"), tag("HMDL"), [](SvChunkHeader* c) -> SvObject* { return new SvModel(c, 0); }},
        {tag("HBSP"), tag("HMDL"), [](SvChunkHeader* c) -> SvObject* { return new SvModel(c, 0); }},
        {tag("HMOT"), tag("HMOT"), [](SvChunkHeader* c) -> SvObject* { return new SvMotion(c); }},
        {tag("HMRP"), tag("HMMT"),
         [](SvChunkHeader* c) -> SvObject* { return new SvMorphMotion(c); }},
        {tag("HMMT"), tag("SVMA"),
         [](SvChunkHeader* c) -> SvObject* { return new SvMaterialMotion(c); }},
        {tag("HSHP"), tag("HSHT"), [](SvChunkHeader* c) -> SvObject* { return new SvShadow(c); }},
        {tag("HTEX"), tag("HTEX"), [](SvChunkHeader* c) -> SvObject* { return new SvTexture(c); }},
        {tag("HSPR"), tag("HSPR"), [](SvChunkHeader* c) -> SvObject* { return new SvSprite(c); }},
        {tag("HCAM"), tag("HCAM"), [](SvChunkHeader* c) -> SvObject* { return new SvCamera(c); }},
        {tag("HCMT"), tag("HCMT"),
         [](SvChunkHeader* c) -> SvObject* { return new SvCameraMotion(c); }},
        {tag("HLIT"), tag("HLIT"), [](SvChunkHeader* c) -> SvObject* { return new SvLight(c, 3); }},
        {tag("HLMT"), tag("HLMT"),
         [](SvChunkHeader* c) -> SvObject* { return new SvLightMotion(c); }},
        {tag("HSCR"), tag("HSCR"), [](SvChunkHeader* c) -> SvObject* { return new SvScreen(c); }},
        {tag("HSCM"), tag("HSCM"),
         [](SvChunkHeader* c) -> SvObject* { return new SvScreenMotion(c); }},
    };
    const Factory* f = nullptr;
    for (const Factory& k : kFactories)
        if (k.tag == t)
            f = &k;
    if (!f) {
        objects_[index] = nullptr;
        kinds_[index] = 0;
        loadIds_[index] = 0;
        return;
    }
    SvObject* o = f->make(c);
    const uint32_t kind = f->kind;
    objects_[index] = o;
    kinds_[index] = kind;
    // A mark left by an earlier object in this slot must not pass to the new one, so SetNoRelease
    // has to be called after the load.
    noRelease_[index] = 0;
    // One failed object marks the whole library broken: GetResource then returns null for every
    // index and no more objects are made until the next Load.
    if (o && o->IsFailed()) {
        flags |= kFrBroken;
        status_ = kObjectFailed;
    }
}

// Empties the slot. An object marked by SetNoRelease is only forgotten here, not released.
// Reference count and load number are left to the caller.
void FrLibrary::ReleaseResource(uint32_t index) {
    if (index >= count_)
        return;
    if (!(flags & kFrBroken) && objects_[index] && !(noRelease_[index] & 1))
        objects_[index]->Release();
    objects_[index] = nullptr;
    kinds_[index] = 0;
}

void FrLibrary::SetNoRelease(uint32_t i, int on) {
    if (i < count_)
        noRelease_[i] = on ? 1 : 0;
}

// Returns 1 only if every resource the element's kind depends on is loaded; FrEntity::spawn skips
// the element otherwise. A kind missing from the switch gives 0.
int FrCheckElementResources(const FrLibrary* library, const FrElementDef* def) {
    if (!library || !def)
        return 0;
    // Bit j stands for def->lists[j]: 0x1E checks lists 1 to 4, and 0x03 checks lists 0 and 1.
    uint32_t lists;
    switch (def->kind) {
        case 0:
            lists = 0x3F;
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            lists = 0x03;
            break;
        case 8:
        case 9:
            lists = 0x01;
            break;
        case 10:
            lists = 0x1E;
            break;
        default:
            return 0;
    }
    for (uint32_t j = 0; j < 7; ++j) {
        if (!(lists & (1u << j)))
            continue;
        const FrResourceList& l = def->lists[j];
        for (uint32_t i = 0; i < l.count; ++i) {
            // The first integer of a record is the resource index. An empty list passes, as there
            // is nothing to look up.
            const auto* record = FrPtrAt<const int32_t>(l.records, i);
            if (!record || !library->GetResource(*record))
                return 0;
        }
    }
    return 1;
}
