/*
 * Loads a multi-chunk file a little per call and hands out the objects built from its chunks.
 * LoadStep drives this by step_: open the file, read it, build the objects, then mark the resource
 * ready. A file made up of HTEX chunks becomes a texture list; other files get one object slot per
 * chunk, found by index and tag. A failure in a step ends in fail(), which drops what was built
 * and leaves the getters returning null.
 */
#include "tarn/framework/KdMlxResource.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdContainerFrda.h"
#include "tarn/framework/KdContainerFrrs.h"
#include "tarn/framework/KdTextureSurfaces.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvScreenMotion.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

namespace {

// Bounds the reading done by one LoadStep call. A read that finishes on its tenth step takes three
// calls (4, 4 and 2 steps); the fourth call builds the objects and the fifth sets kReady.
constexpr int kReadStepsPerCall = 4;

constexpr const char* kKnownTags[] = {"HCSF", "HMDL", "HSCM", "HTEX", "HCLT",
                                      "HCMT", "TKHS", "FRDA", "FRRS", "CCOL"};

bool isKnown(const SvChunkHeader* c) {
    if (!c)
        return false;
    for (const char* t : kKnownTags)
        if (SvChunkIsTag(c, t))
            return true;
    return false;
}

// The object for a chunk of a known tag (null when it cannot be allocated, or when the chunk's
// tree does not lie within it: objects read their chunk in place).
SvObject* makeObject(SvChunkHeader* c) {
    if (!SvChunkCheckTree(c, size_t(SvChunkExtent(c))))
        return nullptr;
    if (SvChunkIsTag(c, "HCSF"))
        return new (std::nothrow) SvClutSurface(c);
    if (SvChunkIsTag(c, "HMDL"))
        return new (std::nothrow) SvModel(c, 0);
    if (SvChunkIsTag(c, "HSCM"))
        return new (std::nothrow) SvScreenMotion(c);
    if (SvChunkIsTag(c, "HTEX"))
        return new (std::nothrow) SvTexture(c);
    if (SvChunkIsTag(c, "HCLT"))
        return new (std::nothrow) SvClut(c);
    if (SvChunkIsTag(c, "HCMT"))
        return new (std::nothrow) SvCameraMotion(c);
    if (SvChunkIsTag(c, "TKHS"))
        return new KdContainerChunk(c);
    if (SvChunkIsTag(c, "FRDA"))
        return new KdContainerFrda(c);
    if (SvChunkIsTag(c, "FRRS"))
        return new KdContainerFrrs(c);
    // The one known tag left is CCOL. A tag added to kKnownTags without a branch above would end
    // up here as a collision container.
    return new KdContainerCollision(c);
}

}  // namespace

KdMlxResource::KdMlxResource(SvChunkHeader* source) : KdContainer(nullptr) {
    SetTag("SCMX");
    countdown = 0;
    if (IsFailed())
        return;
    multimodel_ = new (std::nothrow) wj_multimodel(nullptr);
    if (!multimodel_) {
        YqPrintError("Failed to create MLX.");
        flags |= kFailed;
        return;
    }
    flags |= kLoading;
    source_ = source;
}

KdMlxResource::~KdMlxResource() {
    releaseObjects();
    loaded_ = 0;
    delete multimodel_;
    multimodel_ = nullptr;
}

SvObject* KdMlxResource::GetPart(int kind, int32_t i) const {
    // Both are tested because fail() deletes the model but leaves loaded_ as it was.
    return loaded_ && multimodel_ ? multimodel_->GetPart(kind, i) : nullptr;
}

SvObject* KdMlxResource::GetSpriteTexture(int32_t i) const {
    return loaded_ && multimodel_ ? multimodel_->GetSpriteTexture(i) : nullptr;
}

SvTextureSurface* KdMlxResource::GetSpriteSurface(int32_t i) {
    SvObject* t = GetSpriteTexture(i);
    if (!t)
        return nullptr;
    if (auto* surface = dynamic_cast<SvTextureSurface*>(t))
        return surface;
    const auto* texture = dynamic_cast<const SvTexture*>(t);
    if (!texture)
        return nullptr;
    // Built on first need. The model exists at this point, since GetSpriteTexture gave a texture
    // from it.
    if (!surfaces_)
        surfaces_ =
            new (std::nothrow) KdTextureSurfaces(multimodel_->GetCount(wj_multimodel::kTextures));
    return surfaces_ ? surfaces_->Surface(texture) : nullptr;
}

SvObject* KdMlxResource::GetSharedTexture() const {
    return loaded_ && multimodel_ ? multimodel_->GetLastTexture() : nullptr;
}

void KdMlxResource::releaseObjects() {
    // The surfaces were made from the model's textures, so they go first; both callers delete the
    // model after this returns.
    delete surfaces_;
    surfaces_ = nullptr;
    // The motions belong to the multi-part model; the list only points at them.
    delete[] motions_;
    motions_ = nullptr;
    motionCount_ = 0;
    for (int32_t i = 0; i < textureCount_; ++i)
        if (textures_[i])
            textures_[i]->Release();
    delete[] textures_;
    textures_ = nullptr;
    textureCount_ = 0;
    if (objects_)
        for (int32_t i = 0; i < chunkCount_; ++i)
            if (objects_[i])
                objects_[i]->Release();
    delete[] objects_;
    objects_ = nullptr;
}

void KdMlxResource::fail() {
    step_ = -1;
    YqPrintError("Failed to create MLX.");
    // What was built before the failure is not handed out.
    releaseObjects();
    delete multimodel_;
    multimodel_ = nullptr;
    source_ = nullptr;
    flags = (flags | kFailed) & ~kLoading;
}

void KdMlxResource::LoadStep() {
    if (flags & (kReady | kFailed))
        return;
    switch (step_) {
        case 0:
            if (!multimodel_ || !multimodel_->Open(source_, nullptr, 0)) {
                fail();
                return;
            }
            step_ = 1;
            [[fallthrough]];
        case 1:
            // A nonzero result means the read is over, whether it worked or not; step 2 tells the
            // two apart.
            for (int k = 0; k < kReadStepsPerCall; ++k)
                if (multimodel_->LoadStep()) {
                    step_ = 2;
                    break;
                }
            return;
        case 2:
            if (multimodel_->IsFailed() || !multimodel_->IsLoaded()) {
                fail();
                return;
            }
            loaded_ = 1;
            chunkCount_ = multimodel_->GetFileCount();
            // True means the texture list took the file, even if building it then failed, so
            // BuildObjects runs just for the other files.
            if (!BuildTextureList())
                BuildObjects();
            BuildMotionList();
            // The builders look at the chunks through GetFile, so the files are given up after
            // them. They report trouble through kFailed alone, which is tested once below.
            ReleaseChunkData();
            if (IsFailed()) {
                fail();
                return;
            }
            step_ = 3;
            return;
        case 3:
            source_ = nullptr;
            // Ready is set one call after the build, but the getters answer earlier, from the call
            // that did step 2.
            flags = (flags & ~kLoading) | kReady;
            step_ = 4;
            return;
        default:
            return;
    }
}

bool KdMlxResource::BuildTextureList() {
    if (textures_)
        return false;
    // One chunk of another kind leaves the file to BuildObjects: three HTEX chunks make a list,
    // but two with an HMDL do not, and the textures are then reached by GetTexture. A file without
    // chunks gives an empty list.
    for (int32_t i = 0; i < chunkCount_; ++i) {
        const SvChunkHeader* c = multimodel_->GetFile(i);
        if (!c || !SvChunkIsTag(c, "HTEX"))
            return false;
    }
    textures_ = new (std::nothrow) SvTexture*[size_t(chunkCount_) + 1]();
    if (!textures_) {
        flags |= kFailed;
        return true;
    }
    for (int32_t i = 0; i < chunkCount_; ++i) {
        SvChunkHeader* c = multimodel_->GetFile(i);
        auto* t = SvChunkCheckTree(c, size_t(SvChunkExtent(c))) ? new (std::nothrow) SvTexture(c)
                                                                : nullptr;
        if (!t || t->IsFailed()) {
            // A texture that failed is not handed out: the file fails as a whole.
            if (t)
                t->Release();
            flags |= kFailed;
            break;
        }
        // The count moves on after a good texture, so releaseObjects finds just the ones built.
        textures_[textureCount_++] = t;
    }
    return true;
}

void KdMlxResource::BuildMotionList() {
    const int32_t count = multimodel_->GetCount(wj_multimodel::kMotions);
    if (count == 0 || !multimodel_->GetPart(wj_multimodel::kMotions, 0))
        return;
    motions_ = new (std::nothrow) SvMotion*[size_t(count)]();
    if (!motions_) {
        flags |= kFailed;
        return;
    }
    // A part of another type gives null, which keeps the list's indices equal to the model's.
    for (int32_t i = 0; i < count; ++i)
        motions_[i] = dynamic_cast<SvMotion*>(multimodel_->GetPart(wj_multimodel::kMotions, i));
    motionCount_ = count;
}

void KdMlxResource::BuildObjects() {
    for (int32_t i = 0; i < chunkCount_; ++i)
        if (isKnown(multimodel_->GetFile(i)))
            ++knownCount_;
    // A file with no known chunk is not a failure: objects_ stays null and byTag answers null.
    if (knownCount_ == 0)
        return;
    // Slots follow the file index, with null for unknown chunks: HMDL, unknown, HCLT fill slots 0
    // and 2, so GetHcltObject takes 2, not 1.
    objects_ = new (std::nothrow) SvObject*[size_t(chunkCount_)]();
    if (!objects_) {
        flags |= kFailed;
        return;
    }
    for (int32_t i = 0; i < chunkCount_; ++i) {
        SvChunkHeader* c = multimodel_->GetFile(i);
        if (!isKnown(c))
            continue;
        SvObject* o = makeObject(c);
        if (!o || o->IsFailed()) {
            // The failed object has no slot yet, so it is released here; the earlier ones are left
            // for fail().
            if (o)
                o->Release();
            flags |= kFailed;
            return;
        }
        objects_[i] = o;
    }
}

void KdMlxResource::ReleaseChunkData() {
    for (int32_t i = 0; i < chunkCount_; ++i)
        multimodel_->ReleaseFile(i);
}

SvObject* KdMlxResource::byTag(int32_t i, const char* tag) const {
    if (!objects_ || i < 0 || i >= chunkCount_ || !objects_[i])
        return nullptr;
    // The object's own tag is compared, not its chunk's, and this match is what the getters'
    // static_cast relies on.
    return std::memcmp(objects_[i]->tag, tag, 4) == 0 ? objects_[i] : nullptr;
}

SvModel* KdMlxResource::GetModel(int32_t i) const {
    return static_cast<SvModel*>(byTag(i, "HMDL"));
}

SvTexture* KdMlxResource::GetTexture(int32_t i) const {
    return static_cast<SvTexture*>(byTag(i, "HTEX"));
}

KdContainerCollision* KdMlxResource::GetCollision(int32_t i) const {
    // The collision container is looked up as CNCL, although the chunk it is built from is tagged
    // CCOL.
    return static_cast<KdContainerCollision*>(byTag(i, "CNCL"));
}

KdContainerChunk* KdMlxResource::GetChunkContainer(int32_t i) const {
    return static_cast<KdContainerChunk*>(byTag(i, "SCBN"));
}

SvObject* KdMlxResource::GetHcsfObject(int32_t i) const {
    return byTag(i, "HCSF");
}

SvClut* KdMlxResource::GetHcltObject(int32_t i) const {
    return static_cast<SvClut*>(byTag(i, "HCLT"));
}

SvTexture* KdMlxResource::GetTextureListEntry(int32_t i) const {
    return textures_ && i >= 0 && i < textureCount_ ? textures_[i] : nullptr;
}
