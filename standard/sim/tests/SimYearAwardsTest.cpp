#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_year_awards.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// A first division of two clubs with their master squads (18 players each), every player with a
// season's record, and the memory manager's two scratch buffers on the "RESIDENT" heap.
struct BestElevenLeague : testing::Test {
    BestElevenLeague() {
        host::resetMemoryBlocks();
        GetMemoryManager().Init();
        GetMemoryManager().AllocScratchBuffers(MemRootHeap(kHeapResident));
    }
    ~BestElevenLeague() override {
        sim_set_archive_slot(5, nullptr);
        sim_work_free();
        GetMemoryManager().FreeScratchBuffers(MemRootHeap(kHeapResident));
        GetMemoryManager().Term();
        host::resetMemoryBlocks();
    }
    void SetUp() override {
        LeagueBlock* b = sim_league_block_at(0);
        b->competition = 1;
        b->match_days = 12;
        int clubs = 0;
        for (int club = 1; club < kSimClubIds && clubs < 2; ++club) {
            FillRosterFromMaster(club);
            if (sim_state().rosters[club].entries[17].player_id == 0) {
                continue;
            }
            b->clubs[clubs] = club;
            for (int slot = 0; slot < kSimSquadSlots; ++slot) {
                b->records[clubs][slot] = {10, static_cast<uint8_t>(slot % 4),
                                           static_cast<uint8_t>(slot % 3),
                                           static_cast<uint8_t>(40 + slot + 20 * clubs), 0};
            }
            ++clubs;
        }
        ASSERT_EQ(clubs, 2);
    }
    LoadedArchive archive;
};

// The call's line lists: 13 lists of 10 entries of 16 bytes.
constexpr uint32_t kListBytes = 13 * 10 * 16;

// Marks the first kListBytes of each block with a pattern (`mark`), or tells whether it is still
// there.
bool Marked(const std::vector<void*>& blocks, bool mark) {
    for (void* block : blocks) {
        auto* p = static_cast<uint8_t*>(block);
        for (uint32_t i = 0; i < kListBytes; ++i) {
            if (mark) {
                p[i] = static_cast<uint8_t>(0xA5 ^ i);
            } else if (p[i] != static_cast<uint8_t>(0xA5 ^ i)) {
                return false;
            }
        }
    }
    return true;
}

// With every temporary block lent out (the two scratch buffers, or the three work buffers while
// a mission archive exists), the best eleven is chosen in the call's own buffer: the same
// eleven as with a free block, and the lent blocks are left as their holders wrote them.
TEST_F(BestElevenLeague, ChosenTheSameWhenNoTemporaryBlockIsFree) {
    BestEleven expected;
    sim_league_best_eleven(&expected, 1, 45);
    int valid = 0;
    for (const BestElevenEntry& e : expected.entries) {
        valid += sim_is_valid_player_id(e.player) ? 1 : 0;
    }
    ASSERT_EQ(valid, 11);

    uint32_t mission = 0;
    for (const bool workBuffers : {false, true}) {
        SCOPED_TRACE(workBuffers ? "work buffers" : "scratch buffers");
        std::vector<void*> lent;
        if (workBuffers) {
            sim_work_alloc();
            sim_set_archive_slot(5, &mission);
        }
        for (void* b = sim_temp_alloc(); b != nullptr; b = sim_temp_alloc()) {
            lent.push_back(b);
        }
        ASSERT_EQ(lent.size(), workBuffers ? 3u : 2u);
        Marked(lent, true);

        BestEleven chosen;
        sim_league_best_eleven(&chosen, 1, 45);
        EXPECT_EQ(std::memcmp(&chosen, &expected, sizeof chosen), 0);
        EXPECT_TRUE(Marked(lent, false));
        EXPECT_EQ(sim_temp_alloc(), nullptr);

        for (auto it = lent.rbegin(); it != lent.rend(); ++it) {
            sim_temp_free(*it);
        }
    }
}

}  // namespace
