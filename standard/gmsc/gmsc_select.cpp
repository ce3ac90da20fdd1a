/*
 * Chooses the cutscenes for a match situation and casts the players who act in them.
 * gmsc_build_scene_request clears the two blocks and hands over to GmscControl::SelectScenes,
 * where the situation kind decides which pickers run. The pickers turn the situation into scene
 * ids through the shared gTables. Each id then gets a block A entry, with its placement and
 * mirroring, and a block B entry, with its roles and position records. Block A must be filled
 * first, because casting reads role counts, anchor and orientation from it. In both blocks word 0
 * is the scene count and the entries start at word 1.
 */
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

// IdAt and CandidateOf share this flag because they report the same message; the catalogue has its
// own flag below.
bool gSaidTables = false;
bool gSaidCatalogue = false;

// Stands in pick[0] when the game-AI task does not know the scene id; gmsc_fill_request_entry then
// still resolves a placement from this row.
constexpr int32_t kUnknownPlacement = 851;

GmscSelectionTables gTables;

// The id at (row, column) of an id table: rows past its end read as row 0; -1 without the table
// or for a column past its width.
int32_t IdAt(const GmscIdTable& t, int32_t row, int32_t column) {
    if (t.rows == nullptr || t.rowCount <= 0 || column < 0 || column >= t.width) {
        GmscSayOnce(&gSaidTables,
                    "match scenes: no scene id tables; the general and kind scenes of a "
                    "situation are not chosen");
        return -1;
    }
    if (row < 0 || row >= t.rowCount) {
        row = 0;
    }
    // Each row takes width + 1 values and its first value is skipped. With width 8, row 2 and
    // column 3 the index is 2 * 9 + 1 + 3 = 22.
    return t.rows[static_cast<ptrdiff_t>(row) * (t.width + 1) + 1 + column];
}

// Candidate `variant(n)` of a numbered row (rows past the end read as row 0), an index outside
// 0..last read as 0; false without the table.
bool CandidateOf(const GmscNumberedTable& t, int32_t row, int32_t event, int32_t last,
                 int32_t* index) {
    if (t.rows == nullptr || t.rowCount <= 0) {
        GmscSayOnce(&gSaidTables,
                    "match scenes: no scene id tables; the general and kind scenes of a "
                    "situation are not chosen");
        return false;
    }
    if (row < 0 || row >= t.rowCount) {
        row = 0;
    }
    // A row is 12 bytes: byte 1 holds the number of candidates, and up to five 16-bit values, low
    // byte first, start at byte 2. Limiting the number to 1..5 keeps the read inside the row. With
    // event 7 and five candidates the variant is 2, so bytes 6 and 7 are read.
    const uint8_t* r = t.rows + 12 * row;
    const int32_t n = std::clamp<int32_t>(r[1], 1, 5);
    const int32_t at = 2 + 2 * gmsc_variant(event, n);
    *index = static_cast<int16_t>(r[at] | r[at + 1] << 8);
    if (*index < 0 || *index > last) {
        *index = 0;
    }
    return true;
}

// Drops the -1 of a failed IdAt lookup, so the list count stays as it was and SelectScenes can
// tell that nothing was picked.
void AppendId(GmscSceneIds* list, int32_t id) {
    if (id >= 0) {
        list->Append(id);
    }
}

// z of the length band and width zone: -1 in the first two bands away from the touch lines.
int32_t ZoneBand(const GmscSelectKeys& k) {
    // The result depends on the folded width: l4 = 1 with w5 = 3 gives -1, while l4 = 2 with the
    // same w5 gives 2.
    if (k.l4 < 2) {
        return k.w5 < 2 ? 0 : -1;
    }
    return k.w5 < 2 ? 1 : 2;
}

// An empty actor slot is -1, so the first test stops two empty slots from counting as the same
// player.
bool Same(const SceneSituation* s, int32_t i) {
    return s->actors[0] != -1 && s->actors[i] == s->actors[0];
}

}  // namespace

// Copies only the table structure; the rows its pointers lead to must stay alive while scenes are
// being selected. Null puts back a default-built set.
void gmsc_set_selection_tables(const GmscSelectionTables* tables) {
    gTables = tables != nullptr ? *tables : GmscSelectionTables{};
}

const GmscSelectionTables& gmsc_selection_tables() {
    return gTables;
}

GmscSelectKeys gmsc_select_keys(const SceneSituation* s) {
    GmscSelectKeys k{};
    // Both player counts become 0-based and stop at 6, so a count of 0 reads like 1 and anything
    // above 7 like 7.
    k.own7 = std::clamp(s->ownCount - 1, 0, 6);
    k.opp7 = std::clamp(s->opponentCount - 1, 0, 6);
    k.farHalf = s->widthCell / 2 > 4 ? 1 : 0;
    const int32_t half = s->widthCell / 2;
    // Folds the width about its middle, so w5 is 0 at either touch line and 4 in the centre. Width
    // cell 13 gives half 6, which lies in the far half, so w5 is 2; width cell 4 gives 2 as well.
    k.w5 = std::clamp(k.farHalf != 0 ? 8 - half : half, 0, 4);
    k.l4 = std::clamp(s->lengthCell, 0, 3);
    // Five width steps in each of four length bands: w5 = 2 in band 2 gives zone 12.
    k.zone20 = std::clamp(k.w5 + 5 * k.l4, 0, 19);
    k.toward = (s->direction == 1 && k.farHalf == 0) || (s->direction == 0 && k.farHalf != 0);
    return k;
}

int32_t gmsc_variant(int32_t event, int32_t n) {
    if (n <= 0) {
        return 0;
    }
    const int32_t v = event % n;
    // The remainder keeps the sign of the event, so a negative event such as -3 with n = 5 gives
    // -3 and is read as variant 0.
    return v < 0 ? 0 : std::min(v, n - 1);
}

void GmscSceneIds::Append(int32_t id) {
    // Ids past the fourth are dropped without a sign to the caller; only an unchanged count shows
    // it.
    if (count < 4) {
        ids[count++] = static_cast<int16_t>(id);
    }
}

// Starts the list afresh, so it has to run before any other picker. It leaves zero, one or two
// ids: one from the plain tables, or one each from tableI and tableII. Two ids make SelectScenes
// cast a linked pair, with the tableI scene first.
void gmsc_pick_general(GmscSceneIds* list, const SceneSituation* s) {
    *list = GmscSceneIds{};
    const GmscSelectKeys k = gmsc_select_keys(s);
    const bool options = s->options[0].flag != 0 || s->options[1].flag != 0 ||
                         s->options[2].flag != 0 || s->options[3].flag != 0;
    // The plain tables serve the last length band only, and only while no option is flagged. This
    // path returns even if its lookup finds nothing, so the other tables are not tried.
    if (!options && k.l4 == 3) {
        static constexpr int8_t kStyleClass[7] = {0, 1, 1, 1, 2, 2, 2};
        const int32_t a = k.w5 < 2 ? 0 : 1;
        const int32_t style = kStyleClass[std::clamp<int32_t>(s->style, 0, 6)];
        // Small own group against few opponents is 0, small own group against more is 1, and a
        // large own group is 2 whatever the opponents. Four own and three opponents give 0; a
        // fourth opponent gives 1.
        const int32_t count = k.own7 <= 3 ? (k.opp7 <= 2 ? 0 : 1) : 2;
        int32_t index = 0;
        if (CandidateOf(gTables.plainRows, 18 * a + 9 * style + 3 * count + s->countRow, s->event,
                        164, &index)) {
            AppendId(list, IdAt(gTables.plainIds, index, gmsc_scene_row_col1(s->kindCode)));
        }
        return;
    }
    const int32_t p = k.own7 >= 2 && k.opp7 >= 2 ? 1 : 0;
    int32_t z = ZoneBand(k);
    int32_t g = -1;
    if (z != -1) {
        // Class rows 7 and 8 take the middle zone as the near one.
        const bool nearMiddle = s->classRow == 7 || s->classRow == 8;
        z = nearMiddle && z == 0 ? 1 : z;
        g = gmsc_scene_variant_index(s->variantA, s->variantB, z);
    }
    const bool same = Same(s, 1);
    if (z != -1 && !same) {
        const int32_t h =
            s->style >= 1 && s->style <= 3 ? 1 : (s->style >= 4 && s->style <= 6 ? 2 : 0);
        // The factors pack 2 values of p, 3 of h, 3 of z and 14 sub-rows into rows 0..251. For p =
        // 1, h = 2, z = 1 and subRow = 5 the row is 126 + 84 + 14 + 5 = 229.
        int32_t row = 126 * p + 42 * h + 14 * z + s->subRow;
        if (row < 0 || row > 251) {
            row = 0;
        }
        // The limited value also steers the test below: 40 becomes 34 and ends the pick after this
        // scene, while a negative index becomes 0 and goes on to tableII.
        g = std::clamp(g, 0, 34);
        AppendId(list, IdAt(gTables.tableI, row, g));
    }
    // Only 0, 5, 10 and so on up to 30 lead to a tableII scene. Without a zone g stays -1 and the
    // test is skipped, so tableII is then the only source.
    if (z != -1 && (g < 0 || g > 30 || g % 5 != 0)) {
        return;
    }
    // The top block needs at least five own players and six opponents; a shared actor 0 and 1
    // overrides it with block 2.
    int32_t q = k.own7 >= 4 && k.opp7 >= 5 ? 1 : 0;
    if (same) {
        q = 2;
    }
    int32_t column = 0;
    if (g >= 0 && g <= 4) {
        column = z == 0 ? 1 : (z == 1 ? 2 : 0);
    } else if (g >= 5 && g <= 34) {
        column = 3 + (g - 5) / 5;
    }
    // Three blocks of 108 rows, each with nine columns of twelve class rows. For q = 1, g = 10 and
    // classRow = 4 the column is 3 + 5 / 5 = 4 and the row is 108 + 48 + 4 = 160.
    int32_t row = 108 * q + 12 * column + s->classRow;
    if (row < 0 || row > 323) {
        row = 0;
    }
    AppendId(list, IdAt(gTables.tableII, row, gmsc_scene_row_member(s->kindCode, s->memberColumn)));
}

void gmsc_pick_kind1(GmscSceneIds* list, const SceneSituation* s) {
    const GmscSelectKeys k = gmsc_select_keys(s);
    // Tables 0 and 1 are for actor 3 being actor 0, tables 2 and 3 for other cases; the odd one of
    // each pair is used when play does not go toward the near touch line in k.toward's sense.
    const int32_t table = (Same(s, 3) ? 0 : 2) + (k.toward != 0 ? 0 : 1);
    AppendId(list, IdAt(gTables.kind1[table], gmsc_variant(s->event, 20),
                        gmsc_scene_row_col2(s->kindCode)));
}

void gmsc_pick_kind2(GmscSceneIds* list, const SceneSituation* s) {
    static constexpr int8_t kRangeByZone[20] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                                2, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    static constexpr int8_t kRanges[7][2] = {{0, 9},   {10, 15}, {16, 21}, {22, 29},
                                             {30, 35}, {36, 43}, {44, 47}};
    const GmscSelectKeys k = gmsc_select_keys(s);
    const int8_t* range = kRanges[kRangeByZone[k.zone20]];
    // The zone picks a band of rows and the event a row within it. Zone 12 maps to band 2, rows 16
    // to 21, so event 8 gives 16 + 8 % 6 = 18. The bands adjoin and cover rows 0 to 47.
    const int32_t row = range[0] + gmsc_variant(s->event, range[1] - range[0] + 1);
    // Actor 2 is tested first, so it decides the relation when actors 2 and 3 are both actor 0.
    const int32_t relation = Same(s, 2) ? 0 : (Same(s, 3) ? 1 : 2);
    const int32_t table = 2 * relation + (k.toward != 0 ? 0 : 1);
    AppendId(list, IdAt(gTables.kind2[table], row, gmsc_scene_row_col3(s->kindCode)));
}

void gmsc_pick_kind4(GmscSceneIds* list, const SceneSituation* s) {
    const int32_t column = gmsc_scene_row_col4(s->kindCode);
    const int32_t v = gmsc_variant(s->event, 10);
    // Column 4 with a separate actor 2 has two fixed scenes, chosen by whether the variant is odd.
    // CastScene keeps that actor under the same column test, so change the two together.
    if (column == 4 && s->actors[2] != -1 && s->actors[2] != s->actors[0]) {
        list->Append(v % 2 != 0 ? 4256 : 4246);
        return;
    }
    // This kind uses ten rows of its table, 15 to 24.
    AppendId(list, IdAt(gTables.kind4, 15 + v, column));
}

void gmsc_pick_kind15(GmscSceneIds* list, const SceneSituation* s) {
    const GmscSelectKeys k = gmsc_select_keys(s);
    int32_t set = s->setRow == -1 ? 0 : s->setRow;
    // Sets 8 and 9 are a pair told apart by direction: whichever one is given, the current
    // direction decides which is used.
    if (set == 8 || set == 9) {
        set = k.toward != 0 ? 8 : 9;
    }
    if (set < 0 || set > 10) {
        set = 0;
    }
    const int32_t m = k.l4 < 2 ? 0 : (k.w5 <= 1 ? 1 : 2);
    // Three zones, two event parities and eleven sets make rows 0..65. Zone 2 with an odd event
    // and set 8 gives 44 + 11 + 8 = 63. A negative odd event also takes the odd half, since only a
    // remainder of zero counts as even.
    int32_t row = 22 * m + (s->event % 2 != 0 ? 11 : 0) + set;
    if (row < 0 || row > 65) {
        row = 0;
    }
    int32_t index = 0;
    if (CandidateOf(gTables.kind15Rows, row, s->event, 403, &index)) {
        AppendId(list, IdAt(gTables.kind15Ids, index, gmsc_scene_row_col5(s->kindCode)));
    }
}

// Yields ids 4265 to 4269 without any table, so this step works even when no selection tables are
// set.
void gmsc_pick_extra_a(GmscSceneIds* list, const SceneSituation* s) {
    list->Append(4265 + gmsc_variant(s->event, 5));
}

// Yields ids 4259 to 4264, the six just below those of gmsc_pick_extra_a.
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
    // A negative product leaves a negative remainder, which is read as 0 and so gives id 4276.
    if (a < 0) {
        a = 0;
    }
    // Ids run from 4276 to 4464. Events 100 and 3 give 300 % 189 = 111 and so id 4387. Three
    // remainders, 63 apart, step to the next id instead, so 4332, 4395 and 4458 are not produced
    // here.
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
    // pick holds the task row, the offset within it, the reversed flag and the mirror flag. The
    // first id of the row plus the offset is the placement id, with a negative first id counted as
    // 0.
    const int32_t first = gmsc_ai_task_first_id(control->gameAiTask, pick[0]);
    out[0] = (first < 0 ? 0 : first) + pick[1];
    GmscPlacement record;
    GmscPlacement mirrored;
    const int32_t found = gmsc_placement_get(out[0], &record);
    gmsc_placement_mirror(&record, &mirrored, pick[2], pick[3]);
    // out must have room for the placement id and the whole mirrored record after it.
    std::memcpy(out + 1, mirrored.words, sizeof mirrored.words);
    return found;
}

void gmsc_fill_request_entry(const GmscControl* control, int32_t* blockA, int32_t i, int32_t id,
                             int32_t mode, const SceneSituation* s) {
    // Entry layout: word 0 marks it used, words 1 to 4 hold pick, 5 and 6 are -1, word 7 is the
    // placement id and the mirrored record starts at word 8. The casting code reads these words by
    // number, so both sides must change together.
    int32_t* e = blockA + 1 + i * kEntryAWords;
    e[0] = 1;
    int32_t row = 0;
    int32_t offset = 0;
    int32_t pick[4] = {kUnknownPlacement, 0, 0, 0};
    if (gmsc_ai_task_find_id(control->gameAiTask, &row, &offset, id) != 0) {
        const int32_t reversed = s->side != s->otherSide ? 1 : 0;
        const int32_t far = gmsc_select_keys(s).farHalf;
        // Mode 0 follows the half of the pitch and turns it over when the sides differ: a far-half
        // situation with differing sides gives 1 - 1 = 0. Modes 1, 2 and 3 ignore the half.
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
            // The count before the pick is the slot the new id will take, and so the entry index
            // for the bonus and extra steps. If the general step finds nothing, the next step
            // starts at entry 0.
            const int32_t at = list.count;
            int32_t mode = 0;
            switch (step) {
                case kGeneral:
                    gmsc_pick_general(&list, s);
                    if (list.count == 1) {
                        gmsc_fill_request_entry(this, blockA, 0, list.ids[0], 0, s);
                        CastScene(blockA, blockB, list.ids[0], 0, s);
                    } else if (list.count == 2) {
                        // Both block A entries must be ready before CastScenePair, which reads the
                        // placements of the two scenes while it casts them together.
                        gmsc_fill_request_entry(this, blockA, 1, list.ids[1], 0, s);
                        gmsc_fill_request_entry(this, blockA, 0, list.ids[0], 0, s);
                        CastScenePair(blockA, blockB, list.ids[0], list.ids[1], s);
                    }
                    continue;
                case kKind: {
                    int32_t type = 0;
                    if (s->kind == 1) {
                        gmsc_pick_kind1(&list, s);
                    } else if (s->kind == 2) {
                        gmsc_pick_kind2(&list, s);
                        type = 1;
                    } else if (s->kind == 4) {
                        gmsc_pick_kind4(&list, s);
                        // Kind 4 fixes the mirror flag by direction alone, through modes 3 and 2.
                        mode = s->direction != 0 ? 3 : 2;
                        type = 2;
                    } else {
                        gmsc_pick_kind15(&list, s);
                    }
                    // A failed lookup leaves entry 0 free for the bonus step. Entry 0 is right
                    // here because the kind step comes first in each row of kSteps that has it, so
                    // `at` is 0.
                    if (list.count > at) {
                        gmsc_fill_request_entry(this, blockA, 0, list.ids[at], mode, s);
                        CastScene(blockA, blockB, list.ids[at], type, s);
                    }
                    continue;
                }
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
            // Covers both the -1 filler steps and pickers that added nothing, such as the bonus
            // picker with no bonus set.
            if (list.count == at) {
                continue;
            }
            gmsc_fill_request_entry(this, blockA, at, list.ids[at], mode, s);
            if (step == kBonus) {
                CastBonusScene(blockA, blockB, at, list.ids[at], s);
            } else {
                CastExtraScene(blockA, blockB, at, list.ids[at], s);
            }
        }
    }
    // Kinds 13 and 14 can gather four ids, two general and two extra, which is just what the list
    // holds. The published count is limited to kScenes.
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
    // Words 3 and 4 of the mirrored record, which starts at entry word 8. The limit keeps loops
    // over the result inside the team's role slots.
    return std::clamp(entryA[8 + 3 + group], 0, kMaxRoles);
}
int32_t TeamOf(const int32_t* entryB, int32_t group) {
    // Group says who acts and team says whose players they are; role and position tables are
    // stored by team, so callers convert through here first.
    return entryB[2 + group] == 1 ? 1 : 0;
}
bool HoldsRole(const int32_t* entryB, int32_t team, int32_t position) {
    // Searches all the team's role slots, including those past the placement's own role count,
    // where background actors are put.
    const uint8_t* roles = CastBytes(entryB) + kRoles + 8 * team;
    return std::find(roles, roles + kMaxRoles, static_cast<uint8_t>(position)) != roles + kMaxRoles;
}
// The anchor cell {column, row} the game-AI task takes for the entry's mirrored placement.
void AnchorOf(const GmscControl* control, const int32_t* entryA, int32_t* column, int32_t* row) {
    // The anchor is worked out on a local copy, so the task held by the control keeps its state.
    // Without a task a zeroed one is used.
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

// The catalogue row of a scene id: its 5 + 4 role codes (8 not in the scene), all 8 when the
// catalogue does not hold the id.
struct CatalogueRow {
    uint8_t acting[5] = {8, 8, 8, 8, 8};
    uint8_t other[4] = {8, 8, 8, 8};
};
CatalogueRow RowOf(int32_t id) {
    CatalogueRow r;
    if (gTables.catalogue == nullptr || id < 0 || id >= gTables.catalogueRows) {
        GmscSayOnce(&gSaidCatalogue,
                    "match scenes: no scene catalogue; situation scenes are cast by their "
                    "placements' roles, the named players left to chance");
        return r;
    }
    // Twelve bytes per scene id: bytes 2 to 6 are the acting codes and 7 to 10 the other side's.
    // Id 100 thus has its acting codes at bytes 1202 to 1206.
    const uint8_t* row = gTables.catalogue + 12 * static_cast<ptrdiff_t>(id);
    for (int32_t i = 0; i < 5; ++i) {
        r.acting[i] = std::min<uint8_t>(row[2 + i], 8);
    }
    for (int32_t j = 0; j < 4; ++j) {
        r.other[j] = std::min<uint8_t>(row[7 + j], 8);
    }
    return r;
}

// The actors a cast entry names: member slots of the acting side (5) and the other side (4).
struct CastActors {
    int32_t acting[5] = {-1, -1, -1, -1, -1};
    int32_t other[4] = {-1, -1, -1, -1};
};

// The line-up position of a member slot of a team, or -1.
int32_t PositionOf(const GmscControl* control, int32_t team, int32_t slot) {
    // Human indexes run through team 0's line-up and then team 1's, so taking off team * kLineup
    // gives a position within the team.
    const int32_t human = gmsc_human_index_of_member(control, team, slot);
    return human < 0 ? -1 : human - team * kLineup;
}

// Steps 4-6 of a situation scene's cast into entry i: the teams, the named actors into the role
// slots their role codes name, then the placement's role slots still open filled by the
// nearest free members; `open` leaves each group's last role slot to the script.
void CastRoles(const GmscControl* control, int32_t* blockA, int32_t* blockB, int32_t i,
               const SceneSituation* s, const CastActors& actors, const CatalogueRow& row,
               const bool open[2]) {
    const int32_t* a = blockA + 1 + i * kEntryAWords;
    int32_t* b = blockB + 1 + i * kEntryBWords;
    b[0] = 1;
    b[1] = s->event;
    b[2] = s->side == 1 ? 1 : 0;
    b[3] = 1 - b[2];
    for (int32_t group = 0; group < 2; ++group) {
        const int32_t team = TeamOf(b, group);
        uint8_t* roles = CastBytes(b) + kRoles + 8 * team;
        const int32_t n = group == 0 ? 5 : 4;
        for (int32_t k = 0; k < n; ++k) {
            const uint8_t code = group == 0 ? row.acting[k] : row.other[k];
            const int32_t member = group == 0 ? actors.acting[k] : actors.other[k];
            // A named actor without a line-up position writes 0xff, which leaves the slot open for
            // the filling loop below.
            if (code < kMaxRoles && member != -1) {
                const int32_t position = PositionOf(control, team, member);
                roles[code] = static_cast<uint8_t>(position < 0 ? 0xff : position);
            }
        }
        // Leaving out the last slot keeps it for the script, unless a named actor's code has
        // already put someone there. A count of 0 becomes -1 and the loop does not run.
        const int32_t count = RoleCount(a, group) - (open[group] ? 1 : 0);
        for (int32_t r = 0; r < count; ++r) {
            // Only 0xff marks an open slot, so the role bytes must hold it before casting starts.
            // Each choice is stored at once, which stops the next search from taking the same
            // player.
            if (roles[r] == 0xff) {
                roles[r] =
                    static_cast<uint8_t>(gmsc_nearest_free_member(control, a, b, s, group, r));
            }
        }
    }
}

// Step 7: each named actor's position, the role-table value of its role code (255 not in it).
void CastActorPositions(int32_t* entryB, const CatalogueRow& row) {
    // Five bytes for the acting side, then four for the other. They are read from the role table
    // as it stands at the call, so CastScenePair calls this only after its hand-over.
    uint8_t* bytes = CastBytes(entryB);
    for (int32_t k = 0; k < 9; ++k) {
        const int32_t group = k < 5 ? 0 : 1;
        const uint8_t code = k < 5 ? row.acting[k] : row.other[k - 5];
        bytes[kActorPositions + k] =
            code < kMaxRoles ? bytes[kRoles + 8 * TeamOf(entryB, group) + code] : 0xff;
    }
}

// Step 8: duplicates resolved, no extra counts, the copy byte, the position records.
void CastFinish(const GmscControl* control, const int32_t* entryA, int32_t* entryB,
                const SceneSituation* s) {
    // Duplicates go first, because gmsc_cast_positions marks who holds a role and then chooses
    // background actors from the rest.
    gmsc_cast_resolve_duplicates(control, entryA, entryB, s);
    entryB[kExtraCounts] = 0;
    entryB[kExtraCounts + 1] = 0;
    CastBytes(entryB)[kCopy] = s->copy;
    gmsc_cast_positions(control, entryA, entryB, s);
}

void CastEntry(const GmscControl* control, int32_t* blockA, int32_t* blockB, int32_t i,
               const SceneSituation* s, const CastActors& actors, const CatalogueRow& row,
               const bool open[2]) {
    CastRoles(control, blockA, blockB, i, s, actors, row, open);
    int32_t* b = blockB + 1 + i * kEntryBWords;
    CastActorPositions(b, row);
    CastFinish(control, blockA + 1 + i * kEntryAWords, b, s);
}

// The situation's nine actors are stored in one run: the first five belong to the acting side, the
// last four to the other.
CastActors ActorsOf(const SceneSituation* s) {
    CastActors c;
    std::copy(s->actors, s->actors + 5, c.acting);
    std::copy(s->actors + 5, s->actors + 9, c.other);
    return c;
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
    // Formation cells start at word 14, with 32 words per group and 4 per role, so group 1, role 2
    // is at word 54.
    const int32_t* cell = record.words + 14 + 32 * group + 4 * role;
    int32_t column = 0;
    int32_t row = 0;
    AnchorOf(control, entryA, &column, &row);
    // One anchor cell covers two position cells, hence the doubling here and for the length.
    int32_t width = cell[0] + 2 * column;
    if (entryA[3] != 0) {
        width += 18 - 2 * record.words[5];
    }
    // With entry word 4 set, the length is counted back from 25: cell length 3 at anchor row 2 is
    // 7, or 18 when turned.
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
        // The strict comparison keeps the lower position on a tie. For a target of (8, 10),
        // position 4 at (10, 11) and position 7 at (7, 12) are both at squared distance 5, and 4
        // is chosen.
        if (best < 0 || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    // With nobody free the answer is position 0, so callers get a valid position rather than an
    // error value.
    return best < 0 ? 0 : best;
}

void gmsc_cast_resolve_duplicates(const GmscControl* control, const int32_t* entryA,
                                  int32_t* entryB, const SceneSituation* s) {
    for (int32_t group = 0; group < 2; ++group) {
        uint8_t* roles = CastBytes(entryB) + kRoles + 8 * TeamOf(entryB, group);
        const int32_t count = RoleCount(entryA, group);
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t j = i + 1; j < count; ++j) {
                // The earlier slot keeps its player and the later one is recast. Two 0xff slots
                // are not duplicates, so a slot left for the script stays open.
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
        // Absent players keep a zeroed record. Its first byte then reads as not free, which keeps
        // them out of gmsc_add_background_actors.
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
    // Tops the cast up to ten, and must follow the loop above because it picks from the finished
    // records. Eight placement roles leave room for two more.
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
    // A placement with no cells can come back with its bounds crossed; it is treated as a single
    // point at the anchor.
    if (minY > maxY) {
        minY = maxY = 0;
    }
    // With bounds 4 to 6 and anchor row 3 the span is 4 + 6 - 3 = 7 to 6 + 6 + 3 = 15.
    const int32_t low = minY + 2 * row - 3;
    const int32_t high = maxY + 2 * row + 3;
    // Background actors go into the slots after the placement's own roles, up to kMaxRoles for
    // each side.
    int32_t next[2] = {RoleCount(entryA, 0), RoleCount(entryA, 1)};
    // The position records are not updated as actors are added, so this array is what stops one
    // player from being chosen twice.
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
                // Candidates are players without a role who stand outside the span, both ends of
                // which count as inside. Position 0 may be chosen here, unlike in
                // gmsc_nearest_free_member.
                if (r[0] == 0 || taken[team][p] || (r[2] >= low && r[2] <= high)) {
                    continue;
                }
                // The lowest length wins across both teams; on a tie the acting group comes first,
                // then the lower position.
                if (bestGroup < 0 || r[2] < bestLength) {
                    bestGroup = group;
                    bestPosition = p;
                    bestLength = r[2];
                }
            }
        }
        // Too few candidates end the search early, so the returned number can be below n.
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

void GmscControl::CastScene(int32_t* blockA, int32_t* blockB, int32_t id, int32_t type,
                            const SceneSituation* s) {
    CastActors c = ActorsOf(s);
    const CatalogueRow row = RowOf(id);
    int32_t* A = c.acting;
    const uint8_t* RA = row.acting;
    // Actor 2 counts as a third player only when named and different from actor 0. Without a
    // bonus, kind 2 keeps him for columns 3, 6 and 7 alone; kind 4 keeps him for column 4.
    const bool third = A[2] != -1 && A[2] != A[0];
    if (type == 1 && third && s->bonus == 0) {
        const int32_t column = gmsc_scene_row_col3(s->kindCode);
        if (column != 3 && column != 6 && column != 7) {
            A[2] = -1;
        }
    } else if (type == 2 && third && gmsc_scene_row_col4(s->kindCode) != 4) {
        A[2] = -1;
    }
    // Actor 0 follows an actor that shares its role, and leaves a role it does not share.
    for (const int32_t k : {2, 3, 1}) {
        // The order 2, 3, 1 matters: if actor 0 shares its role code with several of them, the
        // last one tested, actor 1, decides who plays it.
        if (RA[0] == RA[k] && A[0] != A[k]) {
            A[0] = A[k];
        }
        // If actors 0 and 3 are the same member but have codes 0 and 2, that member keeps role 2
        // and actor 0 is cleared, so one player does not fill two roles.
        if (A[0] == A[k] && RA[0] != RA[k]) {
            A[0] = -1;
        }
    }
    const bool open[2] = {false, false};
    CastEntry(this, blockA, blockB, 0, s, c, row, open);
}

void GmscControl::CastScenePair(int32_t* blockA, int32_t* blockB, int32_t first, int32_t second,
                                const SceneSituation* s) {
    const CatalogueRow r0 = RowOf(first);
    const CatalogueRow r1 = RowOf(second);
    const GmscSelectKeys k = gmsc_select_keys(s);
    const int32_t g = gmsc_scene_variant_index(s->variantA, s->variantB, ZoneBand(k));
    const int32_t m = gmsc_scene_row_member(s->kindCode, s->memberColumn);
    const SceneSituation::Option* o = s->options;
    CastActors e0;
    CastActors e1;
    // Options 0 and 2 go to the first scene, 1 and 3 to the second. The last two also need their
    // selector to be allowed for the scene variant or member row.
    if (o[0].flag != 0) {
        e0.acting[4] = o[0].player;
    }
    if (o[1].flag != 0) {
        e1.acting[4] = o[1].player;
    }
    if (o[2].flag != 0 && gmsc_scene_flag_6x(g, o[2].selector) != 0) {
        e0.other[2] = o[2].player;
    }
    if (o[3].flag != 0 && gmsc_scene_flag_12x(m, o[3].selector) != 0) {
        e1.other[2] = o[3].player;
    }
    const int32_t* actor = s->actors;
    e1.acting[1] = actor[1];
    e1.acting[2] = actor[2];
    e0.other[0] = e1.other[0] = actor[5];
    if (r1.acting[0] == r1.acting[1]) {
        e1.acting[0] = actor[1];
    }
    // Code 8 means the second scene has no part for actor 3, who then moves to the first scene
    // unless g is 0.
    if (r1.acting[3] == 8) {
        if (actor[3] != -1 && g != 0) {
            e0.acting[1] = actor[3];
        }
    } else if (actor[3] != -1) {
        e1.acting[3] = actor[3];
    }
    // Actor 6 goes to the second scene if it has a part for him, otherwise to the first if that
    // one has.
    if (r1.other[1] == 8) {
        if (r0.other[1] != 8 && actor[6] != -1) {
            e0.other[1] = actor[6];
        }
    } else if (actor[6] != -1) {
        e1.other[1] = actor[6];
    }
    const bool early = g >= 0 && g <= 4;
    if (!early) {
        if (e0.acting[1] == e1.acting[0]) {
            // This test must come before acting[1] is cleared, since it compares against that
            // value.
            if (e0.acting[4] == e0.acting[1]) {
                e0.acting[4] = -1;
            }
            e0.acting[1] = -1;
        }
    } else {
        // For variants 0 to 4 the same member links the scenes: whoever opens the second is also
        // actor 1 of the first.
        e0.acting[1] = e1.acting[0];
    }
    if (r0.acting[0] == r0.acting[1]) {
        e0.acting[0] = e0.acting[1];
    }
    const bool open[2] = {false, false};
    CastRoles(this, blockA, blockB, 0, s, e0, r0, open);
    CastRoles(this, blockA, blockB, 1, s, e1, r1, open);
    int32_t* b0 = blockB + 1;
    int32_t* b1 = blockB + 1 + kEntryBWords;
    // The hand-over: the second scene's first actor comes from the first scene's second role.
    if (r1.acting[0] < kMaxRoles && r0.acting[1] < kMaxRoles) {
        // Repeats the link on the finished role tables, because slots filled by nearness can
        // differ from the named actors. Variants 0 to 4 copy the player across; the others recast
        // the first scene's slot if both scenes use the same player.
        uint8_t* from = CastBytes(b0) + kRoles + 8 * TeamOf(b0, 0) + r0.acting[1];
        const uint8_t to = CastBytes(b1)[kRoles + 8 * TeamOf(b1, 0) + r1.acting[0]];
        if (!early) {
            if (*from == to) {
                *from =
                    static_cast<uint8_t>(gmsc_nearest_free_member(this, blockA + 1, b0, s, 0, 0));
            }
        } else {
            *from = to;
        }
    }
    CastActorPositions(b0, r0);
    CastActorPositions(b1, r1);
    CastFinish(this, blockA + 1, b0, s);
    CastFinish(this, blockA + 1 + kEntryAWords, b1, s);
}

// Names just actors 2 and 5; the remaining placement roles go to the nearest free members.
void GmscControl::CastBonusScene(int32_t* blockA, int32_t* blockB, int32_t i, int32_t id,
                                 const SceneSituation* s) {
    CastActors c;
    c.acting[2] = s->actors[2];
    c.other[0] = s->actors[5];
    const bool open[2] = {false, false};
    CastEntry(this, blockA, blockB, i, s, c, RowOf(id), open);
}

void GmscControl::CastExtraScene(int32_t* blockA, int32_t* blockB, int32_t i, int32_t id,
                                 const SceneSituation* s) {
    // The scene kinds of effect cues 8 and 9 keep a side's last role for the scripts.
    const int32_t kind = blockA[1 + i * kEntryAWords + 8] & 0x7f;
    // The kind is in the low seven bits of the placement's first word, so block A entry i must
    // already be filled. Flag 3 leaves a slot open on the acting side, flag 4 on the other.
    const bool open[2] = {gmsc_situation_flag(kind, 3) != 0, gmsc_situation_flag(kind, 4) != 0};
    CastEntry(this, blockA, blockB, i, s, ActorsOf(s), RowOf(id), open);
}

int32_t gmsc_build_scene_request(GmscControl* control, int32_t* blockA, int32_t* blockB,
                                 const SceneSituation* situation) {
    // Clearing comes before the checks, so a return of 0 does not leave an earlier request in the
    // blocks. A return of 1 does not promise a scene: the count in word 0 can still be 0.
    gmsc_clear_request(blockA, blockB);
    if (gmsc_scene_system_ready(control) == 0 || situation == nullptr) {
        return 0;
    }
    return control->SelectScenes(blockA, blockB, situation);
}
