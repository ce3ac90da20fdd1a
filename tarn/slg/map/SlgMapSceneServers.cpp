#include "tarn/slg/map/SlgMapSceneServers.h"

#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgMapMineManager* g_mines = nullptr;
SlgMapLightmap* g_lightmap = nullptr;

template <class T>
void claim(T*& slot, T* self, const char* name) {
    if (slot)
        YqPrintWarning("[WRR] multi create %s", name);
    slot = self;
}
template <class T>
void release(T*& slot, T* self) {
    if (slot == self)
        slot = nullptr;
}

}  // namespace

SlgMapMineManager::SlgMapMineManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("MMMG"));
    claim(g_mines, this, "SlgMapMineManager");
}
SlgMapMineManager::~SlgMapMineManager() {
    release(g_mines, this);
}
void SlgMapMineManager::Kill() {
    release(g_mines, this);
    KdUnit::Kill();
}
SlgMapMineManager* SlgMapMineManager::GetInstance() {
    return g_mines;
}

SlgMapLightmap::SlgMapLightmap() {
    claim(g_lightmap, this, "SlgMapLightmap");
}
SlgMapLightmap::~SlgMapLightmap() {
    release(g_lightmap, this);
}
SlgMapLightmap* SlgMapLightmap::GetInstance() {
    return g_lightmap;
}
