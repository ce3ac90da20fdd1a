/*
 * Turns small numbers such as types, kinds, ids and values into table entries, mostly with a fixed
 * fallback for input out of range. A few background types also depend on the season state, read
 * through the sim functions and clamped to the table width. The second half works on raw byte
 * records: it picks the lowest of six derived values and paints a manager's tactic ranges into a
 * grid. The only state kept here is constant tables.
 */
#include "standard/app/GameConstants.h"

#include <algorithm>

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_work.h"

namespace {

// Indexed by type. The entries for 2, 6, 9, 15, 16, 19 and 20 are not read, because
// ResidentBackgroundId handles those types itself; types 21 to 36 give their variants directly,
// for example 21, 22 and 23 for 115, 116 and 117.
const int32_t kBackgroundByType[42] = {0,   128, 115, 121, 135, 111, 108, 98,  107, 112, 124,
                                       110, 97,  99,  100, 105, 122, 119, 129, 130, 132, 115,
                                       116, 117, 108, 109, 112, 113, 114, 105, 106, 122, 123,
                                       130, 131, 132, 133, 120, 134, 0,   0,   115};
const int32_t kType2ByColumn[3] = {115, 116, 117};
const int32_t kType9ByMonth[11] = {112, 112, 113, 114, 112, 113, 113, 114, 114, 114, 114};
const int32_t kType15ByColumn[3] = {105, 105, 106};
const int32_t kType16ByColumn[3] = {122, 122, 123};
const int32_t kType19ByMonth[11] = {130, 130, 130, 131, 130, 130, 130, 131, 131, 131, 131};
const int32_t kType20ByMonth[11] = {132, 132, 132, 133, 132, 132, 132, 133, 133, 133, 133};
const int32_t kKindA[3] = {0, 104, 118};
const int32_t kKindB[3] = {0, 0, 0};
const int32_t kKindC[3] = {0, 1, 1};
const int32_t kKindD[3] = {0, 0, 0};
// Inclusive upper bounds in ascending order, which LevelOfValue relies on.
const int32_t kLevelThresholds[5] = {20, 34, 44, 59, 100};
// Each row names a record byte and whether it counts as 4 - v. Bytes 1 and 2 appear both ways, so
// a value far from 2 in either direction gives a low result.
const struct {
    int offset;
    int invert;
} kWeakestPairs[6] = {{2, 0}, {2, 1}, {1, 1}, {1, 0}, {4, 1}, {5, 1}};

// The clamp keeps the index inside the three-entry tables whatever the season code reports.
int Column() {
    return std::clamp(sim_resident_column(), 0, 2);
}

// Same purpose for the eleven-entry month tables.
int MonthColumn() {
    return std::clamp(sim_resident_month_column(), 0, 10);
}

int32_t Kind(const int32_t (&table)[3], int kind) {
    return (kind >= 0 && kind < 3) ? table[kind] : 0;
}

}  // namespace

// Row i currently holds id i, but AttributeRowIndex searches by id, so callers using it don't
// depend on the order.
const AttributeRow kAttributeTable[kAttributeRows] = {
    {0, 0, {}},  {1, 1, {}},  {1, 2, {}},  {1, 3, {}},  {0, 4, {}},  {0, 5, {}},  {0, 6, {}},
    {1, 7, {}},  {1, 8, {}},  {1, 9, {}},  {0, 10, {}}, {0, 11, {}}, {0, 12, {}}, {0, 13, {}},
    {0, 14, {}}, {0, 15, {}}, {0, 16, {}}, {0, 17, {}}, {0, 18, {}}, {0, 19, {}}, {1, 20, {}},
    {1, 21, {}}, {0, 22, {}}, {1, 23, {}}, {1, 24, {}},
};

int32_t ResidentBackgroundId(int type) {
    switch (type) {
        case 2:
            return kType2ByColumn[Column()];
        case 6:
            // One of the three clubs being listed with flag 0 is enough for 108.
            return (ClubListedActive(21) || ClubListedActive(23) || ClubListedActive(25)) ? 108
                                                                                          : 109;
        case 9:
            return kType9ByMonth[MonthColumn()];
        case 15:
            return kType15ByColumn[Column()];
        case 16:
            return kType16ByColumn[Column()];
        case 19:
            return kType19ByMonth[MonthColumn()];
        case 20:
            return kType20ByMonth[MonthColumn()];
        default:
            return (type >= 0 && type < 42) ? kBackgroundByType[type] : 0;
    }
}

int32_t ResidentKindValueA(int kind) {
    return Kind(kKindA, kind);
}
int32_t ResidentKindValueB(int kind) {
    return Kind(kKindB, kind);
}
int32_t ResidentKindValueC(int kind) {
    return Kind(kKindC, kind);
}
int32_t ResidentKindValueD(int kind) {
    return Kind(kKindD, kind);
}

// An entry with the right id but a nonzero flag doesn't end the search, so a later duplicate with
// flag 0 still counts.
bool ClubListedActive(int32_t clubId) {
    const SimClubListEntry* list = sim_club_list();
    for (int i = 0; i < kSimClubListEntries; ++i) {
        if (list[i].clubId == clubId && list[i].flag == 0) {
            return true;
        }
    }
    return false;
}

// An unknown id gives kAttributeRows, which is one past the last row and must be checked before
// indexing the table.
int AttributeRowIndex(int32_t id) {
    for (int i = 0; i < kAttributeRows; ++i) {
        if (kAttributeTable[i].id == id) {
            return i;
        }
    }
    return kAttributeRows;
}

// Returns the first level whose bound is not below the value: 20 gives 0, 21 gives 1, 100 gives 4
// and 101 gives 5. Negative values give 0.
int LevelOfValue(int32_t value) {
    for (int i = 0; i < 5; ++i) {
        if (kLevelThresholds[i] >= value) {
            return i;
        }
    }
    return 5;
}

// Writes the indices of all ties for the smallest value and returns how many there are. With
// record bytes 1, 2, 4 and 5 holding 2, 1, 3 and 0, the values are 1, 3, 2, 2, 1, 4, so out gets 0
// and 4 and the result is 2. At most four entries are written, since a byte and its inverse are
// equal only at 2, which is above the limit.
int PickWeakest(int32_t* out, const uint8_t* record) {
    int values[6];
    int smallest = 0x7fffffff;
    for (int i = 0; i < 6; ++i) {
        const int v = record[kWeakestPairs[i].offset];
        values[i] = kWeakestPairs[i].invert == 1 ? 4 - v : v;
        smallest = std::min(smallest, values[i]);
    }
    if (smallest > 1) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        if (values[i] == smallest) {
            out[count++] = i;
        }
    }
    return count;
}

// Reads manager bytes 76 to 87 and six settings bytes, each optional. Without a manager the
// preference is 2 with no spread, and without settings the preference itself is marked. Only a
// null grid gives false.
bool BuildTacticGrid(TacticGrid* grid, const uint8_t* manager, bool managerFlag1,
                     const uint8_t* settings) {
    if (grid == nullptr) {
        return false;
    }
    const int w = managerFlag1 ? 1 : 0;
    for (int i = 0; i < kTacticAxes; ++i) {
        const int v = manager != nullptr ? std::clamp<int>(manager[76 + i], 0, 5) : 2;
        const int s = manager != nullptr ? manager[82 + i] : 0;
        // The range reaches w + s columns to each side of the preference, cut to the grid.
        // Preference 3 with the flag set and spread 0 covers columns 2 to 4, and a setting of 1
        // then gives the row 1, 4, 2, 2, 2.
        const int low = std::clamp(std::max(0, v - w - s), 0, 5);
        // A preference of 5 with no widening gives low 5 and high 4, so no column of that row is
        // inside.
        const int high = std::clamp(std::min(4, v + w + s), 0, 5);
        const int marked = std::clamp<int>(settings != nullptr ? settings[i] : v, 0, 4);
        for (int j = 0; j < kTacticColumns; ++j) {
            const bool inside = low <= j && j <= high;
            (*grid)[i][j] = inside ? (j == marked ? 3 : 2) : (j == marked ? 4 : 1);
        }
    }
    return true;
}

bool BuildTacticGridDefault(TacticGrid* grid, const uint8_t* manager, bool managerFlag1) {
    return BuildTacticGrid(grid, manager, managerFlag1, nullptr);
}

// A null squad still yields a grid, the one for no manager. Trait 1 of the manager widens each
// range by one column per side.
bool BuildTacticGridForSquad(TacticGrid* grid, const SquadRecord* squad) {
    if (squad == nullptr) {
        return BuildTacticGrid(grid, nullptr, false, nullptr);
    }
    const ManagerMaster* manager = sim_manager_master_of(squad->manager);
    return BuildTacticGrid(grid, reinterpret_cast<const uint8_t*>(manager),
                           sim_manager_has_trait(manager, 1), sim_active_tactic(*squad).settings);
}

void ClearTacticGrid(TacticGrid* grid) {
    if (grid == nullptr) {
        return;
    }
    for (auto& row : *grid) {
        for (int32_t& c : row) {
            c = 0;
        }
    }
}
