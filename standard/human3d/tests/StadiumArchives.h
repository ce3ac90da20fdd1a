#pragma once
// The stadium model's services in a test (the palette slots with no resident ones, the image
// archive headers and the program's model reader), and the sample stadium archives (28, 60,
// 50, 51) with the emblem archive 18, by file id.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/ResourceSet.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

inline void StartStadiumServices() {
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->LoadResidentFrom(nullptr, 0);  // registers the slots, no resident ones
    gImageArchiveHeaders = new ImageArchiveHeaders;
    gImageArchiveHeaders->Init();
    ResourceSetModelReader reader;
    reader.findObject = [](void* entry, uint32_t size, const void** out) {
        return ModelFile::FindObject(out, entry, size) == 1 && *out != nullptr;
    };
    reader.findMotion = [](void* entry, uint32_t size, const void** out) {
        return ModelFile::FindMotion(out, entry, size) == 1 && *out != nullptr;
    };
    ResourceSetSetModelReader(reader);
}

inline void StopStadiumServices() {
    ResourceSetSetModelReader(ResourceSetModelReader{});
    delete gPaletteSlots;
    delete gImageArchiveHeaders;
    gPaletteSlots = nullptr;
    gImageArchiveHeaders = nullptr;
}

inline std::map<int32_t, stdfix::AppearanceArchive> StadiumArchives() {
    std::map<int32_t, stdfix::AppearanceArchive> archives;
    for (int32_t id : stdfix::stadiumArchiveIds()) {
        archives[id] = stdfix::stadiumArchive(id);
    }
    const stdfix::ImageArchive emblems = stdfix::imageArchive(64, 64, 238);
    archives[18].file = emblems.file;
    archives[18].offsets = emblems.offsets;
    return archives;
}

// Steps the model to ready, handing each queued member load of the archives its bytes (into
// blocks of the current heap, kept in `blocks`, when the load brings no buffer); false when it
// never comes ready.
inline bool LoadStadiumModel(StadiumModel* model,
                             const std::map<int32_t, stdfix::AppearanceArchive>& archives,
                             std::vector<void*>* blocks) {
    for (int step = 0; step < 200; ++step) {
        if (model->Step() == 1) {
            return true;
        }
        while (FileBase* f = gFileManager->QueueHead()) {
            f->queueLink.Unlink();
            auto* member = dynamic_cast<FileFromArchive*>(f);
            for (const auto& [id, a] : archives) {
                char path[kFileIdPathSize];
                FilePathById(path, id);
                if (member == nullptr || std::strcmp(path, f->GetPath()) != 0) {
                    continue;
                }
                for (size_t k = 0; k < a.offsets.size(); ++k) {
                    if (a.offsets[k] != member->memberOffset) {
                        continue;
                    }
                    const size_t end = k + 1 < a.offsets.size() ? a.offsets[k + 1] : a.file.size();
                    void* into = f->buffer;
                    if (into == nullptr) {
                        into = MemAllocAligned(end - a.offsets[k] + 16, 16);
                        blocks->push_back(into);
                    }
                    std::memcpy(into, a.file.data() + a.offsets[k], end - a.offsets[k]);
                    f->SetData(into, static_cast<int32_t>(end - a.offsets[k]));
                }
            }
        }
    }
    return false;
}
