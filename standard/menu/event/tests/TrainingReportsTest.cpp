// The awakening and special training reports on the real menu task with sample lists, the
// awakening chart's blend, and the play-style slot operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/menu/event/EventMenuControllers.h"
#include "standard/menu/event/MenuCtrl_ReportKakusei.h"
#include "standard/menu/event/MenuCtrl_ReportTokubetu.h"
#include "standard/menu/event/PlayStyleScreens.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training_reports.h"
#include "standard/ui/YesNoPrompt.h"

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

class SpecialTraining : public EventTest {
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
    MenuCtrl_ReportTokubetu* OpenReport() {
        const int32_t zero = 0;
        return Open<MenuCtrl_ReportTokubetu>("MenuCtrl_ReportTokubetu", "REPORT_TOKUBETU", &zero,
                                             sizeof zero);
    }
    // Own slot `slot` holds player `id` with the finished-training flag and the styles; entry
    // `k` of the list names him with the new style.
    SpecialTrainingEntry& Trained(int32_t k, int32_t slot, int32_t id, int32_t style,
                                  const std::vector<int32_t>& held, int32_t selected = 0) {
        SquadMember& m = sim_state().own.squad.members[slot];
        m.player_id = id;
        for (int32_t i = 0; i < 5; ++i) {
            m.play_styles[i] = i < static_cast<int32_t>(held.size()) ? held[i] : 0;
        }
        m.play_style_index = static_cast<uint8_t>(selected);
        sim_member_event_bit_set(slot, 36);
        SpecialTrainingEntry& e = sim_special_training_list()[k];
        e = SpecialTrainingEntry{};
        e.player = id;
        e.new_style = style;
        e.practice = 3;
        e.level = 5;
        return e;
    }
    std::vector<int32_t> Styles(int32_t slot) const {
        const SquadMember& m = sim_state().own.squad.members[slot];
        return std::vector<int32_t>(m.play_styles, m.play_styles + 5);
    }
    // The people set up by the last played report.
    int32_t managers_ = 0;
    int32_t players_ = 0;
    // Plays the report to its end: every message is acknowledged; the prompts (states 18 and
    // 20) and the list (19 and 22) get the next answer in turn, circle once they are used up.
    // The messages in their order.
    std::vector<int32_t> Play(MenuCtrl_ReportTokubetu* r,
                              std::vector<std::vector<std::string>> answers) {
        std::vector<int32_t> said;
        size_t next = 0;
        for (int32_t step = 0; step < 80 && r->State() != 26; ++step) {
            const auto choosing = [&] {
                const int32_t s = r->State();
                MenuScreen* screen = s == 18 || s == 20   ? static_cast<MenuScreen*>(r->Prompt())
                                     : s == 19 || s == 22 ? r->List()
                                                          : nullptr;
                return screen != nullptr && screen->GetStatus() == 3;
            };
            const auto typed = [&] {
                const MessageWindow* w = r->GetMessageWindow();
                return w != nullptr && w->IsTextComplete() != 0 && r->IsMessageWindowOpen() &&
                       !r->IsMessageAcknowledged();
            };
            EXPECT_TRUE(Until([&] { return r->State() == 26 || choosing() || typed(); }, 900))
                << "stuck in state " << r->State();
            if (r->MessagesSent() > static_cast<int32_t>(said.size())) {
                said.push_back(r->LastMessage());
            }
            EXPECT_EQ(r->MessagesSent(), static_cast<int32_t>(said.size()));
            if (r->State() == 26) {
                break;
            }
            if (choosing()) {
                Press(next < answers.size() ? answers[next++] : std::vector<std::string>{"CIRCLE"});
            } else {
                Press({"CIRCLE"});
            }
        }
        managers_ = r->ManagerSetUps();
        players_ = r->PlayerSetUps();
        EXPECT_TRUE(Until([&] { return Gone(); }, 900));
        return said;
    }
};

// With no finished training the report pops once the background is ready, showing no one.
TEST_F(SpecialTraining, NoEntryPopsWithoutAPerson) {
    Run([&](AppSystem&) {
        sim_special_training_list()[1].player = 4321;  // not in the squad: does not count
        auto* r = OpenReport();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->TrainedCount(), 0);
        ASSERT_TRUE(Until([&] { return r->State() == 26; }));
        EXPECT_EQ(r->ManagerSetUps(), 0);
        EXPECT_EQ(r->PlayerSetUps(), 0);
        EXPECT_EQ(r->LastMessage(), -1);
        EXPECT_EQ(people_->GetPersonState(0), TaskEventHuman::kNone);
        ASSERT_TRUE(Until([&] { return Gone(); }));
    });
}

// One trained player on the real menu task: the manager speaks first (200), then the player
// (300, the explanation, then by the slots). Messages are n + 100 (group + 1) of file 408.
TEST_F(SpecialTraining, StylesAndSlotsByCase) {
    const std::vector<std::string> yes = {"CIRCLE"};
    const std::vector<std::string> no = {"RIGHT", "CIRCLE"};
    struct Case {
        const char* name;
        int32_t style;
        std::vector<int32_t> held;
        int32_t selected;
        std::vector<std::vector<std::string>> answers;
        std::vector<int32_t> said;  // after 200 and 300 and the explanation 400
        std::vector<int32_t> after;
        int32_t selectedAfter;
        std::vector<int32_t> further = {};
    };
    const Case cases[] = {
        // No new style: the view and the slots are skipped, message 7 ends it.
        {"none", 0, {3}, 0, {}, {307}, {3, 0, 0, 0, 0}, 0},
        // A free slot takes the style without a question.
        {"free", 5, {3}, 0, {}, {301, 306, 307}, {3, 5, 0, 0, 0}, 0},
        // Each non-zero further style is shown with message 2 before the slots.
        {"further", 5, {3}, 0, {}, {301, 302, 302, 306, 307}, {3, 5, 0, 0, 0}, 0, {7, 0, 9}},
        // A held style is not added twice.
        {"held", 5, {5, 3}, 0, {}, {301, 306, 307}, {5, 3, 0, 0, 0}, 0},
        // Full slots that hold the style already: nothing to give up, no question.
        {"full, held", 5, {1, 2, 5, 4, 6}, 2, {}, {301, 306, 307}, {1, 2, 5, 4, 6}, 2},
        // A style id above 75 is never added.
        {"above 75", 76, {3}, 0, {}, {301, 306, 307}, {3, 0, 0, 0, 0}, 0},
        // Full slots, no to giving one up: message 5, all five kept.
        {"full, no", 5, {1, 2, 3, 4, 6}, 2, {no}, {301, 303, 305, 306, 307}, {1, 2, 3, 4, 6}, 2},
        // Full, yes, no slot (10000) confirmed: all five kept and message 5.
        {"full, none",
         5,
         {1, 2, 3, 4, 6},
         2,
         {yes, {"CROSS"}, yes},
         {301, 303, 304, 305, 306, 307},
         {1, 2, 3, 4, 6},
         2},
        // Full, yes, slot 1 (before the selected 3) confirmed: it goes, the new style comes in
        // last and the selected index moves down with its style.
        {"full, slot 1",
         5,
         {1, 2, 3, 4, 6},
         3,
         {yes, {"DOWN", "CIRCLE"}, yes},
         {301, 303, 304, 306, 307},
         {1, 3, 4, 6, 5},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](AppSystem&) {
            SpecialTrainingEntry& e = Trained(0, 0, 1234, c.style, c.held, c.selected);
            for (size_t k = 0; k < c.further.size(); ++k) {
                e.further_styles[k] = c.further[k];
            }
            auto* r = OpenReport();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->TrainedCount(), 1);
            std::vector<int32_t> said = Play(r, c.answers);
            std::vector<int32_t> expected = {200, 300, 400};
            expected.insert(expected.end(), c.said.begin(), c.said.end());
            EXPECT_EQ(said, expected);
            EXPECT_EQ(Styles(0), c.after);
            EXPECT_EQ(sim_state().own.squad.members[0].play_style_index, c.selectedAfter);
            EXPECT_EQ(managers_, 1);
            EXPECT_EQ(players_, 1);
        });
        sim_special_reports_clear();
    }
}

// Two trained players: the manager speaks only before the first (with message 201 for more
// than one); the second starts with the player.
TEST_F(SpecialTraining, ManagerOnlyBeforeTheFirst) {
    Run([&](AppSystem&) {
        Trained(0, 0, 1234, 0, {});
        Trained(2, 1, 1235, 0, {});
        auto* r = OpenReport();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->TrainedCount(), 2);
        const std::vector<int32_t> said = Play(r, {});
        EXPECT_EQ(said, (std::vector<int32_t>{201, 300, 400, 307, 300, 400, 307}));
        EXPECT_EQ(managers_, 1);
        EXPECT_EQ(players_, 2);
    });
}

// A style's texts: its name (file 364) and its five skills' names (file 396, blank for a
// skill 0), its kind animation 49 + kind; style 0 is blank with no animation.
TEST(PlayStyleTextsTest, NameSkillsAndKind) {
    const std::vector<uint8_t> names = stdfix::labelMessageTable(364, 0, {1, 2, 3, 4, 5});
    std::vector<int32_t> ids;
    for (int32_t k = 1; k < 52; ++k) {
        ids.push_back(k);
    }
    const std::vector<uint8_t> skills = stdfix::labelMessageTable(396, 0, ids);
    const MessageTable n(names.data(), static_cast<uint32_t>(names.size()));
    const MessageTable k(skills.data(), static_cast<uint32_t>(skills.size()));
    int32_t kind = -1;
    int32_t codes[5] = {};
    ASSERT_TRUE(PlayStyleTexts::Read(5, &kind, codes));
    PlayStyleTexts t;
    t.Fill(5, n, k);
    EXPECT_EQ(t.animation, 49 + kind);
    EXPECT_EQ(std::u16string(t.text[0]), stdfix::u16(stdfix::messageLabel(364, 0, 5)));
    for (int32_t i = 0; i < 5; ++i) {
        const std::u16string want =
            codes[i] != 0 ? stdfix::u16(stdfix::messageLabel(396, 0, codes[i])) : u"";
        EXPECT_EQ(std::u16string(t.text[i + 1]), want) << i;
    }
    t.Fill(0, n, k);
    EXPECT_EQ(t.animation, -1);
    for (const char16_t* text : t.text) {
        EXPECT_EQ(std::u16string(text), u"");
    }
}

// The explanation: 440 for practices 17..29, 430 for 30, else 400 below level 10, 420 with a
// message kind, 410.
TEST(SpecialTrainingExplanation, ByPracticeLevelAndKind) {
    struct Case {
        int32_t practice, level, kind, message;
    };
    const Case cases[] = {{17, 0, 0, 440},  {29, 20, 1, 440}, {30, 20, 1, 430}, {16, 9, 1, 400},
                          {31, 10, 1, 420}, {31, 10, 0, 410}, {3, 9, 0, 400}};
    for (const Case& c : cases) {
        SpecialTrainingEntry e{};
        e.practice = c.practice;
        e.level = c.level;
        e.message_kind = c.kind;
        EXPECT_EQ(MenuCtrl_ReportTokubetu::Explanation(e), c.message) << c.practice;
    }
}

}  // namespace
