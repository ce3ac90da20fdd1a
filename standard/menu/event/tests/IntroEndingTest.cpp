// The introduction and the ending events on the real menu task: the script by the own club,
// the club's panel shown and closed by the script, the ending's next step and the code that
// lets its script go on, the last event's fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/app/TaskLoading.h"
#include "standard/menu/event/MenuCtrl_EvIntro.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/TextFormat.h"

namespace {

using stdfix::EventScriptDesc;

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

std::vector<std::string> gMade;
void RecordEnding() {
    RegisterMenuController(
        "MenuCtrl_Ending",
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            gMade.push_back("MenuCtrl_Ending");
            return new MenuCtrl(owner, heap);
        },
        nullptr);
}

class IntroEnding : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        gMade.clear();
        RecordEnding();
    }
    void File(int32_t id, const std::vector<EventScriptDesc>& scripts) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, stdfix::eventScriptImage(scripts)));
    }
    // Every script of the table: the panel shown and closed, then the end.
    static std::vector<EventScriptDesc> PanelScripts() {
        std::vector<EventScriptDesc> out;
        for (uint32_t id = 3; id <= 39; ++id) {
            out.push_back(stdfix::assembledScript(id, {{'C', '-'}, {'C', '.'}, {'E', 0}}));
        }
        return out;
    }
};

// The script table: the flag clear plays 3; set, club 28 plays 19 and 226 plays 3; a number
// outside the table 3. The ending: script 8 outside the default first division.
TEST_F(IntroEnding, ScriptsByTheOwnClub) {
    const struct {
        bool flag;
        int32_t club;
        int32_t script;
    } cases[] = {{false, 28, 3}, {true, 28, 19}, {true, 226, 3},
                 {true, 1, 5},   {true, 31, 39}, {true, 99, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCtrl_EvIntro::ScriptFor(c.flag, c.club), c.script) << c.club;
    }
    int32_t outside = 1;
    while (sim_is_default_div1_club(outside)) {
        ++outside;
    }
    EXPECT_EQ(MenuCtrl_EvEndingToEnding::ScriptFor(outside), 8);
    for (int32_t club = 1; club < 238; ++club) {
        if (sim_is_default_div1_club(club)) {
            EXPECT_EQ(MenuCtrl_EvEndingToEnding::ScriptFor(club), 7);
            break;
        }
    }
}

// With the own-club flag clear (the founded club), script 3 shows the panel with emblem index 0
// in the club's kit colour; a button closes it and the event ends.
TEST_F(IntroEnding, TheFoundedClubsIntroductionShowsPanelZero) {
    File(72, PanelScripts());
    Run([&](AppSystem&) {
        sim_state().own.club_record.club_id = 226;
        ASSERT_FALSE(sim_own_club_flag());
        auto* ev = Open<MenuCtrl_EvIntro>("MenuCtrl_EvIntro", "EV_INTRO", nullptr, 0);
        ASSERT_NE(ev, nullptr);
        ClubEmblemScreen* panel = ev->Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->EmblemIndex(), 0);
        EXPECT_EQ(panel->Club(), 226);
        float kit[4];
        GetPaletteColor(kit, sim_club_record(226)->kit1_colours[0]);
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(panel->Colour(0)[k], kit[k]);
            EXPECT_FLOAT_EQ(panel->Colour(1)[k], kit[k]);
        }
        ASSERT_TRUE(Until([&] { return ev->Mode() == 1 && panel->GetStatus() == 3; }, 300))
            << ev->State() << " " << ev->Mode() << " " << panel->GetStatus() << " "
            << panel->IsReady();
        // The form texts of index 0.
        EXPECT_EQ(Narrow(panel->Title()), "F356.T0.0");
        EXPECT_EQ(Narrow(panel->Text()), "F355.T0.0");
        for (int32_t i = 0; i < 5 && !Gone(); ++i) {
            Press({"CIRCLE"});
            Until([&] { return Gone(); }, 60);
        }
        EXPECT_TRUE(Gone());
    });
}

// The sample disc's introduction of a taken-over club (club 21, script 4): a line, the panel
// with the club's title and text drawn over its backdrop (not in the backdrop's colour), closed
// by a button, a second line and the end.
TEST_F(IntroEnding, TheSampleIntroductionOfATakenOverClubDrawsThePanel) {
    Run([&](AppSystem&) {
        sim_state().own.club_record.club_id = 21;
        ASSERT_TRUE(sim_own_club_flag());
        auto* ev = Open<MenuCtrl_EvIntro>("MenuCtrl_EvIntro", "EV_INTRO", nullptr, 0);
        ASSERT_NE(ev, nullptr);
        Acknowledge(ev);
        ClubEmblemScreen* panel = ev->Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(Until([&] { return ev->Mode() == 1 && panel->GetStatus() == 3; }, 300));
        Until([] { return false; }, 60);
        SaveFramePng((AppRoot() / "intro_panel.png").string());
        EXPECT_EQ(Narrow(panel->Title()), "F356.T0.21");
        // The backdrop alone is one colour: the title row (parts 2-3) and the text (part 7).
        EXPECT_GT(FrameColours(12, 36, 150, 350), 1u);
        EXPECT_GT(FrameColours(60, 80, 150, 350), 1u);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return ev->Mode() == 2 && panel->GetStatus() == 6; }, 300));
        // The closing line, then the end.
        for (int32_t i = 0; i < 3 && !Gone(); ++i) {
            Until([] { return false; }, 60);
            Press({"CIRCLE"});
            Until([&] { return Gone(); }, 60);
        }
        EXPECT_TRUE(Gone());
    });
}

// The ending: a code other than 39 lets the script go on; 39 opens the ending in place of the
// event and sets the loading screen; the last event fades out and ends the menu task.
TEST_F(IntroEnding, TheEndingLeavesBy39AndTheLastEventFadesOut) {
    File(76, {stdfix::assembledScript(7, {{'C', 'x'}, {'C', 39}, {'E', 0}}),
              stdfix::assembledScript(8, {{'C', 'x'}, {'C', 39}, {'E', 0}}),
              stdfix::assembledScript(9, {{'C', 39}, {'E', 0}})});
    Run([&](AppSystem&) {
        auto* ev =
            Open<MenuCtrl_EvEndingToEnding>("MenuCtrl_EvEndingToEnding", "EV_ENDING", nullptr, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return !gMade.empty(); }, 300));
        EXPECT_EQ(gMade, std::vector<std::string>{"MenuCtrl_Ending"});
        auto* loading = dynamic_cast<TaskLoading*>(gTaskManager->GetTask(19));
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->RequestedKind(), 1);
        EXPECT_EQ(loading->RequestedCaption(), -1);
    });
    TearDown();
    SetUp();
    File(76, {stdfix::assembledScript(9, {{'C', 39}, {'E', 0}})});
    Run([&](AppSystem&) {
        auto* ev = Open<MenuCtrl_EvEndingAfter>("MenuCtrl_EvEndingAfter", "EV_ENDING", nullptr, 0);
        ASSERT_NE(ev, nullptr);
        // Leaving with nothing opened, it fades out and its commit ends the menu task: the
        // game-ending mission waits for that to go on to the week.
        ASSERT_TRUE(Until([&] { return Gone(); }, 300));
        EXPECT_EQ(gScreenFade->GetState(), ScreenFade::kFadingOut);
    });
}

}  // namespace
