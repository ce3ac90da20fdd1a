#include "tarn/slg/map/SlgMapDataServer.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/map/SlgUnitPlacementPoint.h"
#include "tarn/yq/YqLog.h"

namespace {
SlgMapDataServer* g_server = nullptr;
}  // namespace

SlgMapDataServer* SlgMapDataServer::GetInstance() {
    return g_server;
}

SlgMapDataServer* SlgMapDataServer::Create() {
    if (!g_server)
        g_server = new SlgMapDataServer();
    return g_server;
}

void SlgMapDataServer::Destroy() {
    delete g_server;
    g_server = nullptr;
}

SlgMapDataObject* SlgMapDataServer::Add(const SlgMapDataObject& object) {
    if (count_ >= kMaxObjects || Find(object.instanceId))
        return nullptr;
    objects_[count_] = object;
    return &objects_[count_++];
}

SlgMapDataObject* SlgMapDataServer::Find(int32_t id) {
    for (int32_t i = 0; i < count_; ++i)
        if (objects_[i].instanceId == id)
            return &objects_[i];
    return nullptr;
}

void SlgMapDataObject::GetPosition(float out[3]) const {
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = record ? BmRdF(record, 24 + 4 * i) : 0.0f;
}

void SlgMapDataObject::GetRotation(int32_t out[3]) const {
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = record ? BmRd32(record, 36 + 4 * i) : 0;
}

namespace {

constexpr uint32_t kChunkHeader = 24;
constexpr uint32_t kRecordHeader = 64;

uint32_t readBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

bool SlgMapDataServer::LoadDatabase(const void* image, uint32_t size) {
    const auto* chunk = static_cast<const uint8_t*>(image);
    if (!chunk || size < kChunkHeader || readBigEndian32(chunk) != 0x54534D50u) {  // "TSMP"
        ErrorDialogPrintf(6030, "Not DB File");
        return false;
    }
    const uint32_t flags = static_cast<uint32_t>(BmRd32(chunk, 12));
    const uint32_t dataSize = static_cast<uint32_t>(BmRd32(chunk, flags >> 28 ? 20 : 4));
    const uint32_t dataAt = static_cast<uint32_t>(BmRd32(chunk, 8));
    // The data block must lie inside the image, its 16-byte head included.
    if (dataSize < 16 || dataAt > size || dataSize > size - dataAt) {
        ErrorDialogPrintf(6030, "Not DB File");
        return false;
    }
    const uint8_t* data = chunk + dataAt;
    if (data[0] != 4) {
        ErrorDialogPrintf(6032, "DB Ver.%d != %d", 4, static_cast<int>(data[0]));
        return false;
    }
    if (data[1] != 0)
        ErrorDialogPrintf(6033, "DB Rev.%d != %d", 0, static_cast<int>(data[1]));
    const uint32_t length = static_cast<uint32_t>(BmRd32(data, 4));
    nextInstanceId_ = BmRd32(data, 8);
    // Records run back to back over `length` bytes; one that does not fit the block ends the walk.
    const uint32_t end = length < dataSize - 16 ? 16 + length : dataSize;
    for (uint32_t at = 16; at + kRecordHeader <= end;) {
        const uint32_t recordSize = kRecordHeader + static_cast<uint16_t>(BmRd16(data, at + 4));
        if (recordSize > end - at) {
            YqPrintWarning("[SLG][Map] A map record at %u runs past the database.",
                           static_cast<unsigned>(at));
            break;
        }
        const uint8_t* r = data + at;
        at += recordSize;
        SlgMapDataObject object;
        object.instanceId = BmRd32(r, 8);
        object.area = BmRd8(r, 17);
        object.flags = static_cast<uint16_t>(BmRd16(r, 20));
        const int32_t typeId = BmRd32(r, 60);
        const BmRecordSlot* type = typeId == -1 ? nullptr : BmGetMapObjectInfo(typeId);
        object.kind = type && type->record ? BmRd32(type->record, 0) : -1;
        if (count_ >= kMaxObjects) {
            if (!fullLogged_)
                YqPrintWarning("[SLG][Map] The map object table is full (%d objects).",
                               static_cast<int>(kMaxObjects));
            fullLogged_ = true;
            continue;
        }
        if (object.instanceId == 0 || Find(object.instanceId))
            continue;
        records_.emplace_back(r, r + recordSize);
        object.record = records_.back().data();
        object.recordSize = recordSize;
        if (object.kind == 4 && object.GetPayloadSize() > 28)
            object.ownerSide = BmRd8(object.GetPayload(), 28);
        Add(object);
    }
    return true;
}

namespace {

uint64_t g_mapResource = 0;

}  // namespace

void SlgMapStartLoad(int32_t mission) {
    SlgMapDataServer::Destroy();
    SlgMapDataServer::Create();
    g_mapResource = 0;
    if (mission < 0 || mission > 288 || !ResourceServer::GetInstance())
        return;
    char name[32];
    std::snprintf(name, sizeof name, "mission_%03d.tpm", static_cast<int>(mission));
    g_mapResource = RcsvCreateResource(kRcsvTypePackage, "/data/resource/map", name);
    if (g_mapResource)
        RcsvEnableResource(g_mapResource);
}

int SlgMapIsLoaded() {
    ResourceServer* server = ResourceServer::GetInstance();
    if (!g_mapResource || !server)
        return 1;
    const int32_t status = server->GetResourceStatus(g_mapResource);
    if (status != kRcsvStatusLoaded && status != kRcsvStatusFailed)
        return 0;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    if (status == kRcsvStatusLoaded && maps &&
        maps->LoadDatabase(server->GetData(g_mapResource), server->GetDataSize(g_mapResource))) {
        YqPrintWarning("[SLG][Map] Map objects:%d", static_cast<int>(maps->GetCount()));
        SlgRegisterPlacementPoints(*maps);
    } else if (status == kRcsvStatusFailed) {
        YqPrintWarning("[SLG][Map] No map file for the mission.");
    }
    server->DisableResource(g_mapResource);
    server->DestroyResource(g_mapResource);
    g_mapResource = 0;
    return 1;
}

void SlgMapEnd() {
    if (g_mapResource)
        if (ResourceServer* server = ResourceServer::GetInstance())
            server->DestroyResource(g_mapResource);
    g_mapResource = 0;
    SlgMapDataServer::Destroy();
}

namespace {
SlgLandformQuery g_landform = nullptr;
}  // namespace

void SlgMapSetLandformQuery(SlgLandformQuery query) {
    g_landform = query;
}

int32_t SlgMapGetLandformAttribute(int32_t area, float x, float z) {
    return g_landform ? g_landform(area, x, z) : -1;
}
