#include "standard/human3d/EventSceneTable.h"

#include <array>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_types.h"

namespace {

const EventSceneRow* FirstRow(int32_t type, const EventSceneRow* table, int32_t rows) {
    for (int32_t i = 0; table != nullptr && i < rows; ++i) {
        if (table[i].type == type) {
            return &table[i];
        }
    }
    return nullptr;
}

struct Range {
    int32_t first, last, scene;
};

// Visit family: types 167-309 play scenes 3-145, 463-471 scenes 146-154, 568 scene 155 and
// 571 scene 156; no row carries a flag.
constexpr Range kVisitRanges[] = {{167, 309, 3}, {463, 471, 146}, {568, 568, 155}, {571, 571, 156}};

constexpr int32_t CountRows() {
    int32_t n = 0;
    for (const Range& r : kVisitRanges) {
        n += r.last - r.first + 1;
    }
    return n;
}

constexpr int32_t kVisitRows = CountRows();

constexpr std::array<EventSceneRow, kVisitRows> BuildVisit() {
    std::array<EventSceneRow, kVisitRows> rows{};
    int32_t n = 0;
    for (const Range& r : kVisitRanges) {
        for (int32_t t = r.first; t <= r.last; ++t) {
            rows[static_cast<size_t>(n++)] = {0, t, r.scene + (t - r.first)};
        }
    }
    return rows;
}

constexpr std::array<EventSceneRow, kVisitRows> kVisit = BuildVisit();

constexpr EventSceneRow kSp[] = {{0, 431, 88}};
constexpr EventSceneRow kLockerRoom[] = {{0, 129, 2}, {0, 130, 3}, {0, 131, 4}};

template <size_t N>
int32_t FamilyScene(const SimEvent& event, const EventSceneRow (&table)[N]) {
    const int32_t rows = static_cast<int32_t>(N);
    if (event.type == 0 || !EventSceneTable::IsAllowed(event.type, table, rows)) {
        return 0;
    }
    return EventSceneTable::Find(event.type, table, rows);
}

}  // namespace

int32_t EventSceneTable::Find(int32_t type, const EventSceneRow* table, int32_t rows) {
    const EventSceneRow* row = FirstRow(type, table, rows);
    if (row == nullptr || (row->flags & kNoLookup) != 0) {
        return 0;
    }
    return row->scene;
}

int32_t EventSceneTable::IsMarked(int32_t type, const EventSceneRow* table, int32_t rows) {
    const EventSceneRow* row = FirstRow(type, table, rows);
    return row != nullptr && (row->flags & kMarked) != 0 ? 1 : 0;
}

bool EventSceneTable::IsAllowed(int32_t type, const EventSceneRow* table, int32_t rows) {
    const EventSceneRow* row = FirstRow(type, table, rows);
    if (row == nullptr) {
        return false;
    }
    if ((row->flags & kOptionZeroOnly) != 0) {
        return sim_option_get(0) == 0;
    }
    return !(sim_option_get(6) != 0 && (row->flags & kMarked) != 0);
}

const EventSceneRow* EventSceneTable::VisitRows(int32_t* rows) {
    if (rows != nullptr) {
        *rows = kVisitRows;
    }
    return kVisit.data();
}

int32_t EventSceneTable::VisitScene(const SimEvent& event) {
    const int32_t type = event.type;
    if (type == 0 || !IsAllowed(type, kVisit.data(), kVisitRows)) {
        return 0;
    }
    return Find(type, kVisit.data(), kVisitRows);
}

int32_t EventSceneTable::SpScene(const SimEvent& event) {
    return FamilyScene(event, kSp);
}

int32_t EventSceneTable::SpMark(const SimEvent& event) {
    return IsMarked(event.type, kSp, 1);
}

int32_t EventSceneTable::LockerRoomScene(const SimEvent& event) {
    return FamilyScene(event, kLockerRoom);
}

int32_t EventSceneTable::LockerRoomMark(const SimEvent& event) {
    return IsMarked(event.type, kLockerRoom, 3);
}
