#pragma once
// The stadium model's services in a test (the palette slots with no resident ones, the image
// archive headers and the program's model reader), and the sample stadium archives (28, 60,
// 50, 51) with the emblem archive 18, by file id.
#include <cstdint>
#include <map>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/ModelFile.h"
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
