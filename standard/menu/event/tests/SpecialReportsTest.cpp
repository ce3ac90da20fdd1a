// The awakening report on the real menu task with a sample awakening list, its rating chart's
// blend, and the play-style slot operations of the special training report.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/event/EventMenuControllers.h"
#include "standard/menu/event/MenuCtrl_ReportKakusei.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_special_reports.h"
#include "standard/sim/sim_state.h"

namespace {

class Awakening : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        RegisterReportMenuControllers();
        sim_special_reports_clear();
    }
    void TearDown() override {
        sim_special_reports_clear();
        EventTest::TearDown();
    }
    MenuCtrl_ReportKakusei* OpenReport() {
        const int32_t zero = 0;
        return Open<MenuCtrl_ReportKakusei>("MenuCtrl_ReportKakusei", "REPORT_KAKUSEI", &zero,
                                            sizeof zero);
    }
    // Own slot 0 holds player `id` with the awakening flag; the list's entry names him.
    void Awakened(int32_t id, int32_t practice) {
        SquadMember& m = sim_state().own.squad.members[0];
        m.player_id = id;
        sim_member_event_bit_set(0, 37);
        AwakeningEntry& e = sim_awakening_list()[0];
        e.player = id;
        for (int32_t i = 0; i < 6; ++i) {
            e.ratings[i] = static_cast<uint8_t>(10 + 40 * i);
        }
        e.practice = practice;
    }
    void Answer(MenuCtrl_ReportKakusei* r) {
        ASSERT_TRUE(Until([&] {
            const MessageWindow* w = r->GetMessageWindow();
            return w != nullptr && w->IsTextComplete() != 0 && r->IsMessageWindowOpen();
        }));
        Press({"CIRCLE"});
    }
};

// With no awakened entry the report pops once the background is ready, showing no person.
TEST_F(Awakening, NoEntryPopsWithoutAPerson) {
    Run([&](AppSystem&) {
        // A listed player without the flag does not count.
        sim_awakening_list()[0].player = 4321;
        auto* r = OpenReport();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->AwakenedCount(), 0);
        ASSERT_TRUE(Until([&] { return r->State() == 18; }));
        EXPECT_EQ(r->ManagerSetUps(), 0);
        EXPECT_EQ(r->PlayerSetUps(), 0);
        EXPECT_EQ(r->LastMessage(), -1);
        EXPECT_EQ(people_->GetPersonState(0), TaskEventHuman::kNone);
        ASSERT_TRUE(Until([&] { return Gone(); }));
    });
}

// One awakened player: the manager speaks first (group 1: message 200 + 0 for a single
// entry), then the player (group 2: the practice text and 300, the explanation 400 + practice
// with the chart, 301), and the report pops.
TEST_F(Awakening, ManagerThenPlayerThenThePop) {
    Run([&](AppSystem&) {
        Awakened(1234, 3);
        auto* r = OpenReport();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->AwakenedCount(), 1);
        ASSERT_TRUE(Until([&] { return r->State() == 9; }, 900));
        EXPECT_EQ(r->ManagerSetUps(), 1);
        EXPECT_EQ(r->PlayerSetUps(), 0);
        EXPECT_EQ(r->LastMessage(), 200);
        Answer(r);
        ASSERT_TRUE(Until([&] { return r->State() == 13; }, 900));
        EXPECT_EQ(r->PlayerSetUps(), 1);
        EXPECT_EQ(r->LastMessage(), 300);
        Answer(r);
        ASSERT_TRUE(Until([&] { return r->State() == 14; }));
        EXPECT_EQ(r->LastMessage(), 403);
        EXPECT_EQ(r->Graph()->TestFlags(MenuScreen::kFlagHidden), 0);
        Answer(r);
        ASSERT_TRUE(Until([&] { return r->State() == 15; }));
        EXPECT_EQ(r->LastMessage(), 301);
        Answer(r);
        ASSERT_TRUE(Until([&] { return r->State() == 18; }, 900));
        // The manager came only before the first entry.
        EXPECT_EQ(r->ManagerSetUps(), 1);
        EXPECT_EQ(r->PlayerSetUps(), 1);
        ASSERT_TRUE(Until([&] { return Gone(); }, 900));
    });
}

// The chart's second ratings blend in 21 frames from the entry's to the current ones: frame f
// shows before + trunc((after - before) (f + 1) / 20), the 21st at 105 % (held to 0..255),
// then the exact current ratings; a falling rating falls.
TEST_F(Awakening, ChartBlendsTwentyOneFramesAndFalls) {
    Run([&](AppSystem&) {
        Awakened(1234, 3);
        SquadMember& m = sim_state().own.squad.members[0];
        std::memset(m.params, 90, sizeof m.params);
        auto* r = OpenReport();
        ASSERT_NE(r, nullptr);
        AwakeningGraphScreen* g = r->Graph();
        ASSERT_NE(g, nullptr);
        AwakeningEntry e = sim_awakening_list()[0];
        e.ratings[0] = 250;  // above the current rating: it falls
        g->Show(&m, &e);
        uint8_t after[6];
        sim_member_ratings(after, m, nullptr);
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(g->CurrentRatings()[i], after[i]);
        }
        for (int32_t f = 0; f < 21; ++f) {
            g->StepBlend();
            for (int32_t i = 0; i < 6; ++i) {
                const int32_t d = after[i] - e.ratings[i];
                int32_t v = e.ratings[i] + d * (f + 1) / 20;
                v = v < 0 ? 0 : v > 255 ? 255 : v;
                EXPECT_EQ(g->ShownRatings()[i], v) << "frame " << f << " rating " << i;
            }
        }
        EXPECT_LT(g->ShownRatings()[0], 250);
        g->StepBlend();
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(g->ShownRatings()[i], after[i]);
        }
    });
}

// The play-style slots: a free slot takes a new style, a held one is not added twice, ids
// above 75 never; removing a slot before the selected style moves the index down, removing
// the selected one or a later one leaves it.
TEST(PlayStyleSlots, AddAndRemove) {
    SquadMember m{};
    EXPECT_FALSE(sim_member_styles_full(m));
    EXPECT_TRUE(sim_member_add_style(m, 5));
    EXPECT_FALSE(sim_member_add_style(m, 5));
    EXPECT_FALSE(sim_member_add_style(m, 76));
    EXPECT_FALSE(sim_member_add_style(m, -1));
    for (int32_t s : {6, 7, 8, 75}) {
        EXPECT_TRUE(sim_member_add_style(m, s));
    }
    EXPECT_TRUE(sim_member_styles_full(m));
    EXPECT_FALSE(sim_member_add_style(m, 9));
    struct Case {
        int32_t selected;
        int32_t slot;
        int32_t result;
        int32_t selectedAfter;
        int32_t slots[5];
    };
    const Case cases[] = {
        {3, 1, 1, 2, {5, 7, 8, 75, 0}},  // before the selected: down
        {3, 3, 1, 3, {5, 6, 7, 75, 0}},  // the selected itself: unchanged
        {1, 4, 1, 1, {5, 6, 7, 8, 0}},   // after it: unchanged
        {2, 5, 0, 2, {5, 6, 7, 8, 75}},  // no such slot
    };
    for (const Case& c : cases) {
        SquadMember t = m;
        t.play_style_index = static_cast<uint8_t>(c.selected);
        EXPECT_EQ(sim_member_remove_style_slot(t, c.slot), c.result);
        EXPECT_EQ(t.play_style_index, c.selectedAfter);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(t.play_styles[i], c.slots[i]) << c.slot << " " << i;
        }
    }
    // An empty slot is not removed.
    SquadMember e{};
    EXPECT_EQ(sim_member_remove_style_slot(e, 0), 0);
}

}  // namespace
