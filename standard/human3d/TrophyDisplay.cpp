/*
 * Builds a scene of trophy models from one resource-set file and shows the selected one turning
 * under its own camera and lights. Load starts the file, IsReady is polled until it has arrived
 * and then builds the scene once, and Update and Draw do nothing before that. Update writes the
 * current slot's transform, which Draw then combines with the scene's world matrix. Release undoes
 * all of it, after which Load can start again.
 */
#include "standard/human3d/TrophyDisplay.h"

#include <cstdio>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/QlvManager.h"

namespace {

// The camera and the lights must go to the same slot, so both use this constant.
constexpr int32_t kSceneSlot = 4;
constexpr uint32_t kModelFlags = 7;
// A full turn is 65536 angle units, and 65536 / 360 gives this factor.
constexpr float kUnitsPerDegree = 182.04443f;
// The set's model of each trophy slot.
constexpr int32_t kModelOfSlot[TrophyDisplay::kTrophies] = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                            9, 10, 11, 12, 13, 14, 15, 16, 17};

const ResourceSetTable* Table(uint32_t address) {
    return address != 0 ? static_cast<const ResourceSetTable*>(guest::toHost(address)) : nullptr;
}

// The flag is shared by all callers, so only the first problem of the run is printed, whichever it
// is.
void LogOnce(const char* what) {
    static bool logged = false;
    if (!logged) {
        std::fprintf(stderr, "trophy display: %s\n", what);
        logged = true;
    }
}

}  // namespace

// Several types share a trophy: 3 and 4 give 2, 10 and 11 give 5, 13 and 14 give 7. The range test
// keeps any other number from indexing the table.
int32_t TrophyIndexOfCompetition(int32_t type) {
    // Types 1..21.
    static constexpr int8_t kTrophyOfType[22] = {-1, 0, 1, 2, 2, 3, 4,  15, 16, 17, 5,
                                                 5,  6, 7, 7, 8, 9, 10, 11, 12, 13, 14};
    return (type >= 1 && type <= 21) ? kTrophyOfType[type] : -1;
}

float TrophyDisplay::HeightOf(int32_t trophy) {
    switch (trophy) {
        case 7:
            return 1.9f;
        case 12:
            return -1.3f;
        case 14:
            return -0.2f;
        case 16:
            return 0.5f;
        case 17:
            return 1.1f;
        default:
            return 0.0f;
    }
}

void TrophyDisplay::Load(CHeap* heap) {
    heap_ = heap;
    if (file_ == nullptr && heap != nullptr) {
        file_ = QlvManager::LoadFile(nullptr, kFile, heap, 0);
    }
}

// Goes from the users to what they use: model objects, loaded models, textures, table memory and
// last the file they were made from. The selected trophy is not reset, so it is still selected
// after a new Load.
void TrophyDisplay::Release() {
    for (ModelObject& m : models_) {
        m.Release();
    }
    ReleaseModels(pairs_, kTrophies);
    if (textureCount_ > 0) {
        UnregisterTextures(textures_, static_cast<uint32_t>(textureCount_));
        textureCount_ = 0;
    }
    if (work_ != nullptr) {
        HeapScope scope(heap_);
        MemFree(work_);
        work_ = nullptr;
    }
    if (file_ != nullptr) {
        FileRelease(file_);
        file_ = nullptr;
    }
    for (ModelObject& m : models_) {
        m.SetObject(nullptr);
        m.SetState(0, 0);
    }
    built_ = false;
    failed_ = false;
    rotation_ = 0.0f;
}

// True means that the file has arrived, not that the scene exists: it stays true after a failed
// build. That is why the methods below also test built_. The failed_ flag limits the build to one
// attempt until Release clears it.
bool TrophyDisplay::IsReady() {
    if (!FileBase::IsLoaded(file_)) {
        return false;
    }
    if (!built_ && !failed_) {
        failed_ = !Build();
    }
    return true;
}

bool TrophyDisplay::Build() {
    HeapScope scope(heap_);
    void* pack = file_->GetData();
    ResourceSetHeader* set =
        pack != nullptr ? OpenResourceSet(pack, static_cast<uint32_t>(file_->GetSize())) : nullptr;
    const ResourceSetTable* models = set != nullptr ? Table(set->models) : nullptr;
    const ResourceSetTable* textures = set != nullptr ? Table(set->textures) : nullptr;
    const ResourceSetTable* sets = set != nullptr ? Table(set->textureSets) : nullptr;
    // Models and texture sets must number exactly 18 because the loops below index all of them;
    // textures may be fewer than 29 but not more, as the array holds no more.
    if (models == nullptr || textures == nullptr || sets == nullptr || models->count != kTrophies ||
        textures->count > kTextures || sets->count != kTrophies) {
        LogOnce("file 30 is no trophy set of 18 models and at most 29 textures");
        return false;
    }
    if (RegisterTextures(textures_, kTextures, textures, pack) == 0) {
        LogOnce("the trophy textures could not be registered");
        return false;
    }
    // Recorded straight after registering, so Release can unregister the textures even when the
    // allocation below fails.
    textureCount_ = textures->count;
    work_ = MemAllocAligned(kWorkBytes, 16);
    if (work_ == nullptr) {
        return false;
    }
    // Each model's texture table from the work memory, never past its end.
    uint8_t* next = static_cast<uint8_t*>(work_);
    uint32_t left = kWorkBytes;
    for (int32_t i = 0; i < kTrophies; ++i) {
        pairs_[i] = {};
        // A model that fails to load leaves its pair empty and the build goes on; one whose
        // texture table fails keeps the model with a null table.
        if (LoadModel(&pairs_[i].model, static_cast<uint32_t>(i), models, pack) == 0) {
            continue;
        }
        if (BuildTextureSet(&pairs_[i].table, static_cast<uint32_t>(i), sets, textures_,
                            static_cast<uint32_t>(textureCount_), next, left, pack) == 0 ||
            pairs_[i].table == nullptr) {
            pairs_[i].table = nullptr;
            continue;
        }
        // The tables are packed one after another: the cursor advances by the bytes of each
        // finished table, and a failed one uses no space.
        const uint32_t used = TextureTableBytes(pairs_[i].table->count);
        next += used;
        left -= used;
    }
    for (int32_t s = 0; s < kTrophies; ++s) {
        const ResourceSetModel& pair = pairs_[kModelOfSlot[s]];
        ModelObject& m = models_[s];
        m.SetObject(pair.model);
        // The texture manager's tables hold no GE texture commands yet: the trophies draw
        // with their materials' colours until they do.
        m.BindTextures(nullptr);
        m.SetState(static_cast<int32_t>(kModelFlags), 0);
        if (pair.model != nullptr && !m.Setup(heap_)) {
            LogOnce("no room for a trophy's display lists");
        }
        Slot& slot = slots_[s];
        // Only a starting placement: Update overwrites the transform of the current slot with its
        // turn and height.
        wqMatTranslation(&slot.transform, slot.position[0], 0.0f, slot.position[2]);
    }
    built_ = true;
    return true;
}

void TrophyDisplay::Update() {
    if (!IsReady() || !built_) {
        return;
    }
    // One counter serves all trophies, so a newly selected one carries on from the turn the
    // previous one had reached.
    rotation_ += 1.0f;
    if (current_ >= 0 && current_ < kTrophies) {
        Slot& slot = slots_[current_];
        // The fraction is cut off: a rotation of 10 degrees gives 1820 units.
        slot.angle = static_cast<int32_t>(rotation_ * kUnitsPerDegree);
        wqMatRotationY(&slot.transform, slot.angle);
        // The height is set after the rotation has been written, so the trophy spins about its own
        // axis and is then raised.
        const WqVector lift = {0.0f, HeightOf(current_), 0.0f, 1.0f};
        wqMatSetTranslation(&slot.transform, &lift);
    }
    if (gCameraSet != nullptr) {
        Camera3D camera;
        camera.SetEye(0.0f, 0.0f, 22.2f);
        camera.SetTarget(0.0f, 0.0f, 0.0f);
        camera.SetFov(5461);
        gCameraSet->SetCamera(kSceneSlot, camera);
    }
    if (gLightSetTable != nullptr) {
        LightSet lights;
        const float d1[3] = {-0.3f, 0.5f, -0.6f};
        const float d2[3] = {5.0f, -2.0f, 3.7f};
        const float diffuse2[3] = {0.3f, 0.3f, 0.3f};
        const float specular2[3] = {0.4f, 0.6f, 1.0f};
        LightRecord& a = lights.records[1];
        LightRecord& b = lights.records[2];
        a.enabled = 1;
        b.enabled = 1;
        // The first light has no diffuse part and adds highlights only; the second adds a dim
        // diffuse and a bluish highlight.
        for (int32_t k = 0; k < 3; ++k) {
            a.direction[k] = d1[k];
            a.diffuse[k] = 0.0f;
            a.specular[k] = 1.0f;
            b.direction[k] = d2[k];
            b.diffuse[k] = diffuse2[k];
            b.specular[k] = specular2[k];
        }
        gLightSetTable->SetLights(kSceneSlot, &lights);
    }
}

void TrophyDisplay::Draw() {
    // SetTrophy stores any index unchecked, so the range is tested here before it reaches the
    // arrays.
    if (!IsReady() || !built_ || current_ < 0 || current_ >= kTrophies) {
        return;
    }
    // Under the scene's view, the top of the world matrix stack.
    wqMatrixStack* stack = LightSet::WorldStack();
    if (stack == nullptr) {
        models_[current_].Draw(&slots_[current_].transform);
        return;
    }
    WqMatrix world;
    // The product goes into a local matrix, so the stack's top stays as the scene left it.
    wqMatMultiply(&world, wqMatStackTop(stack), &slots_[current_].transform);
    models_[current_].Draw(&world);
}

// Applies to all 18 models, not just the current one, and replaces the state Build gave them. It
// has to be called again after a Release and a new build.
bool TrophyDisplay::SetModelState(int32_t a, int32_t b) {
    if (!IsReady() || !built_) {
        return false;
    }
    for (ModelObject& m : models_) {
        m.SetState(a, b);
    }
    return true;
}
