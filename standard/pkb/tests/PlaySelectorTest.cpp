// The play selector: candidates by situation kind with their roles, keeping the best two,
// sorting, and the sub-candidates with their actor slots.
#include <gtest/gtest.h>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlaySelector.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Takes the selector out of a fully set up system, but feeds it a hand-made snapshot instead of a
// simulated play. A test picks the situation kind, calls the selection steps directly and inspects
// the marks they leave in the availability table.
class PlaySelector : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        selector =
            dynamic_cast<PkbPlaySelector*>(system.GetRegistry().GetComponent(PkbPlaySelector::kId));
        ASSERT_NE(selector, nullptr);
        // The keepers' slots depend on the fixture squads, so they are looked up and not written
        // as numbers.
        keeper1 = system.GetMatchCore()->GetTeamState(1)->GetDefaultRoleSlot();
        keeper0 = system.GetMatchCore()->GetTeamState(0)->GetDefaultRoleSlot();
        record = PkbSnapshot::Template();
        record.serial = 7;
        record.side = 0;
        // Sides and teams carry the same numbers here, so keeper0 belongs to side 0 and keeper1 to
        // side 1 in the expected pairs.
        record.teamOfSide[0] = 0;
        record.teamOfSide[1] = 1;
        record.holder = {0, 9};
        // Everybody is active in both blocks, so a role stays empty because of marks, busy time or
        // the situation, not because a player is missing.
        for (int32_t slot = 0; slot < 11; ++slot) {
            record.decision.record.attack.slots[slot].active = 1;
            record.decision.record.defence.slots[slot].active = 1;
        }
        PkbPlaySelector::FillAvailability(&avail, nullptr, 0.0f);
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Writes the kind into the shared record, where it stays for later calls. The three nulls mean
    // there is no previous play to carry on from.
    PkbSelectorView View(int32_t kind) {
        record.decision.record.attack.situation = kind;
        return PkbPlaySelector::ViewOf(record, nullptr, nullptr, nullptr);
    }

    // Members are destroyed in reverse order, so the world, the squads and the random source,
    // whose address Start receives, all outlive the system.
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbPlaySelector* selector = nullptr;
    int32_t keeper0 = -1;
    int32_t keeper1 = -1;
    PkbSnapshot record{};
    PkbAvailabilityTable avail{};
    PkbPlayCandidateList list{};
};

}  // namespace

TEST_F(PlaySelector, NoPlayKindGivesNoCandidate) {
    // The list starts zeroed, so a kind of -1 in its first item shows that the call resets the
    // list even when it finds nothing.
    EXPECT_EQ(selector->CollectCandidates(&list, 2, &avail, View(-1)), 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.items[0].kind, -1);
    EXPECT_EQ(selector->CollectCandidates(nullptr, 2, &avail, View(0)), 0);
    EXPECT_EQ(selector->CollectCandidates(&list, 2, nullptr, View(0)), 0);
}

TEST_F(PlaySelector, ARequiredRoleWithNobodyFailsTheCandidateAndClearsItsMarks) {
    // Kind 3: the previous actor in slot 3, else possession kind 3, else a free attacking
    // keeper. None of them: no candidate, and no mark is left.
    ASSERT_GE(keeper0, 0);
    // Closes the last two ways of filling the role: the keeper is busy for too long and the
    // outcome type is 0. The first is closed already, as View passes no previous play.
    avail[0][keeper0].busy = 50.0f;  // busy beyond the window
    record.outcome.type = 0;
    EXPECT_EQ(selector->CollectCandidates(&list, 2, &avail, View(3)), 0);
    for (const auto& side : avail)
        for (const PkbAvailability& a : side)
            EXPECT_TRUE(PkbPlaySelector::IsUntaken(a));
    // A free keeper fills it.
    avail[0][keeper0].busy = 0.0f;
    ASSERT_EQ(selector->CollectCandidates(&list, 2, &avail, View(3)), 1);
    EXPECT_EQ(list.items[0].kind, 3);
    EXPECT_EQ(list.items[0].serial, 7);
    // The priority is unsigned: 4294967294, one below the largest value. Read as a signed number
    // it would be -2 and rank below everything.
    EXPECT_EQ(list.items[0].priority, 0xfffffffeu);
    EXPECT_EQ(list.items[0].roles[0].pair, (PkbPair{0, keeper0}));
    EXPECT_EQ(avail[0][keeper0].role, 0);
}

TEST_F(PlaySelector, KindZeroWithItsFirstRoleOnlyFillsTheOtherActorSlots) {
    ASSERT_EQ(selector->CollectCandidates(&list, 2, &avail, View(0)), 1);
    const PkbPlayCandidate& c = list.items[0];
    EXPECT_EQ(c.roles[0].role, 0);
    EXPECT_EQ(c.roles[0].pair, (PkbPair{0, 9}));
    // Role entries are packed, so the index is not the role number. Role 1 has no entry here, role
    // 2 moves up to index 1, and -1 ends the list.
    EXPECT_EQ(c.roles[1].role, 2);  // optional role 2: the other side's keeper
    EXPECT_EQ(c.roles[1].pair, (PkbPair{1, keeper1}));
    EXPECT_EQ(c.roles[2].role, -1);
    // Fills list.order, which the second half of this test sets by hand, before the sub-candidates
    // are built.
    PkbPlaySelector::SortCandidates(list.order, list.items, list.count);
    PkbSubCandidateList subs{};
    ASSERT_EQ(selector->BuildSubCandidates(&subs, 1, list, avail, View(0)), 1);
    const PkbSubCandidate& s = subs.items[0];
    EXPECT_EQ(s.code, 0);
    // Actors are packed as well, each naming its slot: role 0 goes to slot 1 and role 2 to slot 3.
    // Slot 4 would take role 1, which nobody holds, so the next entry reads 255.
    EXPECT_EQ(s.actors[0].slot, 1);
    EXPECT_EQ(s.actors[0].pair, (PkbPair{0, 9}));
    EXPECT_EQ(s.actors[1].slot, 3);
    EXPECT_EQ(s.actors[1].pair, (PkbPair{1, keeper1}));
    EXPECT_EQ(s.actors[2].slot, 255);  // slot 4's filler finds no marker
    EXPECT_EQ(s.target.reference, 255);
    // Only kind 0's first role: slot 3's filler takes the free keeper.
    PkbAvailabilityTable fresh;
    // A separate table is used because avail still carries the marks of the first candidate.
    PkbPlaySelector::FillAvailability(&fresh, nullptr, 0.0f);
    PkbPlayCandidate only{};
    ASSERT_TRUE(selector->BuildCandidate(&only, 0, 5, 0, &fresh, View(0)));
    only.roles[1] = kPkbNoSelectorRole;
    // Building the candidate marked the keeper as taken for role 2. With that role removed by
    // hand, the marks must go too, or the filler for slot 3 would not find him free.
    PkbPlaySelector::FillAvailability(&fresh, nullptr, 0.0f);
    PkbPlayCandidateList one{};
    one.count = 1;
    one.items[0] = only;
    one.order[0] = 0;
    ASSERT_EQ(selector->BuildSubCandidates(&subs, 1, one, fresh, View(0)), 1);
    EXPECT_EQ(subs.items[0].actors[1].slot, 3);
    EXPECT_EQ(subs.items[0].actors[1].pair, (PkbPair{1, keeper1}));
}

TEST_F(PlaySelector, AHigherThirdCandidateReplacesTheWorstAndMarksMoveDown) {
    PkbPlayCandidateList kept{};
    // The same state object goes into every KeepCandidate call on this list.
    PkbPlaySelector::KeepState state;
    auto candidate = [](uint32_t priority) {
        PkbPlayCandidate c{};
        c.kind = 0;
        c.priority = priority;
        for (PkbSelectorRole& r : c.roles)
            r = kPkbNoSelectorRole;
        return c;
    };
    // Candidates 0 (priority 5) and 1 (priority 3) mark players 1 and 2.
    avail[0][1] = {0, 0, 0, 0};
    avail[0][2] = {0, 0, 1, 0};
    ASSERT_TRUE(PkbPlaySelector::KeepCandidate(&kept, 2, candidate(5), &avail, &state));
    ASSERT_TRUE(PkbPlaySelector::KeepCandidate(&kept, 2, candidate(3), &avail, &state));
    // A third of lower priority is refused, its marks (index 2) cleared.
    avail[0][3] = {0, 0, 2, 1};
    EXPECT_FALSE(PkbPlaySelector::KeepCandidate(&kept, 2, candidate(2), &avail, &state));
    EXPECT_TRUE(PkbPlaySelector::IsUntaken(avail[0][3]));
    // One of higher priority replaces priority 3.
    avail[0][4] = {0, 0, 2, 1};
    // Priority 9 beats 3, so the candidate at index 1 leaves, 5 stays at index 0 and 9 takes index
    // 1. The old marks of index 1 have to go before index 2 becomes 1, or the two sets could not
    // be told apart. The items are not sorted by this.
    ASSERT_TRUE(PkbPlaySelector::KeepCandidate(&kept, 2, candidate(9), &avail, &state));
    ASSERT_EQ(kept.count, 2);
    EXPECT_EQ(kept.items[0].priority, 5u);
    EXPECT_EQ(kept.items[1].priority, 9u);
    EXPECT_TRUE(PkbPlaySelector::IsUntaken(avail[0][2]));  // the removed candidate's mark
    EXPECT_EQ(avail[0][1].candidate, 0);
    EXPECT_EQ(avail[0][4].candidate, 1);  // moved down one place

    // Sorting: highest first, equal priorities in their order.
    PkbPlayCandidate items[2] = {candidate(4), candidate(4)};
    // Order receives indexes and the items stay where they are: priorities 4 and 8 give 1, 0.
    // Starting from -1 shows that both places are written.
    int32_t order[2] = {-1, -1};
    PkbPlaySelector::SortCandidates(order, items, 2);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 1);
    items[1].priority = 8;
    PkbPlaySelector::SortCandidates(order, items, 2);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
}

TEST_F(PlaySelector, EveryKindHasOneVariantOfOneSubEntryAndTheHooksAddNothing) {
    // Covers the valid kinds 0 to 20. A sub-entry index at or past the variant's count gives null,
    // as does a second variant.
    for (int32_t kind = 0; kind < 21; ++kind) {
        const PkbPlaySelector::VariantEntry* e = PkbPlaySelector::GetVariantEntry(kind, 0);
        ASSERT_NE(e, nullptr) << kind;
        EXPECT_EQ(e->count, 1) << kind;
        EXPECT_NE(PkbPlaySelector::GetVariantSubEntry(kind, 0, 0), nullptr) << kind;
        EXPECT_EQ(PkbPlaySelector::GetVariantSubEntry(kind, 0, 1), nullptr) << kind;
        EXPECT_EQ(PkbPlaySelector::GetVariantSubEntry(kind, 0, 2), nullptr) << kind;
        EXPECT_EQ(PkbPlaySelector::GetVariantEntry(kind, 1), nullptr) << kind;
    }
    EXPECT_EQ(PkbPlaySelector::GetVariantEntry(21, 0), nullptr);
    EXPECT_EQ(PkbPlaySelector::GetVariantEntry(0, -1), nullptr);
    EXPECT_EQ(PkbPlaySelector::GetVariantSubEntry(0, 0, -1), nullptr);

    // The role that fills an actor slot: kind 0 is 1 <- 0, 4 <- 1, 3 <- 2; kind 4 puts role 3
    // in slot 6; kind 15 role 1 in slot 7.
    struct Role {
        int32_t kind, slot, role;
    };
    const Role roles[] = {{0, 1, 0}, {0, 4, 1}, {0, 3, 2},  {0, 2, -1}, {4, 6, 3},
                          {8, 3, 0}, {8, 6, 1}, {15, 7, 1}, {12, 6, 0}, {12, 8, -1}};
    for (const Role& r : roles)
        EXPECT_EQ(PkbPlaySelector::ActorRole(r.kind, 0, 0, r.slot), r.role)
            << r.kind << " " << r.slot;
    // Slot 1 gives role 0 in sub-entry 0, so the -1 comes from asking for sub-entry 1, which kind
    // 0 does not have.
    EXPECT_EQ(PkbPlaySelector::ActorRole(0, 0, 1, 1), -1);

    // The kind lists hold nothing; their class bytes and flags are the action layer's.
    const uint8_t classes[21] = {255, 255, 2, 3, 9, 9, 1, 8,   10, 0, 5,
                                 6,   6,   7, 4, 1, 2, 3, 255, 10, 11};
    for (int32_t c = 0; c < 21; ++c) {
        const PkbPlaySelector::KindList* list = PkbPlaySelector::GetKindList(c);
        ASSERT_NE(list, nullptr) << c;
        EXPECT_EQ(list->count, 0) << c;
        EXPECT_EQ(list->classByte, classes[c]) << c;
        EXPECT_EQ(list->flag, (c == 9 || c == 19 || c == 20) ? 0 : 1) << c;
    }
    EXPECT_EQ(PkbPlaySelector::GetKindList(21), nullptr);
    EXPECT_EQ(PkbPlaySelector::GetKindList(-1), nullptr);
    // Outside the loop, list is the fixture's empty candidate list again, not the loop's pointer
    // of the same name.
    EXPECT_FALSE(PkbPlaySelector::CallPredicate(0, 0, list));
    EXPECT_TRUE(PkbPlaySelector::CallPredicate(1, 0, list));
    EXPECT_FALSE(PkbPlaySelector::CallPredicate(2, 0, list));
}

TEST_F(PlaySelector, APreviousCandidateIsNeverCarriedOnAndLeavesNoMarks) {
    // The previous play: a kind-1 candidate of priority 7 mapped to its plan, whose players
    // {0, 9} and {1, 4} hold roles 0 and 1 of map entry 0; a second map entry names a
    // candidate that is not there.
    PkbSnapshot previous = PkbSnapshot::Template();
    // One before the serial 7 of the current record, so the two plays follow each other.
    previous.serial = 6;
    PkbSelectorBlock& sel = previous.selector;
    sel.plays.count = 1;
    sel.plays.items[0] = {3, 1, 0,
                          7, 1, {{0, {0, 9}}, {1, {1, 4}}, kPkbNoSelectorRole, kPkbNoSelectorRole}};
    sel.planMap.count = 2;
    // An entry gives the candidate index, the first plan and the number of plans. The second names
    // candidate 5 although only one is held.
    sel.planMap.entries[0] = {0, 0, 1};
    sel.planMap.entries[1] = {5, 1, 1};
    // The role table is indexed by side and slot and leads from a player back to his map entry.
    sel.roles[0][9].mapIndex = 0;
    sel.roles[0][9].role = 0;
    sel.roles[1][4].mapIndex = 0;
    sel.roles[1][4].role = 1;

    record.decision.record.attack.situation = 3;  // nobody for its role: no fresh candidate
    // Built without the View helper, which would pass no previous play.
    const PkbSelectorView v = PkbPlaySelector::ViewOf(record, &previous, &sel.roles, &sel.plays);
    PkbPlayCandidate c{};
    // Tries the valid entry, the one with the absent candidate, one past the count of 2, and a
    // negative index. The candidate starts zeroed, so -1 in kind and serial shows that a refusal
    // still resets it.
    for (int32_t e : {0, 1, 2, -1}) {
        EXPECT_FALSE(selector->ContinueCandidate(&c, e, 0, &avail, v)) << e;
        EXPECT_EQ(c.kind, -1) << e;
        EXPECT_EQ(c.serial, -1) << e;
    }
    EXPECT_TRUE(PkbPlaySelector::IsUntaken(avail[0][9]));
    EXPECT_TRUE(PkbPlaySelector::IsUntaken(avail[1][4]));

    record.decision.record.attack.situation = 0;  // the holder {0, 9} plays kind 0
    const PkbSelectorView fresh =
        PkbPlaySelector::ViewOf(record, &previous, &sel.roles, &sel.plays);
    // The result comes from the current record: kind 0 and serial 7, not the previous kind 1 with
    // priority 7. Only the holder is marked, and the earlier partner {1, 4} stays free.
    ASSERT_EQ(selector->CollectCandidates(&list, 2, &avail, fresh), 1);
    EXPECT_EQ(list.items[0].kind, 0);
    EXPECT_EQ(list.items[0].serial, 7);
    EXPECT_EQ(list.items[0].priority, 0xfffffffeu);
    EXPECT_EQ(avail[0][9].candidate, 0);
    EXPECT_EQ(avail[0][9].role, 0);
    EXPECT_TRUE(PkbPlaySelector::IsUntaken(avail[1][4]));
}
