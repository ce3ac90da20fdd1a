/*
 * Hands out battle area points from a fixed array and chains them into one list per area, so a
 * point keeps its address for as long as the server lives. Adding appends at the end, and the
 * lookups follow the links from each area's head, so an index counts in order of adding. The
 * newest server built becomes the shared instance.
 */
#include "tarn/slg/core/SlgAreaPointServer.h"

#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgAreaPointServer* g_areaPointServer = nullptr;

}  // namespace

SlgAreaPointServer::SlgAreaPointServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SWAM"));
    if (g_areaPointServer)
        YqPrintWarning("[WRR] multi create SlgAreaPointServer");
    g_areaPointServer = this;
}

SlgAreaPointServer::~SlgAreaPointServer() {
    if (g_areaPointServer == this)
        g_areaPointServer = nullptr;
}

SlgAreaPointServer* SlgAreaPointServer::GetInstance() {
    return g_areaPointServer;
}

SlgAreaPoint* SlgAreaPointServer::AddPoint(int32_t area, const SvVector& position, int32_t id,
                                           int32_t type) {
    if (area < 0 || area >= kAreas || type < 0 || type > 5 || used_ >= kMaxPoints)
        return nullptr;
    SlgAreaPoint* p = &points_[used_++];
    *p = SlgAreaPoint{position, id, type, int8_t(area), 0, nullptr};
    // tail steps over the link fields themselves, so an empty list and a filled one need no
    // separate case: it ends on the head or on the last point's next.
    SlgAreaPoint** tail = &heads_[area];
    while (*tail)
        tail = &(*tail)->next;
    *tail = p;
    return p;
}

SlgAreaPoint* SlgAreaPointServer::FindPoint(int32_t id) const {
    for (SlgAreaPoint* head : heads_)
        for (SlgAreaPoint* p = head; p; p = p->next)
            if (p->id == id)
                return p;
    return nullptr;
}

SlgAreaPoint* SlgAreaPointServer::GetPoint(int32_t area, int32_t i) const {
    if (area < 0 || area >= kAreas || i < 0)
        return nullptr;
    SlgAreaPoint* p = heads_[area];
    for (; p && i > 0; --i)
        p = p->next;
    return p;
}

int32_t SlgAreaPointServer::CountPoints(int32_t area) const {
    if (area < 0 || area >= kAreas)
        return 0;
    int32_t n = 0;
    for (SlgAreaPoint* p = heads_[area]; p; p = p->next)
        ++n;
    return n;
}
