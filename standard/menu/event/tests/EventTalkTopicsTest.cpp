// The locker-room talk topics and the talk commands and conditions on the squad, the
// registration list and the tutorial-talk counter, on the real menu task.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/menu/event/MenuCtrl_EvTutorial.h"
#include "standard/menu/event/TalkTopics.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_state.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

using Talk = MenuCtrl_EventTalkBase;

void ClearSquad() {
    SeasonState& s = sim_state();
    std::memset(&s.own.squad.members, 0, sizeof s.own.squad.members);
    LineupSet& set = s.own.squad.lineups[s.own.squad.active_lineup & 1];
    std::fill(std::begin(set.starters), std::end(set.starters), -1);
    std::memset(s.own.club_bytes, 0, sizeof s.own.club_bytes);
    std::memset(&s.national_team, 0, sizeof s.national_team);
    s.own.funds = 0;
    s.own.spare_words[0] = 0;
}

class TalkTopics : public EventTest {
  protected:
    MenuCtrl_EvTutorial* Tutorial() {
        const int32_t block[2] = {3, 0};
        return Open<MenuCtrl_EvTutorial>("MenuCtrl_EvTutorial", "EV_TUTORIAL", block, sizeof block);
    }
    // Script 3: the commands, each followed by a message the test answers.
    void Script(const std::vector<stdfix::Record4>& commands, const std::vector<int>& order,
                bool leadingLine = false) {
        EventScriptDesc s;
        s.id = 3;
        s.person0 = {2, 1, 0, 0};
        uint32_t line = 0;
        if (leadingLine) {
            s.stream.push_back(evOp(1, line++));
        }
        for (const int k : order) {
            s.stream.push_back(evOp(4, static_cast<uint32_t>(k)));
            s.stream.push_back(evOp(1, line++));
        }
        s.stream.push_back(evOp(0));
        s.commands = commands;
        for (uint32_t n = 0; n < line; ++n) {
            s.messages.push_back(evMessage(0, static_cast<uint16_t>(LineId(static_cast<int>(n)))));
        }
        Scripts({s});
    }
    // Line n shows one of the test messages 100..109, then 7..15.
    static int32_t LineId(int n) { return n < 10 ? 100 + n : 7 + (n - 10); }
    // Runs the script, calling `at` with the count of lines shown so far at each line.
    void Lines(int count, const std::function<void(MenuCtrl_EvTutorial*, int)>& at,
               const std::function<void()>& before = {}) {
        Run([&](AppSystem&) {
            ClearSquad();
            if (before) {
                before();
            }
            MenuCtrl_EvTutorial* ev = Tutorial();
            ASSERT_NE(ev, nullptr);
            for (int n = 0; n < count; ++n) {
                ASSERT_TRUE(Until([&] {
                    return ev->State() == 5 && ev->LastMessageId() == LineId(n);
                })) << "line "
                    << n;
                at(ev, n);
                Acknowledge(ev);
            }
            ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        });
    }
};

// Command 95 builds five topics, one of them a comment, and command 60 tells them in turn,
// wrapping after the fifth; no command stops the step.
TEST_F(TalkTopics, SixTopicsAfterANewTalkWrapToTheFirst) {
    Script({{95, 0, 0, 0}, {60, 0, 0, 0}}, {0, 1, 1, 1, 1, 1, 1});
    std::vector<int32_t> told;
    Lines(7, [&](MenuCtrl_EvTutorial* ev, int n) {
        if (n == 0) {
            int comments = 0;
            std::vector<int32_t> kinds;
            for (int i = 0; i < kTalkTopics; ++i) {
                kinds.push_back(ev->Topic(i).kind);
                comments += ev->Topic(i).kind == kTalkTopicComment ? 1 : 0;
            }
            std::sort(kinds.begin(), kinds.end());
            EXPECT_EQ(std::unique(kinds.begin(), kinds.end()), kinds.end());
            EXPECT_EQ(comments, 1);
            EXPECT_EQ(ev->TopicPosition(), 0);
            return;
        }
        const int32_t shown = (n - 1) % kTalkTopics;
        EXPECT_EQ(ev->TopicPosition(), (shown + 1) % kTalkTopics);
        const TalkTopic& t = ev->Topic(shown);
        if (t.kind == kTalkTopicComment) {
            // An empty squad has no member to comment on: one of 30-36.
            EXPECT_GE(ev->Variable(5), 30);
            EXPECT_LE(ev->Variable(5), 36);
        } else {
            EXPECT_EQ(ev->Variable(5), t.variant);
        }
        told.push_back(t.kind);
    });
    ASSERT_EQ(told.size(), 6u);
    EXPECT_EQ(told[5], told[0]);
}

// Each kind's variant from the squad's situation.
TEST_F(TalkTopics, KindsReadTheClubsSituation) {
    SeasonState& s = sim_state();
    struct Case {
        int32_t kind;
        std::function<void()> set;
        int32_t variant;
        int32_t value1;
        int32_t value2;
    };
    const Case cases[] = {
        {0, [] {}, 1, 0, 0},  // no starters: a fair condition
        {2, [] {}, 8, 0, 0},
        {3, [] {}, 13, 0, 0},
        {4, [] {}, 15, 0, 0},
        {5, [] {}, 18, 0, 0},
        {6, [] {}, 19, 0, 0},
        {7, [] {}, 21, 0, 0},
        {7, [&s] { s.own.funds = 1000; }, 21, 0, 0},
        {7, [&s] { s.own.funds = 1001; }, 22, 0, 0},
        {8, [] {}, 25, 0, 0},
        {9, [] {}, 27, 0, 0},
        {9, [&s] { s.own.club_bytes[40] = 192; }, 26, 40, 0},
        {9, [&s] { s.own.club_bytes[40] = 191; }, 27, 0, 0},
        {10, [] {}, 29, 0, 0},
        {10,
         [&s] {
             s.own.squad.members[6].player_id = 120;
             s.own.squad.members[6].flags = 1u << 20;
         },
         28, 0, 120},
        {11, [] {}, 30, 0, 0},
        {17, [] {}, 36, 0, 0},
    };
    Run([&](AppSystem&) {
        for (const Case& c : cases) {
            ClearSquad();
            c.set();
            TalkTopic t{c.kind, 0, 0, 0, 0};
            BuildTalkTopic(t, s.own.squad);
            EXPECT_EQ(t.variant, c.variant) << "kind " << c.kind;
            EXPECT_EQ(t.value1, c.value1) << "kind " << c.kind;
            EXPECT_EQ(t.value2, c.value2) << "kind " << c.kind;
        }
    });
}

// Command 62 grades the tutorial-talk counter; command 92 counts both counters up, the talk's
// to 5 and the season's to 25; condition 28 holds at 25 only while game flag 33 is clear.
TEST_F(TalkTopics, TutorialTalkCounterCommandsAndCondition) {
    Script({{62, 0, 0, 0}, {92, 0, 0, 0}}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1});
    // Variable 7 for counters 0, 11, 12, 25 and 25 with flag 33.
    const int32_t counts[] = {0, 11, 12, 25, 25};
    const int32_t grades[] = {0, 1, 2, 4, 3};
    Lines(11, [&](MenuCtrl_EvTutorial* ev, int n) {
        const uint8_t cond28[4] = {28, 0, 0, 0};
        if (n < 5) {
            EXPECT_EQ(ev->Variable(7), grades[n]) << "line " << n;
            EXPECT_EQ(ev->TestCondition(cond28), n == 3) << "line " << n;
            if (n < 4) {
                sim_state().own.spare_words[0] = counts[n + 1];
                if (n == 3) {
                    sim_game_flag_set(33);
                }
            } else {
                sim_state().own.game_flags[33 / 32] &= ~(1 << (33 % 32));
                sim_state().own.spare_words[0] = 22;
            }
            return;
        }
        // 92 runs from line 5 on: the season counter from 22 stops at 25, the talk's at 5.
        EXPECT_EQ(ev->TutorialCounter(), std::min(n - 4, 5)) << "line " << n;
        EXPECT_EQ(sim_tutorial_talk_count(), std::min(22 + n - 4, 25)) << "line " << n;
    });
    EXPECT_EQ(sim_tutorial_talk_count(), 25);
}

// Condition 18 holds when an own member is on the registration list.
TEST_F(TalkTopics, RegisteredPlayerCondition) {
    SeasonState& s = sim_state();
    Script({{62, 0, 0, 0}}, {0});
    Lines(
        1,
        [&](MenuCtrl_EvTutorial* ev, int) {
            const uint8_t cond18[4] = {18, 0, 0, 0};
            EXPECT_FALSE(ev->TestCondition(cond18));
            s.national_team.foreign_callups[0] = 151;  // not an own member
            EXPECT_FALSE(ev->TestCondition(cond18));
            s.national_team.foreign_callups[1] = 150;
            EXPECT_TRUE(ev->TestCondition(cond18));
        },
        [&s] { s.own.squad.members[3].player_id = 150; });
}

// Commands 56 and 69 remove the member of the member index, and only of slots 0..22.
TEST_F(TalkTopics, RemoveCommandsCheckTheMemberIndex) {
    SeasonState& s = sim_state();
    Script({{56, 0, 0, 0}, {69, 0, 0, 0}}, {0, 0, 0, 1, 1, 1}, true);
    // Member indexes for the six commands: 56 with 23, -1, 4; 69 with 23, -1, 5.
    const int32_t index[] = {23, -1, 4, 23, -1, 5};
    Lines(
        7,
        [&](MenuCtrl_EvTutorial* ev, int n) {
            // Line n follows command n - 1.
            EXPECT_EQ(s.own.squad.members[0].player_id, 140) << "line " << n;
            EXPECT_EQ(s.own.squad.members[4].player_id == 144, n < 3) << "line " << n;
            EXPECT_EQ(s.own.squad.members[5].player_id == 145, n < 6) << "line " << n;
            if (n < 6) {
                ev->Param(Talk::kMemberIndex) = index[n];
            }
        },
        [&s] {
            s.own.squad.members[0].player_id = 140;
            s.own.squad.members[4].player_id = 144;
            s.own.squad.members[5].player_id = 145;
        });
}

}  // namespace
