// The talk screens child of a talk event: which screens the flags make, and the panel
// requests of the talk commands on the real menu task.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/event/MenuCtrl_EvMemberTalks.h"
#include "standard/menu/event/MenuCtrl_EvQueueTalks.h"
#include "standard/menu/event/MenuCtrl_EventTalkScreens.h"
#include "standard/menu/event/NegotiationPanels.h"
#include "standard/menu/event/TalkPanels.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

using Screens = MenuCtrl_EventTalkScreens;

// Script `id`: its commands in turn, then one line.
EventScriptDesc CommandsThenLine(uint32_t id, std::vector<stdfix::Record4> commands) {
    EventScriptDesc s;
    s.id = id;
    s.person0 = {2, 1, 0, 0};
    for (uint32_t k = 0; k < commands.size(); ++k) {
        s.stream.push_back(evOp(4, k));
    }
    s.stream.push_back(evOp(1, 0));
    s.stream.push_back(evOp(0));
    s.commands = std::move(commands);
    s.messages = {evMessage(0, 100)};
    return s;
}

class TalkScreens : public EventTest {
  protected:
    void ClearSeason() {
        for (SimEvent& e : sim_event_state().queue) {
            e = SimEvent{};
        }
        std::memset(sim_state().own.personal_records, 0, sizeof sim_state().own.personal_records);
    }
    // The turn-in talk's script file, the panels' packs and its messages.
    void TurnInFiles(const std::vector<uint8_t>& script) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 78, script));
        for (const auto& [id, data] : stdfix::talkPanelPacks()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, data));
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 320, TestMessages()));
    }
    // The turn-in talk of one queued event of type 162 (scene 113, category 1 in the sample
    // master).
    MenuCtrl_EventTalkBase* OpenTurnIn() {
        ClearSeason();
        SimEvent e{};
        e.type = 162;
        sim_post_event(e);
        return Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTurnIn", "EV_TURNIN", nullptr, 0);
    }
};

// Flags 0x1F suppress the card, the logos and the titles and ask for the outburst prompt
// alone; the turn-in talk's 0xE0 asks for the grid, the players and the tutorial panel over
// the titles; the tutorial's 0x18F for the tutorial panel only.
TEST_F(TalkScreens, FlagsChooseTheScreens) {
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 77, stdfix::eventScriptImage({})));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 78, stdfix::eventScriptImage({})));
    Scripts({});
    Run([&](AppSystem&) {
        const int32_t player = 0;
        auto* talk = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTalk", "EV_TALK", &player, 4);
        ASSERT_NE(talk, nullptr);
        ASSERT_NE(talk->TalkScreens(), nullptr);
        EXPECT_EQ(talk->TalkScreens()->Flags(), 0x1fu);
        for (int32_t n = 0; n < 21; ++n) {
            EXPECT_EQ(talk->TalkScreens()->TitleHandle(n), -1);
        }
        EXPECT_EQ(talk->TalkScreens()->ChoiceHandle(), -1);
        EXPECT_GE(talk->TalkScreens()->PromptHandle(), 0);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));

        auto* in = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTurnIn", "EV_TURNIN", nullptr, 0);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->TalkScreens()->Flags(), 0xe0u);
        for (int32_t n = 0; n < 21; ++n) {
            EXPECT_GE(in->TalkScreens()->TitleHandle(n), 0);
        }
        EXPECT_GE(in->TalkScreens()->ChoiceHandle(), 0);
        EXPECT_EQ(in->TalkScreens()->PromptHandle(), -1);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));

        const int32_t block[2] = {99, 0};
        auto* tut = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTutorial", "EV_TUTORIAL", block, 8);
        ASSERT_NE(tut, nullptr);
        EXPECT_EQ(tut->TalkScreens()->TitleHandle(0), -1);
        EXPECT_EQ(tut->TalkScreens()->ChoiceHandle(), -1);
        EXPECT_EQ(tut->TalkScreens()->PromptHandle(), -1);
        // Bit 8 gives the tutorial panel its variant flag 0x10.
        const MenuScreen* panel =
            tut->TalkScreens()->GetScreen(tut->TalkScreens()->TutorialHandle());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->TestFlags(0x10u), 1);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
    });
}

// A title is shown, then asked to close while the script goes on; the grid's answer reads -1
// until the grid has been decided, closed and hidden, then becomes the season's answer flag;
// the card and the tutorial panel open and close.
TEST_F(TalkScreens, PanelRequestsWaitForTheirScreens) {
    const std::vector<uint8_t> script =
        stdfix::eventScriptImage({CommandsThenLine(113, {{91, 0, 2, 0},
                                                         {47, 0, 5, 0},
                                                         {63, 0, 0, 0},
                                                         {25, 0, 0, 0},
                                                         {26, 0, 0, 0},
                                                         {89, 0, 3, 1},
                                                         {90, 0, 0, 0}})});
    TurnInFiles(script);
    Run([&](AppSystem&) {
        sim_talk_answer_flag_set(true);
        const bool toggle = sim_talk_toggle();
        auto* ev = OpenTurnIn();
        ASSERT_NE(ev, nullptr);
        Screens* p = ev->TalkScreens();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == MenuCtrl_EventBase::kOwn; }));
        EXPECT_EQ(ev->OwnMode(), 11);
        EXPECT_EQ(ev->GetActiveChild(), p);
        ASSERT_TRUE(Until([&] { return ev->OwnMode() == 16; }));
        EXPECT_GE(p->TitleWord(), 4);  // asked to close once shown
        ASSERT_TRUE(Until([&] { return p->TitleWord() == Screens::kClosed; }));
        // The grid waits for a decision; its answer is -1 until it is closed and hidden.
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
            EXPECT_EQ(p->GetChoiceAnswer(), -1);
        }
        EXPECT_EQ(ev->State(), MenuCtrl_EventBase::kOwn);
        Press({"CIRCLE"}, [&] { return p->ChoiceWord() >= 3; });
        while (p->ChoiceWord() != Screens::kDone && ev->State() == MenuCtrl_EventBase::kOwn &&
               ev->OwnMode() == 16) {
            EXPECT_EQ(p->GetChoiceAnswer(), -1);
            app_->Frame();
        }
        EXPECT_EQ(p->GetChoiceAnswer(), 0);
        // The growth card and the tutorial panel open and close.
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        // The grid's answer 0 clears the season's answer flag; command 91 with 2 flipped the
        // talk toggle.
        EXPECT_FALSE(sim_talk_answer_flag());
        EXPECT_NE(sim_talk_toggle(), toggle);
        EXPECT_NE(p->Card(), nullptr);
        EXPECT_EQ(p->CardWord(), Screens::kCardClosed);
        EXPECT_TRUE(p->IsScreenStatus(p->CardHandle(), 6));
        EXPECT_EQ(p->TutorialWord(), Screens::kClosed);
        EXPECT_EQ(p->TutorialNumber(), 3);
        EXPECT_EQ(p->TutorialValue(), 1);
        auto* panel = dynamic_cast<TutorialPanel*>(p->GetScreen(p->TutorialHandle()));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Tutorial(), 3);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        ClearSeason();
    });
}

// The sponsor and competition logo panels show the talk's sponsor and competition, open and
// close; each step of the script waits for its panel.
TEST_F(TalkScreens, LogoPanelsShowTheTalksSponsorAndCompetition) {
    const std::vector<uint8_t> script = stdfix::eventScriptImage(
        {CommandsThenLine(113, {{27, 0, 0, 0}, {28, 0, 0, 0}, {29, 0, 0, 0}, {30, 0, 0, 0}})});
    TurnInFiles(script);
    Run([&](AppSystem&) {
        auto* ev = OpenTurnIn();
        ASSERT_NE(ev, nullptr);
        Screens* p = ev->TalkScreens();
        ASSERT_NE(p, nullptr);
        auto* sponsor = dynamic_cast<SponsorLogoPanel*>(p->GetScreen(p->SponsorHandle()));
        auto* logo = dynamic_cast<CompetitionLogoPanel*>(p->GetScreen(p->LogoHandle()));
        ASSERT_NE(sponsor, nullptr);
        ASSERT_NE(logo, nullptr);
        std::vector<int32_t> modes;
        ASSERT_TRUE(Until([&] {
            if (ev->State() == MenuCtrl_EventBase::kOwn &&
                (modes.empty() || modes.back() != ev->OwnMode())) {
                modes.push_back(ev->OwnMode());
            }
            return ev->State() == 5;
        }));
        EXPECT_EQ(modes, (std::vector<int32_t>{4, 5, 7, 8}));
        EXPECT_EQ(p->SponsorWord(), Screens::kClosed);
        EXPECT_EQ(p->LogoWord(), Screens::kLogoClosed);
        // The talk's initial sponsor 290 and competition 19.
        EXPECT_EQ(sponsor->Sponsor(), 290);
        EXPECT_EQ(logo->Competition(), 19);
        EXPECT_EQ(sponsor->Pending(), 0);
        EXPECT_TRUE(p->IsScreenStatus(p->SponsorHandle(), 6));
        EXPECT_TRUE(p->IsScreenStatus(p->LogoHandle(), 6));
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        ClearSeason();
    });
}

// Command 66 shows the registered players list with the own members among the registered
// players (the own members on national duty), each with the own club; the talk waits until
// the list is left with cancel, closed and hidden.
TEST_F(TalkScreens, RegisteredPlayersListShowsTheOwnRegisteredMembers) {
    TurnInFiles(stdfix::eventScriptImage({CommandsThenLine(113, {{66, 0, 0, 0}})}));
    Run([&](AppSystem&) {
        ClearSeason();
        SquadRecord& squad = sim_state().own.squad;
        NationalTeam& national = sim_state().national_team;
        const NationalTeam keep = national;
        for (int32_t k = 0; k < 3; ++k) {
            squad.members[k].player_id = 101 + k;
        }
        national = NationalTeam{};
        national.qualified = 1;
        national.starters[0].player_id = 103;
        national.substitutes[0].player_id = 101;
        national.starters[1].player_id = 500;  // not an own member
        auto* ev = OpenTurnIn();
        ASSERT_NE(ev, nullptr);
        Screens* p = ev->TalkScreens();
        ASSERT_NE(p, nullptr);
        auto* list = dynamic_cast<PlayerListBasicScreen*>(p->GetScreen(p->PlayersHandle()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Options(), 0x84u);  // kind 1, no decision
        EXPECT_EQ(list->TestFlags(MenuScreen::kFlagCursorInactive), 1);
        ASSERT_TRUE(Until([&] { return p->PlayersWord() == 2 && ev->OwnMode() == 19; }));
        EXPECT_EQ(p->ListedPlayers(), 2);
        ASSERT_EQ(list->RowCount(), 2);
        EXPECT_EQ(list->GetRow(0).playerId, 103);
        EXPECT_EQ(list->GetRow(1).playerId, 101);
        EXPECT_EQ(list->GetRow(0).club, squad.club_id);
        // Circle decides nothing: the talk still waits.
        Press({"CIRCLE"});
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(p->PlayersWord(), 2);
        EXPECT_EQ(ev->State(), MenuCtrl_EventBase::kOwn);
        Press({"CROSS"}, [&] { return p->PlayersWord() >= 3; });
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(p->PlayersWord(), Screens::kDone);
        EXPECT_EQ(list->TestFlags(MenuScreen::kFlagHidden), 1);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        for (int32_t k = 0; k < 3; ++k) {
            squad.members[k] = SquadMember{};
        }
        national = keep;
        ClearSeason();
    });
}

// The outburst prompt shows the complaint's demand; accepting it (the first cell) stores the
// outburst and makes the choice result 0. A talk without the prompt declines (result 1) and
// stores nothing.
TEST_F(TalkScreens, OutburstRequestAcceptedOrDeclined) {
    ASSERT_TRUE(stdfix::writeDiscFileById(
        disc_, 77, stdfix::eventScriptImage({CommandsThenLine(13, {{58, 0, 0, 0}})})));
    ASSERT_TRUE(stdfix::writeDiscFileById(
        disc_, 78, stdfix::eventScriptImage({CommandsThenLine(113, {{58, 0, 0, 0}})})));
    for (const int32_t file : {319, 320}) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, file, TestMessages()));
    }
    for (const auto& [id, data] : stdfix::talkPanelPacks()) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, data));
    }
    Run([&](AppSystem&) {
        ClearSeason();
        sim_state().own.squad.members[0].player_id = 101;
        sim_personal(0).concerns = 0x40000001u;
        sim_personal(0).promise.player_id = 102;
        const int32_t player = 101;
        auto* ev = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTalk", "EV_TALK", &player, 4);
        ASSERT_NE(ev, nullptr);
        Screens* p = ev->TalkScreens();
        ASSERT_TRUE(Until([&] { return p->RequestWord() == 2; }));
        auto* prompt = dynamic_cast<DemandPrompt*>(p->GetScreen(p->PromptHandle()));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->HeadingTable(), 2);
        EXPECT_EQ(prompt->HeadingId(), 3);
        EXPECT_EQ(prompt->MessageSubTable(), 3);
        for (int n = 0; n < 10; ++n) {
            app_->Frame();
            EXPECT_EQ(p->GetRequestAnswer(), -1);
        }
        Press({"CIRCLE"}, [&] { return p->RequestWord() >= 3; });
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(p->GetRequestAnswer(), 0);
        EXPECT_EQ(ev->Param(MenuCtrl_EventTalkBase::kChoiceResult), 0);
        EXPECT_EQ(sim_personal(0).promise.kind, 3);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));

        ClearSeason();
        sim_personal(0).concerns = 0x40000001u;
        sim_personal(0).promise.player_id = 102;
        SimEvent e{};
        e.type = 162;
        sim_post_event(e);
        ev = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTurnIn", "EV_TURNIN", nullptr, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(ev->Param(MenuCtrl_EventTalkBase::kChoiceResult), 1);
        EXPECT_EQ(sim_personal(0).promise.kind, 0);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        sim_state().own.squad.members[0].player_id = 0;
        ClearSeason();
    });
}

}  // namespace

namespace {

// The complaint commands settle on the player's condition record: 70 clears the talk's topic
// bits (the last reason gone, the record is reset), 71 and 72 take 100 from the two meters of
// a member with their flags, 67 resets the record; 57 pays the cost and resets it.
TEST_F(TalkScreens, ComplaintCommandsSettleTheRecord) {
    ASSERT_TRUE(stdfix::writeDiscFileById(
        disc_, 77,
        stdfix::eventScriptImage(
            {CommandsThenLine(13, {{71, 0, 0, 0}, {72, 0, 0, 0}, {70, 0, 0, 0}}),
             CommandsThenLine(14, {{67, 0, 0, 0}}), CommandsThenLine(3, {{57, 0, 0, 0}})})));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 319, TestMessages()));
    Run([&](AppSystem&) {
        ClearSeason();
        SquadMember& m = sim_state().own.squad.members[0];
        m.player_id = 101;
        m.flags = (1u << 27) | (1u << 18);
        PersonalRecord& r = sim_personal(0);
        r.concerns = 0x40000001u;
        r.promise.player_id = 102;
        r.slump_meter = 60;
        r.peak_meter = 40;
        const int32_t player = 101;
        auto* ev = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTalk", "EV_TALK", &player, 4);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(ev->Param(MenuCtrl_EventTalkBase::kMemberFlag), 1);
        EXPECT_EQ(r.slump_meter, 0);
        EXPECT_EQ(r.peak_meter, 0);
        EXPECT_EQ(r.concerns, 0u);
        EXPECT_EQ(r.promise.player_id, 0);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));

        r.concerns = 0x40000004u;
        r.promise.facility_kind = 3;
        ev = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTalk", "EV_TALK", &player, 4);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(r.concerns, 0u);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));

        // The outburst talk's first script pays the member's cost (club level and grade at
        // least 1, times 100) from the funds and clears the complaint.
        r.concerns = 0x80000001u;
        r.promise.player_id = 102;
        const int32_t funds = sim_state().own.funds;
        ev = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvFumanBakuhatsu", "EV_FUMAN_BAKUHATSU",
                                          nullptr, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        const int32_t level = sim_state().own.squad.club_level;
        const int32_t grade = m.exp_grade;
        const int32_t cost = (level > 1 ? level : 1) * (grade > 1 ? grade : 1) * 100;
        EXPECT_EQ(ev->Param(MenuCtrl_EventTalkBase::kCost), cost);
        EXPECT_EQ(sim_state().own.funds, funds - cost);
        EXPECT_EQ(r.concerns, 0u);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        m = SquadMember{};
        ClearSeason();
    });
}

}  // namespace
