#include "tarn/slg/map/SlgMapDataServer.h"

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

namespace {
SlgLandformQuery g_landform = nullptr;
}  // namespace

void SlgMapSetLandformQuery(SlgLandformQuery query) {
    g_landform = query;
}

int32_t SlgMapGetLandformAttribute(int32_t area, float x, float z) {
    return g_landform ? g_landform(area, x, z) : -1;
}
