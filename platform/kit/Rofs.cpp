/*
 * Keeps one table of named volumes for the whole process, each with an open reader on its image
 * file. rofs_Init must succeed before a volume or the device can be added, and rofs_Finish drops
 * both. The device flag and the volumes are independent: changing one leaves the other alone.
 */
#include "platform/kit/Rofs.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kit/AdxFile.h"

namespace {

struct Volume {
    host::HostString name;
    // Held by pointer, so a reader keeps its address when the table grows or closes a gap.
    std::unique_ptr<host::KitFileReader> image;
};

struct State {
    bool initialised = false;
    bool device = false;
    int32_t maxVolumes = 0;
    host::HostVector<Volume> volumes;
};

State& state() {
    static State s;
    return s;
}

Volume* find(const std::string& name) {
    for (Volume& v : state().volumes) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

}  // namespace

// Ten files, one volume and 100 directory records need 10 * 60 + (100 * 48 + 76) * 1 + 4364 = 9840
// bytes.
int32_t rofs_WorkSize(int32_t files, int32_t volumes, int32_t dirRecords) {
    if (files < 0 || volumes < 0 || dirRecords < 0)
        return ROFS_ERR_PARAM;
    return files * 60 + (dirRecords * 48 + 76) * volumes + 4364;
}

int32_t rofs_Init(int32_t files, int32_t volumes, int32_t dirRecords, void* work, int32_t size) {
    const int32_t need = rofs_WorkSize(files, volumes, dirRecords);
    if (need < 0 || work == nullptr || size < need)
        return ROFS_ERR_PARAM;
    // A second start drops the earlier volumes and device flag. Refused arguments return above,
    // leaving the running state untouched.
    rofs_Finish();
    state().initialised = true;
    state().maxVolumes = volumes;
    return ROFS_OK;
}

void rofs_Finish() {
    State& s = state();
    s.volumes.clear();
    s.device = false;
    s.initialised = false;
    s.maxVolumes = 0;
}

int32_t rofs_RegisterDevice() {
    if (!state().initialised)
        return ROFS_ERR_NOT_READY;
    state().device = true;
    return ROFS_OK;
}

void rofs_UnregisterDevice() {
    state().device = false;
}

bool rofs_DeviceRegistered() {
    return state().device;
}

// Every check comes before the image is opened, and the volume is added last, so a failed call
// leaves the table unchanged. Names must be unique, "ROFS" itself is refused, and a name of
// exactly ROFS_MAX_NAME characters still passes.
int32_t rofs_AddVolume(const char* name, const char* image) {
    State& s = state();
    if (!s.initialised)
        return ROFS_ERR_NOT_READY;
    if (name == nullptr || image == nullptr || *name == 0 || *image == 0 ||
        std::strlen(name) > ROFS_MAX_NAME || std::strcmp(name, "ROFS") == 0)
        return ROFS_ERR_PARAM;
    if (find(name) != nullptr)
        return ROFS_ERR_EXISTS;
    if (int32_t(s.volumes.size()) >= s.maxVolumes)
        return ROFS_ERR_NO_RESOURCE;
    auto reader = std::make_unique<host::KitFileReader>();
    if (!reader->open(image))
        return ROFS_ERR_FILE;
    s.volumes.push_back({name, std::move(reader)});
    return ROFS_OK;
}

int32_t rofs_RemoveVolume(const char* name) {
    State& s = state();
    if (name == nullptr)
        return ROFS_ERR_PARAM;
    for (auto it = s.volumes.begin(); it != s.volumes.end(); ++it) {
        if (it->name == name) {
            // Erasing destroys the volume's reader too. The loop must stop here, as the iterator
            // is no longer valid; names are unique, so no second match is missed.
            s.volumes.erase(it);
            return ROFS_OK;
        }
    }
    return ROFS_ERR_PARAM;
}

int32_t rofs_VolumeCount() {
    return int32_t(state().volumes.size());
}
