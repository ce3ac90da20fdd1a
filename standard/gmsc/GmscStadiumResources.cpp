// The stadium resources of the graphic resources: file 85 parsed as a resource set of the ball
// and its shadow, their textures registered and each model's texture table built in the
// part's own work memory.
#include <cstdio>

#include "platform/mem/GuestMemory.h"
#include "standard/core/CHeap.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/sys/FileBase.h"

namespace {

// Polls for the loaded file, parses it once into model and texture-table records plus a list of
// shared motions, and gives both out to callers. StepStadiumResources hands the data to
// SetStadiumResources, which runs ParseStadiumResources and undoes a partial result through
// ReleaseStadiumResources. Two flags carry the state: loaded means the attempt is over, valid
// means that it succeeded. The getters give out nothing unless it did.
const ResourceSetTable* Table(uint32_t address) {
    return address != 0 ? static_cast<const ResourceSetTable*>(guest::toHost(address)) : nullptr;
}

}  // namespace

// A call before the file is in does nothing, so it can be repeated each frame. Once
// SetStadiumResources has run, good or bad, the loaded flag stops further parsing and the message
// is not printed again.
void GmscGraphicResource::StepStadiumResources() {
    if (stadiumResLoaded_ != 0 || stadiumResFile_ == nullptr ||
        !FileBase::IsLoaded(stadiumResFile_)) {
        return;
    }
    if (SetStadiumResources(stadiumResFile_->GetData(),
                            static_cast<uint32_t>(stadiumResFile_->GetSize())) == 0) {
        // The scenes go on without a ball model rather than wait for one.
        std::fprintf(stderr, "scene stadium resources: file 85 holds no ball and shadow set\n");
    }
}

int32_t GmscGraphicResource::SetStadiumResources(void* pack, uint32_t size) {
    if (stadiumResLoaded_ != 0) {
        return stadiumResValid_;  // once
    }
    const bool valid = ParseStadiumResources(pack, size);
    if (!valid) {
        ReleaseStadiumResources();
    }
    // Both flags are set after the release because ReleaseStadiumResources clears them. A failed
    // pack therefore ends as loaded 1, valid 0, and is not tried again until the next release.
    stadiumResValid_ = valid ? 1 : 0;
    stadiumResLoaded_ = 1;
    return stadiumResValid_;
}

bool GmscGraphicResource::ParseStadiumResources(void* pack, uint32_t size) {
    HeapScope scope(stadiumHeap_);
    ResourceSetHeader* set = pack != nullptr ? OpenResourceSet(pack, size) : nullptr;
    const ResourceSetTable* models = set != nullptr ? Table(set->models) : nullptr;
    const ResourceSetTable* textures = set != nullptr ? Table(set->textures) : nullptr;
    const ResourceSetTable* sets = set != nullptr ? Table(set->textureSets) : nullptr;
    // The texture count is checked before registering because the textures go into a fixed array.
    // Models and sets beyond kStadiumRecords are ignored; fewer fail the parse.
    if (models == nullptr || textures == nullptr || sets == nullptr ||
        models->count < kStadiumRecords || sets->count < kStadiumRecords || textures->count < 0 ||
        textures->count > kStadiumResourceTextures) {
        return false;
    }
    if (textures->count > 0 &&
        RegisterTextures(stadiumResTextures_, kStadiumResourceTextures, textures, pack) == 0) {
        return false;
    }
    // Stored only after registration has succeeded, since ReleaseStadiumResources unregisters
    // exactly this many.
    stadiumResTextureCount_ = textures->count;
    stadiumResWork_ = MemAllocAligned(kStadiumResourceWork, 16);
    if (stadiumResWork_ == nullptr) {
        return false;
    }
    // The tables are packed one after another into the single work block. If 1000 bytes are left
    // and the first table takes 300, the second is built 300 bytes further on with 700 left.
    uint8_t* next = static_cast<uint8_t*>(stadiumResWork_);
    uint32_t left = kStadiumResourceWork;
    for (int32_t i = 0; i < kStadiumRecords; ++i) {
        ResourceSetModel& r = stadiumRecords_[i];
        r = {};
        if (LoadModel(&r.model, static_cast<uint32_t>(i), models, pack) == 0 ||
            r.model == nullptr) {
            return false;
        }
        if (BuildTextureSet(&r.table, static_cast<uint32_t>(i), sets, stadiumResTextures_,
                            static_cast<uint32_t>(stadiumResTextureCount_), next, left,
                            pack) == 0 ||
            r.table == nullptr) {
            return false;
        }
        const uint32_t used = TextureTableBytes(r.table->count);
        next += used;
        left -= used;
    }
    // Motions are optional: a set without them still counts as valid.
    LoadCommonMotions(Table(set->motions), pack);
    return true;
}

void GmscGraphicResource::LoadCommonMotions(const ResourceSetTable* motions, const void* pack) {
    for (const void*& m : commonMotions_) {
        m = nullptr;
    }
    commonMotionCount_ = 0;
    if (motions == nullptr || motions->count <= 0) {
        return;
    }
    if (motions->count > kCommonMotions) {
        std::fprintf(stderr, "scene stadium resources: file 85 lists %d motions, %d are read\n",
                     static_cast<int>(motions->count), static_cast<int>(kCommonMotions));
    }
    commonMotionCount_ = motions->count < kCommonMotions ? motions->count : kCommonMotions;
    // Each motion record is two 32-bit words, so record 3 starts at word 6.
    const auto* records = static_cast<const uint32_t*>(guest::toHost(motions->array));
    for (int32_t i = 0; i < commonMotionCount_; ++i) {
        // A motion that cannot be read leaves its id without one; the human stands at rest.
        if (LoadMotion(&commonMotions_[i], records + 2 * i, pack) == 0) {
            commonMotions_[i] = nullptr;
        }
    }
}

// Null also stands for a motion in range that could not be read, so callers must expect it for any
// id.
const WqMotion* GmscGraphicResource::CommonMotion(int32_t id) const {
    if (stadiumResValid_ == 0 || id < 0 || id >= commonMotionCount_) {
        return nullptr;
    }
    return static_cast<const WqMotion*>(commonMotions_[id]);
}

// Also cleans up after a parse that stopped part way: the count and pointer checks skip what was
// not acquired. With the flags cleared, a new file can be parsed.
void GmscGraphicResource::ReleaseStadiumResources() {
    ReleaseModels(stadiumRecords_, kStadiumRecords);
    ClearMotions(commonMotions_, kCommonMotions);
    commonMotionCount_ = 0;
    if (stadiumResTextureCount_ > 0) {
        UnregisterTextures(stadiumResTextures_, static_cast<uint32_t>(stadiumResTextureCount_));
        stadiumResTextureCount_ = 0;
    }
    if (stadiumResWork_ != nullptr) {
        // The block goes back under the same heap scope that ParseStadiumResources allocated it
        // in.
        HeapScope scope(stadiumHeap_);
        MemFree(stadiumResWork_);
        stadiumResWork_ = nullptr;
    }
    if (stadiumResFile_ != nullptr) {
        FileRelease(stadiumResFile_);
        stadiumResFile_ = nullptr;
    }
    stadiumResLoaded_ = 0;
    stadiumResValid_ = 0;
}

// The copies hold pointers, so they must not be used after ReleaseStadiumResources. On a 0 return
// `out` is left untouched.
int32_t GmscGraphicResource::GetStadiumRecords(ResourceSetModel out[kStadiumRecords]) const {
    if (stadiumResLoaded_ == 0 || stadiumResValid_ == 0 || out == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < kStadiumRecords; ++i) {
        out[i] = stadiumRecords_[i];
    }
    return 1;
}
