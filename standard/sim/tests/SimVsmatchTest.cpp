/*
 * Exercises the versus block: its creation and removal, the lookup of club and player records by
 * versus ids, and the cleaning of a side image filled with bad data. The tests share the global
 * season state and the memory manager, so the fixture resets both before each test. The block
 * lives on the manager's instance heap and must therefore be destroyed before the manager is shut
 * down.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/mem/MemoryBlocks.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"

namespace {

class SimVsmatch : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetMemoryBlocks();
        GetMemoryManager().Init();
        sim_state_clear();
    }
    void TearDown() override {
        sim_vsmatch_destroy();
        GetMemoryManager().Term();
        host::resetMemoryBlocks();
    }
};

TEST_F(SimVsmatch, CreateKeepsAnExistingBlockAndDestroyClearsTheFlag) {
    sim_vsmatch_destroy();  // without a block: only the flag
    EXPECT_FALSE(sim_vsmatch_active());
    sim_vsmatch_create();
    VersusBlock* block = sim_vsmatch_block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GetMemoryManager().FindHeap(block), MemRootHeap(kHeapInstance));
    sim_vsmatch_count();
    sim_vsmatch_count();
    sim_vsmatch_set_value_b(7);
    // The second create must leave the block as it is: same address, counter still 2, value still
    // 7.
    sim_vsmatch_create();
    EXPECT_EQ(sim_vsmatch_block(), block);
    EXPECT_EQ(block->exchange_counter, 2);
    EXPECT_EQ(block->value_b, 7);
    EXPECT_TRUE(sim_vsmatch_active());
    sim_vsmatch_destroy();
    EXPECT_EQ(sim_vsmatch_block(), nullptr);
    EXPECT_FALSE(sim_vsmatch_active());
}

TEST_F(SimVsmatch, VersusIdsReadTheirSideImage) {
    SeasonState& s = sim_state();
    // With no block in place, versus id 231 falls back to the own club's data.
    EXPECT_EQ(sim_club_record(231), &s.own.club_record);
    EXPECT_EQ(sim_club_emblem(231), s.own.emblem);
    sim_vsmatch_create();
    VersusBlock* block = sim_vsmatch_block();
    ASSERT_NE(block, nullptr);
    // With own side 1, id 231 resolves to sides[1], while 230 and 236 resolve to sides[0].
    block->own_side = 1;
    EXPECT_EQ(sim_club_record(231), &block->sides[1].club_record);
    EXPECT_EQ(sim_club_record(236), &block->sides[0].club_record);
    EXPECT_EQ(sim_club_extra_record(230), block->sides[0].club_data);
    EXPECT_EQ(sim_club_emblem(231), block->sides[1].emblem);
    EXPECT_EQ(sim_club_emblem(500), block->sides[0].emblem);  // clamps to 237, a versus id
    EXPECT_EQ(sim_club_emblem(5), s.own.emblem);
    EXPECT_EQ(sim_edit_player_master(0xfffd), &block->sides[1].edit_player);
    EXPECT_EQ(sim_edit_player_master(55534), &block->sides[0].edit_player_2);
    EXPECT_EQ(sim_player_extension(sim_player_master(0xfffe)),
              &block->sides[0].edit_player.extension);
    EXPECT_TRUE(sim_is_own_club_in_match(231));
    EXPECT_FALSE(sim_is_own_club_in_match(230));
}

TEST_F(SimVsmatch, ReceivedImagesAreClampedAndTerminated) {
    sim_vsmatch_create();
    VersusBlock* block = sim_vsmatch_block();
    ASSERT_NE(block, nullptr);
    VersusSideImage& image = block->sides[0];
    // Filling with 0xff leaves the names without a terminator and puts the numbers out of range.
    // Month and half come back at their upper bounds, whereas the club and town ids fall back to
    // 0.
    std::memset(&image, 0xff, sizeof image);
    block->own_side = 7;
    block->other_side = -2;
    EXPECT_GT(sim_versus_image_validate(image), 0);
    // The result counts corrections: 7 becomes 1 and -2 becomes 0, so two fields changed.
    EXPECT_EQ(sim_vsmatch_validate_header(), 2);
    EXPECT_EQ(block->own_side, 1);
    EXPECT_EQ(block->other_side, 0);
    EXPECT_EQ(image.club_name[15], 0);
    EXPECT_EQ(image.placeholder_e_name[15], 0);
    EXPECT_EQ(image.short_name[8], 0);
    EXPECT_EQ(image.month, 11);
    EXPECT_EQ(image.half, 1);
    EXPECT_EQ(image.club_record.club_id, 0);
    EXPECT_EQ(image.club_record.town_id, 0);
    EXPECT_EQ(image.squad.active_lineup, 0);
    EXPECT_EQ(image.squad.members[3].position, 0);
    EXPECT_EQ(image.squad.members[3].play_style_index, 4);
    // A second pass finds nothing left to correct.
    EXPECT_EQ(sim_versus_image_validate(image), 0);
}

}  // namespace
