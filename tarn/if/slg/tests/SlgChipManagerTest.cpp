/*
 * Drives the chip manager through view changes, updates and notifications, and checks which chips
 * end up in which of four parts groups. Most tests place units or objects in area 0, make a
 * manager, view the area, change the world and call Update(), then compare the groups with the
 * manager's records. The two are checked apart because a record can outlive its chip, and even its
 * unit. The last test needs no manager: it calls the map object queries directly over a table of
 * cases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/slg/SlgChipManager.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfUnitChip.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

using namespace slgiftest;

namespace {

// Adds a ready interface manager and four empty groups to the base fixture. The groups belong to
// this class, while the managers made by chips() hang under root_ and are not deleted here.
class SlgChipManagerTest : public ChipTest {
  protected:
    void SetUp() override {
        ChipTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so it has to be checked
        // here before root_ is used.
        if (HasFatalFailure())
            return;
        ifManager_ = new PostedManager(root_);
        // The manager becomes ready over several frames. The limit of 200 turns one that never
        // does into a failed assertion instead of an endless loop.
        for (int i = 0; i < 200 && !ifManager_->IsReady(); ++i)
            frame();
        ASSERT_TRUE(ifManager_->IsReady());
        for (auto& g : groups_)
            g = new IfPartsGroup(0, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // This also runs when SetUp() stopped early; the groups are then still null from their
        // initialiser, and deleting null does nothing.
        for (auto& g : groups_)
            delete g;
        ChipTest::TearDown();
    }
    SlgChipManager* chips() {
        auto* m = new SlgChipManager(root_);
        m->SetResource(sprite_, texture_.get());
        return m;
    }
    void view(SlgChipManager* m, int32_t area) {
        m->SetViewArea(area, groups_[0], groups_[1], groups_[2], groups_[3], nullptr);
    }
    // The unit ids of a group's chips (-1 for object chips).
    std::vector<int32_t> units(int g) {
        std::vector<int32_t> out;
        // Parts that are not unit chips are skipped, so a position in the result matches the
        // group's own index only when every part is one.
        for (int32_t i = 0; i < groups_[g]->GetEntryCount(); ++i)
            if (auto* c = dynamic_cast<SlgIfUnitChip*>(groups_[g]->GetEntryPart(i)))
                out.push_back(c->GetUnitId());
        return out;
    }
    SlgIfUnitChip* chipIn(int g, int32_t i) {
        // Gives null when the part is of another type, so tests check the group's content or count
        // before they use the result.
        return dynamic_cast<SlgIfUnitChip*>(groups_[g]->GetEntryPart(i));
    }
    // Indices into groups_, in the same order as view() passes the groups to SetViewArea().
    // Changing one side alone would make tests look in the wrong group.
    static constexpr int kAttach = 0, kStronghold = 1, kView = 2, kObject = 3;
    PostedManager* ifManager_ = nullptr;
    IfPartsGroup* groups_[4] = {};
};

TEST_F(SlgChipManagerTest, AnOwnUnitWalkingOutOfTheAreaLosesItsChip) {
    SlgUnit* u = unitAt(0, 0);
    SlgChipManager* m = chips();
    view(m, 0);
    EXPECT_EQ(units(kAttach), std::vector<int32_t>{u->GetUnitId()});
    EXPECT_EQ(m->FindUnitData(u->GetUnitId())->state, 1);
    // Viewing the area may post as well, so the list is emptied to leave only what the next
    // Update() posts.
    ifManager_->posted.clear();
    u->member->SetBattleAreaIndex(1);
    m->Update();
    EXPECT_TRUE(units(kAttach).empty());
    // The record stays after the chip is gone, with its state back from 1 to 0.
    EXPECT_EQ(m->FindUnitData(u->GetUnitId())->state, 0);
    EXPECT_EQ(ifManager_->posted, (std::vector<int32_t>{66, 83}));
}

TEST_F(SlgChipManagerTest, AnEnemyOutOfSightStaysWhereItWasLastSeen) {
    SlgUnit* e = unitAt(1, 0, 100, -320.0f, 320.0f);
    SlgChipManager* m = chips();
    view(m, 0);
    ASSERT_EQ(units(kAttach), std::vector<int32_t>{e->GetUnitId()});
    setStatus(e, 0x4);
    // The order matters: the notification comes while the unit still stands at -320, 320, and the
    // move after it must not show. A chip that followed the live position would fail the checks
    // below.
    m->NotifyLeaveSight(e);
    *e->GetPositionRef() = {100.0f, 0.0f, 0.0f, 1.0f};
    m->Update();
    EXPECT_TRUE(units(kAttach).empty());
    ASSERT_EQ(units(kView), std::vector<int32_t>{e->GetUnitId()});
    SlgIfUnitChip* c = chipIn(kView, 0);
    EXPECT_EQ(c->GetLayerScene(0), 5);
    // The chip stands where the unit left sight: the map's bottom left corner.
    EXPECT_FLOAT_EQ(c->GetPosition().x, 112.0f);
    EXPECT_FLOAT_EQ(c->GetPosition().y, 272.0f);
    EXPECT_EQ(m->FindUnitData(e->GetUnitId())->state, 2);
    // Seen again: back to the attach group.
    setStatus(e, 0);
    m->Update();
    EXPECT_TRUE(units(kView).empty());
    EXPECT_EQ(units(kAttach), std::vector<int32_t>{e->GetUnitId()});
    EXPECT_EQ(chipIn(kAttach, 0)->GetLayerScene(0), 0);
}

TEST_F(SlgChipManagerTest, AKnockedDownEnemyKeepsItsChipAfterItsUnitIsGone) {
    SlgUnit* e = unitAt(1, 0, 0);
    SlgChipManager* m = chips();
    view(m, 0);
    m->NotifyKnockedDown(e);
    SlgUnitSystem::GetInstance()->DetachUnit(e);
    // Proves that the chip checked below can only come from the manager's record, since the unit
    // can no longer be looked up.
    ASSERT_EQ(SlgFindUnit(e->GetUnitId()), nullptr);
    // Several updates, because a chip wrongly dropped for its missing unit might survive the first
    // one.
    for (int i = 0; i < 3; ++i)
        m->Update();
    ASSERT_EQ(units(kView), std::vector<int32_t>{e->GetUnitId()});
    EXPECT_EQ(chipIn(kView, 0)->GetLayerScene(0), 6);
    EXPECT_TRUE(units(kAttach).empty());
}

TEST_F(SlgChipManagerTest, AMementoKeepsExistingUnitsAndKnockedDownEnemies) {
    SlgUnit* own = unitAt(0, 0);
    SlgUnit* down = unitAt(1, 0, 0);
    SlgUnit* seen = unitAt(1, 0);
    SlgChipManager* a = chips();
    view(a, 0);
    a->NotifyKnockedDown(down);
    // Both enemies are about to lose their units, but only one is marked as knocked down. That
    // mark alone decides which of the two records survives the restore.
    a->NotifyLeaveSight(seen);
    SlgUnitSystem::GetInstance()->DetachUnit(down);
    SlgUnitSystem::GetInstance()->DetachUnit(seen);
    SlgChipUnitData* list = nullptr;
    int32_t count = 0;
    a->CreateMementoUnitData(&list, &count);
    // The memento still holds all three records, including the one that will be dropped; the
    // choice is made on restore.
    ASSERT_EQ(count, 3);
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(list[i].state, 0);
        // The list is one array whose records are also linked in order, the last one to null, so
        // restoring needs only the first pointer.
        EXPECT_EQ(list[i].next, i + 1 < count ? &list[i + 1] : nullptr);
    }
    SlgChipManager* b = chips();
    b->RestoreMementoUnitData(list);
    // The caller owns the array and frees it with delete[]. The lookups after this line show that
    // the second manager keeps records of its own.
    delete[] list;
    ASSERT_NE(b->FindUnitData(own->GetUnitId()), nullptr);
    ASSERT_NE(b->FindUnitData(down->GetUnitId()), nullptr);
    EXPECT_EQ(b->FindUnitData(seen->GetUnitId()), nullptr);
    EXPECT_EQ(b->FindUnitData(own->GetUnitId())->state, 0);
    EXPECT_EQ(b->FindUnitData(down->GetUnitId())->knockedDown, 1);
    EXPECT_EQ(b->GetUnitRecordCount(), 2);
    // The first update of a viewed area rebuilds their chips.
    view(b, 0);
    EXPECT_EQ(units(kAttach), std::vector<int32_t>{own->GetUnitId()});
    EXPECT_EQ(units(kView), std::vector<int32_t>{down->GetUnitId()});
}

TEST_F(SlgChipManagerTest, RecordsByBucketAndTheNegativeRemainder) {
    SlgUnit* negative = unitAt(0, 0);
    // In C++ the remainder of a negative number is negative or zero: -5 % 31 is -5, which is no
    // bucket index. Such a unit is expected to get neither a record nor a chip.
    negative->unitId = -5;
    // Ids 3, 34 and 65 share bucket 3: one head and a chain of two.
    SlgChipManager* m = chips();
    // The ids lie 31 apart, so each leaves 3: 34 - 31 and 65 - 62. Finding all three later means
    // walking the chain past its head.
    for (int32_t id : {3, 34, 65}) {
        SlgUnit* u = unitAt(1, 0);
        u->unitId = id;
        m->NotifyLeaveSight(u);
    }
    // Notifications alone create records, before any area has been viewed.
    EXPECT_EQ(m->GetUnitRecordCount(), 3);
    view(m, 0);
    EXPECT_EQ(m->FindUnitData(-5), nullptr);
    for (int32_t id : units(kAttach))
        EXPECT_NE(id, -5);
    for (int32_t id : {3, 34, 65})
        ASSERT_NE(m->FindUnitData(id), nullptr) << id;
}

TEST_F(SlgChipManagerTest, SideObjectsOfAnotherSideGetNoChip) {
    std::vector<int32_t> payload(12, 0);
    payload[11] = 1;  // byte 44: side 1
    object(401, 15, 0, payload);
    payload[11] = 0;
    SlgMapDataObject* own = object(402, 15, 0, payload);
    // This object has no side payload and is expected to get a chip all the same.
    object(403, 12, 0);
    SlgChipManager* m = chips();
    view(m, 0);
    m->Update();
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < groups_[kObject]->GetEntryCount(); ++i)
        ids.push_back(chipIn(kObject, i)->GetObjectId());
    // Sorted because the order of chips within the group is not part of what is tested.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{402, 403}));
    EXPECT_EQ(m->FindObjectData(402)->state, 2);
    // Leaving the viewed area takes its chip away.
    SlgMapDataServer::GetInstance()->MoveObjectToArea(own->instanceId, 1);
    m->Update();
    ASSERT_EQ(groups_[kObject]->GetEntryCount(), 1);
    EXPECT_EQ(chipIn(kObject, 0)->GetObjectId(), 403);
    // As with units, the object's record remains and only its state falls back to 0.
    EXPECT_EQ(m->FindObjectData(402)->state, 0);
}

TEST_F(SlgChipManagerTest, NoChipsBeforeARealAreaAndANegativeAreaStopsUpdates) {
    SlgUnit* u = unitAt(0, 0);
    SlgChipManager* m = chips();
    EXPECT_FALSE(m->IsUpdating());
    // A full frame passes with no area set, and the manager must leave even its records empty.
    frame();
    EXPECT_TRUE(units(kAttach).empty());
    EXPECT_EQ(m->FindUnitData(u->GetUnitId()), nullptr);
    view(m, 0);
    EXPECT_TRUE(m->IsUpdating());
    view(m, -1);
    EXPECT_FALSE(m->IsUpdating());
    // A negative area only stops the updates; the last real area is still the one reported.
    EXPECT_EQ(m->GetViewArea(), 0);
}

TEST_F(SlgChipManagerTest, ComingBackToAnAreaShowsItsLastSeenChipsAgain) {
    SlgUnit* e = unitAt(1, 0);
    SlgChipManager* m = chips();
    view(m, 0);
    setStatus(e, 0x4);
    m->NotifyLeaveSight(e);
    m->Update();
    ASSERT_EQ(units(kView), std::vector<int32_t>{e->GetUnitId()});
    // Viewing another area empties the group but must keep the last-seen record, because the
    // return to area 0 rebuilds the chip from it without a separate Update() call.
    view(m, 1);
    EXPECT_TRUE(units(kView).empty());
    view(m, 0);
    ASSERT_EQ(units(kView), std::vector<int32_t>{e->GetUnitId()});
    EXPECT_EQ(chipIn(kView, 0)->GetLayerScene(0), 5);
}

TEST_F(SlgChipManagerTest, AStrongholdChangingHandsRefreshesItsChipAndPosts65) {
    SlgMapDataObject* s = stronghold(410, 0, 2, 0, 0);
    SlgChipManager* m = chips();
    view(m, 0);
    ASSERT_EQ(groups_[kStronghold]->GetEntryCount(), 1);
    EXPECT_EQ(chipIn(kStronghold, 0)->GetLayerMotion(0), 0);  // own
    ifManager_->posted.clear();
    setOwner(s, 1);
    m->Update();
    EXPECT_EQ(chipIn(kStronghold, 0)->GetLayerMotion(0), 1);
    EXPECT_EQ(ifManager_->posted, std::vector<int32_t>{65});
    // Nothing changed since the last update, so the list must still hold a single 65: the post
    // follows a change of owner, not each update.
    m->Update();
    EXPECT_EQ(ifManager_->posted, std::vector<int32_t>{65});
}

TEST_F(SlgChipManagerTest, EveryStrongholdOfTheAreaShowsItsChip) {
    stronghold(410, 0, 2, 0, -1);
    stronghold(411, 0, 0, 1, 0);
    SlgChipManager* m = chips();
    view(m, 0);
    // A stronghold has a chip in both groups, so two strongholds give two entries in each.
    for (int g : {kStronghold, kObject}) {
        ASSERT_EQ(groups_[g]->GetEntryCount(), 2) << g;
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_FALSE(chipIn(g, i)->HasFlag(kIfClosed)) << g << " " << i;
    }
    // Nobody's stronghold in state 2 draws the no-side owner look and state look 1.
    SlgIfUnitChip* s = chipIn(kStronghold, chipIn(kStronghold, 0)->GetObjectId() == 410 ? 0 : 1);
    ASSERT_EQ(s->GetObjectId(), 410);
    EXPECT_EQ(s->GetLayerScene(0), 10);
    // Layer 0 shows the owner by its motion: 0 for the own side, 1 for the other and 2 for nobody.
    // Layer 2 shows the state separately.
    EXPECT_EQ(s->GetLayerMotion(0), 2);
    EXPECT_EQ(s->GetLayerScene(2), 11);
    EXPECT_EQ(s->GetLayerMotion(2), 1);
}

// The map object tests: categories from the object, state and value words from its record.
TEST_F(SlgChipManagerTest, MapObjectTestsReadTheCategoryAndTheRecordsWords) {
    // The active phase picks influence 0, whose side is set to 0, so a stronghold counts as the
    // active side's only when its owner is 0.
    slg_->GetSlice()->activePhase = 0;
    slg_->battleInfo.influences[0].side = 0;
    const int32_t side = SlgIfGetActivePhaseSide();
    ASSERT_EQ(side, 0);
    // One row holds an object and the answer expected from every query, so each query is also
    // checked against categories it must reject. An owner of -1 is a real value, nobody, which is
    // why -2 is the mark for leaving the byte alone.
    struct Case {
        uint8_t category;
        std::vector<int32_t> words;
        int8_t owner;  // record byte 28; -2 leaves it 0
        int state0, state1, state2, active, c1s1, c1s2;
        int32_t value67;
    } const cases[] = {
        {2, {0}, 0, 1, 0, 0, 1, 0, 0, 0},    {2, {1}, 1, 0, 1, 0, 0, 0, 0, 0},
        {2, {2}, -1, 0, 0, 1, 0, 0, 0, 0},  // nobody's stronghold
        {1, {1}, -2, 0, 0, 0, 0, 1, 0, 0},   {1, {2}, -2, 0, 0, 0, 0, 0, 1, 0},
        {6, {42}, -2, 0, 0, 0, 0, 0, 0, 42}, {7, {-3}, -2, 0, 0, 0, 0, 0, 0, -3},
        {7, {}, -2, 0, 0, 0, 0, 0, 0, 0},  // no record word
        {3, {42}, -2, 0, 0, 0, 0, 0, 0, 0},
    };
    int32_t id = 900;
    for (const Case& c : cases) {
        // Names the failing row as category times 100 plus the first word, or minus 1 without
        // words: category 6 with 42 gives 642, and category 7 without a word gives 699.
        SCOPED_TRACE(int(c.category) * 100 + (c.words.empty() ? -1 : c.words[0]));
        // Objects of earlier rows stay in place, so every row takes a new id, starting at 901.
        SlgMapDataObject* o = object(++id, c.category, 0, c.words);
        ASSERT_NE(o, nullptr);
        if (c.owner != -2)
            setOwner(o, c.owner);
        EXPECT_EQ(SlgIfIsStrongholdState0(o), c.state0);
        EXPECT_EQ(SlgIfIsStrongholdState1(o), c.state1);
        EXPECT_EQ(SlgIfIsStrongholdState2(o), c.state2);
        EXPECT_EQ(SlgIfIsActivePhaseStronghold(o), c.active);
        EXPECT_EQ(SlgIfIsCategory1State1(o), c.c1s1);
        EXPECT_EQ(SlgIfIsCategory1State2(o), c.c1s2);
        EXPECT_EQ(SlgIfGetCategory67Value(o), c.value67);
    }
    // The list compiles only while these functions share one signature. Each must answer 0 for a
    // null object.
    for (auto* f : {&SlgIfIsStrongholdState0, &SlgIfIsActivePhaseStronghold,
                    &SlgIfIsCategory1State1, &SlgIfIsCategory1State2})
        EXPECT_EQ((*f)(nullptr), 0);
    EXPECT_EQ(SlgIfGetCategory67Value(nullptr), 0);
}

}  // namespace
