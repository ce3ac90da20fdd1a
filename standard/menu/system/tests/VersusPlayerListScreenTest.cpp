#include "standard/menu/system/VersusPlayerListScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

SquadMember Member(int32_t id, uint8_t shirt) {
    SquadMember m;
    std::memset(&m, 0, sizeof m);
    m.player_id = id;
    m.shirt_number = shirt;
    m.age = 20;
    return m;
}

class VersusPlayerListScreenTest : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        sim_state_clear();
        HeapScope scope(heap_);
        squad_ = new VersusSquadListScreen(owner_, 1, heap_);
        pool_ = new VersusPoolListScreen(owner_, 2, heap_);
        image_ = std::make_unique<VersusSideImage>();
        std::memset(image_.get(), 0, sizeof *image_);
        image_->squad.club_id = 12;
        records_.assign(50, EditPlayerPackage{});
        std::memset(records_.data(), 0, records_.size() * sizeof records_[0]);
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            delete squad_;
            delete pool_;
        }
        SystemScreenTest::TearDown();
    }
    void Pool(const std::vector<std::pair<int32_t, SquadMember>>& members) {
        for (const auto& [at, m] : members) {
            records_[at].member = m;
        }
        EditPlayerPackage* pointers[50];
        for (int32_t i = 0; i < 50; ++i) {
            pointers[i] = &records_[i];
        }
        pool_->Fill(pointers);
    }
    // The squad list's decided row changes places with the pool list's row.
    void Swap(int32_t squadRow, int32_t poolRow) {
        squad_->SwapWith(squadRow, pool_->RowMember(poolRow), pool_->RowPackage(poolRow),
                         pool_->RowPackageFlag(poolRow), pool_->RowOwnSquad(poolRow));
    }

    VersusSquadListScreen* squad_ = nullptr;
    VersusPoolListScreen* pool_ = nullptr;
    std::unique_ptr<VersusSideImage> image_;
    std::vector<EditPlayerPackage> records_;
};

// The pool keeps the records that hold a player, in file order; an empty or unusable file
// gives no rows and no players. The squad always has 23 places, its players first.
TEST_F(VersusPlayerListScreenTest, FillKeepsPlayersInOrder) {
    Pool({});
    EXPECT_EQ(pool_->RowCount(), 0);
    EXPECT_FALSE(pool_->HasPlayers());
    Pool({{3, Member(2200, 5)}, {9, Member(-4, 6)}, {20, Member(14320, 7)}, {41, Member(77, 8)}});
    ASSERT_EQ(pool_->RowCount(), 2);
    EXPECT_TRUE(pool_->HasPlayers());
    EXPECT_EQ(pool_->RowMember(0)->player_id, 2200);
    EXPECT_EQ(pool_->RowMember(1)->player_id, 77);
    EXPECT_EQ(*pool_->RowPackage(1), &records_[41]);
    EXPECT_EQ(*pool_->RowPackageFlag(1), 1);
    EXPECT_EQ(*pool_->RowOwnSquad(1), 0);
    image_->squad.members[4] = Member(101, 9);
    image_->squad.members[10] = Member(102, 10);
    squad_->Fill(*image_);
    EXPECT_EQ(squad_->RowCount(), 23);
    EXPECT_EQ(squad_->RowMember(0)->player_id, 101);
    EXPECT_EQ(squad_->RowMember(1)->player_id, 102);
    EXPECT_FALSE(squad_->RowHoldsPlayer(2));
    EXPECT_EQ(*squad_->RowOwnSquad(2), 1);
}

// An empty squad place moved into the pool drops out of the pool list at its rebuild, and the
// rows that still hold players close up in order; the last one gone leaves the pool empty.
TEST_F(VersusPlayerListScreenTest, AnEmptyPlaceMovedToThePoolDropsItsRow) {
    image_->squad.members[0] = Member(101, 1);
    squad_->Fill(*image_);
    Pool({{0, Member(2200, 0)}, {1, Member(2201, 0)}, {2, Member(2202, 0)}});
    Swap(5, 1);
    pool_->Rebuild();
    ASSERT_EQ(pool_->RowCount(), 2);
    EXPECT_EQ(pool_->RowMember(0)->player_id, 2200);
    EXPECT_EQ(pool_->RowMember(1)->player_id, 2202);
    EXPECT_EQ(squad_->RowMember(5)->player_id, 2201);
    EXPECT_EQ(*squad_->RowPackageFlag(5), 1);
    EXPECT_EQ(*squad_->RowOwnSquad(5), 0);
    // A squad player moved into the pool stays a pool row with its own flags.
    Swap(0, 0);
    pool_->Rebuild();
    ASSERT_EQ(pool_->RowCount(), 2);
    EXPECT_EQ(pool_->RowMember(0)->player_id, 101);
    EXPECT_EQ(*pool_->RowOwnSquad(0), 1);
    EXPECT_EQ(*pool_->RowPackageFlag(0), 0);
    Swap(6, 0);
    Swap(7, 1);
    pool_->Rebuild();
    EXPECT_EQ(pool_->RowCount(), 0);
    EXPECT_FALSE(pool_->HasPlayers());
}

// Shirt numbers are made unique when the squad is written back: the club's own players keep
// theirs first (in row order; a clash or a number outside 1..99 takes the lowest free), then
// the newcomers from the pool the same way.
TEST_F(VersusPlayerListScreenTest, WriteBackSettlesShirtNumberClashes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> own;     // the club's players' numbers, rows 0..
        std::vector<uint8_t> pool;    // newcomers swapped into the rows after them
        std::vector<uint8_t> shirts;  // the numbers written, in row order
    };
    const Case cases[] = {
        {"two own players with 7", {7, 7}, {}, {7, 1}},
        {"own 0 and 100 take the lowest free", {1, 0, 100}, {}, {1, 2, 3}},
        {"newcomer with an own player's number", {10, 1}, {10, 1, 0}, {10, 1, 2, 3, 4}},
        {"newcomers clash among themselves", {5}, {9, 9}, {5, 9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&image_->squad, 0, sizeof image_->squad);
        for (size_t i = 0; i < c.own.size(); ++i) {
            image_->squad.members[i] = Member(100 + static_cast<int32_t>(i), c.own[i]);
        }
        squad_->Fill(*image_);
        std::vector<std::pair<int32_t, SquadMember>> newcomers;
        for (size_t i = 0; i < c.pool.size(); ++i) {
            newcomers.push_back(
                {static_cast<int32_t>(i), Member(3000 + static_cast<int32_t>(i), c.pool[i])});
        }
        std::memset(records_.data(), 0, records_.size() * sizeof records_[0]);
        Pool(newcomers);
        for (size_t i = 0; i < c.pool.size(); ++i) {
            Swap(static_cast<int32_t>(c.own.size() + i), static_cast<int32_t>(i));
        }
        squad_->WriteBack(*image_);
        std::vector<uint8_t> shirts;
        for (size_t i = 0; i < c.own.size() + c.pool.size(); ++i) {
            shirts.push_back(image_->squad.members[i].shirt_number);
        }
        EXPECT_EQ(shirts, c.shirts);
        EXPECT_EQ(image_->squad.members[22].player_id, 0);
    }
}

// The club's edit player is copied into the squad list's own package once, even when two
// places claim it; both rows show that package and it reaches the season data's record. The
// checks see both kinds of edit player and any id among the 23 places.
TEST_F(VersusPlayerListScreenTest, TheEditPlayerPackageIsCopiedOnce) {
    image_->squad.members[0] = Member(0xfffe, 3);
    image_->squad.members[1] = Member(0xfffe, 4);
    image_->squad.members[2] = Member(55534, 5);
    image_->edit_player.age = 33;
    image_->edit_player_2.age = 35;
    image_->edit_face[0] = 0xAB;
    squad_->Fill(*image_);
    EXPECT_EQ(*squad_->RowPackage(0), *squad_->RowPackage(1));
    EXPECT_EQ(squad_->EditPackage().member.shirt_number, 3);
    EXPECT_EQ(squad_->EditPackage().record.age, 33);
    EXPECT_EQ(squad_->FacePackage().record.age, 35);
    EXPECT_EQ(squad_->FacePackage().face[0], 0xAB);
    EXPECT_EQ(sim_state().own.edit_player.age, 33);
    EXPECT_TRUE(squad_->HasEditPlayer());
    EXPECT_TRUE(squad_->HasEditPlayerWithFace());
    EXPECT_TRUE(squad_->ContainsPlayer(55534));
    EXPECT_FALSE(squad_->ContainsPlayer(2200));
    // Written back, the edit players' records come from their packages.
    image_->edit_player.age = 0;
    image_->edit_player_2.age = 0;
    image_->edit_face[0] = 0;
    squad_->WriteBack(*image_);
    EXPECT_EQ(image_->edit_player.age, 33);
    EXPECT_EQ(image_->edit_player_2.age, 35);
    EXPECT_EQ(image_->edit_face[0], 0xAB);
}

}  // namespace
