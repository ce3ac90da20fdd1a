#include "standard/gmsc/gmsc_select.h"

#include <algorithm>
#include <cstring>

#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/gmsc_tables.h"

using namespace gmsc_main;

namespace {

bool gSaidTables = false;
bool gSaidCatalogue = false;

constexpr int32_t kUnknownPlacement = 851;

}  // namespace

GmscSelectKeys gmsc_select_keys(const SceneSituation* s) {
    GmscSelectKeys k{};
    k.own7 = std::clamp(s->ownCount - 1, 0, 6);
    k.opp7 = std::clamp(s->opponentCount - 1, 0, 6);
    k.farHalf = s->widthCell / 2 > 4 ? 1 : 0;
    const int32_t half = s->widthCell / 2;
    k.w5 = std::clamp(k.farHalf != 0 ? 8 - half : half, 0, 4);
    k.l4 = std::clamp(s->lengthCell, 0, 3);
    k.zone20 = std::clamp(k.w5 + 5 * k.l4, 0, 19);
    k.toward = (s->direction == 1 && k.farHalf == 0) || (s->direction == 0 && k.farHalf != 0);
    return k;
}

int32_t gmsc_variant(int32_t event, int32_t n) {
    if (n <= 0) {
        return 0;
    }
    const int32_t v = event % n;
    return v < 0 ? 0 : std::min(v, n - 1);
}

void GmscSceneIds::Append(int32_t id) {
    if (count < 4) {
        ids[count++] = static_cast<int16_t>(id);
    }
}

void gmsc_pick_extra_a(GmscSceneIds* list, const SceneSituation* s) {
    list->Append(4265 + gmsc_variant(s->event, 5));
}

void gmsc_pick_extra_b(GmscSceneIds* list, const SceneSituation* s) {
    list->Append(4259 + gmsc_variant(s->event, 6));
}

void gmsc_pick_extra_c(GmscSceneIds* list, const SceneSituation* s) {
    // Both rows of the numbered table hold the same six ids; -1 reads as row 1.
    static constexpr int16_t kRows[2][7] = {{6, 4270, 4271, 4272, 4273, 4274, 4275},
                                            {6, 4270, 4271, 4272, 4273, 4274, 4275}};
    const int32_t row = s->extraRow == -1 ? 1 : (s->extraRow == 1 ? 1 : 0);
    list->Append(kRows[row][1 + gmsc_variant(s->event, kRows[row][0])]);
}

void gmsc_pick_bonus(GmscSceneIds* list, const SceneSituation* s) {
    if (s->bonus == 0) {
        return;
    }
    // The product of two event numbers can leave 32 bits.
    int64_t a = (static_cast<int64_t>(s->event) * s->secondEvent) % 189;
    if (a < 0) {
        a = 0;
    }
    int32_t id = 4276 + static_cast<int32_t>(a);
    if (a == 56) {
        id = 4333;
    } else if (a == 119) {
        id = 4396;
    } else if (a == 182) {
        id = 4459;
    }
    list->Append(id);
}

int32_t gmsc_placement_for_scene(const GmscControl* control, int32_t* out, const int32_t pick[4]) {
    const int32_t first = gmsc_ai_task_first_id(control->gameAiTask, pick[0]);
    out[0] = (first < 0 ? 0 : first) + pick[1];
    GmscPlacement record;
    GmscPlacement mirrored;
    const int32_t found = gmsc_placement_get(out[0], &record);
    gmsc_placement_mirror(&record, &mirrored, pick[2], pick[3]);
    std::memcpy(out + 1, mirrored.words, sizeof mirrored.words);
    return found;
}

void gmsc_fill_request_entry(const GmscControl* control, int32_t* blockA, int32_t i, int32_t id,
                             int32_t mode, const SceneSituation* s) {
    int32_t* e = blockA + 1 + i * kEntryAWords;
    e[0] = 1;
    int32_t row = 0;
    int32_t offset = 0;
    int32_t pick[4] = {kUnknownPlacement, 0, 0, 0};
    if (gmsc_ai_task_find_id(control->gameAiTask, &row, &offset, id) != 0) {
        const int32_t reversed = s->side != s->otherSide ? 1 : 0;
        const int32_t far = gmsc_select_keys(s).farHalf;
        int32_t mirror = reversed != 0 ? 1 - far : far;
        if (mode == 3) {
            mirror = 1;
        } else if (mode == 2) {
            mirror = 0;
        } else if (mode == 1) {
            mirror = reversed;
        }
        pick[0] = row;
        pick[1] = offset;
        pick[2] = reversed;
        pick[3] = mirror;
    }
    std::memcpy(e + 1, pick, sizeof pick);
    e[5] = -1;
    e[6] = -1;
    gmsc_placement_for_scene(control, e + 7, pick);
}

int32_t GmscControl::SelectScenes(int32_t* blockA, int32_t* blockB, const SceneSituation* s) {
    GmscSceneIds list;
    enum Step { kGeneral, kKind, kBonus, kExtraA, kExtraB, kExtraC };
    // The steps of each situation kind 0..15.
    static constexpr int8_t kSteps[16][3] = {
        {kGeneral, kBonus, -1},
        {kKind, kBonus, -1},
        {kKind, kBonus, -1},
        {-1, -1, -1},
        {kKind, kBonus, -1},
        {kExtraA, -1, -1},
        {kExtraB, -1, -1},
        {kExtraC, -1, -1},
        {kExtraA, kExtraC, -1},
        {kExtraB, kExtraC, -1},
        {kGeneral, kExtraA, -1},
        {kGeneral, kExtraB, -1},
        {kGeneral, kExtraC, -1},
        {kGeneral, kExtraA, kExtraC},
        {kGeneral, kExtraB, kExtraC},
        {kKind, kBonus, -1},
    };
    if (s->kind < 16) {
        for (const int8_t step : kSteps[s->kind]) {
            const int32_t at = list.count;
            int32_t mode = 0;
            switch (step) {
                case kGeneral:
                case kKind:
                    // Their id tables come with the game data, which the scene table lacks.
                    GmscSayOnce(&gSaidTables,
                                "match scenes: no scene id tables; the general and kind scenes "
                                "of a situation are not chosen");
                    break;
                case kBonus:
                    gmsc_pick_bonus(&list, s);
                    break;
                case kExtraA:
                    gmsc_pick_extra_a(&list, s);
                    mode = 1;
                    break;
                case kExtraB:
                    gmsc_pick_extra_b(&list, s);
                    mode = 1;
                    break;
                case kExtraC:
                    gmsc_pick_extra_c(&list, s);
                    break;
                default:
                    break;
            }
            if (list.count == at) {
                continue;
            }
            gmsc_fill_request_entry(this, blockA, at, list.ids[at], mode, s);
            if (step == kBonus) {
                CastBonusScene(blockA, blockB, at, s);
            } else {
                CastExtraScene(blockA, blockB, at, s);
            }
        }
    }
    blockA[0] = blockB[0] = std::min(list.count, kScenes);
    return 1;
}

namespace {

using namespace gmsc_cast;

uint8_t* CastBytes(int32_t* entryB) {
    return reinterpret_cast<uint8_t*>(entryB);
}
const uint8_t* CastBytes(const int32_t* entryB) {
    return reinterpret_cast<const uint8_t*>(entryB);
}
// The role count of a group (0 acting, 1 other) from the entry's placement record.
int32_t RoleCount(const int32_t* entryA, int32_t group) {
    return std::clamp(entryA[8 + 3 + group], 0, kMaxRoles);
}
int32_t TeamOf(const int32_t* entryB, int32_t group) {
    return entryB[2 + group] == 1 ? 1 : 0;
}
bool HoldsRole(const int32_t* entryB, int32_t team, int32_t position) {
    const uint8_t* roles = CastBytes(entryB) + kRoles + 8 * team;
    return std::find(roles, roles + kMaxRoles, static_cast<uint8_t>(position)) != roles + kMaxRoles;
}
// The anchor cell {column, row} the game-AI task takes for the entry's mirrored placement.
void AnchorOf(const GmscControl* control, const int32_t* entryA, int32_t* column, int32_t* row) {
    GmscAiTask task{};
    if (control->gameAiTask != nullptr) {
        task = *control->gameAiTask;
    }
    GmscPlacement mirrored;
    std::memcpy(mirrored.words, entryA + 8, sizeof mirrored.words);
    gmsc_ai_task_place_clamped(&task, &mirrored);
    *column = task.column;
    *row = task.row;
}

// Steps 4-8 of a situation scene's cast into entry i; `open` leaves each group's last role
// slot to the script.
void CastEntry(const GmscControl* control, int32_t* blockA, int32_t* blockB, int32_t i,
               const SceneSituation* s, const bool open[2]) {
    const int32_t* a = blockA + 1 + i * kEntryAWords;
    int32_t* b = blockB + 1 + i * kEntryBWords;
    b[0] = 1;
    b[1] = s->event;
    b[2] = s->side == 1 ? 1 : 0;
    b[3] = 1 - b[2];
    GmscSayOnce(&gSaidCatalogue,
                "match scenes: no scene catalogue; situation scenes are cast by their "
                "placements' roles, the named players left to chance");
    for (int32_t group = 0; group < 2; ++group) {
        uint8_t* roles = CastBytes(b) + kRoles + 8 * TeamOf(b, group);
        const int32_t count = RoleCount(a, group) - (open[group] ? 1 : 0);
        for (int32_t r = 0; r < count; ++r) {
            if (roles[r] == 0xff) {
                roles[r] =
                    static_cast<uint8_t>(gmsc_nearest_free_member(control, a, b, s, group, r));
            }
        }
    }
    gmsc_cast_resolve_duplicates(control, a, b, s);
    b[kExtraCounts] = 0;
    b[kExtraCounts + 1] = 0;
    CastBytes(b)[kCopy] = s->copy;
    gmsc_cast_positions(control, a, b, s);
}

}  // namespace

int32_t gmsc_nearest_free_member(const GmscControl* control, const int32_t* entryA,
                                 const int32_t* entryB, const SceneSituation* s, int32_t group,
                                 int32_t role) {
    group = group == 1 ? 1 : 0;
    role = std::clamp(role, 0, kMaxRoles - 1);
    const int32_t team = TeamOf(entryB, group);
    // The role's formation cell in the unmirrored record, moved to the anchor, then turned to
    // the side and direction the entry plays in.
    GmscPlacement record;
    gmsc_placement_get(entryA[7], &record);
    const int32_t* cell = record.words + 14 + 32 * group + 4 * role;
    int32_t column = 0;
    int32_t row = 0;
    AnchorOf(control, entryA, &column, &row);
    int32_t width = cell[0] + 2 * column;
    if (entryA[3] != 0) {
        width += 18 - 2 * record.words[5];
    }
    const int32_t length = entryA[4] != 0 ? 25 - cell[1] - 2 * row : cell[1] + 2 * row;
    int32_t best = -1;
    int32_t bestDistance = 0;
    // Position 0, the goalkeeper, plays no role of another player.
    for (int32_t p = 1; p < kLineup; ++p) {
        const SceneSituation::Place& at = s->places[team][p];
        if (at.present == 0 || HoldsRole(entryB, team, p)) {
            continue;
        }
        const int32_t dw = at.width - width;
        const int32_t dl = at.length - length;
        const int32_t d = dw * dw + dl * dl;
        if (best < 0 || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best < 0 ? 0 : best;
}

void gmsc_cast_resolve_duplicates(const GmscControl* control, const int32_t* entryA,
                                  int32_t* entryB, const SceneSituation* s) {
    for (int32_t group = 0; group < 2; ++group) {
        uint8_t* roles = CastBytes(entryB) + kRoles + 8 * TeamOf(entryB, group);
        const int32_t count = RoleCount(entryA, group);
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t j = i + 1; j < count; ++j) {
                if (roles[j] != 0xff && roles[j] == roles[i]) {
                    roles[j] = static_cast<uint8_t>(
                        gmsc_nearest_free_member(control, entryA, entryB, s, group, j));
                }
            }
        }
    }
}

void gmsc_cast_positions(const GmscControl* control, const int32_t* entryA, int32_t* entryB,
                         const SceneSituation* s) {
    const int32_t other = TeamOf(entryB, 1);
    for (int32_t team = 0; team < 2; ++team) {
        uint8_t* records = CastBytes(entryB) + kPositionRecords + 44 * team;
        std::memset(records, 0, 44);
        for (int32_t p = 0; p < kLineup; ++p) {
            const SceneSituation::Place& at = s->places[team][p];
            if (at.present == 0) {
                continue;
            }
            uint8_t* r = records + 4 * p;
            r[0] = HoldsRole(entryB, team, p) ? 0 : 1;
            r[1] = static_cast<uint8_t>(std::clamp(at.width, 0, 17));
            r[2] = static_cast<uint8_t>(std::clamp(at.length, 0, 25));
            r[3] = static_cast<uint8_t>(team == other && p == 0 ? kKeeperIdleMotion : kIdleMotion);
        }
    }
    gmsc_add_background_actors(control, entryA, entryB,
                               10 - (RoleCount(entryA, 0) + RoleCount(entryA, 1)));
}

int32_t gmsc_add_background_actors(const GmscControl* control, const int32_t* entryA,
                                   int32_t* entryB, int32_t n) {
    if (n <= 0) {
        return 0;
    }
    // The placement's length span at its anchor, widened by 3 cells each way.
    GmscPlacement mirrored;
    std::memcpy(mirrored.words, entryA + 8, sizeof mirrored.words);
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    gmsc_placement_bounds(&mirrored, &minX, &maxX, &minY, &maxY);
    int32_t column = 0;
    int32_t row = 0;
    AnchorOf(control, entryA, &column, &row);
    if (minY > maxY) {
        minY = maxY = 0;
    }
    const int32_t low = minY + 2 * row - 3;
    const int32_t high = maxY + 2 * row + 3;
    int32_t next[2] = {RoleCount(entryA, 0), RoleCount(entryA, 1)};
    bool taken[2][kLineup] = {};
    int32_t added = 0;
    while (n > 0) {
        int32_t bestGroup = -1;
        int32_t bestPosition = -1;
        int32_t bestLength = 0;
        for (int32_t group = 0; group < 2; ++group) {
            if (next[group] >= kMaxRoles) {
                continue;
            }
            const int32_t team = TeamOf(entryB, group);
            const uint8_t* records = CastBytes(entryB) + kPositionRecords + 44 * team;
            for (int32_t p = 0; p < kLineup; ++p) {
                const uint8_t* r = records + 4 * p;
                if (r[0] == 0 || taken[team][p] || (r[2] >= low && r[2] <= high)) {
                    continue;
                }
                if (bestGroup < 0 || r[2] < bestLength) {
                    bestGroup = group;
                    bestPosition = p;
                    bestLength = r[2];
                }
            }
        }
        if (bestGroup < 0) {
            break;
        }
        const int32_t team = TeamOf(entryB, bestGroup);
        CastBytes(entryB)[kRoles + 8 * team + next[bestGroup]++] =
            static_cast<uint8_t>(bestPosition);
        taken[team][bestPosition] = true;
        --n;
        ++added;
    }
    return added;
}

void GmscControl::CastBonusScene(int32_t* blockA, int32_t* blockB, int32_t i,
                                 const SceneSituation* s) {
    const bool open[2] = {false, false};
    CastEntry(this, blockA, blockB, i, s, open);
}

void GmscControl::CastExtraScene(int32_t* blockA, int32_t* blockB, int32_t i,
                                 const SceneSituation* s) {
    // The scene kinds of effect cues 8 and 9 keep a side's last role for the scripts.
    const int32_t kind = blockA[1 + i * kEntryAWords + 8] & 0x7f;
    const bool open[2] = {gmsc_situation_flag(kind, 3) != 0, gmsc_situation_flag(kind, 4) != 0};
    CastEntry(this, blockA, blockB, i, s, open);
}

int32_t gmsc_build_scene_request(GmscControl* control, int32_t* blockA, int32_t* blockB,
                                 const SceneSituation* situation) {
    gmsc_clear_request(blockA, blockB);
    if (gmsc_scene_system_ready(control) == 0 || situation == nullptr) {
        return 0;
    }
    return control->SelectScenes(blockA, blockB, situation);
}
