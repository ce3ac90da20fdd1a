/*
 * Checks how a kick request is put together from a decision and the ball held by the match core,
 * and then the instruction catalogue and its pending list. The kick test needs a complete match,
 * since the builder takes the start position from the core; the catalogue tests call plain
 * functions on tables and lists and need no system.
 */
#include <gtest/gtest.h>

#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

TEST(KickBuilder, RequestFromDecisionAndTheCoresBall) {
    PkbSystem::InstallComponents();
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbRandom random;
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    ASSERT_TRUE(
        system.SetupMatch({&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0}));
    auto* builder =
        dynamic_cast<PkbKickBuilder*>(system.GetRegistry().GetComponent(PkbKickBuilder::kId));
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(core, nullptr);
    PkbBallRecord* ball = core->GetBall()->GetRecord();
    ASSERT_NE(ball, nullptr);
    // The decision carries no start position, so these three values can only reach the request
    // through the core's ball record.
    ball->position[0] = 1.5f;
    ball->position[1] = 0.25f;
    ball->position[2] = -7.0f;
    // Flight time has a lower limit of 2 frames: 0.5 is raised to 2, while 2 and 31.5 pass
    // unchanged.
    const struct { float frames, expected; } cases[] = {{0.5f, 2.0f}, {2.0f, 2.0f}, {31.5f, 31.5f}};
    for (const auto& c : cases) {
        const PkbKickDecision decision{9, {}, 1, 6, c.frames, {3.0f, 0.0f, 20.0f}, 2};
        // The request starts zeroed, so the -1 in both spare fields must have been written by
        // Build.
        PkbKickRequest request{};
        builder->Build(decision, request);
        EXPECT_EQ(request.flightFrames, c.expected);
        EXPECT_EQ(request.side, 1);
        EXPECT_EQ(request.slot, 6);
        EXPECT_EQ(request.actionKind, 9);
        EXPECT_EQ(request.spare[0], -1);
        EXPECT_EQ(request.spare[1], -1);
        EXPECT_EQ(request.start[0], 1.5f);
        EXPECT_EQ(request.start[1], 0.25f);
        EXPECT_EQ(request.start[2], -7.0f);
        EXPECT_EQ(request.target[2], 20.0f);
        EXPECT_EQ(request.curveRoll, 2);
    }
    system.End();
    for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
        PkbComponentRegistry::SetFactory(id, nullptr);
}

TEST(InstructionCatalogue, EntriesAndGroups) {
    // Ids outside 0 to 39 fall back to entry 0. Comparing addresses shows that it is the same
    // entry and not an equal copy.
    for (int32_t id : {-3, 40, 255, -128})
        EXPECT_EQ(&instruction_entry(id), &instruction_entry(0)) << id;
    const PkbInstructionEntry& e = instruction_entry(21);
    EXPECT_EQ(e.id, 21);
    EXPECT_EQ(e.kind, 15);
    EXPECT_EQ(e.group, 4);
    EXPECT_EQ(e.minutes, 15);
    EXPECT_EQ(e.triggerClass, 2);
    EXPECT_EQ(e.reactionCount, 1);
    EXPECT_EQ(e.reactions[0], 16);
    // Places after the last reaction hold -1; this entry has one reaction, so the second place is
    // already empty.
    EXPECT_EQ(e.reactions[1], -1);
    EXPECT_EQ(e.value, 20);
    EXPECT_EQ(e.style, 13);
    EXPECT_EQ(e.caption, 36);
    EXPECT_EQ(instruction_entry(39).caption, 6);
    EXPECT_EQ(instruction_entry(1).caption, 165);
    // Entries are stored by id in groups of five, so entry 21 belongs to group 21 / 5 = 4.
    for (int32_t id = 0; id < 40; ++id) {
        EXPECT_EQ(instruction_entry(id).id, id);
        EXPECT_EQ(instruction_entry(id).group, id / 5);
    }
    // {position code, first id of its group}
    const int32_t groups[][2] = {{0, 35}, {3, 35}, {1, 30}, {2, 30}, {4, 25}, {5, 25}, {6, 20},
                                 {7, 15}, {8, 15}, {9, 10}, {10, 5}, {11, 5}, {12, 0}, {-1, 0}};
    // Each position code selects five consecutive ids, for example code 6 gives 20 to 24. Codes 12
    // and -1 both get the first group, 0 to 4.
    for (const auto& g : groups) {
        const uint8_t* ids = instruction_group_ids(g[0]);
        for (int32_t k = 0; k < 5; ++k)
            EXPECT_EQ(ids[k], g[1] + k) << g[0];
    }
}

TEST(InstructionCatalogue, RemovingAPendingInstructionRenumbersTheRest) {
    PkbPendingInstructions list{
        3, 3, {{0, 1, 5, 900, 900, 2, 0}, {1, 1, 7, 900, 800, 4, 10}, {2, 1, 9, 1200, 1200, 8, 0}}};
    remove_pending_instruction(list, -1);
    EXPECT_EQ(list.count, 3);
    // Neither -1 nor 6 is the slot of an entry, so both calls leave the list alone.
    remove_pending_instruction(list, 6);
    EXPECT_EQ(list.count, 3);
    // Slot 4 is the middle entry. Id 9 moves down to index 1 and its order goes from 2 to 1; the
    // order counter drops to 2, so the next instruction added continues without a gap.
    remove_pending_instruction(list, 4);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.orderCounter, 2);
    EXPECT_EQ(list.entries[0].id, 5);
    EXPECT_EQ(list.entries[0].order, 0);
    EXPECT_EQ(list.entries[1].id, 9);
    EXPECT_EQ(list.entries[1].order, 1);
    EXPECT_EQ(list.entries[1].slot, 8);

    PkbSerialMark marks[23];
    fill_serial_marks(marks, 0, -1);
    for (const PkbSerialMark& m : marks) {
        EXPECT_EQ(m.mode, 0);
        EXPECT_EQ(m.serial, -1);
    }
}

}  // namespace
