// Talk animations and their manager: time step, curves, the classes' starts and ends, chains,
// combines and cycles, ids and deletion.
#include <cmath>

#include "tarn/script/talk/BmTalkAnimeCombine.h"
#include "tarn/script/talk/BmTalkAnimeCycle.h"
#include "tarn/script/talk/BmTalkAnimeFade.h"
#include "tarn/script/talk/BmTalkAnimeMove.h"
#include "tarn/script/talk/BmTalkAnimeRotate.h"
#include "tarn/script/talk/BmTalkAnimeScale.h"
#include "tarn/script/talk/BmTalkAnimeTone.h"
#include "tarn/script/talk/BmTalkAnimeVibrate.h"
#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkItemScene.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"

namespace {

// Plays talk animations on one scene item and reads the outcome from that item's state. An
// animation is registered with the manager, which gives it an id, then gets its parameters and is
// started by id; with no delay the start request takes the first step itself, and each manager
// Update takes one more until the animation ends and is deleted. The curve and rotation tests go
// round the manager and call Start, CalcModifyValue or Update directly, so that they can set the
// time by hand. Chains, combines and cycles receive their members by id before they are started.
constexpr uint32_t kKeep = 0xF0000000u;
// About 16.683 ms. A test that counts passes must count the step taken by StartAnime as well:
// after one start and two passes the time is about 50.05.
constexpr float kFrameMs = 1000.0f / 59.94f;

class TalkAnimeTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked up here, or this one would go on with a half-built world.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(managers());
        item = new BmTalkItemScene;
        // The tests pass a literal 1 as the target in SetParam, so the item must receive exactly
        // this id.
        ASSERT_EQ(BmTalkItemManager::Instance()->AddItem(item), 1);
    }
    BmTalkAnimeManager* animes() { return BmTalkAnimeManager::Instance(); }
    // Registers a new animation of class T and hands its id out through the pointer. A refused
    // registration leaves id 0 and gives null, which the full-manager test relies on.
    template <class T>
    T* add(uint8_t* id) {
        auto* a = new T;
        *id = animes()->AddAnime(a);
        return *id ? a : nullptr;
    }
    // Manager passes until nothing is left (false when it never ends).
    bool runOut(int frames = 400) {
        // 400 passes are about 6.7 seconds of animation time, far beyond the longest run waited
        // for here (350 ms, or 21 frames), so false means an animation that does not end.
        for (int i = 0; i < frames; ++i)
            if (!animes()->Update())
                return true;
        return false;
    }
    BmTalkItem* item = nullptr;
};

TEST_F(TalkAnimeTest, OneFrameAdvancesByTheFrameIntervalOverTheRefreshRate) {
    EXPECT_NEAR(BmTalkFrameStepMs(), kFrameMs, 1e-4);
    uint8_t id = 0;
    auto* move = add<BmTalkAnimeMove>(&id);
    ASSERT_NE(move, nullptr);
    move->SetParam(1, 100, 0, 1000, 0);
    ASSERT_EQ(animes()->StartAnime(id, 0.0f), 1);
    // The start request steps once at once: waiting ran out, the run took one frame.
    EXPECT_NEAR(move->time, kFrameMs, 1e-4);
    EXPECT_TRUE(move->GetFlags() & BmTalkAnime::kRunning);
    // The move goes from x = 0 to 100 in 1000 ms on the straight curve 0, so one frame gives 100 x
    // 16.683 / 1000, about 1.668.
    EXPECT_NEAR(item->State().translate.x, 100.0f * kFrameMs / 1000.0f, 1e-3);
}

TEST_F(TalkAnimeTest, CurveFractions) {
    // The samples fit these shapes, with f as time over duration: curve 0 is f, curve 1 is f
    // squared (0.5 gives 0.25), curve 2 is 1 - (1 - f) squared (0.75), curve 3 is the sine of a
    // quarter turn times f, and curve 4 is 1 minus its cosine. The last case, 1500 of 1000 ms,
    // shows that time past the end counts as the end.
    struct Case {
        int curve;
        float t;
        float fraction;
    } const cases[] = {
        {0, 250.0f, 0.25f},
        {1, 500.0f, 0.25f},
        {2, 500.0f, 0.75f},
        {3, 500.0f, 0.70710678f},  // a = 8192 units: sin(pi / 4)
        {4, 500.0f, 1.0f - 0.70710678f},
        {3, 1000.0f, 1.0f},
        {4, 1500.0f, 1.0f},
    };
    for (const Case& c : cases) {
        uint8_t id = 0;
        auto* move = add<BmTalkAnimeMove>(&id);
        ASSERT_NE(move, nullptr);
        item->State().SetTranslate({0.0f, 0.0f, 0.0f, 1.0f});
        move->SetParam(1, 1000, 0, 1000, c.curve);
        // Started directly and not through the manager, so no frame is stepped and the time
        // written next is exactly the one sampled.
        ASSERT_EQ(move->Start(), 1);
        move->time = c.t;
        float d[3] = {};
        ASSERT_EQ(move->CalcModifyValue(d), 1);
        EXPECT_NEAR(d[0], 1000.0f * c.fraction, 0.05f) << c.curve << " at " << c.t;
        animes()->DeleteAnime(id);
    }
    uint8_t id = 0;
    auto* bad = add<BmTalkAnimeMove>(&id);
    // Curve 5 is one past the last known curve. The error comes out when the value is calculated:
    // CalcModifyValue logs it and returns 0.
    bad->SetParam(1, 10, 10, 100, 5);
    bad->Start();
    float d[3] = {};
    const std::string log = capture([&] { EXPECT_EQ(bad->CalcModifyValue(d), 0); });
    EXPECT_TRUE(has(log, "[CalcModifyValue]!failed! type is error")) << log;
}

TEST_F(TalkAnimeTest, RotateByNinetyDegreesIsAQuarterTurnHalfWayAtHalfTime) {
    uint8_t id = 0;
    auto* rotate = add<BmTalkAnimeRotate>(&id);
    rotate->SetParam(1, 90, 30, 0);
    ASSERT_EQ(rotate->Start(), 1);
    // Angles are kept in units of 65536 to the full turn, so 90 degrees are 16384 and half of the
    // way is 8192.
    EXPECT_EQ(rotate->goal[2], 16384);
    rotate->time = 15.0f;
    float d[3] = {};
    ASSERT_EQ(rotate->CalcModifyValue(d), 1);
    EXPECT_EQ(int32_t(d[2]), 8192);
    EXPECT_EQ(int32_t(d[0]), 0);
    // A direct Update applies the value for the time as it stands. Had it first moved on by a
    // frame, 15 + 16.7 would be past the 30 ms duration and the item would show 16384.
    ASSERT_EQ(rotate->Update(), 1);
    EXPECT_EQ(item->State().rotate[2], 8192);
}

TEST_F(TalkAnimeTest, CurveFourEndsOnTheTargetForEveryClass) {
    // The five animations run on the same item at once without disturbing each other, because each
    // class writes its own part of the state: translation, scale, colour, rotation or tone.
    const float tone[7] = {0.5f, 0.25f, 2.0f, 0.5f, 1.0f, 0.75f, 0.5f};
    uint8_t id = 0;
    add<BmTalkAnimeMove>(&id)->SetParam(1, 40, -30, 200, 4);
    animes()->StartAnime(id, 0.0f);
    add<BmTalkAnimeScale>(&id)->SetParam(1, 2.0f, 0.5f, 300, 4);
    animes()->StartAnime(id, 0.0f);
    add<BmTalkAnimeFade>(&id)->SetParam(1, 10, 20, 30, 40, 250, 4);
    animes()->StartAnime(id, 0.0f);
    add<BmTalkAnimeRotate>(&id)->SetParam(1, 45, 150, 4);
    animes()->StartAnime(id, 0.0f);
    add<BmTalkAnimeTone>(&id)->SetParam(1, tone, 350, 4);
    animes()->StartAnime(id, 0.0f);
    ASSERT_TRUE(runOut());
    const BmTalkItemState& s = item->State();
    // The comparisons are exact on purpose: the end of a run has to leave the target itself, not a
    // sum of steps that comes close to it.
    EXPECT_EQ(s.translate.x, 40.0f);
    EXPECT_EQ(s.translate.y, -30.0f);
    EXPECT_EQ(s.scale.x, 2.0f);
    EXPECT_EQ(s.scale.y, 0.5f);
    // Fade takes red, green, blue, alpha, while the colour word holds alpha in its top byte and
    // red in its lowest: 10, 20, 30, 40 become 0A, 14, 1E, 28 read from the low end.
    EXPECT_EQ(s.colour, 0x281E140Au);
    EXPECT_EQ(s.rotate[2], 8192);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.tone.v[i], tone[i]) << i;
}

TEST_F(TalkAnimeTest, ToneOfDurationZeroSetsItsTargetAtOnce) {
    const float tone[7] = {0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f, 2.0f};
    uint8_t id = 0;
    auto* a = add<BmTalkAnimeTone>(&id);
    a->SetParam(1, tone, 0, 0);
    const std::string log = capture([&] { animes()->StartAnime(id, 0.0f); });
    EXPECT_FALSE(has(log, "zero div")) << log;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(item->State().tone.v[i], tone[i]) << i;
    // The animation has finished inside StartAnime but can still be read here, since finished
    // animations are removed by a manager pass and none has run yet.
    EXPECT_TRUE(a->GetFlags() & BmTalkAnime::kFinished);
}

TEST_F(TalkAnimeTest, VibrateShakesAlongXWithinItsGrowingAmplitudeAndEndingRestoresTheStart) {
    item->State().SetTranslate({10.0f, 20.0f, 0.0f, 1.0f});
    uint8_t id = 0;
    auto* a = add<BmTalkAnimeVibrate>(&id);
    a->SetParam(1, 4, 0, 200, 0);
    animes()->StartAnime(id, 0.0f);
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        // The amplitude grows in proportion to time until 200 ms and then stays at 4. After the
        // first step the bound is 4 x 16.683 / 200, about 0.33. Time and translation are both read
        // before the next pass, so they belong to the same step.
        const float bound = 4.0f * (a->time < 200.0f ? a->time / 200.0f : 1.0f);
        const SvVector& t = item->State().translate;
        EXPECT_LE(std::fabs(t.x - 10.0f), bound + 1e-4f) << i;
        EXPECT_EQ(t.y, 20.0f);
        // Without this a vibration that never moved the item would satisfy the bound in every
        // pass.
        moved |= t.x != 10.0f;
        ASSERT_EQ(animes()->Update(), 1);  // it never ends by itself
    }
    EXPECT_TRUE(moved);
    ASSERT_EQ(animes()->EndAnime(id, 0.0f), 1);
    EXPECT_TRUE(runOut());
    EXPECT_EQ(item->State().translate.x, 10.0f);
    EXPECT_EQ(item->State().translate.y, 20.0f);
}

TEST_F(TalkAnimeTest, MovesAndFadesKeepWhatTheyAreTold) {
    item->State().SetTranslate({5.0f, 6.0f, 0.0f, 1.0f});
    item->State().SetColour(0x80402010u);
    uint8_t id = 0;
    // Duration 0: lands on its first step and ends there.
    auto* now = add<BmTalkAnimeMove>(&id);
    // The keep value in place of a coordinate or colour channel leaves that component as it was,
    // so x stays 5 while y goes to 60.
    now->SetParam(1, int32_t(kKeep), 60, 0, 0);
    animes()->StartAnime(id, 0.0f);
    EXPECT_TRUE(now->GetFlags() & BmTalkAnime::kFinished);
    EXPECT_EQ(item->State().translate.x, 5.0f);  // kept
    EXPECT_EQ(item->State().translate.y, 60.0f);
    animes()->Update();
    EXPECT_EQ(animes()->SearchAnime(id), nullptr);
    // A fade with green kept: red, blue and alpha change, green stays.
    add<BmTalkAnimeFade>(&id)->SetParam(1, 0xFF, int32_t(kKeep), 0x00, 0x10, 100, 0);
    animes()->StartAnime(id, 0.0f);
    ASSERT_TRUE(runOut());
    // From 0x80402010, alpha goes to 10, blue to 00 and red to FF, and green stays 20.
    EXPECT_EQ(item->State().colour, 0x100020FFu);
}

TEST_F(TalkAnimeTest, ChainsRefuseTheirOwnMembersAndPlayInTurn) {
    uint8_t a = 0, b = 0;
    auto* first = add<BmTalkAnimeMove>(&a);
    auto* second = add<BmTalkAnimeMove>(&b);
    first->SetParam(1, 30, 0, 50, 0);
    second->SetParam(1, 30, 40, 50, 0);
    // An animation cannot be its own successor. The refusal leaves next at 0, so no loop is
    // formed.
    const std::string log = capture([&] { EXPECT_EQ(first->AddAnime(a), 0); });
    EXPECT_TRUE(has(log, "[_checkContaineId]!failed! chaine is samed")) << log;
    EXPECT_EQ(first->next, 0);
    // A chained animation waits for its predecessor, as the second one does below. The first has
    // none, so it must not carry the flag when it is started.
    first->ClearFlags(BmTalkAnime::kChained);
    ASSERT_EQ(first->AddAnime(b), 1);
    EXPECT_TRUE(second->GetFlags() & BmTalkAnime::kChained);
    const std::string again = capture([&] { EXPECT_EQ(first->AddAnime(b), 0); });
    EXPECT_TRUE(has(again, "chaine is samed"));
    animes()->StartAnime(b, 0.0f);  // waits chained until the first ends
    EXPECT_EQ(second->time, 0.0f);
    animes()->StartAnime(a, 0.0f);
    ASSERT_TRUE(runOut());
    // The first move ends at (30, 0) and the second at (30, 40), so y = 40 shows that the second
    // was released and ran.
    EXPECT_EQ(item->State().translate.x, 30.0f);
    EXPECT_EQ(item->State().translate.y, 40.0f);
}

TEST_F(TalkAnimeTest, CombineFoldsAShortFadeInAndGoesOnMoving) {
    uint8_t c = 0, m = 0, f = 0;
    auto* combine = add<BmTalkAnimeCombine>(&c);
    combine->SetParam(1);
    add<BmTalkAnimeMove>(&m)->SetParam(1, 100, 0, 1000, 0);
    add<BmTalkAnimeFade>(&f)->SetParam(1, int32_t(kKeep), int32_t(kKeep), int32_t(kKeep), 0, 500,
                                       0);
    ASSERT_EQ(combine->AddAnime(m), 1);
    ASSERT_EQ(combine->AddAnime(f), 1);
    animes()->StartAnime(m, 0.0f);
    animes()->StartAnime(f, 0.0f);
    animes()->StartAnime(c, 0.0f);
    // Starts at one frame, because the start request has already taken the first step; from here t
    // follows the combine's own time.
    float t = kFrameMs;
    bool folded = false;
    while (t < 1100.0f && animes()->Update()) {
        t += kFrameMs;
        const BmTalkItemState& s = item->State();
        // One frame is left out on each side of 500 ms, where it depends on rounding whether the
        // fade has already ended.
        if (t < 500.0f - kFrameMs) {
            EXPECT_GT(s.colour >> 24, 0u) << t;
        } else if (t > 500.0f + kFrameMs) {
            EXPECT_EQ(s.colour, 0x00FFFFFFu) << t;  // folded in for good
            folded = true;
        }
        // Past 1000 ms the straight line would run beyond 100, so the position is compared with it
        // only up to the end of the move.
        if (t <= 1000.0f) {
            EXPECT_NEAR(s.translate.x, 100.0f * t / 1000.0f, 0.05f) << t;
        }
    }
    EXPECT_TRUE(folded);
    EXPECT_EQ(item->State().translate.x, 100.0f);
    EXPECT_EQ(animes()->SearchAnime(c), nullptr);
}

TEST_F(TalkAnimeTest, CycleReplaysItsChainWithTheStartingDelays) {
    uint8_t c = 0, m = 0;
    auto* cycle = add<BmTalkAnimeCycle>(&c);
    auto* move = add<BmTalkAnimeMove>(&m);
    move->SetParam(1, 50, 0, 100, 0);
    ASSERT_EQ(cycle->AddAnime(m), 1);
    animes()->StartAnime(m, 20.0f);
    move->endDelay = 10.0f;
    animes()->StartAnime(c, 0.0f);
    // Starting the cycle stores its member's delays. They are needed for each replay, since the
    // running delays are used up.
    EXPECT_EQ(cycle->savedStartDelay, 20.0f);
    EXPECT_EQ(cycle->savedEndDelay, 10.0f);
    int restarts = 0;
    float last = 0.0f;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(animes()->Update(), 1);
        // The time of the move runs backwards only when it is replayed. A round is about 20 + 100
        // + 10 ms and 60 passes are about 1000 ms, so two restarts leave a wide margin.
        if (move->time < last)
            ++restarts;
        last = move->time;
    }
    EXPECT_GE(restarts, 2);
    EXPECT_EQ(move->startDelay <= 20.0f, true);
    // The member finishes again and again but is not deleted while its cycle goes on.
    EXPECT_NE(animes()->SearchAnime(m), nullptr);
}

TEST_F(TalkAnimeTest, ManagerIdsWrapAndFinishedAnimesGoInTheirPass) {
    uint8_t ids[31] = {};
    for (int i = 0; i < 31; ++i) {
        add<BmTalkAnimeMove>(&ids[i]);
        EXPECT_EQ(ids[i], i + 1);
    }
    uint8_t none = 0;
    const std::string full = capture([&] { EXPECT_EQ(add<BmTalkAnimeMove>(&none), nullptr); });
    EXPECT_TRUE(has(full, "[_assignId]!failed! id is over")) << full;
    // The 31 ids are in use, and the failed search leaves the last id at 0.
    EXPECT_EQ(animes()->GetLastId(), 0);  // the next search starts at 1 again
    ASSERT_EQ(animes()->DeleteAnime(5), 1);
    uint8_t again = 0;
    add<BmTalkAnimeMove>(&again);
    EXPECT_EQ(again, 5);
    const std::string over = capture([&] { EXPECT_EQ(animes()->SearchAnime(32), nullptr); });
    EXPECT_TRUE(has(over, "[SearchAnime]!failed! id is over")) << "[" << over << "]";
    EXPECT_EQ(animes()->SearchAnime(0), nullptr);
    animes()->Init();
    // After 31 the search wraps to 1.
    for (int i = 0; i < 31; ++i)
        add<BmTalkAnimeMove>(&ids[i]);
    animes()->DeleteAnime(1);
    animes()->DeleteAnime(2);
    uint8_t wrapped = 0;
    add<BmTalkAnimeMove>(&wrapped);
    // Ids 1 and 2 are both free and the last one given was 31, so the search goes round to 1.
    EXPECT_EQ(wrapped, 1);
    animes()->Init();
    EXPECT_EQ(animes()->Update(), 0);
    uint8_t id = 0;
    auto* move = add<BmTalkAnimeMove>(&id);
    move->SetParam(1, 10, 10, 50, 0);
    animes()->StartAnime(id, 0.0f);
    int passes = 0;
    while (animes()->SearchAnime(id) && passes < 20) {
        // Worked out before the pass, because that pass deletes the animation and the pointer must
        // not be read afterwards. With 50 ms the times are 16.7 after the start, 33.4 after one
        // pass and 50.05 in the second, which is the finishing one.
        const bool finishing = move->time + kFrameMs >= 50.0f;
        animes()->Update();
        ++passes;
        if (finishing) {
            EXPECT_EQ(animes()->SearchAnime(id), nullptr) << "deleted in the pass it ended";
            break;
        }
    }
    EXPECT_EQ(animes()->SearchAnime(id), nullptr);
    EXPECT_EQ(animes()->Update(), 0);
    EXPECT_EQ(animes()->IsActive(), 0);
}

}  // namespace
