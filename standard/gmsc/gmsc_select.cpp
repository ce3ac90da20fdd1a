#include "standard/gmsc/gmsc_select.h"

#include <algorithm>
#include <cstring>

#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_placement.h"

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
            // The cast: the roles come from the scene catalogue, which the scene table lacks.
            int32_t* b = blockB + 1 + at * kEntryBWords;
            b[0] = 1;
            b[1] = s->event;
            b[2] = s->side;
            b[3] = s->side == 1 ? 0 : 1;
            reinterpret_cast<uint8_t*>(b)[140] = s->copy;
            GmscSayOnce(
                &gSaidCatalogue,
                "match scenes: no scene catalogue; situation scenes are cast without roles");
        }
    }
    blockA[0] = blockB[0] = std::min(list.count, kScenes);
    return 1;
}

int32_t gmsc_build_scene_request(GmscControl* control, int32_t* blockA, int32_t* blockB,
                                 const SceneSituation* situation) {
    gmsc_clear_request(blockA, blockB);
    if (gmsc_scene_system_ready(control) == 0 || situation == nullptr) {
        return 0;
    }
    return control->SelectScenes(blockA, blockB, situation);
}
