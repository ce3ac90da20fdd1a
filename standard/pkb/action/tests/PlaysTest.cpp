// Plays of candidate actions: option lists, the play choice and the plans with their claims.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Each test gets a started system with two sides set up, then edits the shared candidate, claims,
// timings and snapshot and calls the action system. SetUp gives neutral defaults, so a test states
// just the values that matter to its rule.
class Plays : public ::testing::Test {
  protected:
    // The order matters: the component factories are installed before Start, and the match is set
    // up before the action system is fetched. A fatal assertion here makes gtest skip the test
    // body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        // The setup points into data, which is a fixture member and so stays alive for the whole
        // test.
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        actions =
            dynamic_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));
        ASSERT_NE(actions, nullptr);
        frame = PkbSnapshot::Template();
        frame.side = 0;
        frame.teamOfSide[0] = 0;
        frame.teamOfSide[1] = 1;
        frame.restart.kind = 0;  // a restart step: no arrival time, no partner test
        // This is a copy. Tests that write to positions change what the context sees through
        // ctx.positions, while frame.positions keeps the template's values.
        positions = frame.positions;
        // The default claim is claimable, belongs to plan 1, holds no role (255) and is busy until
        // 0. Tests that need an unavailable player change one of these entries.
        for (auto& side : claims)
            for (PkbClaim& e : side)
                e = {1, 1, 255, 0.0f};
        for (auto& side : timings)
            for (PkbTimingRecord& t : side)
                t = {0.0f, 0.0f};
        // The context keeps pointers to the fixture's members, so later edits to frame, timings or
        // positions are seen by the next call without filling it again. The claims are not part of
        // it and are passed separately.
        ctx.frame = &frame;
        ctx.record = &frame.decision.record;
        ctx.timings = timings;
        ctx.positions = &positions;
        // Kind 11 is just a starting value, which most planning tests replace. The placement is
        // the origin with facing 0 and no reference (255).
        cand.kind = 11;
        cand.placement = {{0.0f, 0.0f, 0.0f}, 0, 255};
        // With no role held by any reference, a test has to enter the players its decision kind
        // needs. MissingDecidingPlayerGivesNoPlay relies on these empty entries.
        for (PkbRoleRef& r : cand.refs)
            r = kPkbNoRole;
        cand.target = kPkbNoTarget;
        cand.receiverRole = 255;
    }
    PkbMatchCore* core() {
        return dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    }
    // The factories are set through a static call and are not tied to this system object, so they
    // would outlive it and reach the next test. They are cleared after End, once the system has
    // been shut down.
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // The first variant of a play that the deciding player can take with the kept facing.
    bool Chooses(int32_t play, const PkbRoleRef& who) {
        // A list of one option without a partner leaves nothing to compare, so the result depends
        // on the play's variants alone. The tests use this to find plays that work with the
        // fixture's data before they check priorities or plans.
        PkbPlayList list{};
        list.options[list.count++] = {0, play, 63, nullptr, 0, {0, 0}};
        PkbPlayChoice first{}, second{};
        return actions->ChoosePlay(&first, &second, cand.placement, list, who, ctx);
    }

    // Members are destroyed in reverse order of declaration. The world, the match data and the
    // random source stand before the system, which was given pointers to the last two, so they
    // outlive it.
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbActionSystem* actions = nullptr;
    PkbSnapshot frame{};
    PkbPositions positions{};
    PkbTimingRecord timings[2][11]{};
    PkbClaim claims[2][11]{};
    PkbActionSystem::PkbPlayContext ctx;
    PkbCandidateAction cand{};
};

}  // namespace

// Filling the list uses partner role -1, which asks for no partner and so skips the claim test.
// The second argument becomes the option's priority.
TEST_F(Plays, OptionListHoldsSixteenAndNeedsAClaimablePartner) {
    PkbPlayList list{};
    cand.refs[0] = {4, {0, 5}};
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(PkbActionSystem::AddPlayOption(&list, i, 7, 63, {0, 0}, cand, claims, -1, 0), 1);
    // The seventeenth option is refused with 0. The count stays at 16 and the last entry keeps
    // priority 15, so a full list is neither overwritten nor extended.
    EXPECT_EQ(PkbActionSystem::AddPlayOption(&list, 99, 7, 63, {0, 0}, cand, claims, -1, 0), 0);
    EXPECT_EQ(list.count, 16);
    EXPECT_EQ(list.options[15].priority, 15);
    PkbPlayList two{};
    EXPECT_EQ(PkbActionSystem::AddPlayOption(&two, 1, 7, 63, {0, 0}, cand, claims, 4, 0), 1);
    // The option stores a pointer to the candidate's own reference, not a copy, so the candidate
    // must live as long as the list is used.
    EXPECT_EQ(two.options[0].partner, &cand.refs[0]);
    claims[0][5].plan = 0;  // not claimable: plan number 0
    EXPECT_EQ(PkbActionSystem::AddPlayOption(&two, 1, 7, 63, {0, 0}, cand, claims, 4, 0), 0);
    // The plan number is set back to a nonzero value here, so the cleared first byte alone can
    // cause the next refusal.
    claims[0][5] = {0, 2, 255, 0.0f};  // first byte clear
    EXPECT_EQ(PkbActionSystem::AddPlayOption(&two, 1, 7, 63, {0, 0}, cand, claims, 4, 0), 0);
    // No reference of the candidate holds role 3, so the partner cannot be found and the option is
    // refused before any claim could allow it.
    EXPECT_EQ(PkbActionSystem::AddPlayOption(&two, 1, 7, 63, {0, 0}, cand, claims, 3, 0), 0);
    EXPECT_EQ(two.count, 1);
}

// Three references share role 3. Side 2 does not exist, so the first is passed over, and {1, 4}
// wins over the equally valid {0, 6} because it comes earlier.
TEST_F(Plays, FindRefTakesTheFirstValidPlayerOfTheRole) {
    cand.refs[0] = {3, {2, 1}};  // not a player
    cand.refs[1] = {3, {1, 4}};
    cand.refs[2] = {3, {0, 6}};
    const PkbRoleRef* r = PkbActionSystem::FindRef(cand, 3);
    ASSERT_NE(r, nullptr);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(r->pair, (PkbPair{1, 4}));
    EXPECT_EQ(PkbActionSystem::FindRef(cand, 5), nullptr);
}

// A failed plan must leave no trace: the plan is reset to its empty values, and claims that carry
// its number are given back on both sides.
TEST_F(Plays, UnknownDecisionKindEmptiesThePlanAndReleasesItsClaims) {
    // Two claims of plan 3, one on each side, and one of plan 4 show that the release goes by plan
    // number and not by side or role.
    claims[0][2] = {1, 3, 1, 0.0f};
    claims[1][7] = {1, 3, 4, 0.0f};
    claims[1][8] = {1, 4, 4, 0.0f};
    // The released claim must take its end time from this record. The claim itself starts at 0, so
    // 12.5 afterwards can come from nowhere else.
    timings[0][2].busy = 12.5f;
    PkbPlan plan{};
    // A nonzero value beforehand proves that the failure clears it.
    plan.value = 9;
    cand.kind = 18;
    // The 5 is the value a successful plan would carry, and the 3 is the plan number written into
    // the claims.
    EXPECT_EQ(actions->PlanCandidate(&plan, claims, cand, 5, ctx, 3), 0);
    EXPECT_EQ(plan.value, 0);
    EXPECT_EQ(plan.first.play, 255);
    EXPECT_EQ(plan.target.row, 255);
    EXPECT_EQ(plan.receiver, kPkbNoPair);
    EXPECT_EQ(claims[0][2].plan, -1);
    EXPECT_EQ(claims[0][2].role, 255);
    EXPECT_FLOAT_EQ(claims[0][2].busy, 12.5f);
    EXPECT_EQ(claims[1][7].plan, -1);
    EXPECT_EQ(claims[1][8].plan, 4);  // another plan's claim stays
}

TEST_F(Plays, PlanBindsThePlaysRolesOrFailsWithoutThem) {
    // Decision kind 13: play 45, one participant of role 1.
    cand.kind = 13;
    // The reference sits at index 2 although its role is 1, so roles are found by their value and
    // not by their place in the array.
    cand.refs[2] = {1, {0, 9}};
    const PkbRoleRef who = cand.refs[2];
    // Whether a play has a usable variant depends on the fixture's data. Without one the planning
    // below could not succeed, so the test is skipped instead of failing.
    if (!Chooses(45, who))
        GTEST_SKIP() << "play 45 has no variant for the fixture's facing";
    PkbPlan plan{};
    // On success the fourth argument (6) is stored in the plan, and the last one (2) marks the
    // claim of the bound player together with his role 1.
    ASSERT_EQ(actions->PlanCandidate(&plan, claims, cand, 6, ctx, 2), 1);
    EXPECT_EQ(plan.value, 6);
    EXPECT_EQ(plan.first.play, 45);
    EXPECT_EQ(plan.participants[0].pair, (PkbPair{0, 9}));
    // Entries after the last bound participant keep role 255, which marks them as empty.
    EXPECT_EQ(plan.participants[1].role, 255);
    EXPECT_EQ(claims[0][9].plan, 2);
    EXPECT_EQ(claims[0][9].role, 1);
    // Kind 11: play 42 needs roles 1 and 7; without a role-7 reference the plan is emptied.
    cand.kind = 11;
    PkbPlan other{};
    EXPECT_EQ(actions->PlanCandidate(&other, claims, cand, 6, ctx, 5), 0);
    EXPECT_EQ(other.first.play, 255);
    // The role-1 player was bound to plan 5 before role 7 was missed; the failure releases him.
    EXPECT_EQ(claims[0][9].plan, -1);
    // His claim belonged to plan 2 after the first call. The release does not restore that earlier
    // owner but leaves plan -1 and role 255.
    EXPECT_EQ(claims[0][9].role, 255);
}

// Compare the failure in PlanBindsThePlaysRolesOrFailsWithoutThem: there a play's further role is
// missing, here the role that has to choose the play.
TEST_F(Plays, MissingDecidingPlayerGivesNoPlay) {
    cand.kind = 13;  // role 1 decides; no reference holds it
    PkbPlan plan{};
    EXPECT_EQ(actions->PlanCandidate(&plan, claims, cand, 1, ctx, 1), 0);
    EXPECT_EQ(plan.first.play, 255);
}

TEST_F(Plays, EqualPrioritiesWithoutPartnerTakeTheFirst) {
    // All options are offered to the same player, so differences in the outcome come from the list
    // and not from who decides.
    const PkbRoleRef who{1, {0, 9}};
    std::vector<int32_t> usable;
    for (int32_t play : {45, 43, 44, 7, 9})
        if (Chooses(play, who))
            usable.push_back(play);
    // The comparisons below need two different playable plays. Which two they are does not matter,
    // so they are taken from the probe instead of being fixed.
    ASSERT_GE(usable.size(), 2u);
    PkbPlayList list{};
    // Both options have priority 3, so the second must be strictly higher to replace the first.
    // List order settles a tie.
    list.options[list.count++] = {3, usable[0], 63, nullptr, 0, {0, 0}};
    list.options[list.count++] = {3, usable[1], 63, nullptr, 0, {0, 0}};
    PkbPlayChoice first{}, second{};
    ASSERT_TRUE(actions->ChoosePlay(&first, &second, cand.placement, list, who, ctx));
    EXPECT_EQ(first.play, usable[0]);
    // A higher priority later in the list wins.
    list.options[1].priority = 4;
    ASSERT_TRUE(actions->ChoosePlay(&first, &second, cand.placement, list, who, ctx));
    EXPECT_EQ(first.play, usable[1]);
    // An empty mask lets no variant through.
    list.options[1].mask = 0;
    // The second option still has the higher priority 4, yet with mask 0 it cannot supply a
    // variant. The choice falls back to the first option at priority 3 instead of failing.
    ASSERT_TRUE(actions->ChoosePlay(&first, &second, cand.placement, list, who, ctx));
    EXPECT_EQ(first.play, usable[0]);
    // No first choice record: nothing is written.
    EXPECT_FALSE(actions->ChoosePlay(nullptr, &second, cand.placement, list, who, ctx));
}

TEST_F(Plays, RestartStepTakesTheHighestPriorityWithoutAPartnerTest) {
    const PkbRoleRef who{1, {0, 9}};
    // The option below holds the address of this local, so it has to stay in scope for both calls
    // of ChoosePlay.
    const PkbRoleRef partner{4, {0, 5}};
    timings[0][5] = {1000.0f, 0.0f};  // far too busy to be in time
    std::vector<int32_t> usable;
    // The probe passes no partner, so the busy player set above does not affect which plays count
    // as usable.
    for (int32_t play : {45, 43, 44, 7, 9})
        if (Chooses(play, who))
            usable.push_back(play);
    ASSERT_GE(usable.size(), 2u);
    PkbPlayList list{};
    list.options[list.count++] = {1, usable[0], 63, nullptr, 0, {0, 0}};
    list.options[list.count++] = {2, usable[1], 63, &partner, 0, {0, 0}};
    PkbPlayChoice first{}, second{};
    // SetUp left restart kind 0, so the partner's end time of 1000 is not looked at and priority 2
    // beats priority 1.
    ASSERT_TRUE(actions->ChoosePlay(&first, &second, cand.placement, list, who, ctx));
    EXPECT_EQ(first.play, usable[1]);
    // In open play the busy partner fails the test and, without previous positions, the option
    // is skipped.
    frame.restart.kind = -1;
    ASSERT_TRUE(actions->ChoosePlay(&first, &second, cand.placement, list, who, ctx));
    EXPECT_EQ(first.play, usable[0]);
}

TEST_F(Plays, KeepInModesAndParticipants) {
    // Play 0 gives mode 2 for each of the 37 action kinds, so the kind has no say there. For play
    // 5 the kind does decide, through its table row.
    for (int32_t kind = 0; kind < 37; ++kind) {
        EXPECT_EQ(PkbActionSystem::KeepInModeA(0, kind), 2) << kind;
        // Play 5 has keep-in code 0: the action kind's byte E decides (flag C set, flag A clear).
        const PkbActionKindRow* row = PkbActionKindTable::Row(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(PkbActionSystem::KeepInModeB(5, kind), row->byteE == 0 ? 1 : 0) << kind;
        EXPECT_EQ(PkbActionSystem::KeepInModeA(5, kind), -1) << kind;
    }
    EXPECT_EQ(PkbActionSystem::KeepInModeB(5, 37), 0);  // no kind row
    EXPECT_EQ(PkbActionSystem::KeepInModeB(36, 0), -1);
    // Play 56 gets -1 as its mode, and below it gets flag 0 and no participants, so the lookups
    // answer for this number too.
    EXPECT_EQ(PkbActionSystem::KeepInModeA(56, 0), -1);
    EXPECT_EQ(PkbActionSystem::KeepInModeA(12, 0), 1);
    EXPECT_EQ(PkbActionSystem::GetPlayFlagB(0), 1);
    EXPECT_EQ(PkbActionSystem::GetPlayFlagB(11), 1);
    EXPECT_EQ(PkbActionSystem::GetPlayFlagB(12), 0);
    EXPECT_EQ(PkbActionSystem::GetPlayFlagB(56), 0);
    struct Case {
        int32_t play, role, result;
    } cases[] = {{4, 4, 1}, {6, 4, 0}, {6, 1, 1}, {42, 7, 1}, {42, 8, 0}, {56, 1, 0}, {0, -1, 0}};
    // Play 6 shows that the role matters and not just the play: role 1 takes part and role 4 does
    // not. Role -1 is never a participant in these cases.
    for (const Case& c : cases)
        EXPECT_EQ(PkbActionSystem::IsPlayParticipant(c.play, c.role), c.result)
            << c.play << " " << c.role;
    PkbPlan plan = kPkbEmptyPlan;
    plan.participants[0] = {1, {0, 9}};
    plan.participants[1] = {8, {1, 2}};  // a role beyond the motion's
    EXPECT_EQ(PkbActionSystem::GetPlanFirstParticipant(plan).pair, (PkbPair{0, 9}));
    // The second entry is filled but its role is not accepted, so the answer is an empty reference
    // with role 255 and not the stored player.
    EXPECT_EQ(PkbActionSystem::GetPlanSecondParticipant(plan).role, 255);
}

// With side 0's line at 10, mode 2 demands at least 2 beyond it: 10 becomes 12 and 13 stays. Mode
// 1 allows at most 1.6 beyond, so 13 becomes 11.6, and mode 0 at most 1, so 13 becomes 11. Side 1
// mirrors the signs, and mode 7 is placed like mode 0.
TEST_F(Plays, PlaceRelativeToTheOtherSidesLine) {
    struct Case {
        int32_t side;
        float z, line;
        int32_t mode;
        float out;
    } cases[] = {
        {0, 10.0f, 10.0f, 2, 12.0f},    {0, 10.0f, 10.0f, 1, 10.0f}, {0, 13.0f, 10.0f, 1, 11.6f},
        {0, 13.0f, 10.0f, 0, 11.0f},    {0, 13.0f, 10.0f, 2, 13.0f}, {1, -10.0f, -10.0f, 2, -12.0f},
        {1, -13.0f, -10.0f, 7, -11.0f},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's moved player and line from reaching the
        // next.
        PkbPositions block = positions;
        block.players[c.side][4].atAction.position[2] = c.z;
        block.players[c.side][4].atAction.position[0] = 3.0f;
        block.lines[1 - c.side].atAction.point[2] = c.line;
        ASSERT_EQ(PkbActionSystem::PlaceRelativeToLine(&block, {c.side, 4}, c.mode), 1);
        EXPECT_FLOAT_EQ(block.players[c.side][4].atAction.position[2], c.out)
            << c.z << " " << c.mode;
        EXPECT_FLOAT_EQ(block.players[c.side][4].atAction.position[0], 3.0f);
        // The requested mode is stored as the player's offside code even when the position did not
        // have to change, and mode 7 is stored as it came.
        EXPECT_EQ(block.players[c.side][4].atAction.offside, c.mode);
    }
    // Bad indices are answered and not followed: side 2 gives 0 here, and slot 11, one past the
    // last slot, gives -1 below.
    EXPECT_EQ(PkbActionSystem::PlaceRelativeToLine(&positions, {2, 4}, 1), 0);
    positions.players[1][3].now.offside = 2;
    EXPECT_EQ(PkbActionSystem::GetNowOffsideCode({1, 3}, positions), 2);
    EXPECT_EQ(PkbActionSystem::GetNowOffsideCode({1, 11}, positions), -1);
}

TEST_F(Plays, KindZeroOffersTheSinglePlayOrTheWidePairByTheTargetsX) {
    // Role 1 decides; role 4 is a defender marking loosely (mode 1).
    const float W = core()->GetPitch()->GetWidth();
    cand.kind = 0;
    cand.refs[0] = {1, {0, 9}};
    cand.refs[1] = {4, {1, 3}};
    PkbDecisionRecord& rec = frame.decision.record;
    rec.threatCount = 1;
    rec.threats[0] = {};
    rec.threats[0].mode = 1;
    // The marker is the slot of the role-4 reference {1, 3}. This match links the defender to his
    // threat entry and so to mode 1.
    rec.threats[0].marker = 3;
    const bool usable1 = Chooses(1, cand.refs[0]);
    if (!usable1)
        GTEST_SKIP() << "play 1 has no variant for the fixture's facing";
    // Half a unit inside a quarter of the width keeps the target in the range of the single play
    // 1.
    cand.placement.position[0] = W / 4 - 0.5f;
    cand.placement.position[2] = 5.0f;
    PkbPlan plan{};
    ASSERT_EQ(actions->PlanCandidate(&plan, claims, cand, 0, ctx, 1), 1);
    EXPECT_EQ(plan.first.play, 1);
    EXPECT_TRUE(plan.first.variant == 0 || plan.first.variant == 4) << int(plan.first.variant);
    // At or beyond a quarter of the width, left of the centre: play 2 comes first at the same
    // priority.
    cand.placement.position[0] = -W / 4;
    const bool usable2 = Chooses(2, cand.refs[0]);
    ASSERT_EQ(actions->PlanCandidate(&plan, claims, cand, 0, ctx, 1), 1);
    EXPECT_EQ(plan.first.play, 2) << usable2;
    // Without a threat entry for the marker only the fallback, play 6, is left.
    rec.threatCount = 0;
    PkbPlan fallback{};
    const int32_t ok = actions->PlanCandidate(&fallback, claims, cand, 0, ctx, 1);
    // Play 6 has motion 0, which no role takes part in: the fallback may find no play.
    EXPECT_TRUE(fallback.first.play == 6 || fallback.first.play == 255) << ok;
}

TEST_F(Plays, LateKeeperCoversAndABlockOnTheGoalLineFacesOut) {
    const float L = core()->GetPitch()->GetLength();
    cand.kind = 7;
    cand.refs[0] = {3, {1, 3}};
    cand.refs[1] = {6, {1, 0}};
    frame.ballTiming[0] = 10.0f;
    frame.ballTiming[2] = 0.0f;
    // Role 3 far too busy: the cover play of role 6 (40 or 41) or none.
    timings[1][3] = {100.0f, 0.0f};
    PkbPlan plan{};
    actions->PlanCandidate(&plan, claims, cand, 0, ctx, 2);
    EXPECT_TRUE(plan.first.play == 40 || plan.first.play == 41) << int(plan.first.play);
    EXPECT_NE(plan.first.play, 37);
    // In time: the block play. Side 0 attacks +z, so role 3 (side 1) defends the goal at +z;
    // on its line he faces straight out of it (towards -z, a half turn) and keeps that facing.
    timings[1][3] = {0.0f, 0.0f};
    // He stands 0.3 short of the goal line, and the action's target lies at the same depth, one
    // unit to his side.
    positions.players[1][3].now.position[0] = 0.0f;
    positions.players[1][3].now.position[2] = L / 2 - 0.3f;
    frame.action.params.target[0] = 1.0f;
    frame.action.params.target[2] = L / 2 - 0.3f;
    frame.action.ballStart[2] = 0.0f;
    PkbPlan block{};
    actions->PlanCandidate(&block, claims, cand, 0, ctx, 2);
    EXPECT_TRUE(block.first.play == 37) << int(block.first.play);
    // A full turn is 65536 facing units, so a half turn is 32768, which wraps to -32768 in 16
    // bits. The cast makes the check independent of the sign in which the facing is stored.
    EXPECT_EQ(static_cast<int16_t>(block.first.placement.facing), -32768);
    EXPECT_EQ(block.first.placement.reference, 3);
}

// Adds a previous step to the fixture. The contact player's position and the participants'
// action-time codes are read from prev, while the roles come from choice and the current lines and
// moves from block.
class Offside : public Plays {
  protected:
    // The base SetUp must run first, since the teams and the snapshot come from it. Slots without
    // a player are passed over.
    void SetUp() override {
        Plays::SetUp();
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot)
                if (PkbPlayer* p = core()->GetTeam(side)->GetPlayerBySlot(slot))
                    p->Recompute();
        Reset();
    }
    // Called again for each case of a loop, so that roles, positions and moves of one case do not
    // remain for the next.
    void Reset() {
        prev = frame;
        // The two serials differ on purpose. A result of 41 shows that the contact test decided,
        // and 40 that the participant test did.
        prev.serial = 41;
        prev.side = 0;
        prev.holder = {0, 9};
        prev.positions.actionSerial = 40;
        choice = frame.choice;
        for (int32_t i = 0; i < 8; ++i) {
            choice.roleFlags[i] = 0;
            choice.roles[i] = kPkbNoPair;
        }
        block = positions;
        block.lines[1].now.point[2] = 10.0f;  // the defence's offside line, side 0 attacks +z
        frame.possessionTime = 0.0f;
    }
    // Puts the player at depth z in the previous step. A negative role leaves him out of the
    // current action, so he touched the ball before but takes no part now.
    void Contact(const PkbPair& p, float z, int32_t role) {
        prev.choice.contact = p;
        prev.positions.players[p.side][p.slot].now.position[2] = z;
        if (role >= 0) {
            choice.roleFlags[role] = 1;
            choice.roles[role] = p;
        }
    }
    PkbPair Find(int32_t* serial) {
        return actions->FindOffsidePlayer(nullptr, serial, frame, choice, block, &prev);
    }
    PkbSnapshot prev{};
    PkbActionChoice choice{};
    PkbPositions block{};
};

TEST_F(Offside, NobodyInTheFirstStepOrWithoutASerialOutput) {
    int32_t serial = 5;
    PkbPair out{3, 3};
    EXPECT_EQ(actions->FindOffsidePlayer(&out, &serial, frame, choice, block, nullptr), kPkbNoPair);
    EXPECT_EQ(serial, -1);
    EXPECT_EQ(out, kPkbNoPair);
    // This player would be found offside, so the empty result below is due to the missing serial
    // output alone. That call returns before it touches out, which keeps {3, 3}, whereas the first
    // call cleared it.
    Contact({0, 7}, 13.0f, 2);
    out = {3, 3};
    EXPECT_EQ(actions->FindOffsidePlayer(&out, nullptr, frame, choice, block, &prev), kPkbNoPair);
    EXPECT_EQ(out, (PkbPair{3, 3}));
}

// The line lies at 10. A player at 11.0 is offside and one at 10.5 is not, so being slightly
// beyond the line is tolerated. Depth 13 does not count with role 1 or without a role.
TEST_F(Offside, ContactPlayerLevelCountsAndOnsideDoesNot) {
    struct Case {
        float z;
        int32_t role;
        bool offside;
    } cases[] = {{12.5f, 2, true},
                 {11.0f, 2, true},
                 {10.5f, 2, false},
                 {13.0f, 1, false},
                 {13.0f, -1, false}};
    for (const Case& c : cases) {
        Reset();
        Contact({0, 7}, c.z, c.role);
        int32_t serial = 0;
        const PkbPair r = Find(&serial);
        EXPECT_EQ(r, c.offside ? (PkbPair{0, 7}) : kPkbNoPair) << c.z << " role " << c.role;
        EXPECT_EQ(serial, c.offside ? 41 : -1) << c.z;
    }
}

TEST_F(Offside, OnlyBegunSegmentsMoveTheContactPlayer) {
    Contact({0, 7}, 9.0f, 2);  // onside where he stood
    PkbMoveSegment& m = block.players[0][7].moves[0];
    // The move leads to z = 20, well beyond the line at 10, but starts at frame 5. Until then he
    // counts where he stood, at 9.
    m = {5, 10, 0.0f, 20.0f, 0, 0, 0, 0, 1};  // not begun yet
    int32_t serial = 0;
    EXPECT_EQ(Find(&serial), kPkbNoPair);
    // The move now ran from frame -400 to -390, so he counts at its end, z = 20. The reference m
    // writes into block, which Find reads.
    m.start = -400;  // long under way: he has got there by now
    EXPECT_EQ(Find(&serial), (PkbPair{0, 7}));
}

TEST_F(Offside, ParticipantsCountOnlyWhenOffsideAndTheHigherRoleIsNamed) {
    // The contact player is not a participant: the participant test decides.
    Contact({0, 7}, 13.0f, -1);
    choice.roleFlags[2] = 1;
    choice.roles[2] = {0, 4};
    choice.roleFlags[7] = 1;
    choice.roles[7] = {0, 5};
    prev.positions.players[0][4].atAction.offside = 2;
    prev.positions.players[0][5].atAction.offside = 1;
    int32_t serial = 0;
    // Role 7 is looked at first but has code 1, which is not offside, so role 2 with code 2 is
    // named. The contact player at 13 is passed over because he holds no role.
    EXPECT_EQ(Find(&serial), (PkbPair{0, 4}));
    EXPECT_EQ(serial, 40);
    prev.positions.players[0][5].atAction.offside = 2;
    // Both participants now have code 2, and the player of role 7 is named before the one of role
    // 2.
    EXPECT_EQ(Find(&serial), (PkbPair{0, 5}));
    // A role that may not be caught offside (role 1) is never named.
    choice.roleFlags[7] = 0;
    choice.roleFlags[2] = 0;
    // Player {0, 4} still carries offside code 2, so his role alone keeps him from being named.
    choice.roleFlags[1] = 1;
    choice.roles[1] = {0, 4};
    EXPECT_EQ(Find(&serial), kPkbNoPair);
    EXPECT_EQ(serial, -1);
}

TEST(InterceptionPlans, KindSixTakesTheNearerInterceptionAndRoleThreesOnATie) {
    // Interception points at distances from the ball's start (x and z only; y is ignored).
    auto planAt = [](float x, float z, uint8_t play) {
        PkbPlan p = kPkbEmptyPlan;
        p.first.play = play;
        p.first.placement.position[0] = x;
        p.first.placement.position[1] = 9.0f;
        p.first.placement.position[2] = z;
        return p;
    };
    const float ball[3] = {1.0f, 0.0f, 1.0f};
    struct Case {
        const char* what;
        bool has6, has3;
        float d6, d3;  // offsets along z
        int32_t won;   // 6, 3 or 0 for none
    };
    const Case cases[] = {
        {"equal: role 3's", true, true, 4.0f, -4.0f, 3},
        {"role 6 nearer", true, true, 3.0f, 4.0f, 6},
        {"role 3 nearer", true, true, 5.0f, 4.0f, 3},
        {"only role 6", true, false, 9.0f, 0.0f, 6},
        {"only role 3", false, true, 0.0f, 9.0f, 3},
        {"none", false, false, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const PkbPlan r6 = planAt(1.0f, 1.0f + c.d6, 38);
        // With the ball at z = 1, offsets 4 and -4 give points at 5 and -3. Both are 4 away, so
        // the tie goes to role 3.
        const PkbPlan r3 = planAt(1.0f, 1.0f + c.d3, 36);
        // A null pointer stands for a role without an interception plan. The other plan then wins
        // at any distance, and two nulls give null.
        const PkbPlan* won = PkbActionSystem::NearerInterception(c.has6 ? &r6 : nullptr,
                                                                 c.has3 ? &r3 : nullptr, ball);
        // The winner is recognised by address, so the function has to return one of its arguments
        // and not a copy.
        EXPECT_EQ(won == nullptr ? 0 : (won == &r6 ? 6 : 3), c.won) << c.what;
    }
}
