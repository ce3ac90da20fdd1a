// The match logic's team instructions at restarts, the players' restart icons and the requests
// of shown stoppages.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/tests/StartedMatch.h"

namespace {

class MatchReactions : public StartedMatch {
  protected:
    void SetUp() override {
        StartedMatch::SetUp();
        core = StartMatch();
        ASSERT_NE(core, nullptr);
        logic = core->Logic();
        ASSERT_NE(logic, nullptr);
    }
    int32_t Count(int32_t id) const {
        int32_t n = 0;
        for (int32_t i = 0; i < core->requestCount; ++i)
            n += core->requests[i].words[0] == id ? 1 : 0;
        return n;
    }
    PkbMatchCore* core = nullptr;
    PkbMatchLogic* logic = nullptr;
};

}  // namespace

// (A[k] + minutes + B[m]) x 1800 within 5-45 minutes; a manager value outside 0-2 adds nothing.
TEST(TeamInstructionFrames, SettingsAndManagerValueSetTheDuration) {
    const int32_t cases[][4] = {
        // minutes, accepted settings, manager value, frames
        {15, 5, 1, 54000}, {15, 0, 0, 9000},   {15, 6, 1, 72000}, {15, 3, 2, 27000},
        {15, 6, 3, 54000}, {15, 3, -1, 27000}, {15, 0, 1, 18000}, {0, 0, 0, 9000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PkbMatchLogic::TeamInstructionFrames(c[0], c[1], c[2]), c[3])
            << c[1] << " " << c[2];
    // Rows 1-41 last 15 minutes with two or three effects; row 0 is empty.
    EXPECT_EQ(PkbMatchLogic::TeamInstruction(0).minutes, 0);
    EXPECT_EQ(PkbMatchLogic::TeamInstruction(41).effects[2], 203);
    EXPECT_EQ(PkbMatchLogic::TeamInstruction(6).texts[1], 126);
    for (int32_t row = 1; row <= 41; ++row) {
        EXPECT_EQ(PkbMatchLogic::TeamInstruction(row).minutes, 15);
        EXPECT_GE(PkbMatchLogic::TeamInstruction(row).effectCount, 2);
    }
    EXPECT_EQ(PkbMatchLogic::TeamInstruction(42).minutes, 0);
}

// A restart of kind 0 after a stoppage of code 0 or 1 requests 2 once and answers 1; after any
// other code it answers 0, requests no 2 and each team's instruction starts once.
TEST_F(MatchReactions, TheKickOffRequestsTwoElseTheTeamInstructionsStart) {
    for (const int32_t code : {0, 1}) {
        core->requestCount = 0;
        EXPECT_EQ(logic->OnKickOffTiming(0, code), 1) << code;
        EXPECT_EQ(Count(2), 1);
        EXPECT_EQ(core->requestCount, 1);
    }
    core->requestCount = 0;
    EXPECT_EQ(logic->OnKickOffTiming(0, 9), 0);
    EXPECT_EQ(Count(2), 0);
    // Switch 6 on: the name plates show them, and the orders wait for the plates (state 2).
    EXPECT_EQ(Control()->GetPlateCount(), 2);
    EXPECT_EQ(Count(18), 1);
    EXPECT_EQ(Count(19), 1);
    for (int32_t team = 0; team < 2; ++team) {
        const PkbTeamRecord* r = core->GetTeam(team)->GetRecord();
        const int32_t row = std::max(core->GetTeam(team)->GetTacticsValue(), 1);
        EXPECT_EQ(r->timedOrder.state, 2) << team;
        EXPECT_EQ(r->timedOrder.instruction, row);
        const PkbTeamState* state = core->GetTeamState(team);
        EXPECT_EQ(r->timedOrder.duration,
                  static_cast<float>(PkbMatchLogic::TeamInstructionFrames(
                      15, state->CountTacticChecks(), state->GetTacticScore())));
        EXPECT_TRUE(core->GetTeam(team)->HasMark(row));
    }
    // Given once: a second restart starts nothing more.
    core->requestCount = 0;
    EXPECT_EQ(logic->OnKickOffTiming(3, 4), 0);
    EXPECT_EQ(Control()->GetPlateCount(), 2);
    EXPECT_EQ(core->requestCount, 0);
}

// The name plate asked for at the restart holds the team's instruction in state 2 until the
// plate has played; its end starts the instruction's time (state 4, remaining = duration),
// which then runs out with the play's time. Ending it again changes nothing.
TEST_F(MatchReactions, TheNamePlateEndStartsTheInstruction) {
    EXPECT_EQ(logic->OnKickOffTiming(2, 5), 0);
    PkbTeamRecord* r[2] = {core->GetTeam(0)->GetRecord(), core->GetTeam(1)->GetRecord()};
    for (int32_t team = 0; team < 2; ++team) {
        EXPECT_EQ(Control()->GetNamePlate(team).state, 1) << team;
        EXPECT_EQ(Control()->GetNamePlate(team).instruction, r[team]->timedOrder.instruction);
    }
    Control()->StartNamePlate(1);
    EXPECT_EQ(Control()->GetNamePlate(1).state, 2);
    auto* scheduler = dynamic_cast<PkbPlayScheduler*>(system.GetComponent(PkbPlayScheduler::kId));
    ASSERT_NE(scheduler, nullptr);
    scheduler->AdvanceTime(10, nullptr);
    EXPECT_EQ(r[1]->timedOrder.state, 2);  // held while the plate shows
    Control()->EndNamePlate(1);
    EXPECT_EQ(Control()->GetNamePlate(1).state, 0);
    EXPECT_EQ(r[1]->timedOrder.state, 4);
    EXPECT_EQ(r[1]->timedOrder.remaining, r[1]->timedOrder.duration);
    EXPECT_EQ(r[0]->timedOrder.state, 2);
    scheduler->AdvanceTime(1, nullptr);
    EXPECT_EQ(r[1]->timedOrder.remaining, r[1]->timedOrder.duration - 30.0f);
    Control()->EndNamePlate(1);
    EXPECT_EQ(r[1]->timedOrder.remaining, r[1]->timedOrder.duration - 30.0f);
    Control()->EndNamePlate(-1);  // no team
    Control()->EndNamePlate(2);
    EXPECT_EQ(r[0]->timedOrder.state, 2);
}

// With switch 6 off the instruction counts down at once, and runs out with the play's time.
TEST_F(MatchReactions, WithoutNamePlatesTheInstructionCountsDownAtOnce) {
    core->switches[6] = 0;
    EXPECT_EQ(logic->OnKickOffTiming(2, 5), 0);
    EXPECT_EQ(Control()->GetPlateCount(), 0);
    EXPECT_EQ(core->requestCount, 0);
    PkbTeamRecord* r = core->GetTeam(0)->GetRecord();
    ASSERT_EQ(r->timedOrder.state, 4);
    EXPECT_EQ(r->timedOrder.remaining, r->timedOrder.duration);
    auto* scheduler = dynamic_cast<PkbPlayScheduler*>(system.GetComponent(PkbPlayScheduler::kId));
    ASSERT_NE(scheduler, nullptr);
    const int32_t seconds = static_cast<int32_t>(r->timedOrder.duration) / 30;
    scheduler->AdvanceTime(seconds - 1, nullptr);
    EXPECT_EQ(r->timedOrder.state, 4);
    EXPECT_EQ(r->timedOrder.remaining, 30.0f);
    scheduler->AdvanceTime(1, nullptr);
    EXPECT_EQ(r->timedOrder.state, 0);
}

// A shown stoppage requests by its code unless the head-up display already shows it: code 9
// requests 5 in state 15 but not 16 or 17, code 2 requests 4 unless the state is 14.
TEST_F(MatchReactions, AShownStoppageRequestsUnlessTheDisplayShowsIt) {
    auto* hud = dynamic_cast<PkbMatchHud*>(system.GetComponent(PkbMatchHud::kId));
    ASSERT_NE(hud, nullptr);
    const struct {
        int32_t code, state, request;  // -1: nothing
    } cases[] = {{9, 15, 5}, {9, 16, -1},  {10, 17, -1}, {10, 0, 5}, {2, 0, 4},  {3, 14, -1},
                 {1, 14, 3}, {11, 22, -1}, {11, 16, 6},  {4, 0, -1}, {12, 0, -1}};
    for (const auto& c : cases) {
        core->requestCount = 0;
        hud->SetPresentationState(c.state);
        logic->OnDeadBall(c.code);
        if (c.request < 0) {
            EXPECT_EQ(core->requestCount, 0) << c.code << " " << c.state;
        } else {
            ASSERT_EQ(core->requestCount, 1) << c.code << " " << c.state;
            EXPECT_EQ(core->requests[0].words[0], c.request);
        }
    }
}

// At a kick-off every player shows icon 1-3 in mode 1, the role-6 player 27; a foul's taker
// gets icon 12 in mode 2.
TEST_F(MatchReactions, RestartIconsMarkThePlayers) {
    logic->OnRestartMarks(1);
    EXPECT_EQ(Control()->GetIconKind(0, 0), 0);
    logic->OnRestartMarks(0);
    for (int32_t team = 0; team < 2; ++team) {
        const int32_t role6 = core->GetTeamState(team)->GetDefaultRoleSlot();
        for (int32_t slot = 0; slot < 11; ++slot) {
            const int32_t icon = Control()->GetIconKind(team, slot);
            if (slot == role6) {
                EXPECT_EQ(icon, 27);
            } else {
                EXPECT_TRUE(icon >= 1 && icon <= 3) << icon;
            }
            EXPECT_EQ(Control()->GetIconMode(team, slot), 1);
        }
    }
    PkbDeadBallRecord foul{};
    foul.code = 9;
    foul.first = {0, 4};
    logic->OnRestartTaken(foul);
    const int32_t team = core->GetSituation()->GetSideOfEnd(0);
    EXPECT_EQ(Control()->GetIconKind(team, 4), 12);
    EXPECT_EQ(Control()->GetIconMode(team, 4), 2);
    foul.code = 4;
    foul.first = {0, 5};
    logic->OnRestartTaken(foul);
    EXPECT_NE(Control()->GetIconKind(team, 5), 12);
}

// A shown open play's key cues: cue 2 of code 18 comes first, then cue 1, then cue 2 of any
// other nonzero code, each a notice of kind 7 and request 7 when it names an actor who plays.
TEST_F(MatchReactions, AFoulsKeyCuesAreNoticedInTheirOrder) {
    const struct {
        PkbPlayRecord::KeyCue first, second;
        int32_t quiet;
        int32_t notices;   // notices and requests 7
        int32_t lastCode;  // the last notice's cue code
    } cases[] = {
        {{5, 1}, {18, 2}, 0, 2, 5},    {{5, 1}, {20, 2}, 0, 2, 20},
        {{0, 255}, {20, 2}, 0, 1, 20}, {{5, 255}, {0, 255}, 0, 0, -1},
        {{0, 255}, {18, 3}, 0, 0, -1}, {{5, 1}, {18, 2}, 1, 0, -1},
        {{7, 9}, {0, 255}, 0, 0, -1},
    };
    PkbPlayRecord play = PkbPlayRecord::Template();
    play.choice.roles[1] = {0, 4};
    play.choice.roles[2] = {1, 7};
    play.choice.roles[3] = {-1, 0};
    for (const auto& c : cases) {
        core->requestCount = 0;
        const int32_t before = Control()->GetNoticeCount();
        play.keyCues[0] = c.first;
        play.keyCues[1] = c.second;
        logic->OnFoul(play, c.quiet);
        EXPECT_EQ(Control()->GetNoticeCount() - before, c.notices) << c.first.code;
        EXPECT_EQ(Count(7), c.notices) << c.first.code;
        if (c.lastCode >= 0) {
            EXPECT_EQ(Control()->GetLastNoticeCode(), c.lastCode) << c.first.code;
        }
    }
}

namespace {

// A shown play of side 0 (team 0 on side 0): its first actor at `actor` of side 0, the chosen
// option's target code `code` (its group is the option class), a ball row ending at frame 20
// with ball-action kind `kind`, and the action category.
PkbPlayRecord MarkedPlay(int32_t actor, uint8_t code, int32_t kind, int32_t category) {
    PkbPlayRecord p = PkbPlayRecord::Template();
    p.side = 0;
    p.teamOfSide[0] = 0;
    p.teamOfSide[1] = 1;
    p.period = {0, 0, 0, 600.0f};
    p.candidateCount = 1;
    p.candidates[0].target[0] = code << 8;
    p.choice.candidate = 0;
    p.choice.motion = 100;
    p.choice.roleFlags[0] = 1;
    p.choice.roleFlags[1] = 1;
    p.choice.roles[1] = {0, actor};
    p.choice.schedule[0].second.time = 20.0f;
    p.choice.params.kickKind = kind;
    p.choice.tail.actionKind = category;
    return p;
}

}  // namespace

// Every player's status markers are his two reaction cue codes, with the team cue's player
// highlighted. The possession icons: the old ones go back to 4, the second contact of the
// attacking team gets 5 (mode 2) with the category flag (category 7, not 0), and an option of
// class 4 (target code 21) marks the first actor's slot in the other team with 28 (mode 1).
// Nothing changes in the shoot-out.
TEST_F(MatchReactions, StatusMarkersAndPossessionIcons) {
    PkbPlayRecord play = MarkedPlay(3, 21, 0, 7);
    play.selector.cues.entries[1][4] = {12, 30, 0};
    play.selector.cues.team = {1, 4};
    logic->OnBallHolderMarks(play);
    const uint8_t* marked = Control()->GetStatusMarkers(1, 4);
    EXPECT_EQ(marked[0], 12);
    EXPECT_EQ(marked[1], 30);
    EXPECT_EQ(marked[2], 1);
    EXPECT_EQ(Control()->GetStatusMarkers(0, 4)[0], 255);
    EXPECT_EQ(Control()->GetStatusMarkers(0, 4)[2], 0);

    const struct {
        int32_t period, category;
        uint8_t code;
        int32_t contactIcon, otherIcon, oldIcon;  // team 0 slot 6, team 1 slot 3, team 0 slot 9
    } cases[] = {
        {0, 7, 21, 5, 28, 4},
        {0, 0, 21, 0, 28, 4},
        {1, 7, 5, 5, 0, 4},
        {4, 7, 21, 0, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period * 100 + c.category);
        for (int32_t team = 0; team < 2; ++team)
            for (int32_t slot = 0; slot < 11; ++slot)
                Control()->SetIcon(0, 0, team, slot);
        Control()->SetIcon(5, 2, 0, 9);
        PkbPlayRecord p = MarkedPlay(3, c.code, 0, c.category);
        p.period.period = c.period;
        p.ballContact.second = {0, 6};
        logic->OnPossessionMarks(p);
        EXPECT_EQ(Control()->GetIconKind(0, 6), c.contactIcon);
        EXPECT_EQ(Control()->GetIconKind(1, 3), c.otherIcon);
        EXPECT_EQ(Control()->GetIconKind(0, 9), c.oldIcon);
        if (c.contactIcon != 0) {
            EXPECT_EQ(Control()->GetIconMode(0, 6), 2);
        }
    }
}

// The chosen plan of play 46 marks its first actor in his own team with icon 14 when the ball
// is at x 0 or less, else 16 (mode 2); another play, or no chosen plan, marks nothing.
TEST_F(MatchReactions, PlayFortySixMarksItsFirstActorByTheBallsSide) {
    const struct {
        int32_t current, play;
        float ballX;
        int32_t icon;
    } cases[] = {{0, 46, -2.0f, 14},
                 {0, 46, 0.0f, 14},
                 {0, 46, 3.0f, 16},
                 {0, 45, -2.0f, 0},
                 {-1, 46, -2.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play * 10 + c.current);
        Control()->SetIcon(0, 0, 0, 3);
        PkbPlayRecord p = MarkedPlay(3, 5, 0, 0);
        p.plans.count = 1;
        p.plans.current = c.current;
        p.plans.plans[0].first.play = static_cast<uint8_t>(c.play);
        p.positions.ballNow.position[0] = c.ballX;
        logic->OnPossessionMarks(p);
        EXPECT_EQ(Control()->GetIconKind(0, 3), c.icon);
        if (c.icon != 0) {
            EXPECT_EQ(Control()->GetIconMode(0, 3), 2);
        }
    }
}

// A finished play's name pop-ups: at variant 0 the ball to the keeper's role (category 30)
// shows the option's player unless he is of the side with the ball; with the key-player mode
// 0-2, variant 3 shows actor 1 and variant 0 the outcome's second player; nothing else.
TEST_F(MatchReactions, KeeperMarksShowTheirPlayersNamePopUps) {
    const struct {
        int32_t variant, category, optionSide, mode, secondRole;
        int32_t side, slot;  // the pop-up's player, side -1 none
    } cases[] = {
        {0, 30, 1, 0, 255, 1, 4}, {0, 30, 0, 0, 255, -1, 0}, {3, 7, 1, 1, 255, 0, 3},
        {3, 7, 1, 3, 255, -1, 0}, {0, 7, 1, 2, 2, 1, 5},     {1, 7, 1, 0, 2, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant * 100 + c.category + c.mode * 1000);
        PkbPlayRecord p = MarkedPlay(3, 5, 0, c.category);
        p.choice.tail.variant = c.variant;
        p.candidates[0].actor = {c.optionSide, 4};
        p.holder = {0, 3};
        p.keyPlayerMode = c.mode;
        p.outcome.second = {static_cast<uint8_t>(c.secondRole), {1, 5}};
        const int32_t before = Control()->GetPopupCount();
        logic->OnKeeperMarks(p);
        ASSERT_EQ(Control()->GetPopupCount(), before + (c.side >= 0 ? 1 : 0));
        if (c.side < 0)
            continue;
        const int32_t* shown = Control()->GetPopup(before);
        EXPECT_EQ(shown[0], c.side);  // team of the side in the first half
        EXPECT_EQ(shown[1], core->GetTeam(c.side)->GetMemberOfSlot(c.slot));
    }
}

// A step's pass icon for the first actor (mode 1) by the cue of the kick in the step's window
// (c, b]: cue 0 icon 8, cue 1 icon 9, cue 2 icon 6 with the category flag and 7 without, cue 7
// icon 15 at ball x 0 or less and 17 beyond; cue 4 none, none outside the window or for the
// team's role-6 player.
TEST_F(MatchReactions, PassIconsFollowTheKicksCue) {
    const int32_t role6 = core->GetTeamState(0)->GetDefaultRoleSlot();
    const int32_t kicker = role6 == 3 ? 4 : 3;
    const struct {
        int32_t kind, category, slot;
        float ballX, b;
        int32_t icon;
    } cases[] = {
        {0, 0, kicker, 0.0f, 25.0f, 8},    {5, 0, kicker, 0.0f, 25.0f, 9},
        {17, 7, kicker, 0.0f, 25.0f, 6},   {17, 0, kicker, 0.0f, 25.0f, 7},
        {48, 0, kicker, -1.0f, 25.0f, 15}, {48, 0, kicker, 1.0f, 25.0f, 17},
        {48, 0, kicker, 0.0f, 25.0f, 15},  {36, 0, kicker, 0.0f, 25.0f, 0},
        {0, 0, kicker, 0.0f, 19.0f, 0},    {0, 0, role6, 0.0f, 25.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.category);
        Control()->SetIcon(0, 0, 0, c.slot);
        PkbPlayRecord p = MarkedPlay(c.slot, 0, c.kind, c.category);
        p.positions.ballNow.position[0] = c.ballX;
        logic->OnPassMarks(p, c.b, 10.0f);
        EXPECT_EQ(Control()->GetIconKind(0, c.slot), c.icon);
        if (c.icon != 0) {
            EXPECT_EQ(Control()->GetIconMode(0, c.slot), 1);
        }
    }
}

// An armed big-chance scene's chance cut-in: a kick of cue 2 in the step's window by a player
// other than his team's role-6 player plays it once and queues request 23 once. Not with
// presentation switch 3 on, without an armed scene or big chance, for cue 0, outside the
// window, or for the role-6 player.
TEST_F(MatchReactions, ABigChancesKickOfCueTwoCutsIn) {
    const int32_t role6 = core->GetTeamState(0)->GetDefaultRoleSlot();
    const int32_t kicker = role6 == 3 ? 4 : 3;
    const struct {
        int32_t switch3, armed, bigChance, kind, slot;
        float b;
        int32_t cutIns;
    } cases[] = {
        {0, 1, 1, 17, kicker, 25.0f, 1}, {1, 1, 1, 17, kicker, 25.0f, 0},
        {0, 0, 1, 17, kicker, 25.0f, 0}, {0, 1, 0, 17, kicker, 25.0f, 0},
        {0, 1, 1, 0, kicker, 25.0f, 0},  {0, 1, 1, 17, kicker, 19.0f, 0},
        {0, 1, 1, 17, role6, 25.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        core->requestCount = 0;
        core->switches[3] = static_cast<uint8_t>(c.switch3);
        core->sceneFlags[1] = static_cast<uint8_t>(c.armed);
        core->GetSceneChoice()->bigChance = c.bigChance;
        const int32_t before = Control()->GetChanceCutIns();
        core->CheckChanceCutIn(MarkedPlay(c.slot, 0, c.kind, 0), c.b, 10.0f);
        EXPECT_EQ(Control()->GetChanceCutIns() - before, c.cutIns);
        EXPECT_EQ(Count(23), c.cutIns);
    }
}

// A shown play's card scenes from the players' two status bytes (earlier, current): an earlier
// status requests 11 and 8; a current one (not 10-12; 6 and 7 only for the highlighted player)
// requests 9 and a cut-in 14 for him (kind 4 for statuses 3-5, 3 for others, 1 from the
// highlighted player on), the first accepted handing the scene control its player and mode 14
// and requesting 14; the highlighted player's requests 10. Nothing with the eighth switch off.
TEST_F(MatchReactions, CardScenesFollowThePlayersStatuses) {
    PkbPlayRecord play = PkbPlayRecord::Template();
    play.teamOfSide[0] = 0;
    play.teamOfSide[1] = 1;
    PkbReactionCueBlock& cues = play.selector.cues;
    for (auto& side : cues.entries)
        for (auto& e : side)
            e.first = e.second = 255;
    const auto ids = [&]() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < core->requestCount; ++i)
            out.push_back(core->requests[i].words[0]);
        return out;
    };
    // Only a stamina warning and a team cue of someone not highlighted: nothing.
    cues.entries[0][2].second = 11;
    cues.entries[0][5].second = 6;
    core->requestCount = 0;
    logic->OnCardScene(play, 1);
    EXPECT_TRUE(ids().empty());
    // An earlier status, a status 4 on side 1 slot 2, the highlighted player's 7 after him.
    cues.entries[0][3].first = 8;
    cues.entries[1][2].second = 4;
    cues.entries[1][7].second = 7;
    cues.team = {1, 7};
    logic->OnCardScene(play, 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{11, 8, 9, 14, 10}));
    const PkbCutInRecord cutIn = core->GetCutInRecord();
    EXPECT_EQ(cutIn.team, 1);
    EXPECT_EQ(cutIn.slot, 2);
    EXPECT_EQ(cutIn.kind, 4);
    EXPECT_EQ(Control()->GetMode(), 14);
    EXPECT_EQ(Control()->GetCutInInfo()[0], 1);
    EXPECT_EQ(Control()->GetCutInInfo()[1], 2);
    EXPECT_EQ(Control()->GetCutInInfo()[2], 1);
    EXPECT_EQ(Control()->GetCutInInfo()[3], 7);  // the last player asked for
    // The highlighted player first: kind 1 for him.
    core->ResetCutIn();
    cues.entries[1][2].second = 255;
    core->requestCount = 0;
    logic->OnCardScene(play, 1);
    EXPECT_EQ(core->GetCutInRecord().kind, 1);
    EXPECT_EQ(core->GetCutInRecord().slot, 7);
    // The eighth switch off: nothing.
    core->ResetCutIn();
    core->requestCount = 0;
    core->switches[7] = 0;
    logic->OnCardScene(play, 1);
    EXPECT_TRUE(ids().empty());
}
