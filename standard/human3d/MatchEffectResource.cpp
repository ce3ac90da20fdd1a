/*
 * Loads the effect pack, finds the models, motions and textures inside it and hands out pointers
 * to them. Load starts the file, IsReady is polled and runs Build once when the file is in, and
 * Get copies the pointers out. The models and motions are looked up in the file's own buffer, so
 * what Get gave out must not be used after Release.
 */
#include "standard/human3d/MatchEffectResource.h"

#include <cstdio>
#include <cstring>

#include "platform/ge/Ge.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

MatchEffectResource::MatchEffectResource(CHeap* heap) : heap_(heap) {}

MatchEffectResource::~MatchEffectResource() {
    Release();
}

void MatchEffectResource::Load() {
    if (file_ == nullptr) {
        file_ = QlvManager::LoadFile(nullptr, kFileId, heap_, 0);
    }
}

int32_t MatchEffectResource::IsReady() {
    if (file_ == nullptr || !FileBase::IsLoaded(file_)) {
        return 0;
    }
    if (built_ == 0) {
        // Build runs once whether or not it accepts the pack; after a refused pack IsReady still
        // answers 1 and Get hands out null models.
        Build();
        built_ = 1;
    }
    return 1;
}

void MatchEffectResource::Build() {
    // The pack is used in place in the file object's buffer.
    auto* pack = static_cast<uint8_t*>(file_->GetData());
    const int32_t fileSize = file_->GetSize();
    if (pack == nullptr || fileSize <= 0 ||
        !DataPack::Check(pack, static_cast<uint32_t>(fileSize))) {
        // Release does not clear this flag, so the message appears once per object even if the
        // file is loaded again.
        if (!refused_) {
            refused_ = true;
            std::fprintf(stderr, "match effects: file %d is not a pack\n",
                         static_cast<int>(kFileId));
        }
        return;
    }
    auto entry = [pack](uint32_t i, uint32_t* n) -> uint8_t* {
        *n = 0;
        // An index past the end of the pack gives null and size 0, which leaves the matching
        // pointer null.
        if (i >= DataPack::GetCount(pack)) {
            return nullptr;
        }
        const int32_t s = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
        *n = s > 0 ? static_cast<uint32_t>(s) : 0;
        return const_cast<uint8_t*>(DataPack::GetEntry(pack, i));
    };
    // Entries come in threes, model, motion, material motion: effect 2 uses entries 6, 7 and 8,
    // and the two texture images follow as 9 and 10.
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t n = 0;
        const void* found = nullptr;
        if (uint8_t* e = entry(3 * i, &n)) {
            ModelFile::FindObject(&found, e, n);
        }
        models_[i] = static_cast<const WqObject*>(found);
        // Cleared before each search so that a missing entry does not inherit the previous result.
        found = nullptr;
        if (uint8_t* e = entry(3 * i + 1, &n)) {
            ModelFile::FindMotion(&found, e, n);
        }
        motions_[i] = static_cast<const WqMotion*>(found);
        found = nullptr;
        if (uint8_t* e = entry(3 * i + 2, &n)) {
            ModelFile::FindWumaRecord(&found, e, n);
        }
        materialMotions_[i] = static_cast<const WqMotion*>(found);
    }
    if (table_ == nullptr) {
        table_ = TextureManager::CreateTable(tableMemory_, 2);
    }
    if (gTextureManager == nullptr) {
        return;
    }
    for (uint32_t k = 0; k < 2; ++k) {
        uint32_t n = 0;
        const uint8_t* image = entry(9 + k, &n);
        // A texture that already has an id is not registered a second time.
        if (image != nullptr && textureIds_[k] < 0) {
            textureIds_[k] = gTextureManager->Register(&textures_[k], image, n, 5, 1, 0, 0);
        }
        if (textureIds_[k] >= 0) {
            gTextureManager->CopyTextureObject(table_, k, textureIds_[k]);
        }
    }
}

void MatchEffectResource::Get(OneShotResources* out) {
    if (out == nullptr || IsReady() == 0) {
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        out->models[i] = models_[i];
        out->nodeMotions[i] = motions_[i];
        out->materialMotions[i] = materialMotions_[i];
    }
    out->textures = table_;
}

void MatchEffectResource::Release() {
    FileRelease(file_);
    file_ = nullptr;
    if (table_ != nullptr) {
        // Waits for the GE to finish drawing before the textures named by the table are
        // unregistered.
        sceGeDrawSync(0);
        table_ = nullptr;
    }
    for (int32_t k = 0; k < 2; ++k) {
        if (textureIds_[k] >= 0 && gTextureManager != nullptr) {
            gTextureManager->Unregister(textureIds_[k]);
        }
        textureIds_[k] = -1;
    }
    for (int32_t i = 0; i < 3; ++i) {
        models_[i] = nullptr;
        motions_[i] = nullptr;
        materialMotions_[i] = nullptr;
    }
    // With the file pointer null and this at 0, Load and IsReady can build everything anew.
    built_ = 0;
}
