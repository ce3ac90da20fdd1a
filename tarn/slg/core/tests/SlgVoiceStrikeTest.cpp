/*
 * Exercises the drawing bag, the character voice numbering, the radio chatter and the strike
 * queue, each without a started battle. The radio and the strike manager are locals under the
 * fixture's root task, so they are destroyed before TearDown deletes the task system. The tests
 * call their phase methods by hand instead of running frames, which makes each call one step whose
 * result can be checked. Hooks set through global setters here are cleared at the end of the test,
 * because the fixture does not reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"

namespace {

using slgtest::BattleTest;

class SlgVoiceStrikeTest : public BattleTest {};

TEST_F(SlgVoiceStrikeTest, ABagDrawsEachValueOncePerCycleAndHoldsTheLastBack) {
    SlgRandomBag bag;
    bag.Init(5, 0);
    std::set<int32_t> seen;
    for (int i = 0; i < 5; ++i) {
        const int32_t last = bag.Draw();
        EXPECT_TRUE(last >= 0 && last <= 4) << last;
        seen.insert(last);
    }
    // Five draws within 0 to 4 giving five distinct values means no value came twice; a further
    // draw from the empty bag gives -1.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(bag.Draw(), -1);
    // Refilled with true, the bag of five yields four distinct values before it is empty again,
    // since one is held back.
    bag.Refill(true);
    std::set<int32_t> next;
    for (int i = 0; i < 4; ++i)
        next.insert(bag.Draw());
    EXPECT_EQ(bag.Draw(), -1);
    EXPECT_EQ(next.size(), 4u);
    EXPECT_EQ(next.count(-1), 0u);
    // A base offsets every value.
    SlgRandomBag one;
    one.Init(1, 7);
    EXPECT_EQ(one.Draw(), 7);
    one.Refill(true);  // a bag of one never holds back
    EXPECT_EQ(one.Draw(), 7);
}

TEST_F(SlgVoiceStrikeTest, CharacterVoiceIdsPrioritiesAndSituations) {
    // The id is 800000000 + speaker * 100000 + situation * 1000 + variant * 10, so 5, 41, 2 gives
    // 800541020.
    EXPECT_EQ(SlgMakeCharacterVoiceId(5, 41, 2), 800541020);
    EXPECT_EQ(SlgGetVoicePriority(41), 41);
    // With variant -1 the callee picks one. Situation 31 may give variants 1 to 3, hence the
    // repeated tries, while situation 41 below gives variant 1.
    for (int i = 0; i < 30; ++i) {
        const int32_t id = SlgMakeCharacterVoiceId(5, 31, -1);
        EXPECT_TRUE(id == 800531010 || id == 800531020 || id == 800531030) << id;
    }
    EXPECT_EQ(SlgMakeCharacterVoiceId(5, 41, -1), 800541010);
    const struct {
        int32_t situation, priority;
    } priorities[] = {{1, 80},   {2, 80},   {11, 20},  {21, 100}, {22, 110}, {23, 110}, {31, 30},
                      {32, 140}, {33, 150}, {42, 41},  {51, 50},  {52, 60},  {61, 90},  {71, 130},
                      {72, 130}, {81, 120}, {84, 120}, {85, 120}, {91, 0},   {3, 0}};
    // The priority is not the situation number: 42 shares 41 with situation 41, and 3 and 91 give
    // 0.
    for (const auto& p : priorities)
        EXPECT_EQ(SlgGetVoicePriority(p.situation), p.priority) << p.situation;
    // The reverse reads the two situation digits back out of the id; 99 and 03 are no situations
    // and give -1.
    EXPECT_EQ(SlgGetVoiceSituation(800541020), 41);
    EXPECT_EQ(SlgGetVoiceSituation(800595010), 95);
    EXPECT_EQ(SlgGetVoiceSituation(800599010), -1);
    EXPECT_EQ(SlgGetVoiceSituation(800503010), -1);
    // Without the character-voice task nothing plays.
    EXPECT_EQ(SlgPlayCharacterVoice(5, 41, 2), 0);
    const struct {
        int32_t speaker, other, variant;
    } calls[] = {{1, 1, 0},  {2, 1, 1},  {1, 7, 6},  {2, 66, 2},  {3, 16, 4}, {34, 14, 4},
                 {27, 5, 0}, {27, 1, 1}, {35, 3, 0}, {32, 30, 3}, {32, 5, 0}, {4, 17, 3}};
    // The variant depends on the pair: speaker 32 gets 3 toward 30 but 0 toward 5.
    for (const auto& c : calls)
        EXPECT_EQ(SlgGetCallVariant(c.speaker, c.other), c.variant) << c.speaker << " " << c.other;
}

TEST_F(SlgVoiceStrikeTest, RadioChatterNeedsGameFlagFiveAndAnIdleAi) {
    SlgRadioVoice radio(root_);
    EXPECT_EQ(g_pSlgRadioVoice, &radio);
    gi_->SetWord(kBmSaveGameRule, 0);
    radio.SetEnabled(1);
    radio.ResetTimer();
    EXPECT_GE(radio.GetInterval(), 5);
    EXPECT_LE(radio.GetInterval(), 19);
    // 1202 steps, more than the longest interval of 19 at 60 steps each (1140), so silence is not
    // just a timer still running.
    const int frames = 60 * 20 + 2;
    for (int i = 0; i < frames; ++i) {
        radio.Phase1Begin();
        radio.Phase2Begin();
    }
    // Flag 5 clear: no chatter, no call.
    EXPECT_EQ(radio.GetChatterStep(), 0);
    EXPECT_EQ(radio.DeferCall(1), 0);
    radio.RequestCall(0);
    EXPECT_EQ(radio.IsCallPending(), 0);

    gi_->SetWord(kBmSaveGameRule, 1 << 5);
    // Static so that the lambda can read it without a capture.
    static int thinking = 1;
    SlgSetAiThinkingQuery([] { return thinking; });
    for (int i = 0; i < frames; ++i) {
        radio.Phase1Begin();
        radio.Phase2Begin();
    }
    EXPECT_EQ(radio.GetChatterStep(), 0);  // the AI thinks: no update
    EXPECT_EQ(radio.DeferCall(1), 1);
    thinking = 0;
    // No further waiting is needed: the first step after the AI stops thinking already starts the
    // lead-in.
    radio.Phase2Begin();
    EXPECT_EQ(radio.GetChatterStep(), 1);  // lead-in
    radio.Phase2Begin();
    EXPECT_EQ(radio.GetChatterStep(), 2);  // the line
    radio.Phase2Begin();
    EXPECT_EQ(radio.GetChatterStep(), 0);
    radio.RequestCall(0);
    EXPECT_EQ(radio.IsCallPending(), 1);
    radio.Phase2Begin();  // the call's line
    radio.Phase2Begin();  // the voice channel is idle: the call ends
    EXPECT_EQ(radio.IsCallPending(), 0);
    // The query is global and would otherwise stay set for later tests.
    SlgSetAiThinkingQuery(nullptr);
}

// At file scope because the hook is a plain function with no context argument; the test clears it
// before use.
std::vector<int32_t> g_fired;
void fire(const SlgStrikeRequest& r) {
    g_fired.push_back(r.id);
}

TEST_F(SlgVoiceStrikeTest, StrikesAreCarriedOutOnePerFrameInAreaOrder) {
    g_fired.clear();
    static const SlgStrikeHooks hooks = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, &fire};
    SlgStrikeSetHooks(&hooks);
    SlgStrikeManager strikes(root_);
    // Ids wrap after 999999 back to 1, which leaves 0 free to mean a refused request.
    strikes.SetLastId(999999);
    const float at[4] = {1, 2, 3, 0};
    const int32_t own = strikes.Request(4, 0, 2, at, 12);
    EXPECT_EQ(own, 1);  // the id after 999999
    const int32_t inArea2 = strikes.Request(4, 1, 2, at, 12);
    const int32_t inArea0 = strikes.Request(5, 1, 0, at, 12);
    // Area 5 is refused, and the refused requests do not change the shown id, which stays that of
    // the last accepted one.
    EXPECT_EQ(strikes.Request(4, 1, 5, at, 12), 0);
    EXPECT_EQ(strikes.Request(3, 1, 0, at, -1), 0);  // no default weapon for kind 3
    EXPECT_EQ(strikes.GetRequestCount(2), 2);
    // Within an area the requests keep the order they were made in.
    EXPECT_EQ(strikes.GetRequestAt(2, 1)->id, inArea2);
    EXPECT_EQ(strikes.GetRequestAt(2, 2), nullptr);
    EXPECT_EQ(strikes.FindRequest(inArea0)->area, 0);
    EXPECT_EQ(strikes.GetShownId(), inArea0);
    // The end of influence 0's phase readies influence 1's strikes only.
    EXPECT_EQ(strikes.EndPhase(0), 1);
    EXPECT_EQ(strikes.IsEndPhaseDone(), 0);
    EXPECT_EQ(strikes.FindRequest(own)->ready, 0);
    // One ready strike is carried out per step, lowest area first: area 0 fires before area 2
    // although it was requested later.
    strikes.Phase2Begin();
    EXPECT_EQ(g_fired, std::vector<int32_t>{inArea0});
    strikes.Phase2Begin();
    EXPECT_EQ(g_fired, (std::vector<int32_t>{inArea0, inArea2}));
    // A third step fires nothing, as the strike left in area 2 belongs to influence 0 and is not
    // ready.
    strikes.Phase2Begin();
    EXPECT_EQ(g_fired.size(), 2u);
    EXPECT_EQ(strikes.IsEndPhaseDone(), 1);
    EXPECT_EQ(strikes.GetRequestCount(0), 0);
    EXPECT_EQ(strikes.GetRequestCount(2), 1);
    strikes.ResetPhase(0);
    // The strike of influence 0 outlived the end of the phase and can still be readied by its id;
    // an unknown id gives 0.
    EXPECT_EQ(strikes.MarkReady(own), 1);
    EXPECT_EQ(strikes.MarkReady(77), 0);
    // Kind 1 without the map's aim points keeps its position and reports 5530.
    ErrorDialogClear();
    EXPECT_GT(strikes.Request(1, 0, 1, at, 12), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 5530);
    EXPECT_STREQ(ErrorDialogLastText(), "type=[0]");
    SlgStrikeSetHooks(nullptr);
}

}  // namespace
