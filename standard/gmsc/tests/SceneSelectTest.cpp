// Scene selection by match situation: the variant walk, the extra and bonus pickers, the request
// entries they fill and the dispatch by situation kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/gmsc_select.h"
#include "standard/gmsc/tests/GmscTestSupport.h"
#include "standard/pkb/PkbSceneContext.h"
#include "tools/stdfixtures/SceneFixtures.h"

namespace {

class SceneSelect : public GmscTest {
  protected:
    void SetUp() override {
        GmscTest::SetUp();
        gmsc_main_init(&control);
        control.state = 3;
        stdfix::PlacementDesc p;
        p.frames = 10;
        placements = stdfix::placementTable({p});
        gmsc_placement_set_table(placements.data(), static_cast<uint32_t>(placements.size()));
        // Row 0 the scene ids 0..2, row 1 the extra and bonus scenes 4259..4475.
        rows = stdfix::sceneRowTable({{3, 0}, {217, 4259}}, 0);
        control.gameAiTask = gmsc_gameai_create(rows.data(), static_cast<uint32_t>(rows.size()));
    }
    void TearDown() override {
        gmsc_set_selection_tables(nullptr);
        gmsc_placement_clear_table();
        gmsc_ai_task_destroy(control.gameAiTask);
        GmscTest::TearDown();
    }
    static int32_t Pick(void (*picker)(GmscSceneIds*, const SceneSituation*),
                        const SceneSituation& s) {
        GmscSceneIds list;
        picker(&list, &s);
        return list.count == 1 ? list.ids[0] : -1;
    }
    // The selection tables of `data` handed to the pickers and casts.
    void InstallTables() {
        auto ids = [](const stdfix::SceneIdTableData& t) {
            return GmscIdTable{t.words.data(), t.rows, t.width};
        };
        GmscSelectionTables t;
        t.plainRows = {data.plainRows.data(), 54};
        t.plainIds = ids(data.plainIds);
        t.tableI = ids(data.tableI);
        t.tableII = ids(data.tableII);
        for (int32_t i = 0; i < 4; ++i) {
            t.kind1[i] = ids(data.kind1[i]);
        }
        for (int32_t i = 0; i < 6; ++i) {
            t.kind2[i] = ids(data.kind2[i]);
        }
        t.kind4 = ids(data.kind4);
        t.kind15Rows = {data.kind15Rows.data(), 66};
        t.kind15Ids = ids(data.kind15Ids);
        t.catalogue = data.catalogue.data();
        t.catalogueRows = 4470;
        gmsc_set_selection_tables(&t);
    }
    static std::vector<int32_t> Picked(void (*picker)(GmscSceneIds*, const SceneSituation*),
                                       const SceneSituation& s) {
        GmscSceneIds list;
        picker(&list, &s);
        return std::vector<int32_t>(list.ids, list.ids + list.count);
    }
    stdfix::SceneSelectionData data = stdfix::sceneSelectionData();
    GmscControl control;
    int32_t a[345];
    int32_t b[145];
    stdfix::Bytes placements;
    stdfix::Bytes rows;
};

}  // namespace

// Event numbers 0, 1, 2 ... walk a table's variants in order and wrap; a negative event number
// takes the first.
TEST_F(SceneSelect, EventNumbersWalkTheVariants) {
    struct Case {
        void (*picker)(GmscSceneIds*, const SceneSituation*);
        std::vector<int32_t> ids;  // for events 0..6
    };
    const Case cases[] = {
        {gmsc_pick_extra_a, {4265, 4266, 4267, 4268, 4269, 4265, 4266}},
        {gmsc_pick_extra_b, {4259, 4260, 4261, 4262, 4263, 4264, 4259}},
        {gmsc_pick_extra_c, {4270, 4271, 4272, 4273, 4274, 4275, 4270}},
    };
    for (const Case& c : cases) {
        SceneSituation s;
        for (int32_t e = 0; e < 7; ++e) {
            s.event = e;
            EXPECT_EQ(Pick(c.picker, s), c.ids[e]) << e;
        }
        for (int32_t e : {-1, -6, -100}) {
            s.event = e;
            EXPECT_EQ(Pick(c.picker, s), c.ids[0]) << e;
        }
    }
    SceneSituation s;
    s.event = 3;
    for (int8_t row : {-1, 0, 1}) {
        s.extraRow = row;
        EXPECT_EQ(Pick(gmsc_pick_extra_c, s), 4273) << static_cast<int>(row);
    }
}

// The bonus id by (event x second event) mod 189: 56 gives 4333, as 57 does; 119 and 182 give
// the ids that 120 and 183 give; a negative product the first; none without the bonus flag.
TEST_F(SceneSelect, BonusIdsByTheEventProduct) {
    struct Case {
        int32_t event, second, id;
    };
    const Case cases[] = {
        {8, 7, 4333},
        {1, 57, 4333},
        {7, 17, 4396},
        {1, 120, 4396},
        {2, 91, 4459},
        {1, 183, 4459},
        {0, 5, 4276},
        {1, 188, 4464},
        {-1, 5, 4276},
        {189, 3, 4276},
        {65536, 65536, 4276 + 130},  // the product leaves 32 bits
    };
    SceneSituation s;
    s.bonus = 1;
    for (const Case& c : cases) {
        s.event = c.event;
        s.secondEvent = c.second;
        EXPECT_EQ(Pick(gmsc_pick_bonus, s), c.id) << c.event << " x " << c.second;
    }
    s.bonus = 0;
    s.event = 8;
    s.secondEvent = 7;
    EXPECT_EQ(Pick(gmsc_pick_bonus, s), -1);
}

// A request entry: kind 1, the id's row and offset in the game-AI rows, the flags by mode,
// words 5 and 6 -1, the placement record number; an unknown id takes placement 851 unmirrored.
TEST_F(SceneSelect, RequestEntriesByMirrorMode) {
    struct Case {
        int32_t id, mode, side, other, width;
        int32_t row, offset, reversed, mirror, number;
    };
    const Case cases[] = {
        {4267, 0, 0, 0, 2, 1, 8, 0, 0, 4267},   // near half
        {4267, 0, 0, 0, 12, 1, 8, 0, 1, 4267},  // far half mirrors
        {4267, 0, 0, 1, 12, 1, 8, 1, 0, 4267},  // reversed inverts it
        {4267, 1, 0, 1, 2, 1, 8, 1, 1, 4267},   // mode 1: mirror = reversed
        {4267, 2, 0, 0, 12, 1, 8, 0, 0, 4267},  // mode 2: never mirrored
        {4267, 3, 0, 0, 2, 1, 8, 0, 1, 4267},   // mode 3: always
        {2, 0, 1, 1, 2, 0, 2, 0, 0, 2},
        {77, 3, 0, 1, 2, 851, 0, 0, 0, 0},  // no row holds it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " mode " << c.mode);
        SceneSituation s;
        s.side = c.side;
        s.otherSide = c.other;
        s.widthCell = c.width;
        gmsc_clear_request(a, b);
        gmsc_fill_request_entry(&control, a, 1, c.id, c.mode, &s);
        const int32_t* e = a + 1 + 86;
        EXPECT_EQ(e[0], 1);
        EXPECT_EQ(e[1], c.row);
        EXPECT_EQ(e[2], c.offset);
        EXPECT_EQ(e[3], c.reversed);
        EXPECT_EQ(e[4], c.mirror);
        EXPECT_EQ(e[5], -1);
        EXPECT_EQ(e[6], -1);
        EXPECT_EQ(e[7], c.number);
        EXPECT_EQ(e[8 + 1], c.reversed);  // the record's own mirror flags
        EXPECT_EQ(e[8 + 2], c.mirror);
        EXPECT_EQ(a[1], 0);  // entry 0 untouched
    }
}

// The dispatch by situation kind: the extra steps and the bonus each add an entry with its cast
// (kind 1, event, acting and other team, copy byte); kind 3 and kinds past 15 give none, and
// the scene system must be ready.
TEST_F(SceneSelect, SituationKindsDispatchTheirSteps) {
    struct Case {
        uint8_t kind;
        uint8_t bonus;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {0, 0, {}},           {0, 1, {4291}},       {3, 1, {}},
        {5, 0, {4265}},       {6, 0, {4264}},       {7, 0, {4275}},
        {8, 0, {4265, 4275}}, {9, 0, {4264, 4275}}, {13, 1, {4265, 4275}},
        {15, 1, {4291}},      {16, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SceneSituation s;
        s.kind = c.kind;
        s.bonus = c.bonus;
        s.event = 5;
        s.secondEvent = 3;
        s.side = 1;
        s.copy = 9;
        ASSERT_EQ(gmsc_build_scene_request(&control, a, b, &s), 1);
        ASSERT_EQ(a[0], static_cast<int32_t>(c.ids.size()));
        EXPECT_EQ(b[0], a[0]);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const int32_t* e = a + 1 + 86 * i;
            const int32_t* cast = b + 1 + 36 * i;
            EXPECT_EQ(e[7], c.ids[i]) << i;
            EXPECT_EQ(cast[0], 1);
            EXPECT_EQ(cast[1], 5);
            EXPECT_EQ(cast[2], 1);
            EXPECT_EQ(cast[3], 0);
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(cast)[140], 9);
        }
    }
    gmsc_placement_clear_table();
    SceneSituation s;
    s.kind = 5;
    EXPECT_EQ(gmsc_build_scene_request(&control, a, b, &s), 0);
    EXPECT_EQ(a[0], 0);
}

// The selection keys: counts less one within 0..6, the width cell's half folded to 0 at either
// touch line and 4 in the middle, the length cell within 0..3, the zone, and the toward flag.
TEST_F(SceneSelect, KeysOfTheSituation) {
    struct Case {
        int32_t own, opp, width, length, direction;
        int32_t own7, opp7, far, w5, l4, zone, toward;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},   {0, 9, 8, 2, 0, 0, 6, 0, 4, 2, 14, 0},
        {4, 7, 10, 3, 0, 3, 6, 1, 3, 3, 18, 1}, {7, 2, 17, 25, 1, 6, 1, 1, 0, 3, 15, 0},
        {3, 3, 9, -2, 1, 2, 2, 0, 4, 0, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.length);
        SceneSituation s;
        s.ownCount = c.own;
        s.opponentCount = c.opp;
        s.widthCell = c.width;
        s.lengthCell = c.length;
        s.direction = static_cast<uint8_t>(c.direction);
        const GmscSelectKeys k = gmsc_select_keys(&s);
        EXPECT_EQ(k.own7, c.own7);
        EXPECT_EQ(k.opp7, c.opp7);
        EXPECT_EQ(k.farHalf, c.far);
        EXPECT_EQ(k.w5, c.w5);
        EXPECT_EQ(k.l4, c.l4);
        EXPECT_EQ(k.zone20, c.zone);
        EXPECT_EQ(k.toward, c.toward);
    }
}

// The match engine's chosen scene as a situation: the kind; the attacking team acting, the
// second event's player its own after a goal or a shot, else the defence's; the play serials
// as event numbers; the counts ahead of the ball and its cell; the goal as the bonus; the
// details as options; R1..R9 as actors; the style bytes as the table rows within their
// ranges; the line-up cells by side. Its request is then selected from it.
TEST_F(SceneSelect, EngineChoiceGivesItsSituation) {
    PkbSceneChoice c;
    c.valid = 1;
    c.kind = 13;
    c.attackingTeam = 1;
    c.teamOfSide0 = 0;
    c.startSerial = 41;
    c.endSerial = 44;
    c.playersAhead[0] = 3;
    c.playersAhead[1] = 5;
    c.ballCell[0] = 20;
    c.ballCell[1] = 7;
    c.goal = 1;
    c.detail[2] = {1, 17, 4, 9, 1, 1, 3, 2};
    const int32_t refs[9] = {9, 3, -1, 30, -1, 2, 4, -1, 2};
    std::copy(refs, refs + 9, c.refs);
    c.sceneId = 12;
    const uint8_t styles[9] = {13, 4, 9, 11, 10, 0, 7, 2, 0};
    std::copy(styles, styles + 9, c.styles);
    c.cells[0][3] = {1, 5, 20};
    c.cells[1][0] = {1, 9, 30};
    SceneSituation s;
    gmsc_situation_from_choice(c, &s);
    EXPECT_EQ(s.kind, 13);
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(s.otherSide, 1);
    EXPECT_EQ(s.style, 6);  // crowd style 9 outside the seven codes
    EXPECT_EQ(s.event, 41);
    EXPECT_EQ(s.secondEvent, 44);
    EXPECT_EQ(s.ownCount, 5);
    EXPECT_EQ(s.opponentCount, 3);
    EXPECT_EQ(s.widthCell, 17);
    EXPECT_EQ(s.lengthCell, 7);
    EXPECT_EQ(s.bonus, 1);
    EXPECT_EQ(s.direction, 1);
    EXPECT_EQ(s.options[0].flag, 0);
    EXPECT_EQ(s.options[0].player, -1);
    EXPECT_EQ(s.options[2].flag, 1);
    EXPECT_EQ(s.options[2].value, 17);
    EXPECT_EQ(s.options[2].player, 9);
    EXPECT_EQ(s.options[2].selector, 2);
    const int32_t actors[9] = {9, 3, -1, -1, -1, 2, 4, -1, 2};  // 30 is no squad index
    for (int32_t k = 0; k < 9; ++k)
        EXPECT_EQ(s.actors[k], actors[k]) << k;
    EXPECT_EQ(s.kindCode, 12);
    EXPECT_EQ(s.subRow, 13);
    EXPECT_EQ(s.variantB, 4);
    EXPECT_EQ(s.variantA, 6);
    EXPECT_EQ(s.classRow, 11);
    EXPECT_EQ(s.memberColumn, 10);
    EXPECT_EQ(s.extraRow, -1);
    EXPECT_EQ(s.setRow, 7);
    EXPECT_EQ(s.countRow, 2);
    EXPECT_EQ(s.places[1][3].present, 1);
    EXPECT_EQ(s.places[1][3].width, 5);
    EXPECT_EQ(s.places[1][3].length, 20);
    EXPECT_EQ(s.places[0][0].present, 1);
    EXPECT_EQ(s.places[0][0].length, 25);
    EXPECT_EQ(s.places[0][3].present, 0);

    // Kind 13: the general step (no tables), extra A by 41 mod 5, extra C (row 1) by 41 mod 6.
    ASSERT_EQ(gmsc_build_scene_request(&control, a, b, &s), 1);
    ASSERT_EQ(a[0], 2);
    EXPECT_EQ(a[1 + 7], 4266);
    EXPECT_EQ(a[1 + 86 + 7], 4275);
    EXPECT_EQ(b[1 + 2], 1);  // acting team
    EXPECT_EQ(b[1 + 3], 0);

    // The defence ends an attack of team 0 on side 0: nothing reversed, no set row, and a kind
    // or scene id out of range selects nothing.
    c.attackingTeam = 0;
    c.goal = 0;
    c.shotSerial = -1;
    c.styles[6] = 255;
    c.kind = -1;
    c.sceneId = -1;
    gmsc_situation_from_choice(c, &s);
    EXPECT_EQ(s.side, 0);
    EXPECT_EQ(s.otherSide, 1);
    EXPECT_EQ(s.bonus, 0);
    EXPECT_EQ(s.direction, 0);
    EXPECT_EQ(s.setRow, -1);
    EXPECT_EQ(s.kindCode, 0);
    EXPECT_EQ(s.ownCount, 3);
    EXPECT_EQ(s.places[0][3].width, 5);
    ASSERT_EQ(gmsc_build_scene_request(&control, a, b, &s), 1);
    EXPECT_EQ(a[0], 0);
}

namespace {

// Placement record 2 of a 3 x 3 grid (kind `kind`): acting roles at half cells (1, 1), (3, 1),
// (1, 1), the other side's one role at (2, 2); records 0 and 1 plain.
stdfix::Bytes CastPlacements(uint8_t kind) {
    stdfix::PlacementDesc plain;
    plain.frames = 10;
    stdfix::PlacementDesc p = plain;
    p.kind = kind;
    p.width = 3;
    p.height = 3;
    p.side0 = {{1, 1, 1, 1}, {3, 1, 3, 1}, {1, 1, 1, 1}};
    p.side1 = {{2, 2, 2, 2}};
    return stdfix::placementTable({plain, plain, p});
}

// Side 0 acts (positions 0-4 present), side 1 has its keeper and positions 5 and 7.
SceneSituation CastSituation() {
    SceneSituation s;
    s.side = 0;
    s.otherSide = 0;
    s.copy = 9;
    const int32_t cells[2][11][3] = {
        {{1, 5, 11}, {1, 5, 11}, {1, 7, 10}, {1, 5, 13}, {1, 9, 20}},
        {{1, 6, 12}, {}, {}, {}, {}, {1, 6, 14}, {}, {1, 1, 0}},
    };
    for (int32_t t = 0; t < 2; ++t) {
        for (int32_t p = 0; p < 11; ++p) {
            s.places[t][p].present = static_cast<uint8_t>(cells[t][p][0]);
            s.places[t][p].width = cells[t][p][1];
            s.places[t][p].length = cells[t][p][2];
        }
    }
    return s;
}

}  // namespace

// An extra scene is cast by its placement's roles: each role slot takes the nearest free
// member to its cell at the anchor (kind 1 anchors at column 2, row 5: +4 and +10 half cells),
// never the goalkeeper or a member already cast; the members left over and away from the
// placement's length span fill the free slots as background, the lowest length cell first;
// each present member gets its position record.
TEST_F(SceneSelect, ExtraScenesAreCastByTheirPlacementsRoles) {
    placements = CastPlacements(1);
    gmsc_placement_set_table(placements.data(), static_cast<uint32_t>(placements.size()));
    const SceneSituation s = CastSituation();
    gmsc_clear_request(a, b);
    gmsc_fill_request_entry(&control, a, 0, 2, 2, &s);
    ASSERT_EQ(a[1 + 7], 2);
    control.CastExtraScene(a, b, 0, 4265, &s);
    const int32_t* e = b + 1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(e);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[2], 0);
    EXPECT_EQ(e[3], 1);
    const uint8_t team0[8] = {1, 2, 3, 4, 255, 255, 255, 255};
    const uint8_t team1[8] = {5, 7, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::vector<uint8_t>(bytes + 16, bytes + 24), std::vector<uint8_t>(team0, team0 + 8));
    EXPECT_EQ(std::vector<uint8_t>(bytes + 24, bytes + 32), std::vector<uint8_t>(team1, team1 + 8));
    // No catalogue: the named actors play no role.
    for (int32_t n = 0; n < 9; ++n) {
        EXPECT_EQ(bytes[32 + n], 255) << n;
    }
    EXPECT_EQ(e[11], 0);
    EXPECT_EQ(e[12], 0);
    EXPECT_EQ(bytes[140], 9);
    struct Record {
        int32_t team, position;
        uint8_t mark, width, length, idle;
    };
    // Background members (0/4, 1/7) keep their mark once placed in a slot.
    const Record records[] = {{0, 0, 1, 5, 11, 28}, {0, 1, 0, 5, 11, 28}, {0, 4, 1, 9, 20, 28},
                              {0, 6, 0, 0, 0, 0},   {1, 0, 1, 6, 12, 25}, {1, 5, 0, 6, 14, 28},
                              {1, 7, 1, 1, 0, 28}};
    for (const Record& r : records) {
        SCOPED_TRACE(testing::Message() << r.team << "/" << r.position);
        const uint8_t* at = bytes + 52 + 44 * r.team + 4 * r.position;
        EXPECT_EQ(at[0], r.mark);
        EXPECT_EQ(at[1], r.width);
        EXPECT_EQ(at[2], r.length);
        EXPECT_EQ(at[3], r.idle);
    }
}

// A scene kind of effect cue 8 (kind 30) leaves the acting side's last role to the script; two
// role slots on one member are parted, the later taking the nearest free member.
TEST_F(SceneSelect, LastRoleOpenAndDuplicatesParted) {
    placements = CastPlacements(30);
    gmsc_placement_set_table(placements.data(), static_cast<uint32_t>(placements.size()));
    const SceneSituation s = CastSituation();
    gmsc_clear_request(a, b);
    gmsc_fill_request_entry(&control, a, 0, 2, 2, &s);
    control.CastExtraScene(a, b, 0, 4265, &s);
    const auto* bytes = reinterpret_cast<const uint8_t*>(b + 1);
    // Kind 30 anchors at row 4: targets (1, 9), (3, 9); nearest 1 (5, 11) and 2 (7, 10).
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(bytes[17], 2);
    EXPECT_EQ(bytes[18], 255);  // the last role open
    auto* roles = reinterpret_cast<uint8_t*>(b + 1) + 16;
    roles[0] = 2;
    roles[1] = 2;
    roles[2] = 255;
    gmsc_cast_resolve_duplicates(&control, a + 1, b + 1, &s);
    EXPECT_EQ(roles[0], 2);
    EXPECT_EQ(roles[1], 1);
}

// The general pick's plain rows (no option set, the ball in the last length band): row 18a + 9s
// + 3c + count row gives the candidates that the event number walks; the candidate indexes the
// plain ids by the kind's first column; a candidate outside 0..164 reads as 0.
TEST_F(SceneSelect, PlainRowsGiveOneGeneralScene) {
    data.plainIds.Set(8, 0, 3008);
    data.plainIds.Set(21, 0, 3021);
    // Row 43: zone class 1, style class 2, count class 2, count row 1.
    stdfix::SceneSelectionData::SetCandidates(data.plainRows, 43, {300});
    InstallTables();
    struct Case {
        int32_t width, style, own, countRow, event;
        int32_t id;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 3008},  {0, 0, 1, 0, 1, 3021}, {0, 0, 1, 0, 2, 3008},
        {0, 0, 1, 0, -3, 3008}, {4, 4, 5, 1, 0, 2816},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.event);
        SceneSituation s;
        s.lengthCell = 3;
        s.widthCell = c.width;
        s.style = static_cast<int8_t>(c.style);
        s.ownCount = c.own;
        s.countRow = static_cast<uint8_t>(c.countRow);
        s.event = c.event;
        EXPECT_EQ(Picked(gmsc_pick_general, s), std::vector<int32_t>{c.id});
    }
}

// The detailed branch: table I by pair class, style group, zone and sub-row at the variant
// index g, then table II by the second pair class, column group and class row at the kind's
// member column, taken only when g falls on a multiple of 5 (or the zone band is -1); actor 0
// playing actor 1 gives no first id and the third pair class.
TEST_F(SceneSelect, DetailedBranchGivesOneOrTwoGeneralScenes) {
    data.tableII.Set(12, 1, 1612);
    data.tableII.Set(228, 1, 1628);
    data.tableI.Set(14, 15, 1415);
    data.tableII.Set(67, 1, 1667);
    InstallTables();
    struct Case {
        const char* what;
        int32_t width, variantA, variantB, classRow, same;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"g 0: both", 0, 0, 0, 0, 0, {1212, 1612}},
        {"g 1: table I only", 0, 0, 1, 0, 0, {1220}},
        {"same actor", 0, 0, 0, 0, 1, {1628}},
        {"zone band -1", 4, 0, 0, 0, 0, {1583}},
        {"class row 7, g 15", 0, 1, 0, 7, 0, {1415, 1667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneSituation s;
        s.options[0].flag = 1;
        s.lengthCell = 0;
        s.widthCell = c.width;
        s.variantA = static_cast<uint8_t>(c.variantA);
        s.variantB = static_cast<uint8_t>(c.variantB);
        s.classRow = static_cast<uint8_t>(c.classRow);
        s.actors[0] = 3;
        s.actors[1] = c.same != 0 ? 3 : 4;
        EXPECT_EQ(Picked(gmsc_pick_general, s), c.ids);
    }
}

// The kind pickers: kind 1 by actor 3 and the toward flag at row variant(20); kind 2 by zone
// range and relation; kind 4 from row 15 on, or 4256 / 4246 for a third actor in column 4; kind
// 15 by set row, band and the event's parity. Without tables none chooses anything.
TEST_F(SceneSelect, KindPickersReadTheirTables) {
    SceneSituation s;
    EXPECT_TRUE(Picked(gmsc_pick_kind1, s).empty());
    EXPECT_TRUE(Picked(gmsc_pick_general, s).empty());
    data.kind1[0].Set(1, 0, 4101);
    data.kind1[3].Set(0, 0, 4130);
    data.kind2[0].Set(3, 0, 4203);
    data.kind2[5].Set(46, 0, 4299);
    data.kind15Ids.Set(0, 2, 4301);
    data.kind15Ids.Set(7, 2, 4307);
    stdfix::SceneSelectionData::SetCandidates(data.kind15Rows, 41, {450, 7});
    stdfix::SceneSelectionData::SetCandidates(data.kind15Rows, 30, {450});
    InstallTables();
    struct Case {
        const char* what;
        void (*picker)(GmscSceneIds*, const SceneSituation*);
        uint8_t kindCode;
        int32_t width, length, direction, event, actor2, actor3;
        int8_t setRow;
        int32_t id;
    };
    const Case cases[] = {
        {"kind 1 same toward", gmsc_pick_kind1, 0, 0, 0, 1, 0, -1, 1, 0, 4079},
        {"kind 1 same, event 21", gmsc_pick_kind1, 0, 0, 0, 1, 21, -1, 1, 0, 4101},
        {"kind 1 away", gmsc_pick_kind1, 0, 0, 0, 0, 0, -1, -1, 0, 4130},
        {"kind 2 A toward", gmsc_pick_kind2, 0, 0, 0, 1, 13, 1, -1, 0, 4203},
        {"kind 2 C away, zone 19", gmsc_pick_kind2, 0, 8, 3, 0, 2, -1, -1, 0, 4299},
        {"kind 4 row 15", gmsc_pick_kind4, 0, 0, 0, 0, 0, -1, -1, 0, 4211},
        {"kind 4 third actor odd", gmsc_pick_kind4, 19, 0, 0, 0, 3, 5, -1, 0, 4256},
        {"kind 4 third actor even", gmsc_pick_kind4, 19, 0, 0, 0, 4, 5, -1, 0, 4246},
        {"kind 15 set -1", gmsc_pick_kind15, 0, 0, 0, 0, 0, -1, -1, -1, 4301},
        {"kind 15 set 9 toward, odd", gmsc_pick_kind15, 0, 0, 2, 1, 1, -1, -1, 9, 4307},
        {"kind 15 index past 403", gmsc_pick_kind15, 0, 0, 2, 1, 0, -1, -1, 8, 4301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneSituation t;
        t.kindCode = c.kindCode;
        t.widthCell = c.width;
        t.lengthCell = c.length;
        t.direction = static_cast<uint8_t>(c.direction);
        t.event = c.event;
        t.actors[0] = 1;
        t.actors[2] = c.actor2;
        t.actors[3] = c.actor3;
        t.setRow = c.setRow;
        EXPECT_EQ(Picked(c.picker, t), std::vector<int32_t>{c.id});
    }
}

// With the tables in, kind 10 takes two general scenes and one extra (three entries, the pair
// cast into entries 0 and 1) and kind 13 four, never more.
TEST_F(SceneSelect, GeneralScenesJoinTheDispatch) {
    data.tableII.Set(12, 1, 1612);
    InstallTables();
    struct Case {
        uint8_t kind;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {{10, {1212, 1612, 4265}}, {13, {1212, 1612, 4265, 4275}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SceneSituation s;
        s.kind = c.kind;
        s.options[0].flag = 1;
        s.event = 5;
        ASSERT_EQ(gmsc_build_scene_request(&control, a, b, &s), 1);
        ASSERT_EQ(a[0], static_cast<int32_t>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(b[1 + 36 * i], 1) << i;
        }
    }
}

namespace {

// Team t's member slot p is line-up position p (slots 11-17 on the bench).
void LineUps(GmscTeamIds teams[2]) {
    for (int32_t t = 0; t < 2; ++t) {
        for (int32_t p = 0; p < 18; ++p) {
            teams[t].members[p] = 100 * t + p;
        }
        for (int32_t k = 0; k < 11; ++k) {
            teams[t].lineup[k] = 100 * t + k;
        }
    }
}

}  // namespace

// A scene's catalogue row puts the named actors in its role slots: actor 0 (slot 3) in role 2,
// actor 2 (slot 4) in role 0, the other side's actor 0 (slot 5) in its role 0; the open role 1
// takes the nearest free member; each actor's position is the role-table value of its role code.
// A kind-2 cast drops a third actor its kind does not show; actor 0 sharing actor 2's role takes
// actor 2's member.
TEST_F(SceneSelect, CatalogueRolesCastTheNamedActors) {
    placements = CastPlacements(1);
    gmsc_placement_set_table(placements.data(), static_cast<uint32_t>(placements.size()));
    GmscTeamIds teams[2];
    LineUps(teams);
    control.teams[0] = &teams[0];
    control.teams[1] = &teams[1];
    data.SetRoles(2, {2, 8, 0, 8, 8}, {0, 8, 8, 8});
    data.SetRoles(1, {0, 8, 0, 8, 8}, {8, 8, 8, 8});
    InstallTables();
    struct Case {
        const char* what;
        int32_t id, type;
        std::vector<uint8_t> roles0;  // team 0's first three role slots
        uint8_t role1;                // team 1's role 0
        std::vector<uint8_t> actors;  // the nine actor positions
    };
    const Case cases[] = {
        {"type 0", 2, 0, {4, 2, 3}, 5, {3, 255, 4, 255, 255, 5, 255, 255, 255}},
        {"type 1 drops actor 2", 2, 1, {1, 2, 3}, 5, {3, 255, 1, 255, 255, 5, 255, 255, 255}},
        {"shared role", 1, 0, {4, 2, 1}, 5, {4, 255, 4, 255, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneSituation s = CastSituation();
        s.actors[0] = 3;
        s.actors[2] = 4;
        s.actors[5] = 5;
        gmsc_clear_request(a, b);
        gmsc_fill_request_entry(&control, a, 0, 2, 2, &s);
        control.CastScene(a, b, c.id, c.type, &s);
        const auto* bytes = reinterpret_cast<const uint8_t*>(b + 1);
        EXPECT_EQ(std::vector<uint8_t>(bytes + 16, bytes + 19), c.roles0);
        EXPECT_EQ(bytes[24], c.id == 1 ? 5 : c.role1);
        EXPECT_EQ(std::vector<uint8_t>(bytes + 32, bytes + 41), c.actors);
    }
}

// A pair of general scenes: the second scene's actor 1 plays its shared roles 0 and 1; with g'
// in 0..4 it is also the first scene's actor 1 and its role 1 is handed the second scene's role
// 0 member; with g' outside, the first scene's role 1, holding that member, takes the next
// nearest free member instead.
TEST_F(SceneSelect, ScenePairHandsItsActorOver) {
    stdfix::PlacementDesc p;
    p.frames = 10;
    p.kind = 1;
    p.width = 3;
    p.height = 3;
    p.side0 = {{1, 1, 1, 1}, {3, 1, 3, 1}, {1, 1, 1, 1}};
    p.side1 = {{2, 2, 2, 2}};
    placements = stdfix::placementTable({p, p, p});
    gmsc_placement_set_table(placements.data(), static_cast<uint32_t>(placements.size()));
    GmscTeamIds teams[2];
    LineUps(teams);
    control.teams[0] = &teams[0];
    control.teams[1] = &teams[1];
    data.SetRoles(1, {0, 1, 8, 8, 8}, {8, 8, 8, 8});
    data.SetRoles(2, {0, 0, 8, 8, 8}, {8, 8, 8, 8});
    InstallTables();
    struct Case {
        uint8_t variantA;  // 0: g' 0, 1: g' 10
        std::vector<uint8_t> first, second;
    };
    const Case cases[] = {{0, {1, 2, 3}, {2, 1, 3}}, {1, {1, 4, 3}, {2, 1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variantA));
        SceneSituation s = CastSituation();
        s.variantA = c.variantA;
        s.actors[0] = 3;
        s.actors[1] = 2;
        gmsc_clear_request(a, b);
        gmsc_fill_request_entry(&control, a, 1, 2, 0, &s);
        gmsc_fill_request_entry(&control, a, 0, 1, 0, &s);
        control.CastScenePair(a, b, 1, 2, &s);
        const auto* e0 = reinterpret_cast<const uint8_t*>(b + 1);
        const auto* e1 = reinterpret_cast<const uint8_t*>(b + 1 + 36);
        EXPECT_EQ(b[1], 1);
        EXPECT_EQ(b[1 + 36], 1);
        EXPECT_EQ(std::vector<uint8_t>(e0 + 16, e0 + 19), c.first);
        EXPECT_EQ(std::vector<uint8_t>(e1 + 16, e1 + 19), c.second);
        EXPECT_EQ(e1[33], 2);  // actor 1 in the second scene
        EXPECT_EQ(e0[33], c.first[1]);
    }
}
