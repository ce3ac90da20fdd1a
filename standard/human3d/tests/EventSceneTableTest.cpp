#include "standard/human3d/EventSceneTable.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/human3d/EventHumanVariants.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sim/sim_work.h"

namespace {

SimEvent Event(int32_t type) {
    SimEvent e{};
    e.type = type;
    return e;
}

// The visit family's 154 rows: 167-309 = 3-145, 463-471 = 146-154, 568 = 155, 571 = 156;
// anything else has no scene.
TEST(EventSceneTable, VisitScenesFollowTheirRanges) {
    sim_state_clear();
    int32_t rows = 0;
    EventSceneTable::VisitRows(&rows);
    EXPECT_EQ(rows, 154);
    const struct {
        int32_t type, scene;
    } cases[] = {{167, 3}, {200, 36}, {309, 145}, {463, 146}, {471, 154}, {568, 155}, {571, 156},
                 {0, 0},   {166, 0},  {310, 0},   {462, 0},   {472, 0},   {569, 0},   {570, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(EventSceneTable::VisitScene(Event(c.type)), c.scene) << c.type;
    }
    // Game options 0 and 6 do not touch unflagged rows.
    sim_option_set(0, 1);
    sim_option_set(6, 1);
    EXPECT_EQ(EventSceneTable::VisitScene(Event(200)), 36);
    sim_state_clear();
}

// The row flags: 1 gives no scene by lookup, 2 is marked and barred by option 6, 4 is allowed
// only while option 0 is 0; the first row of a type decides and no row is not allowed.
TEST(EventSceneTable, FlagsAndOptionsDecideLookupAndPermission) {
    const EventSceneRow table[] = {{1, 10, 7}, {2, 11, 8}, {4, 12, 9}, {0, 13, 5}, {1, 13, 6}};
    const struct {
        int32_t option0, option6, type;
        int32_t scene, marked;
        bool allowed;
    } cases[] = {
        {0, 0, 10, 0, 0, true}, {0, 0, 11, 8, 1, true},  {0, 1, 11, 8, 1, false},
        {0, 0, 12, 9, 0, true}, {1, 0, 12, 9, 0, false}, {0, 1, 12, 9, 0, true},
        {0, 0, 13, 5, 0, true}, {0, 0, 14, 0, 0, false},
    };
    for (const auto& c : cases) {
        sim_state_clear();
        sim_option_set(0, c.option0);
        sim_option_set(6, c.option6);
        EXPECT_EQ(EventSceneTable::Find(c.type, table, 5), c.scene) << c.type;
        EXPECT_EQ(EventSceneTable::IsMarked(c.type, table, 5), c.marked) << c.type;
        EXPECT_EQ(EventSceneTable::IsAllowed(c.type, table, 5), c.allowed) << c.type;
    }
    sim_state_clear();
}

// The week hub's screens show an event when their family gives it a scene: each variant is the
// family's scene, 0 for a type off its list, a barred row or no event; the special scene is the
// special-event family's unless a lookup is installed.
TEST(EventSceneTable, ScreenVariantsAreTheFamiliesScenes) {
    sim_state_clear();
    const auto with = [](int32_t type, int32_t offset, int32_t value) {
        SimEvent e = Event(type);
        std::memcpy(reinterpret_cast<uint8_t*>(&e) + offset, &value, sizeof value);
        return e;
    };
    const SimEvent next = with(149, 12, 21);
    const struct {
        int32_t (*variant)(const SimEvent*);
        SimEvent event;
        int32_t scene;
    } cases[] = {
        {EventHumanVariantTurnIn, Event(523), 1},
        {EventHumanVariantTurnIn, Event(599), 0},
        {EventHumanVariantTurnOut, Event(599), 92},
        {EventHumanVariantTurnOut, Event(523), 0},
        {EventHumanVariantNext, next, 24},
        {EventHumanVariantNext, Event(599), 0},
        {EventHumanVariantGameBefore, Event(600), 25},
        {EventHumanVariantGameAfter, Event(613), 43},
        {EventHumanVariantLockerRoom, Event(130), 3},
        {EventHumanVariantLockerRoom, Event(132), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.variant(&c.event), c.scene) << c.event.type;
        EXPECT_EQ(c.variant(nullptr), 0);
    }
    // Option 0 bars the turn-in rows allowed only without it.
    sim_option_set(0, 1);
    const SimEvent welcome = Event(523);
    EXPECT_EQ(EventHumanVariantTurnIn(&welcome), 0);
    sim_state_clear();
    const SimEvent special = Event(431);
    EXPECT_EQ(EventSceneId(&special), 88);
    EXPECT_EQ(EventSceneId(nullptr), 0);
    SetEventSceneLookupHook([](const SimEvent*) { return 7; });
    EXPECT_EQ(EventSceneId(&special), 7);
    SetEventSceneLookupHook(nullptr);
    EXPECT_EQ(EventSceneId(&special), 88);
}

// The families by their own operations: options bar or allow rows, the computed scenes read
// the event's words.
TEST(EventSceneTable, FamiliesAnswerTheirRowsOptionsAndComputedScenes) {
    const auto with = [](int32_t type, int32_t offset, int32_t value) {
        SimEvent e = Event(type);
        std::memcpy(reinterpret_cast<uint8_t*>(&e) + offset, &value, sizeof value);
        return e;
    };
    const struct {
        int32_t (*scene)(const SimEvent&);
        SimEvent event;
        int32_t option0, option6, expected;
    } cases[] = {
        {EventSceneTable::TurnInScene, Event(523), 0, 0, 1},
        {EventSceneTable::TurnInScene, Event(523), 1, 0, 0},
        {EventSceneTable::TurnInScene, Event(151), 0, 0, 104},
        {EventSceneTable::TurnInScene, Event(151), 0, 1, 0},  // marked: barred by option 6
        {EventSceneTable::TurnInScene, Event(152), 0, 1, 105},
        {EventSceneTable::TurnInScene, with(156, 4, 0), 0, 0, 0},  // status 0: no scene
        {EventSceneTable::TurnInScene, with(166, 8, 18), 0, 0, 119},
        {EventSceneTable::TurnInScene, with(166, 8, 33), 0, 0, 124},
        {EventSceneTable::TurnInScene, with(166, 8, 21), 0, 0, 0},
        {EventSceneTable::NextScene, with(149, 12, 21), 0, 0, 24},
        {EventSceneTable::NextScene, with(149, 12, 22), 0, 0, 0},
        {EventSceneTable::NextScene, with(149, 12, 1), 0, 0, 4},
        {EventSceneTable::NextScene, Event(435), 0, 0, 25},
        {EventSceneTable::TurnOutScene, with(158, 20, 1), 0, 0, 56},
        {EventSceneTable::TurnOutScene, Event(159), 0, 0, 62},
        {EventSceneTable::TurnOutScene, Event(7), 0, 0, 4},
        {EventSceneTable::TurnOutScene, Event(599), 0, 0, 92},
        {EventSceneTable::SpScene, Event(431), 0, 0, 88},
        {EventSceneTable::GameBeforeScene, Event(414), 0, 1, 0},
        {EventSceneTable::GameBeforeScene, Event(414), 0, 0, 6},
        {EventSceneTable::GameAfterScene, Event(443), 0, 0, 18},
        {EventSceneTable::LockerRoomScene, Event(131), 0, 0, 4},
        {EventSceneTable::VisitScene, Event(0), 0, 0, 0},
        {EventSceneTable::TurnInScene, Event(1000), 0, 0, 0},  // no row
    };
    for (const auto& c : cases) {
        sim_state_clear();
        sim_option_set(0, c.option0);
        sim_option_set(6, c.option6);
        EXPECT_EQ(c.scene(c.event), c.expected)
            << c.event.type << " options " << c.option0 << "," << c.option6;
    }
    // Event 156 by the squad member's status flags: bit 0 first, then 1, 2, 3-5, 7.
    const struct {
        uint32_t flags;
        int32_t scene;
    } status[] = {{0x1, 253}, {0x6, 254}, {0x4, 255}, {0x20, 256}, {0x80, 257}, {0x40, 0}};
    for (const auto& c : status) {
        sim_state_clear();
        sim_state().own.squad.members[3].player_id = 1234;
        sim_personal(3).concerns = c.flags;
        EXPECT_EQ(EventSceneTable::TurnInScene(with(156, 4, 1234)), c.scene) << c.flags;
    }
    sim_state_clear();
    EXPECT_EQ(EventSceneTable::TurnInMark(Event(153)), 1);
    EXPECT_EQ(EventSceneTable::NextMark(Event(435)), 0);
}

}  // namespace
