// The match logic's crowd channels, chants, excitement and event sounds, heard through a
// recording sound sink.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbSoundHooks.h"
#include "standard/pkb/tests/StartedMatch.h"
#include "standard/pkb/tests/SteppingController.h"

namespace {

// What the sink heard.
struct Heard {
    int32_t nextVoice = 0;
    std::vector<int32_t> started;  // bank x 100 + sound
    std::vector<int32_t> stopped;
    std::vector<int32_t> bgm;
    int32_t stopsAll = 0;
    int32_t voiceVolume[32] = {};
};
Heard g_heard;

PkbSoundHooks RecordingSink() {
    PkbSoundHooks h;
    auto start = [](int32_t bank, int32_t sound) {
        g_heard.started.push_back(bank * 100 + sound);
        return g_heard.nextVoice++ % 32;
    };
    h.startEffectAtMusicVolume = start;
    h.startEffectAtEffectVolume = start;
    h.stopVoice = [](int32_t voice) { g_heard.stopped.push_back(voice); };
    h.setVoiceVolume = [](int32_t voice, int32_t volume) { g_heard.voiceVolume[voice] = volume; };
    h.playBgm = [](int32_t id) { g_heard.bgm.push_back(id); };
    h.stopAllBgm = [] { ++g_heard.stopsAll; };
    return h;
}

class CrowdSound : public StartedMatch {
  protected:
    void SetUp() override {
        StartedMatch::SetUp();
        g_heard = Heard{};
        sink = RecordingSink();
        PkbSetSoundHooks(&sink);
        core = StartMatch();
        ASSERT_NE(core, nullptr);
        logic = core->Logic();
        ASSERT_NE(logic, nullptr);
        core->StartPresentation();
    }
    void TearDown() override {
        PkbSetSoundHooks(nullptr);
        StartedMatch::TearDown();
    }
    void SetSpeed(int32_t level) { core->GetSituation()->GetRecord()->level = level; }
    PkbSoundHooks sink;
    PkbMatchCore* core = nullptr;
    PkbMatchLogic* logic = nullptr;
};

}  // namespace

// Values 1-36 have tracks of their own; club ids 0-237 take their group's track (93-97); a
// value past the table's 238 rows chants the fallback group's 95.
TEST(ChantTrack, OwnTracksGroupsAndTheFallback) {
    const int32_t cases[][2] = {{1, 67},   {5, 56},   {36, 81},   {0, 93},   {37, 95},  {49, 96},
                                {60, 97},  {88, 96},  {201, 97},  {226, 94}, {227, 93}, {229, 95},
                                {237, 93}, {238, 95}, {5000, 95}, {-1, 95}};
    for (const auto& c : cases)
        EXPECT_EQ(PkbMatchLogic::ChantTrack(c[0]), c[1]) << c[0];
    EXPECT_EQ(PkbMatchLogic::HeardVolume(92, 7), 92);
    EXPECT_EQ(PkbMatchLogic::HeardVolume(92, 4), 46);
    EXPECT_EQ(PkbMatchLogic::HeardVolume(127, 1), 0);
    EXPECT_EQ(PkbMatchLogic::HeardVolume(127, 0), 63);
}

// A 20-frame fade to 92 steps 92 / 20 = 4 a frame and stops at 92 on frame 23; a 0-frame fade
// out empties the channel in the next update and releases its voice.
TEST_F(CrowdSound, FadesRiseByTheirStepAndReleaseAtZero) {
    logic->ChannelFadeIn(2, 20, 92);
    ASSERT_EQ(g_heard.started, (std::vector<int32_t>{302}));
    const int32_t voice = logic->GetChannel(2).voice;
    int32_t frame = 0;
    while (logic->GetChannel(2).state == PkbMatchLogic::kRising && frame < 50) {
        logic->UpdateSound();
        ++frame;
        if (frame == 1) {
            EXPECT_EQ(logic->GetChannel(2).volume, 4);
        }
    }
    EXPECT_EQ(frame, 23);
    EXPECT_EQ(logic->GetChannel(2).volume, 92);
    EXPECT_EQ(logic->GetChannel(2).state, PkbMatchLogic::kSteady);
    EXPECT_EQ(g_heard.voiceVolume[voice], 92);  // level 7: heard in full
    logic->ChannelFadeOut(2, 0, 0);
    EXPECT_TRUE(g_heard.stopped.empty());
    logic->UpdateSound();
    EXPECT_EQ(g_heard.stopped, (std::vector<int32_t>{voice}));
    EXPECT_EQ(logic->GetChannel(2).state, PkbMatchLogic::kIdle);
    EXPECT_EQ(logic->GetChannel(2).voice, -1);
    // A fade out of an idle channel does nothing.
    logic->ChannelFadeOut(2, 10, 0);
    EXPECT_EQ(logic->GetChannel(2).state, PkbMatchLogic::kIdle);
}

// At crowd level 1 no channel starts, the chants stay in choose and a supporters' display only
// stops the music.
TEST_F(CrowdSound, CrowdLevelOneIsSilent) {
    logic->SetLevels(1, 7);
    logic->ChannelFadeIn(0, 10, 64);
    logic->PlayAmbience(3, 7);
    EXPECT_TRUE(g_heard.started.empty());
    EXPECT_EQ(logic->GetChannel(0).state, PkbMatchLogic::kIdle);
    for (int32_t i = 0; i < 200; ++i)
        logic->UpdateSound();
    EXPECT_EQ(logic->GetChantState(), 0);
    const int32_t stops = g_heard.stopsAll;
    logic->StartChant(0);
    EXPECT_EQ(g_heard.stopsAll, stops + 1);
    EXPECT_EQ(logic->GetChantState(), 0);
    EXPECT_TRUE(g_heard.bgm.empty());
    // Effects follow their own level.
    logic->PlayEffect(2, 10);
    EXPECT_EQ(g_heard.started, (std::vector<int32_t>{210}));
}

// The ball 20 from the goal on the 63.6 pitch (below 0.4 x 63.6) raises channel 2 to 92; at 30
// channel 1 rises to 64 and channel 2 falls; the fades take 20 frames at speed 0 and 6 at 2.
TEST_F(CrowdSound, TheCrowdFollowsTheAttacksDistanceToGoal) {
    const float goal = core->GetPitch()->goalCentrePos.z;
    ASSERT_GT(goal, 30.0f);
    PkbMatchLogic::ExcitementPlay play{0, 0, {0.0f, 0.0f, goal - 20.0f}, 0, 1};
    logic->UpdateExcitement(play);
    EXPECT_EQ(logic->GetChannel(2).state, PkbMatchLogic::kRising);
    EXPECT_EQ(logic->GetChannel(2).riseTarget, 92);
    EXPECT_EQ(logic->GetChannel(2).step, 92 / 20);
    for (int32_t i = 0; i < 30; ++i)
        logic->UpdateSound();
    play.ballStart[2] = goal - 30.0f;
    logic->UpdateExcitement(play);
    EXPECT_EQ(logic->GetChannel(1).state, PkbMatchLogic::kRising);
    EXPECT_EQ(logic->GetChannel(1).riseTarget, 64);
    EXPECT_EQ(logic->GetChannel(2).state, PkbMatchLogic::kFalling);
    // Side 1 attacks the other goal: its ball is mirrored.
    SetSpeed(2);
    PkbMatchLogic::ExcitementPlay away{1, 0, {0.0f, 0.0f, -(goal - 10.0f)}, 0, 0};
    logic->UpdateExcitement(away);
    EXPECT_EQ(logic->GetChannel(2).state, PkbMatchLogic::kRising);
    EXPECT_EQ(logic->GetChannel(2).step, 92 / 6);
    // A play with the category flag keeps possession until a stoppage's sound clears it.
    away.categoryFlag = 1;
    logic->UpdateExcitement(away);
    EXPECT_EQ(logic->HasPossession(), 1);
    logic->OnEventSound(0);
    EXPECT_EQ(logic->HasPossession(), 0);
}

// At the highest speed (level 2) countdowns fall three at a time and a stoppage's fades take a
// third of their frames (5 / 3 = 1).
TEST_F(CrowdSound, TheHighestSpeedRunsThreeTimesAsFast) {
    SetSpeed(2);
    // The 90-frame pause before the first chant ends below 0: after 31 frames.
    int32_t frames = 0;
    while (logic->GetChantState() == 3 && frames < 200) {
        logic->UpdateSound();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    logic->ChannelFadeIn(2, 1, 90);
    logic->ChannelFadeIn(1, 1, 60);
    logic->UpdateSound();
    logic->OnEventSound(5);
    EXPECT_EQ(logic->GetChannel(2).step, -90);  // over 5 / 3 = 1 frame
    EXPECT_EQ(logic->GetChannel(1).step, -60 / 5);
    // One-shots 10 and 11 of bank 3 and whistle 9 of bank 2.
    const std::vector<int32_t> tail(g_heard.started.end() - 3, g_heard.started.end());
    EXPECT_EQ(tail, (std::vector<int32_t>{310, 311, 209}));
}

// With both of team 0's counts 0 the away chant is always chosen; it sings 300 + 30 x a draw
// below 5 frames, then pauses.
TEST_F(CrowdSound, WithoutHomeCountsTheAwayChantIsChosen) {
    data.info.counts[0][0] = data.info.counts[0][1] = 0;
    for (int32_t round = 0; round < 5; ++round) {
        while (logic->GetChantState() == 3)
            logic->UpdateSound();
        ASSERT_EQ(logic->GetChantState(), 0);
        logic->UpdateSound();
        EXPECT_EQ(logic->GetChantState(), 2) << round;
        EXPECT_EQ(logic->GetChantSide(), 1);
        EXPECT_EQ(g_heard.bgm.back(), logic->GetChantId(1));
        const int32_t countdown = logic->GetChantCountdown();
        EXPECT_TRUE(countdown >= 300 && countdown <= 420 && countdown % 30 == 0) << countdown;
        while (logic->GetChantState() == 2)
            logic->UpdateSound();
        EXPECT_EQ(logic->GetChantState(), 3);
    }
    // The supporters' display of side 0 starts the home chant at once, rising.
    logic->StartChant(0);
    EXPECT_EQ(logic->GetChantState(), 1);
    EXPECT_EQ(g_heard.bgm.back(), logic->GetChantId(0));
    logic->UpdateSound();
    EXPECT_EQ(logic->GetChantVolume(), 75);
}

// A kick whose ball row ends in the step's window plays its kind's effect, once for each of
// the two cue rows: cue 0 or 1 effect 0, cue 2 effect 1, cue 4 effect 4, other cues none;
// nothing outside the window, without a ball row, or when the kicker is his team's role-6
// player.
TEST_F(CrowdSound, AKickInTheWindowPlaysItsKindsEffect) {
    PkbPlayRecord play = PkbPlayRecord::Template();
    play.choice.motion = 100;
    play.choice.roleFlags[0] = 1;
    play.choice.roleFlags[1] = 1;
    play.choice.schedule[0].second.time = 20.0f;
    const int32_t role6 = core->GetTeamState(0)->GetDefaultRoleSlot();
    const int32_t kicker = role6 == 3 ? 4 : 3;
    const struct {
        int32_t kind;  // ball-action kind, by its cue byte
        float b, c;    // the window (c, b]
        int32_t slot;
        int32_t effect;  // bank 2, -1 none
    } cases[] = {
        {0, 20.0f, 10.0f, kicker, 0},   {5, 25.0f, 19.5f, kicker, 0},
        {20, 20.0f, 19.0f, kicker, 1},  {36, 30.0f, 10.0f, kicker, 4},
        {47, 30.0f, 10.0f, kicker, -1}, {20, 19.9f, 10.0f, kicker, -1},
        {20, 30.0f, 20.0f, kicker, -1}, {20, 30.0f, 10.0f, role6, -1},
        {52, 30.0f, 10.0f, kicker, -1},
    };
    for (const auto& c : cases) {
        g_heard.started.clear();
        play.choice.params.kickKind = c.kind;
        play.choice.roles[1] = {0, c.slot};
        logic->OnPassEffect(play, c.b, c.c);
        if (c.effect < 0) {
            EXPECT_TRUE(g_heard.started.empty()) << c.kind << " " << c.b << " " << c.slot;
        } else {
            EXPECT_EQ(g_heard.started, (std::vector<int32_t>{200 + c.effect, 200 + c.effect}))
                << c.kind;
        }
    }
    play.choice.params.kickKind = 20;
    play.choice.roles[1] = {0, kicker};
    play.choice.roleFlags[0] = 0;
    g_heard.started.clear();
    logic->OnPassEffect(play, 30.0f, 10.0f);
    EXPECT_TRUE(g_heard.started.empty());
}

// Each script step's scene events sound (1: effect 14, 7: effect 1, bank 2), and the element's
// crowd event once however many steps report it (kind 8: crowd sound 18, bank 3), again in the
// next element. A held play's step sounds nothing.
TEST_F(CrowdSound, ScriptStepsSoundTheirEventsAndTheElementsCrowdEventOnce) {
    std::vector<PkbSceneStep> steps = SteppingController::Plain(5);
    steps[0].eventCount = 1;
    steps[0].events[0] = 1;
    for (PkbSceneStep& step : steps)
        step.crowdKind = 8;
    steps[3].element = steps[4].element = 1;
    steps[3].elementStep = 0;
    steps[3].eventCount = 1;
    steps[3].events[0] = 7;
    steps[4].eventCount = 1;
    steps[4].events[0] = 1;
    PkbSetGmscHooks(SteppingController::Hooks(steps));
    core->wipeCounter = 0;
    ASSERT_EQ(core->StartScene(), 0);
    EXPECT_EQ(g_heard.started, (std::vector<int32_t>{214, 318}));
    ASSERT_EQ(core->StartScene(), 1);
    g_heard.started.clear();
    SetSpeed(1);
    ASSERT_EQ(core->PlayScene(), 0);  // steps 1-3
    EXPECT_EQ(g_heard.started, (std::vector<int32_t>{201, 318}));
    g_heard.started.clear();
    core->StepPausedScene();  // step 4
    EXPECT_TRUE(g_heard.started.empty());
    PkbSetGmscHooks({});
}
