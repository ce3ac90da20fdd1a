// The member growth talk on the real menu task: the members it reports, its card and the
// card's blend from the growth record's old values to the member's new ones.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/event/GrowthCard.h"
#include "standard/menu/event/MenuCtrl_EvGrowthPerson.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/EventScriptFile.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

class GrowthPerson : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        // Script 1: a line, open the card, start its blend, a line, close the card.
        EventScriptDesc s;
        s.id = 1;
        s.person0 = {2, 1, 0, 0};
        s.stream = {evOp(1, 0), evOp(4, 0), evOp(4, 1), evOp(1, 1), evOp(4, 2), evOp(0)};
        s.messages = {evMessage(0, 100), evMessage(0, 101)};
        s.commands = {{25, 0, 0, 0}, {94, 0, 0, 0}, {26, 0, 0, 0}};
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 70, stdfix::eventScriptImage({s})));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 311, TestMessages()));
    }
    MenuCtrl_EvGrowthPerson* OpenMode(int32_t mode) {
        return Open<MenuCtrl_EvGrowthPerson>("MenuCtrl_EvGrowthPerson", "EV_GROWTH_PERSON", &mode,
                                             sizeof mode);
    }
    // A member of the slot with ratings from his parameters and a growth record to report.
    static void Grown(int32_t slot, int32_t player, int32_t amount, uint8_t oldRating) {
        SeasonState& s = sim_state();
        SquadMember& m = s.own.squad.members[slot];
        m.player_id = player;
        m.position = 10;
        std::memset(m.params, 70, sizeof m.params);
        m.exp_grade = 2;
        m.exp_points = 2600;
        m.home_x = 100;
        m.home_y = 200;
        GrowthRecord r{};
        r.player_id = player;
        std::memset(r.ratings, oldRating, sizeof r.ratings);
        r.position[0] = 40;
        r.position[1] = 60;
        r.points_gained = 400;
        r.club_id = 12;
        r.amount = amount;
        std::memcpy(s.own.personnel_slots + slot * 64, &r, sizeof r);
        sim_member_event_bit_set(slot, MenuCtrl_EvGrowthPerson::kGrowthBit);
    }
    static void Clear() {
        SeasonState& s = sim_state();
        std::memset(&s.own.squad.members, 0, sizeof s.own.squad.members);
        std::memset(s.own.personnel_slots, 0, sizeof s.own.personnel_slots);
        sim_step_end_events();  // clears the member bits
    }
};

// Modes 0 and 2, and mode 1 without a member to report, end without a talk.
TEST_F(GrowthPerson, NothingToReportEndsAtOnce) {
    Run([&](AppSystem&) {
        Clear();
        for (const int32_t mode : {0, 2, 1}) {
            SCOPED_TRACE(mode);
            MenuCtrl_EvGrowthPerson* ev = OpenMode(mode);
            ASSERT_NE(ev, nullptr);
            // A talk would wait for its line to be answered.
            ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        }
    });
}

// Each flagged member in slot order gets one talk: his name, his old club, the sub-rating that
// rose most, variable 13 by the growth amount; the card blends to his new ratings.
TEST_F(GrowthPerson, EachGrownMemberTalksWithTheCard) {
    Run([&](AppSystem&) {
        Clear();
        Grown(7, 130, 29, 10);
        Grown(2, 120, 50, 200);
        uint8_t now[6];
        sim_member_ratings(now, sim_state().own.squad.members[2], &sim_state().own.squad);
        MenuCtrl_EvGrowthPerson* ev = OpenMode(1);
        ASSERT_NE(ev, nullptr);
        struct Expect {
            int32_t player;
            int32_t variable13;
            uint8_t old;
        };
        // Parameters and base parameters alike: base part 4; amounts 50 and 29.
        const Expect expect[] = {{120, 14, 200}, {130, 4, 10}};
        for (const Expect& e : expect) {
            SCOPED_TRACE(e.player);
            ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->LastMessageId() == 100; }));
            EXPECT_EQ(static_cast<int32_t>(EventScriptU32(ev->CurrentScript())), 1);
            EXPECT_EQ(ev->Cast(2).personId, e.player);
            EXPECT_EQ(ev->Variable(13), e.variable13);
            EXPECT_EQ(std::u16string(MessageArgSlots::Get(1 * 3)), PersonName(e.player));
            EXPECT_EQ(std::u16string(MessageArgSlots::Get(6 * 3)), ClubNameTable2(12));
            GrowthCard* card = ev->Card();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->Blend().Old().ratings[0], e.old);
            EXPECT_EQ(card->Blend().Old().marker[0], 40);
            EXPECT_EQ(card->Blend().New().marker[1], 200);
            // Grade 2 spans 2000..3000 points: 2600 now, 2200 before the 400 gained.
            EXPECT_EQ(card->Span(), 1000);
            EXPECT_EQ(card->Blend().Old().progress, 200);
            EXPECT_EQ(card->Blend().New().progress, 600);
            Acknowledge(ev);
            // The card opens, blends for 20 frames and the talk goes on.
            ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->LastMessageId() == 101; }));
            EXPECT_GE(card->AnimationCounter(), 20);
            for (int32_t i = 0; i < 6; ++i) {
                EXPECT_EQ(card->Blend().Shown().ratings[i], now[i]);
            }
            EXPECT_FLOAT_EQ(card->GaugeFill(0), 0.2f);
            EXPECT_FLOAT_EQ(card->GaugeFill(1), 0.6f);
            if (e.player == 130) {
                // The other setters of the old values, at grade 2 (2000..3000) with 2600 points;
                // each resets the blend.
                GrowthRecord entry{};
                entry.points_gained = 100;
                card->SetFigureDelta(entry);
                EXPECT_EQ(card->Blend().Old().progress, 500);
                EXPECT_EQ(card->AnimationCounter(), 0);
                std::memset(entry.ratings, 33, sizeof entry.ratings);
                entry.points_gained = 2400;
                card->SetOldRatings(entry);
                EXPECT_EQ(card->Blend().Old().progress, 400);
                EXPECT_EQ(card->Blend().Old().ratings[5], 33);
                card->SetFigures(300, 2200);
                EXPECT_EQ(card->Span(), 1000);
                EXPECT_EQ(card->Blend().New().progress, 500);
                EXPECT_EQ(card->Blend().Old().progress, 200);
                // The growth lists' calls set the same old values and start the blend: the
                // gained points over the start points, the record's points gained, the camp's
                // six sub-ratings and the progress before its points.
                card->ShowGrowthDelta(300, 2200);
                EXPECT_EQ(card->Blend().New().progress, 500);
                EXPECT_EQ(card->Blend().Old().progress, 200);
                EXPECT_EQ(card->StartFlag(), 1);
                entry.points_gained = 100;
                card->ShowGrowthRecord(entry);
                EXPECT_EQ(card->Blend().Old().progress, 500);
                EXPECT_EQ(card->StartFlag(), 1);
                CampSnapshot camp{};
                std::memset(camp.ratings, 44, sizeof camp.ratings);
                camp.exp_added = 400;
                card->ShowCampGrowth(camp);
                EXPECT_EQ(card->Blend().Old().progress, 200);
                EXPECT_EQ(card->Blend().Old().ratings[2], 44);
                EXPECT_EQ(card->StartFlag(), 1);
                // An edit player's record: his grade at the start of its gauge, old and new
                // alike; the previous member's growth is gone. A refused id clears it all.
                card->StartAnimation();
                EditPlayerRecord edit{};
                edit.player_id = 0xfffd;
                edit.exp_grade = 3;
                EXPECT_EQ(card->SetEditPlayer(edit, nullptr), 1);
                EXPECT_EQ(card->AnimationCounter(), 0);
                EXPECT_EQ(card->StartFlag(), 0);
                EXPECT_EQ(card->Grade(), 3);
                EXPECT_EQ(card->GradePoints(), 0);
                EXPECT_EQ(card->Blend().Old().progress, 0);
                EXPECT_EQ(card->Blend().New().progress, 0);
                EXPECT_EQ(card->Blend().Old().marker[0], 0);
                EXPECT_EQ(card->Blend().New().marker[1], 0);
                EXPECT_EQ(card->Blend().Old().ratings[5], 0);
                edit.player_id = 20000;
                EXPECT_EQ(card->SetEditPlayer(edit, nullptr), 0);
                EXPECT_EQ(card->Grade(), 0);
                EXPECT_EQ(card->Span(), 0);
            }
            Acknowledge(ev);
        }
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
    });
}

}  // namespace
