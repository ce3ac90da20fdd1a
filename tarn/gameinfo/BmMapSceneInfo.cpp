/*
 * Keeps the registered scene info, its five area entries and its list of common resource ids. The
 * bind callbacks decode package records and pass them to the registered instance, or do nothing
 * when there is none. Lookups go through the resource server each time, so ids held here may
 * outlive their resources.
 */
#include "tarn/gameinfo/BmMapSceneInfo.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/yq/YqLog.h"

namespace {
BmMapSceneInfo* g_mapSceneInfo = nullptr;
}  // namespace

BmMapSceneInfo::BmMapSceneInfo() {
    for (int32_t a = 0; a < 5; ++a)
        ResetAreaParam(a);
    if (g_mapSceneInfo)
        YqPrintWarning("[WRR] multi create BmMapSceneInfo\n");
    g_mapSceneInfo = this;
}

BmMapSceneInfo::~BmMapSceneInfo() {
    // A later instance takes over the registration, so destroying an older one must not unregister
    // it.
    if (g_mapSceneInfo == this)
        g_mapSceneInfo = nullptr;
}

BmMapSceneInfo* BmMapSceneInfo::GetInstance() {
    return g_mapSceneInfo;
}

void BmMapSceneInfo::SetAreaParam(const uint8_t* record, int32_t area) {
    if (area < 0 && areaIndex)
        area = areaIndex();
    if (!record || area < 0 || area > 4)
        return;
    // The 24 bytes fill words (16) and floats (8); the entry's last four integers keep their
    // values.
    std::memcpy(&areas_[area], record, 24);
}

void BmMapSceneInfo::ResetAreaParam(int32_t area) {
    if (area >= 0 && area < 5)
        areas_[area] = BmMapAreaParam{{0, 0, 0, 0}, {1.0f, 30000.0f}, {0, 0, 0, 0}};
}

void BmMapSceneInfo::AddResource(uint64_t id) {
    if (!id)
        return;
    if (count_ >= kMaxResources) {
        ErrorDialogPrintf(6010, "max:%d", kMaxResources);
        return;
    }
    resources_[count_++] = id;
}

namespace {
bool sameText(const char* a, const char* b) {
    return a && b ? std::strcmp(a, b) == 0 : a == b;
}
}  // namespace

uint64_t BmMapSceneInfo::FindResourceId(uint64_t id) const {
    const ResourceServer* rs = ResourceServer::GetInstance();
    const RcsvUnit* wanted = id && rs ? rs->FindResource(id) : nullptr;
    if (!wanted)
        return 0;
    for (int32_t i = 0; i < count_; ++i) {
        const RcsvUnit* r = rs->FindResource(resources_[i]);
        // Ids may differ between the two resources: type and file name decide, and the registered
        // one's id is returned.
        if (!r || r->type != wanted->type || !sameText(r->fileName, wanted->fileName))
            continue;
        if (r->type == 12 && !sameText(r->directory, wanted->directory))
            continue;
        return r->id;
    }
    return 0;
}

void BmMapSceneBindAreaParam(const uint8_t* record) {
    if (BmMapSceneInfo* info = BmMapSceneInfo::GetInstance())
        info->SetAreaParam(record, -1);
}

void BmMapSceneBindCommonResource(const uint8_t* record) {
    BmMapSceneInfo* info = BmMapSceneInfo::GetInstance();
    const ResourceServer* rs = ResourceServer::GetInstance();
    if (!info || !rs)
        return;
    uint32_t low = 0, high = 0;
    std::memcpy(&low, record, 4);
    std::memcpy(&high, record + 4, 4);
    // The id is stored low half first: low 5 and high 1 give 4294967301.
    const uint64_t id = (uint64_t(high) << 32) | low;
    if (rs->FindResource(id))
        info->AddResource(id);
}
