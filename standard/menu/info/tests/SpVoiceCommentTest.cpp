#include "standard/menu/info/SpVoiceComment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "standard/menu/info/SpVoiceSpeaker.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_state.h"

namespace {

SpVoiceFigures Figures(int32_t supporters) {
    SpVoiceFigures f;
    f.supporters = supporters;
    f.secondFigure = 100;
    f.homePrefecture = 13;
    return f;
}

void ClearVoice() {
    SimEventState& e = sim_state().event_state;
    std::memset(e.voice_once, 0, sizeof e.voice_once);
    e.voice_kept = 0;
    e.voice_kept_flag = 0;
}

TEST(SpVoiceComment, RangesGapsAndGroupsDecideTheVoice) {
    // {id, kind, group before, accepted, group after}
    const int32_t cases[][5] = {
        {5, 0, 0, 0, 0},   {9, 1, 1, 0, 1},    // below 10: never
        {50, 0, 0, 1, 1},  {700, 3, 2, 1, 2},  // outside the ranges: always (kinds 2, 3 stay)
        {150, 0, 0, 0, 0}, {250, 1, 1, 0, 1},  // the gaps: never
        {400, 0, 2, 1, 0}, {400, 4, 0, 1, 1},  // other kinds move to the next group that can
        {400, 2, 2, 0, 2}, {400, 2, 0, 1, 0},  // kinds 2 and 3 only in their own group
        {664, 5, 0, 1, 1}, {539, 5, 0, 0, 0},  // the calendar's abroad fans; no facility abroad
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0] * 100 + c[1] * 10 + c[2]);
        int32_t group = c[2];
        EXPECT_EQ(SpVoiceComment::HasVoice(c[0], c[1], group, false), c[3] != 0);
        EXPECT_EQ(group, c[4]);
    }
    // With the other-group flag, kinds 2 and 3 take the first other group that can.
    int32_t group = 2;
    EXPECT_TRUE(SpVoiceComment::HasVoice(400, 2, group, true));
    EXPECT_EQ(group, 0);
}

TEST(SpVoiceComment, WithoutAnyVoiceTheFallbacksAreUsed) {
    // Speakers from abroad (a large facility total times the town figure): no facility voice.
    SpVoiceFigures abroad = Figures(0);
    abroad.facilityTotal = 10;
    abroad.town = 10000;
    SpVoiceKinds unspoken;
    unspoken.facility = 510;
    int32_t tried = 0;
    for (uint32_t seed = 1; seed < 400 && tried < 3; ++seed) {
        if (!SpVoiceSpeaker(abroad, seed).Abroad()) {
            continue;
        }
        ++tried;
        SCOPED_TRACE(seed);
        for (const SpVoiceKinds& k : {SpVoiceKinds{}, unspoken}) {
            SpVoiceSpeaker a(abroad, seed);
            const int32_t r = static_cast<int32_t>(a.Pick(1, 3));
            EXPECT_EQ(SpVoiceComment::Choose(a, k, false, false), 20 + r);
            SpVoiceSpeaker b(abroad, seed);
            EXPECT_EQ(SpVoiceComment::Choose(b, k, true, true), 12);
            SpVoiceSpeaker c(abroad, seed);
            EXPECT_EQ(SpVoiceComment::Choose(c, k, false, true), 10 + r);
        }
    }
    EXPECT_EQ(tried, 3);
}

TEST(SpVoiceComment, TheSameSeedGivesTheSameCommentAndASpecialOneStandsAlone) {
    SpVoiceKinds k;
    k.tablePosition = 100;
    k.lastMatch = 305;
    k.player = 402;
    k.calendar = 620;
    k.facility = 505;
    std::vector<int32_t> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SpVoiceSpeaker a(Figures(30000), seed);
        SpVoiceSpeaker b(Figures(30000), seed);
        const int32_t x = SpVoiceComment::Choose(a, k, seed % 2 == 0, true);
        EXPECT_EQ(SpVoiceComment::Choose(b, k, seed % 2 == 0, true), x);
        EXPECT_EQ(a.Group(), b.Group());
        seen.push_back(x);
        SpVoiceKinds special = k;
        special.special = 207;
        SpVoiceSpeaker c(Figures(30000), seed);
        const int32_t s = SpVoiceComment::Choose(c, special, false, true);
        EXPECT_TRUE(s == 207 || (s >= 10 && s <= 12)) << s;
    }
    // Every kind the state allows comes up over the seeds.
    for (int32_t id : {100, 305, 402, 620}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id;
    }
}

TEST(SpVoiceComment, OnceOnlyCommentsAreGivenOnceAndTheKeptOneAgain) {
    ClearVoice();
    const SeasonState before = sim_state();
    const int32_t competitions[2][2] = {{5, 3}, {9, 4}};
    int32_t markers[24] = {};
    markers[3] = 1;  // skipped
    markers[6] = 1;
    SpVoiceSpecialSources s;
    s.competitions = competitions;
    s.competitionCount = 2;
    s.markers = markers;
    s.division = 1;
    s.monthFlags = 0x10000;
    // {comment, once-only bit}: competitions, the marker, the division's month comment, none.
    const int32_t order[][2] = {{203, 5}, {204, 9}, {214, 70}, {300, 24}};
    for (const auto& o : order) {
        SCOPED_TRACE(o[0]);
        EXPECT_EQ(SpVoiceSpecialComment(s), o[0]);
        EXPECT_TRUE(sim_voice_once_test(o[1]));
        EXPECT_EQ(SpVoiceSpecialComment(s), o[0]);  // kept while its flag is set
        sim_state().event_state.voice_kept_flag = 0;
    }
    EXPECT_EQ(SpVoiceSpecialComment(s), -1);
    EXPECT_FALSE(sim_voice_once_test(64 + 3));
    // Only the voice's bits and kept comment changed.
    SeasonState after = sim_state();
    std::memcpy(after.event_state.voice_once, before.event_state.voice_once,
                sizeof after.event_state.voice_once);
    after.event_state.voice_kept = before.event_state.voice_kept;
    after.event_state.voice_kept_flag = before.event_state.voice_kept_flag;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
    ClearVoice();
}

}  // namespace
