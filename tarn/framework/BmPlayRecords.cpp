/*
 * Logs the player's events and counts into fixed-layout records that lie in a save area. The
 * constructor does not set g_pBmPlayRecords: until it is set and BmPlayRecordsBind has pointed the
 * entries at the area, event calls find no record 0 and do nothing. The area stays the caller's,
 * must remain in place while the records are used and is not freed here.
 */
#include "tarn/framework/BmPlayRecords.h"

#include <cstring>

#include "tarn/yq/YqTag.h"

BmPlayRecords* g_pBmPlayRecords = nullptr;

namespace {

int32_t (*g_memberState)(int member) = nullptr;
constexpr int32_t kMemberJoined = 8;

BmPlayRecord* record0() {
    return g_pBmPlayRecords ? g_pBmPlayRecords->Get(0) : nullptr;
}

void insert(BmPlayRecord* r, int p, int32_t type, int32_t value) {
    if (r->markers[p] != 0) {
        // Runs from the tail so nothing is overwritten before it moves. Three events in slots 0 to
        // 2 go to 1 to 3; with 20 stored, slot 18 overwrites 19 and the oldest is lost.
        for (int i = kBmPlayHistory - 2; i >= p; --i) {
            if (r->markers[i] == 0)
                continue;
            r->markers[i + 1] = r->markers[i];
            r->values[i + 1] = r->values[i];
            r->types[i + 1] = r->types[i];
        }
    }
    r->markers[p] = kBmPlayRecordMarker;
    r->types[p] = static_cast<int8_t>(type);
    r->values[p] = static_cast<int16_t>(value);
}

}  // namespace

BmPlayRecords::BmPlayRecords() : tag_(YqMakeTag("BASE")) {}

BmPlayRecords::~BmPlayRecords() {
    if (g_pBmPlayRecords == this)
        g_pBmPlayRecords = nullptr;
}

BmPlayRecord* BmPlayRecords::Get(int index) const {
    return index >= 0 && index < kBmPlayRecordCount ? entries_[index] : nullptr;
}

int BmPlayRecordsGroupOf(int32_t type) {
    static const int32_t kGroupEnds[10] = {3, 6, 10, 13, 17, 20, 24, 27, 31, 34};
    if (type < 0)
        return -1;
    // Ends are inclusive: type 8 is past 6 but not 10, so it falls in group 2; types above 34 give
    // -1.
    for (int g = 0; g < 10; ++g)
        if (type <= kGroupEnds[g])
            return g;
    return -1;
}

void BmPlayRecordsSetMemberStateSource(int32_t (*memberState)(int member)) {
    g_memberState = memberState;
}

int BmPlayRecordsAddEvent(int32_t type, int32_t value) {
    BmPlayRecord* r = record0();
    if (!r)
        return 0;
    if (type >= 9 && type <= 13) {
        // The caller's value is dropped for these types.
        value = 0;
        for (int m = 0; m < 4; ++m)
            if (g_memberState && g_memberState(m) == kMemberJoined)
                ++value;
    }
    insert(r, 0, type, value);
    return 1;
}

void BmPlayRecordsCount(int32_t type, int flagged) {
    BmPlayRecord* r = record0();
    if (!r)
        return;
    int group = flagged ? 10 : BmPlayRecordsGroupOf(type);
    if (group >= 0)
        ++r->groupCounts[group];
}

void BmPlayRecordsIncrement() {
    if (BmPlayRecord* r = record0())
        ++r->counter;
}

void BmPlayRecordsSetName(BmPlayRecords* records, const void* saveArea) {
    BmPlayRecord* r = records ? records->Get(0) : nullptr;
    if (r && saveArea)
        std::memcpy(r->name, static_cast<const uint8_t*>(saveArea) + 8, sizeof(r->name));
}

void BmPlayRecordsBind(BmPlayRecords* records, void* area) {
    if (!records || !area)
        return;
    // Binding wipes what the area held, name and counters included.
    std::memset(area, 0, kBmPlayRecordsSize);
    auto* r = static_cast<BmPlayRecord*>(area);
    for (int i = 0; i < kBmPlayRecordCount; ++i)
        records->entries_[i] = r + i;
}
