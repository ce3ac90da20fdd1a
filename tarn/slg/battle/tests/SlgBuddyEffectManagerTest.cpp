/*
 * Checks how the picks of several players turn into buddy bits and move bonuses for the local
 * player's acting unit. BuddyWorld answers the manager's hooks from a static table of units and
 * records what it sends. Picks set pending marks by job kind, and once the manager is active,
 * Phase2Begin turns the marks into bits on the member, a sent message and a changed remaining
 * move. Phase1Begin ages the picks.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/slg/battle/SlgBuddyEffectManager.h"

namespace {

// Units by id: battle area and job kind; the acting unit 1 of the local player 0.
struct BuddyWorld {
    static inline std::map<int32_t, std::pair<int8_t, int32_t>> units;
    static inline std::vector<std::tuple<int32_t, int32_t, int32_t>> sent;
    static inline BmMember* acting = nullptr;
    // An unknown unit returns 0 and leaves both outputs untouched. The acting unit is always id 1
    // and the local player always 0, so a pick by player 0 is the local one.
    static SlgBuddyHooks hooks() {
        SlgBuddyHooks h;
        h.unitPick = [](int32_t id, int8_t* area, int32_t* kind) {
            auto it = units.find(id);
            if (it == units.end())
                return 0;
            *area = it->second.first;
            *kind = it->second.second;
            return 1;
        };
        h.actingMember = [](int32_t* id) {
            *id = 1;
            return acting;
        };
        h.localPlayer = [] { return 0; };
        h.send = [](int32_t id, int32_t bit, int32_t reset) { sent.emplace_back(id, bit, reset); };
        // Each frame counts as two steps, so the 150 frames of the hold time test add up to 300.
        h.frameStep = [] { return 2.0f; };
        return h;
    }
};

class BuddyTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        records.push_back(tarnfix::QzeRecordBuilder("BmQzCharacterCommonInfo", 64).f32(4, 1.0f));
        load(records);
        BuddyWorld::units = {{1, {0, 3}}, {2, {0, 0}}, {3, {1, 6}}, {4, {0, 6}}};
        BuddyWorld::sent.clear();
        // The member is added after the records are loaded. If this fails, the assert leaves SetUp
        // early and TearDown still runs; system_ is then null, which delete accepts.
        BuddyWorld::acting = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
        ASSERT_NE(BuddyWorld::acting, nullptr);
        const SlgBuddyHooks h = BuddyWorld::hooks();
        SlgBuddySetHooks(&h);
        system_ = new TaskSystem(0);
        manager_ = new SlgBuddyEffectManager(new Task(system_));
    }
    void TearDown() override {
        // The system is deleted while the hooks are still set, so a task that calls one on its way
        // out still finds it.
        delete system_;
        SlgBuddySetHooks(nullptr);
        GameInfoTestBase::TearDown();
    }
    TaskSystem* system_ = nullptr;
    SlgBuddyEffectManager* manager_ = nullptr;
};

}  // namespace

// Unit 2 (kind 0) shares area 0 with the local unit, while unit 3 (kind 6) is in area 1, so only
// kind 0 is marked. A kind's bit is 1 shifted by its number: kind 0 gives 0x1, and unit 4 of kind
// 6 later adds 0x40, making 0x41.
TEST_F(BuddyTest, PartnersInOneAreaGiveTheActingUnitTheirKindOnce) {
    EXPECT_EQ(SlgBuddyEffectManager::GetInstance(), manager_);
    manager_->RegisterPick(4, 2);  // player 4: ignored
    EXPECT_EQ(manager_->picks[3].used, 0);
    manager_->RegisterPick(1, 2);  // INFANTRY in area 0
    manager_->RegisterPick(2, 3);  // SUPPORTER in area 1
    manager_->RegisterPick(0, 1);  // the local player's pick in area 0
    EXPECT_EQ(manager_->pending[0], 1);
    EXPECT_EQ(manager_->pending[6], 0);
    manager_->Activate();
    manager_->Phase2Begin();
    // The second update must not send again: one message per mark.
    manager_->Phase2Begin();
    EXPECT_EQ(BuddyWorld::acting->GetBuddyBits(), 0x1u);
    ASSERT_EQ(BuddyWorld::sent.size(), 1u);
    EXPECT_EQ(BuddyWorld::sent[0], std::make_tuple(1, 1, 0));
    // A later partner pick in the local area marks its kind at once.
    manager_->RegisterPick(3, 4);
    manager_->Phase2Begin();
    EXPECT_EQ(BuddyWorld::acting->GetBuddyBits(), 0x41u);
    manager_->Reset();
    EXPECT_EQ(BuddyWorld::acting->GetBuddyBits(), 0u);
    // A reset is sent as bit 0 with the reset argument set to 1.
    EXPECT_EQ(BuddyWorld::sent.back(), std::make_tuple(1, 0, 1));
    EXPECT_EQ(manager_->active, 0);
}

// Player 1's pick ages before the local pick looks for partners. After 149 frames its age is 298,
// under the 300 of the hold time, and it matches; after 151 it is 302 and does not.
TEST_F(BuddyTest, APickOlderThanTheHoldTimeNoLongerMatches) {
    struct Case {
        int frames;
        int32_t pending;
    } cases[] = {{149, 1}, {151, 0}};  // 5 s at 30 frames a second is 150 frames of step 2
    for (const Case& c : cases) {
        manager_->ClearAllPicks();
        // The mark is cleared by hand so that one left by the case before can't pass for a new
        // match.
        manager_->pending[0] = 0;
        manager_->RegisterPick(1, 2);
        for (int i = 0; i < c.frames; ++i)
            manager_->Phase1Begin();
        manager_->RegisterPick(0, 1);
        EXPECT_EQ(manager_->pending[0], c.pending) << c.frames;
    }
}

// The three cases: 10 + 50 gives 60 and stays as it is; base - 10 + 50 would pass the base and
// stops there; 10 - 60 would be negative and stops at 0.
TEST_F(BuddyTest, TheInfantryBonusKeepsTheMoveWithinItsBase) {
    // The member's move base counts the INFANTRY bonus once it holds the bit: read it then.
    BmMember* m = BuddyWorld::acting;
    struct Case {
        float move;  // below 0: that far below the base
        float bonus;
        int bound;  // 0 inside, 1 at the base, -1 at 0
    } cases[] = {{10.0f, 50.0f, 0}, {-10.0f, 50.0f, 1}, {10.0f, -60.0f, -1}};
    for (const Case& c : cases) {
        BmGetSlgGameInfo()->buddyPairs[0][0] = c.bonus;
        m->SetBuddyBits(0x1);
        const float base = m->GetMoveBase();
        ASSERT_GT(base, 30.0f);
        const float move = c.move < 0.0f ? base + c.move : c.move;
        m->SetRemainingMove(move);
        // Sets the mark directly, without any picks. The bonus follows the mark and not the bit,
        // which the member already holds here.
        manager_->pending[0] = 1;
        manager_->Activate();
        manager_->Phase2Begin();
        const float expected = c.bound == 0 ? move + c.bonus : (c.bound > 0 ? base : 0.0f);
        EXPECT_FLOAT_EQ(m->GetRemainingMove(), expected) << c.bonus;
    }
}
