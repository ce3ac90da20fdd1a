#include <gtest/gtest.h>

#include <string>

#include "standard/matchui/MatchEmblemImage.h"
#include "standard/matchui/PositionAssignControl.h"
#include "standard/matchui/SubstitutionPlayerCard.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/matchui/TeamBadgeControl.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sim/sim_param.h"
#include "standard/sys/Font.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/SpriteBatch.h"

namespace {

int32_t Draws(const DrawObjectQlvBase* o) {
    return o != nullptr ? o->SubmitCount() : -1;
}

float Picture(const DrawObjectQlvBase* o, int32_t part) {
    const QlvPart* p = o != nullptr ? o->FindPartById(part) : nullptr;
    return p != nullptr ? p->GetPicture() : -1.0f;
}

// Each side's badge shows its own active tactic at its picture part (178 side 0, 183 side 1),
// also once both are drawn; priority 58 in match state 3, else 14, on layer 0; drawn only
// while the head-up display mode is 0.
TEST(TeamBadges, EachSideShowsItsTacticWhileTheHudIsOn) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        CHeap* heap = PkbResourceManager::Get().GetHeap(0);
        TeamBadgeControl badges(nullptr, 7, heap);
        badges.Create();
        badges.Tick();
        badges.Bind(&core, nullptr);
        ASSERT_NE(badges.Badge(0), nullptr);
        ASSERT_NE(badges.Badge(1), nullptr);
        EXPECT_EQ(badges.Badge(2), nullptr);
        ASSERT_TRUE(core.GetTeam(0)->SetActiveTactic(2));
        ASSERT_TRUE(core.GetTeam(1)->SetActiveTactic(1));
        struct Case {
            int32_t state;
            int32_t hudMode;
            int32_t priority;
            int32_t drawn;
        };
        for (const Case& k : {Case{3, 0, 58, 1}, Case{0, 0, 14, 1}, Case{1, 1, 14, 0}}) {
            SCOPED_TRACE(k.state);
            core.requestWord = k.state;
            core.levelMode = k.hudMode;
            badges.Step();
            const int32_t before[2] = {Draws(badges.Badge(0)), Draws(badges.Badge(1))};
            badges.Draw(0);
            for (int32_t side = 0; side < 2; ++side) {
                EXPECT_EQ(Draws(badges.Badge(side)) - before[side], k.drawn) << side;
                EXPECT_EQ(badges.Badge(side)->Root()->GetSortByte(3), 0) << side;
                EXPECT_EQ(badges.Badge(side)->Root()->GetSortByte(2), k.priority) << side;
            }
            EXPECT_EQ(Picture(badges.Badge(0), 178), 2.0f);
            EXPECT_EQ(Picture(badges.Badge(1), 183), 1.0f);
        }
        // The active frame handler refreshes them too, and hands no request on.
        ASSERT_TRUE(core.GetTeam(0)->SetActiveTactic(0));
        MatchRequest request{};
        int32_t next = -1;
        EXPECT_EQ(badges.Poll(request, next), 0);
        EXPECT_EQ(next, -1);
        EXPECT_EQ(Picture(badges.Badge(0), 178), 0.0f);
    });
}

// The card follows the list in focus: in mode 0 the starters cursor's player, otherwise the
// last outgoing pick, with his position marker and chart; in mode 1 the bench cursor's
// player, otherwise the last incoming pick, whose chart and position levels show only then.
// The remaining count is the batch maximum less the smaller pick count; the card draws in match
// state 6 only.
TEST(SubstitutionCard, FollowsTheListInFocus) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        CHeap* heap = PkbResourceManager::Get().GetHeap(0);
        PkbTeam& team = *core.GetTeam(0);
        SubstitutionState s;
        s.maxCount = 3;
        s.outCount = 1;
        s.outSlots[0] = 3;
        s.inCount = 1;
        s.inSlots[0] = 2;
        SubstitutionPlayerCard card(nullptr, 5, heap);
        card.Create();
        card.Tick();
        card.Bind(&core, nullptr);
        card.BindSubstitution(&s);
        card.Step();
        ASSERT_NE(card.Panel(), nullptr);
        ASSERT_NE(card.Marker(), nullptr);
        ASSERT_NE(card.Name(), nullptr);
        EXPECT_EQ(std::u16string(card.Name()->GetText()), std::u16string(team.GetClubName1()));

        // The levels of the bench player at entry 4: aptitudes for the positions 0-12.
        PkbPlayer* fifth = team.GetBenchPlayer(4);
        ASSERT_NE(fifth, nullptr);
        const uint8_t aptitudes[13] = {10, 45, 65, 85, 100, 0, 39, 40, 59, 60, 79, 80, 20};
        const int32_t frames[13] = {-1, 0, 1, 2, 2, -1, -1, 0, 0, 1, 1, 2, -1};
        for (int32_t p = 0; p < 13; ++p) {
            fifth->GetRecord()->curParams[28 + p] = aptitudes[p];
        }
        const int32_t parts[13] = {302, 299, 301, 300, 296, 298, 297, 293, 295, 294, 290, 292, 291};
        struct Case {
            int32_t mode;
            int32_t outSlot;
            int32_t inEntry;
            bool outChart, inChart;
        };
        for (const Case& k :
             {Case{0, 5, 2, true, false}, Case{1, 3, 4, true, true}, Case{2, 3, 2, false, false}}) {
            SCOPED_TRACE(k.mode);
            core.requestWord = 6;
            card.SetCardView(5, 4, k.mode);
            card.Step();
            const PkbPlayer* out = team.GetPlayerBySlot(k.outSlot);
            const PkbPlayer* in = team.GetBenchPlayer(k.inEntry);
            ASSERT_NE(out, nullptr);
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(card.GetMarkerPart(), parts[out->GetPositionCode()]);
            float mx = 0, my = 0, px = 0, py = 0;
            card.Marker()->Root()->GetPosition(&mx, &my);
            card.Panel()->FindPartById(card.GetMarkerPart())->GetPosition(&px, &py);
            EXPECT_FLOAT_EQ(mx, px);
            EXPECT_FLOAT_EQ(my, py);
            // Chart radius k is value[0, 1, 3, 2, 5, 4][k] x 0.2525.
            const int32_t order[6] = {0, 1, 3, 2, 5, 4};
            for (int32_t c = 0; c < 2; ++c) {
                uint8_t expected[6];
                sim_member_ratings(expected, *(c == 0 ? out : in)->GetMember(), team.GetSquad());
                for (int32_t r = 0; r < 6; ++r) {
                    EXPECT_FLOAT_EQ(card.Chart(c).Radius(r), expected[order[r]] * 0.2525f)
                        << c << " " << r;
                }
            }
            EXPECT_EQ(Picture(card.Panel(), 284), 2.0f);
            for (int32_t p = 0; p < 13; ++p) {
                const bool shown = k.mode == 1 && frames[p] >= 0;
                EXPECT_EQ(card.IsLevelShown(p), shown) << p;
                if (shown) {
                    EXPECT_EQ(card.LevelMark(p)->GetTime(), frames[p]) << p;
                    EXPECT_STREQ(card.LevelMark(p)->GetAnimationName(), "DefaultAnim");
                }
            }
            const int32_t panelBefore = Draws(card.Panel());
            const int32_t levelBefore = Draws(card.LevelMark(3));
            card.Draw(6);
            EXPECT_EQ(Draws(card.Panel()) - panelBefore, 1);
            EXPECT_EQ(Draws(card.LevelMark(3)) - levelBefore, k.mode == 1 ? 1 : 0);
            EXPECT_EQ(Draws(card.LevelMark(0)), 0);
            EXPECT_EQ(card.Panel()->Root()->GetSortByte(3), 1);
            EXPECT_EQ(card.Panel()->Root()->GetSortByte(2), 69);
        }
        EXPECT_TRUE(card.Chart(0).Radius(0) > 0);
        core.requestWord = 0;
        const int32_t before = Draws(card.Panel());
        card.Draw(6);
        EXPECT_EQ(Draws(card.Panel()), before);
    });
}

// The user side's team emblem: on the substitution card at panel part 285 and on the role
// choice's out-row, each drawn as one quad of the emblem's texture at its part once the
// emblem has loaded; an image without an emblem (no manager, a side outside 0..1) draws
// nothing.
TEST(MatchEmblems, TheCardAndTheRoleChoiceShowTheUserSidesEmblem) {
    RunWithLayoutsAndMatch([](AppSystem& app, PkbMatchCore& core) {
        PkbResourceManager& m = PkbResourceManager::Get();
        CHeap* heap = m.GetHeap(0);
        SubstitutionState s;
        SubstitutionPlayerCard card(nullptr, 5, heap);
        PositionAssignControl roles(nullptr, 11, heap);
        auto start = [&](auto& c) {
            c.Create();
            c.Tick();
            c.Bind(&core, nullptr);
            c.BindSubstitution(&s);
            c.Step();
        };
        start(card);
        start(roles);
        ASSERT_NE(card.Panel(), nullptr);
        EXPECT_EQ(card.Emblem().Anchor(), card.Panel()->FindPartById(285));
        MatchEmblemImage* emblems[2] = {&card.Emblem(), &roles.Emblem()};
        const int32_t set[3] = {12, 3, 7};
        m.Request2D(set);
        for (int32_t i = 0; i < 600 && m.Is2DLoaded() == 0; ++i) {
            app.Frame();
        }
        ASSERT_EQ(m.Is2DLoaded(), 1);
        ASSERT_GE(m.GetEmblemTextureId(0), 0);
        for (MatchEmblemImage* e : emblems) {
            ASSERT_NE(e->Anchor(), nullptr);
            const uint32_t quads = SharedSpriteBatch().Quads();
            e->Draw();
            EXPECT_EQ(SharedSpriteBatch().Quads(), quads + 1);
            EXPECT_EQ(e->GetDraws(), 1);
            EXPECT_EQ(e->GetTextureId(), m.GetEmblemTextureId(0));
        }

        // No emblem, or one not loaded: nothing is drawn.
        MatchEmblemImage none;
        none.SetEmblem(nullptr, 0, heap);
        none.SetAnchors(card.Panel()->FindPartById(285));
        none.Draw();
        EXPECT_EQ(none.GetDraws(), 0);
        EXPECT_FALSE(none.IsBound());
        for (int32_t side : {-1, 2}) {
            none.SetEmblem(&m, side, heap);
            none.Draw();
            EXPECT_EQ(none.GetDraws(), 0) << side;
        }
    });
}

}  // namespace
