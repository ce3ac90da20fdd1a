// The open-play scene search's classification of a play of the window: shots, saves, fouls
// and attacks into the box, over small hand-made stretches of plays.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/tests/StartedMatch.h"

namespace {

constexpr int32_t kShot = 7;  // a category with the category table's flag
constexpr int32_t kPass = 0;  // one without

// Plays held by serial; the last one is the newest.
class Plays final : public PkbMatchCore::ScenePlays {
  public:
    std::vector<PkbPlayRecord> plays;
    const PkbPlayRecord* Find(int32_t serial) const override {
        for (const PkbPlayRecord& p : plays)
            if (p.serial == serial)
                return &p;
        return nullptr;
    }
    int32_t NewestSerial() const override { return plays.empty() ? -1 : plays.back().serial; }
    // A play in open play of the side in possession; team 0 plays on side 0, both keepers in
    // line-up slot 0.
    PkbPlayRecord& Add(int32_t serial, int32_t side, int32_t category) {
        PkbPlayRecord r = PkbPlayRecord::Template();
        r.serial = serial;
        r.side = side;
        r.teamOfSide[0] = 0;
        r.teamOfSide[1] = 1;
        r.role6Slot[0] = r.role6Slot[1] = 0;
        r.choice.tail.actionKind = category;
        r.decision.record.attack.situation = 0;
        plays.push_back(r);
        return plays.back();
    }
};

class SceneSearch : public StartedMatch {
  protected:
    void SetUp() override {
        StartedMatch::SetUp();
        core = StartMatch();
        ASSERT_NE(core, nullptr);
    }
    // Classifies the play of the serial as the search's first or later play.
    bool Classify(const Plays& plays, int32_t serial, bool first, PkbSceneChoice* out) {
        *out = PkbSceneChoice{};
        out->endSerial = plays.NewestSerial();
        return core->ClassifyScenePlay(out, plays, *plays.Find(serial), first);
    }
    PkbMatchCore* core = nullptr;
};

}  // namespace

// While play runs, a shot whose next play the other side touches first is a save when the
// keeper touched it (15 for a serial ending in 0, else 14), else a block (20); the scene ends on
// that next play.
TEST_F(SceneSearch, AShotTheOtherSideTouchesNextIsASaveOrABlock) {
    struct Case {
        int32_t nextSerial;
        int32_t contactSlot;
        int32_t sceneId;
    };
    const Case cases[] = {{41, 0, 14}, {50, 0, 15}, {41, 4, 20}};
    for (const Case& c : cases) {
        Plays plays;
        plays.Add(c.nextSerial - 1, 0, kShot);
        plays.Add(c.nextSerial, 1, kPass).ballContact.first = {1, c.contactSlot};
        plays.Add(c.nextSerial + 1, 1, kPass);
        PkbSceneChoice r;
        ASSERT_TRUE(Classify(plays, c.nextSerial - 1, false, &r)) << c.nextSerial;
        EXPECT_EQ(r.sceneId, c.sceneId) << c.nextSerial << " " << c.contactSlot;
        EXPECT_EQ(r.endSerial, c.nextSerial);
        EXPECT_EQ(r.attackingTeam, 0);
        EXPECT_EQ(r.stoppageBased, 0);
    }
    // A pass, or a shot the own side touches next, makes no scene.
    Plays plays;
    plays.Add(40, 0, kPass);
    plays.Add(41, 1, kPass).ballContact.first = {1, 0};
    PkbSceneChoice r;
    EXPECT_FALSE(Classify(plays, 40, false, &r));
    plays.plays[0].choice.tail.actionKind = kShot;
    plays.plays[1].ballContact.first = {0, 3};
    EXPECT_FALSE(Classify(plays, 40, false, &r));
}

// A newest play in the box whose previous play the side in possession touched first: the
// other team's attack, a save when the toucher was the keeper, else by the previous serial.
TEST_F(SceneSearch, ABallInTheBoxAfterTheOwnSidesTouchIsTheOtherTeamsAttack) {
    const PkbBox& box = core->GetPitch()->penaltyBoxPos;
    const float inBox[3] = {(box.min.x + box.max.x) / 2, 0.0f, (box.min.z + box.max.z) / 2};
    struct Case {
        int32_t previousSerial;
        int32_t contactSlot;
        int32_t sceneId;
    };
    const Case cases[] = {{40, 3, 0},  {41, 3, 4},  {42, 3, 8},
                          {43, 3, 11}, {43, 0, 14}, {30, 0, 15}};
    for (const Case& c : cases) {
        for (const bool mirrored : {false, true}) {
            Plays plays;
            plays.Add(c.previousSerial, 1, kPass).ballContact.first = {1, c.contactSlot};
            PkbPlayRecord& p = plays.Add(c.previousSerial + 1, 1, kPass);
            p.decision.record.attack.situation = 3;
            for (int32_t k = 0; k < 3; ++k)
                p.positions.ballNow.position[k] = mirrored && k != 1 ? -inBox[k] : inBox[k];
            PkbSceneChoice r;
            ASSERT_TRUE(Classify(plays, c.previousSerial + 1, true, &r)) << c.previousSerial;
            EXPECT_EQ(r.sceneId, c.sceneId) << c.previousSerial << " " << c.contactSlot;
            EXPECT_EQ(r.attackingTeam, 0);
            // Only the search's first plays, and only a play of a kind, are looked at so.
            EXPECT_FALSE(Classify(plays, c.previousSerial + 1, false, &r));
            p.decision.record.attack.situation = 0;
            EXPECT_FALSE(Classify(plays, c.previousSerial + 1, true, &r));
        }
    }
}

// At a foul (stoppage 9 or 10) against the side whose play it was: a free kick's scene 25
// unless the play's first contact was the other side's keeper; a penalty's 24 when it was,
// else 27. A play of the other team makes no scene.
TEST_F(SceneSearch, AFoulGivesItsScenesOnlyForTheFouledTeamsPlay) {
    struct Case {
        int32_t code;
        int32_t contactSlot;
        bool accepted;
        int32_t sceneId;
    };
    const Case cases[] = {
        {9, 3, true, 25}, {9, 0, false, -1}, {10, 0, true, 24}, {10, 3, true, 27}};
    for (const Case& c : cases) {
        Plays plays;
        plays.Add(20, 0, kPass).ballContact.first = {1, c.contactSlot};
        plays.Add(21, 0, kPass).deadBall.code = c.code;
        PkbSceneChoice r;
        EXPECT_EQ(Classify(plays, 20, false, &r), c.accepted) << c.code << " " << c.contactSlot;
        if (c.accepted) {
            EXPECT_EQ(r.sceneId, c.sceneId) << c.code << " " << c.contactSlot;
            EXPECT_EQ(r.attackingTeam, 0);
        }
        plays.plays[1].side = 1;
        EXPECT_FALSE(Classify(plays, 20, false, &r)) << c.code;
    }
}

// A shot before another stoppage: by who touched the ball last before it (the stoppage's
// previous play's first contact): the shooting side's keeper or another player by the code, or
// the defence (26); a shot the other team won the ball back from ends on the play before that.
TEST_F(SceneSearch, AShotBeforeAStoppageIsClassedByTheLastTouch) {
    struct Case {
        int32_t code;
        PkbPair contact;
        bool accepted;
        int32_t sceneId;
    };
    const Case cases[] = {
        {4, {0, 0}, true, 16}, {4, {0, 7}, true, 21}, {5, {0, 0}, true, 17}, {5, {0, 7}, true, 22},
        {8, {0, 0}, true, 14}, {8, {0, 7}, true, 23}, {4, {1, 5}, true, 26}, {6, {0, 7}, false, -1},
    };
    for (const Case& c : cases) {
        Plays plays;
        plays.Add(31, 0, kShot);
        plays.Add(32, 0, kPass).ballContact.first = c.contact;
        plays.Add(33, 0, kPass).deadBall.code = c.code;
        PkbSceneChoice r;
        EXPECT_EQ(Classify(plays, 31, false, &r), c.accepted) << c.code;
        if (c.accepted) {
            EXPECT_EQ(r.sceneId, c.sceneId) << c.code << " " << c.contact.side;
            EXPECT_EQ(r.endSerial, 33);
        }
        // Not a shot: no scene.
        plays.plays[0].choice.tail.actionKind = kPass;
        EXPECT_FALSE(Classify(plays, 31, false, &r));
    }
    for (const bool third : {true, false}) {
        Plays plays;
        plays.Add(31, 0, kShot);
        plays.Add(32, 0, kPass);
        plays.Add(33, 1, kPass).choice.roleFlags[2] = third ? 1 : 0;
        plays.Add(34, 1, kPass).deadBall.code = 4;
        PkbSceneChoice r;
        ASSERT_TRUE(Classify(plays, 31, false, &r));
        EXPECT_EQ(r.sceneId, third ? 14 : 20);
        EXPECT_EQ(r.endSerial, 32);
        EXPECT_EQ(r.attackingTeam, 0);
    }
}

// A play that ends in a goal, or any play before a stoppage of code 11, is the stoppage's
// attacking team's scene: 19 for the goal, 18 otherwise.
TEST_F(SceneSearch, AGoalOrAStoppageOfCode11EndsTheStoppagesTeamsAttack) {
    Plays plays;
    plays.Add(10, 0, kPass).deadBall.code = 2;
    plays.Add(11, 1, kPass).deadBall.code = 1;
    PkbSceneChoice r;
    ASSERT_TRUE(Classify(plays, 10, false, &r));
    EXPECT_EQ(r.sceneId, 19);
    EXPECT_EQ(r.attackingTeam, 1);
    plays.plays[0].deadBall.code = -1;
    plays.plays[1].deadBall.code = 11;
    ASSERT_TRUE(Classify(plays, 10, false, &r));
    EXPECT_EQ(r.sceneId, 18);
}

// Players ahead of the ball: beyond the ball's z less 0.7 x the penalty-area depth (10 here),
// the line clamped to 0 .. half the length (60) less the depth; side 1 counts along -z. Only
// players on the pitch count, each for his side.
TEST(ScenePlayersAhead, PlayersBeyondTheLineInFrontOfTheBallCount) {
    struct Case {
        int32_t side;
        float ballZ;
        int32_t attacking, other;
    };
    // Side 0's players stand at z = 2 k - 1 (k = 0..10: -1 .. 19), side 1's at 25 - 2 k
    // (25 .. 5).
    const Case cases[] = {
        {0, 17.0f, 5, 8},   // line 10: side 0's 11..19, side 1's 11..25
        {0, 40.0f, 0, 3},   // line clamped to 20: side 1's 21, 23, 25
        {0, 3.0f, 10, 11},  // line clamped to 0: all but side 0's -1
        {1, -17.0f, 0, 0},  // line 10 along -z: nobody below z = -10
        {1, 12.0f, 0, 1},   // line clamped to 0: side 0's -1 only
    };
    for (const Case& c : cases) {
        PkbPlayRecord r = PkbPlayRecord::Template();
        r.positions.ballNow.position[2] = c.ballZ;
        uint8_t onPitch[2][11];
        for (int32_t k = 0; k < 11; ++k) {
            r.positions.players[0][k].now.position[2] = 2.0f * k - 1.0f;
            r.positions.players[1][k].now.position[2] = 25.0f - 2.0f * k;
            onPitch[0][k] = onPitch[1][k] = 1;
        }
        int32_t attacking = -1, other = -1;
        PkbPlayTimeline::CountPlayersAhead(r, c.side, 60.0f, 10.0f, onPitch, &attacking, &other);
        EXPECT_EQ(attacking, c.attacking) << c.side << " " << c.ballZ;
        EXPECT_EQ(other, c.other) << c.side << " " << c.ballZ;
    }
    // A player off the pitch is not counted; nor is anything without an attacking side.
    PkbPlayRecord r = PkbPlayRecord::Template();
    uint8_t onPitch[2][11] = {};
    r.positions.players[0][4].now.position[2] = 30.0f;
    int32_t attacking = -1, other = -1;
    PkbPlayTimeline::CountPlayersAhead(r, 0, 60.0f, 10.0f, onPitch, &attacking, &other);
    EXPECT_EQ(attacking, 0);
    onPitch[0][4] = 1;
    PkbPlayTimeline::CountPlayersAhead(r, 0, 60.0f, 10.0f, onPitch, &attacking, &other);
    EXPECT_EQ(attacking, 1);
    PkbPlayTimeline::CountPlayersAhead(r, -1, 60.0f, 10.0f, onPitch, &attacking, &other);
    EXPECT_EQ(attacking + other, 0);
}

namespace {

// Gives a play a chosen option of the target code aimed at the point.
void AimOption(PkbPlayRecord* p, int32_t code, float x, float z) {
    p->candidateCount = 1;
    p->choice.candidate = 0;
    PkbToWords(p->candidates[0].target, PkbTarget{0, static_cast<uint8_t>(code), {x, 0.0f, z}, 0});
}

}  // namespace

// The opening from the play before the start play, by its option's class (target codes 0, 5,
// 12, 19 and 24 are of classes 0, 1, 2, 3 and 5) and the direction from the start play's ball
// to its target seen from the attacking side: along, or across to +x or -x. d is the start
// serial (23) mod 7.
TEST_F(SceneSearch, TheOpeningFollowsThePlayBeforeTheStart) {
    struct Case {
        int32_t side;
        int32_t code;
        float x, z;
        int32_t opening;
    };
    const Case cases[] = {
        {0, 0, 5.0f, 1.0f, 0},  {0, 5, 1.0f, 5.0f, 1},    {0, 5, 5.0f, 1.0f, 2},
        {0, 5, -5.0f, 1.0f, 3}, {1, 5, 5.0f, 1.0f, 3},    {0, 12, 1.0f, -5.0f, 4},
        {0, 12, 5.0f, 1.0f, 5}, {0, 12, -5.0f, -1.0f, 6}, {1, 12, -5.0f, 1.0f, 5},
        {0, 19, 1.0f, 5.0f, 2},
    };
    for (const Case& c : cases) {
        Plays plays;
        AimOption(&plays.Add(22, c.side, kPass), c.code, c.x, c.z);
        plays.Add(23, c.side, kPass);
        PkbSceneChoice r;
        r.startSerial = 23;
        EXPECT_EQ(core->ChooseOpening(&r, plays, plays.plays[1], 23 % 7), 1) << c.code;
        EXPECT_EQ(r.opening, c.opening) << c.side << " " << c.code << " " << c.x << "," << c.z;
        EXPECT_EQ(r.startSerial, 23);
        EXPECT_EQ(r.kind, 0);
    }
    // The other side's play before: d, and no opening of its own (0); a stoppage before: d.
    Plays plays;
    AimOption(&plays.Add(22, 1, kPass), 5, 1.0f, 5.0f);
    plays.Add(23, 0, kPass);
    PkbSceneChoice r;
    r.startSerial = 23;
    EXPECT_EQ(core->ChooseOpening(&r, plays, plays.plays[1], 2), 0);
    EXPECT_EQ(r.opening, 2);
    plays.plays[0].side = 0;
    plays.plays[0].deadBall.code = 4;
    EXPECT_EQ(core->ChooseOpening(&r, plays, plays.plays[1], 2), 1);
    EXPECT_EQ(r.opening, 2);
}

// An option of class 5 before the start moves the start one play earlier and chooses from
// there; when that play's own play before is the other side's, the old start and d are kept.
TEST_F(SceneSearch, AClassFiveOptionMovesTheStartOnePlayEarlier) {
    for (const bool ownSide : {true, false}) {
        Plays plays;
        AimOption(&plays.Add(21, ownSide ? 0 : 1, kPass), 5, 1.0f, 5.0f);
        PkbPlayRecord& p = plays.Add(22, 0, kPass);
        AimOption(&p, 24, 0.0f, 0.0f);
        p.positions.ballNow.position[2] = -10.0f;
        plays.Add(23, 0, kPass);
        PkbSceneChoice r;
        r.startSerial = 23;
        EXPECT_EQ(core->ChooseOpening(&r, plays, plays.plays[2], 2), 1);
        EXPECT_EQ(r.startSerial, ownSide ? 22 : 23) << ownSide;
        EXPECT_EQ(r.opening, ownSide ? 1 : 2) << ownSide;
    }
}

// A start play with no play before it opens with its restart: a corner (2) is scene kind 1, a
// free kick (4) in situation 16 or 17 kind 2, a penalty (5) kind 4; the others keep the kind,
// as does a set piece. The opening is 0.
TEST_F(SceneSearch, AStartAfterARestartOpensWithTheRestartsKind) {
    struct Case {
        int32_t restart;
        int32_t situation;
        int32_t kind;
    };
    const Case cases[] = {{2, 0, 1}, {4, 16, 2}, {4, 17, 2}, {4, 3, 0},
                          {5, 0, 4}, {0, 0, 0},  {1, 0, 0},  {3, 0, 0}};
    for (const Case& c : cases) {
        Plays plays;
        PkbPlayRecord& s = plays.Add(30, 0, kPass);
        s.restart.kind = c.restart;
        s.decision.record.attack.situation = c.situation;
        PkbSceneChoice r;
        r.startSerial = 30;
        r.opening = 5;
        EXPECT_EQ(core->ChooseOpening(&r, plays, s, 30 % 7), 1);
        EXPECT_EQ(r.kind, c.kind) << c.restart << " " << c.situation;
        EXPECT_EQ(r.opening, 0);
        // A set piece's choice keeps its kind.
        r.kind = 8;
        core->ChooseOpening(&r, plays, s, 30 % 7);
        EXPECT_EQ(r.kind, 8);
    }
}

// The scene table the scene scripts give decides which scene ids may show an opening of kind
// 1, 2 or 4 (columns 35, 36, 37); the choice's filter drops a disallowed one.
TEST_F(SceneSearch, TheSceneTableAllowsTheOpenings) {
    EXPECT_TRUE(PkbMatchCore::SceneAllowsOpening(3, 2));
    PkbGmscHooks hooks;
    hooks.sceneTableRow = [](int32_t id) -> const int8_t* {
        static int8_t rows[2][38] = {};
        rows[1][35] = rows[1][37] = 1;
        return rows[id == 3 ? 1 : 0];
    };
    PkbSetGmscHooks(hooks);
    const struct {
        int32_t id, kind;
        bool allowed;
    } cases[] = {{3, 1, true}, {3, 2, false}, {3, 4, true}, {5, 1, false}, {5, 4, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PkbMatchCore::SceneAllowsOpening(c.id, c.kind), c.allowed) << c.id << c.kind;
        PkbSceneChoice r;
        r.valid = 1;
        r.kind = static_cast<int8_t>(c.kind);
        r.sceneId = c.id;
        r.attackingTeam = 0;
        r.startSerial = r.endSerial = 40;
        EXPECT_EQ(core->FilterSceneChoice(&r, 5, 255, &PkbMatchCore::SceneAllowsOpening), c.allowed)
            << c.id << " " << c.kind;
    }
    PkbSetGmscHooks({});
}

// Without detail entries the styles follow the oldest serial o: attacking o mod 4, style B
// o mod 12, defending C 0 and defending D by o mod 9 (1..8 give 3, 4, 5, 2, 6, 7, 9, 10; 0
// gives 1), cleared where the scene table's column 24 + D holds 0.
TEST(SceneStyles, TheOldestSerialChoosesTheStylesWithoutDetails) {
    PkbGmscHooks hooks;
    hooks.sceneTableRow = [](int32_t id) -> const int8_t* {
        static int8_t rows[2][38] = {};
        for (int32_t c = 24; c <= 34; ++c)
            rows[1][c] = c == 28 ? 0 : 1;  // scene 7 allows every D but 4
        return rows[id == 7 ? 1 : 0];
    };
    PkbSetGmscHooks(hooks);
    const struct {
        int32_t o, id;
        int32_t attacking, b, d;
    } cases[] = {
        {0, 7, 0, 0, 1},  {1, 7, 1, 1, 3},    {2, 7, 2, 2, 0},  {13, 7, 1, 1, 2}, {17, 7, 1, 5, 10},
        {25, 7, 1, 1, 9}, {35, 7, 3, 11, 10}, {-3, 7, 0, 0, 1}, {1, 9, 1, 1, 0},  {1, -1, 1, 1, 3},
    };
    for (const auto& c : cases) {
        PkbSceneChoice r;
        r.sceneId = c.id;
        r.styles[1] = 7;
        PkbMatchCore::ChooseSceneStyles(&r, c.o);
        EXPECT_EQ(r.styles[0], c.attacking) << c.o << " " << c.id;
        EXPECT_EQ(r.styles[1], 0);
        EXPECT_EQ(r.styles[3], c.b) << c.o << " " << c.id;
        EXPECT_EQ(r.styles[4], c.d) << c.o << " " << c.id;
    }
    PkbSetGmscHooks({});
}

// A team's big-chance score by its pair-relation score and the mean of its six squad values:
// the first row whose threshold (40, 50, 60, 70, 255) is at least the value gives -5, -2, 0, 1
// and 2 (3 for the squad values).
TEST(BigChance, TheTeamScoreAddsItsTwoRows) {
    const struct {
        int32_t cohesion, mean, score;
    } cases[] = {{0, 0, -10}, {40, 40, -10}, {41, 50, -4},  {55, 60, 0},
                 {70, 61, 2}, {71, 71, 5},   {100, 100, 5}, {100, 45, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PkbMatchCore::BigChanceScoreOf(c.cohesion, c.mean), c.score)
            << c.cohesion << " " << c.mean;
}

// Only a goal scene whose (end x start) mod 100 is below the team's score has a big-chance
// style. Kind 0: with (end squared) mod 100 above 39 by the action level (0: 4 for an odd
// start, 3 for an even one; 1: 6; 2: 7), else by end mod 3 (0, 1, 5); a close team (its
// pair-relation score above 69) takes 10 when (start + end x start) mod 100 is below 10.
// Kind 2: 8 (9 with opening detail 0) for a receiver who is the key player, else none.
TEST(BigChance, TheStyleFollowsTheStretchsSerials) {
    struct Case {
        int8_t kind;
        uint8_t goal;
        int32_t start, end, level, score, cohesion;
        int32_t r1, r3, detail;
        int32_t style;
    };
    const Case cases[] = {
        {0, 1, 3, 7, 0, 40, 50, -1, -1, 0, 4},   {0, 1, 4, 7, 0, 40, 50, -1, -1, 0, 3},
        {0, 1, 3, 7, 1, 40, 50, -1, -1, 0, 6},   {0, 1, 3, 7, 2, 40, 50, -1, -1, 0, 7},
        {0, 1, 3, 10, 2, 40, 50, -1, -1, 0, 1},  {0, 1, 3, 11, 2, 40, 50, -1, -1, 0, 5},
        {0, 1, 1, 30, 2, 40, 50, -1, -1, 0, 0},  {0, 1, 3, 7, 0, 21, 50, -1, -1, 0, 255},
        {0, 0, 3, 7, 0, 40, 50, -1, -1, 0, 255}, {0, 1, 1, 8, 0, 40, 80, -1, -1, 0, 10},
        {0, 1, 1, 8, 0, 40, 69, -1, -1, 0, 4},   {0, 1, 1, 9, 0, 40, 80, -1, -1, 0, 4},
        {2, 1, 3, 7, 0, 40, 50, 4, 4, 1, 8},     {2, 1, 3, 7, 0, 40, 50, 4, 4, 0, 9},
        {2, 1, 3, 7, 0, 40, 50, 4, 5, 1, 255},   {2, 1, 3, 7, 0, 40, 50, -1, -1, 1, 255},
        {5, 1, 3, 7, 0, 40, 50, -1, -1, 0, 255},
    };
    for (const Case& c : cases) {
        PkbSceneChoice r;
        r.kind = c.kind;
        r.goal = c.goal;
        r.startSerial = c.start;
        r.endSerial = c.end;
        r.styles[7] = static_cast<uint8_t>(c.level);
        r.refs[0] = c.r1;
        r.refs[2] = c.r3;
        r.openingDetail = c.detail;
        EXPECT_EQ(PkbMatchCore::BigChanceStyleOf(r, c.score, c.cohesion), c.style)
            << int32_t{c.kind} << " " << c.start << "-" << c.end << " level " << c.level
            << " score " << c.score << " cohesion " << c.cohesion;
    }
}

// The statistics' last card decides: a second booking (value 1) of the team's member, not a
// first booking or a sending-off, nor an older card.
TEST_F(SceneSearch, TheLastCardTellsASecondBooking) {
    PkbMatchStats* stats = core->GetStatistics();
    ASSERT_TRUE(stats->AddLogEntry({100, 1, 1, 7, 1, -1}));
    EXPECT_TRUE(core->IsSecondBooking(1, 7));
    EXPECT_FALSE(core->IsSecondBooking(0, 7));
    EXPECT_FALSE(core->IsSecondBooking(1, 6));
    ASSERT_TRUE(stats->AddLogEntry({200, 1, 2, 5, 0, 7}));  // an injury: not a card
    EXPECT_TRUE(core->IsSecondBooking(1, 7));
    ASSERT_TRUE(stats->AddLogEntry({300, 1, 1, 7, 2, -1}));
    EXPECT_FALSE(core->IsSecondBooking(1, 7));
    ASSERT_TRUE(stats->AddLogEntry({400, 0, 1, 3, 0, -1}));
    EXPECT_FALSE(core->IsSecondBooking(0, 3));
}
