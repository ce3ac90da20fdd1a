// The tactics screens edit only the squad they are handed (the controller's work copy): the
// live squad and the rest of the season state stay as they were while each is browsed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "standard/menu/match/tactics/GameplanScreens.h"
#include "standard/menu/match/tactics/ListScreens.h"
#include "standard/menu/match/tactics/PatternScreens.h"
#include "standard/menu/match/tactics/StrategySettingScreens.h"
#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sys/InputManager.h"
#include "tools/stdfixtures/StaffPackFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using WorkCopyTest = TacticsScreenTest;

TEST_F(WorkCopyTest, BrowsingTheScreensChangesOnlyTheWorkCopy) {
    AddLoadedFile(241, stdfix::tacticsSliderPack(), true);
    AddLoadedFile(200, stdfix::trialMenuPack(200), true);
    // Baseline for the whole test: every case starts from this copy, and the work copy must differ
    // from it at the end.
    const SquadRecord reference = work_;
    struct Case {
        const char* what;
        std::function<MenuScreen*()> make;
        std::vector<int32_t> buttons;
    };
    // Each button list has to leave the squad different from the baseline; presses that cancel
    // each other out would fail the first check after the loop. The screens are built inside the
    // loop, not here, so each one opens on a freshly reset work copy.
    const Case cases[] = {
        {"group B presets",
         [&] {
             auto* s = MakeOwned<SimpleSettingChoiceScreenB>();
             s->SetSquads(&work_, &work_);
             return s;
         },
         {kPadDown, kPadDown}},
        {"detail sliders",
         [&] {
             auto* s = MakeOwned<DetailSettingScreen>();
             s->SetSquad(&work_);
             return s;
         },
         {kPadRight, kPadDown, kPadLeft}},
        {"line-up sets",
         [&] {
             auto* s = MakeOwned<PatternSetScreen>();
             s->SetSquad(&work_);
             return s;
         },
         {kPadDown}},
        {"patterns",
         [&] {
             auto* s = MakeOwned<PatternScreen>();
             s->SetSquad(&work_);
             return s;
         },
         {kPadDown, kPadDown}},
        {"priority list",
         [&] {
             auto* s = MakeOwned<ListPlayerScreen>();
             // The second squad here is the const baseline, not the work copy as in the group B
             // case.
             s->SetSquads(&work_, &reference);
             return s;
         },
         {kPadCircle, kPadDown, kPadDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, an edit left by the previous case would satisfy the "changed" check
        // even if this case's buttons did nothing.
        work_ = reference;
        // Taken before the screen is made, so a write to the season while it is built or opened is
        // caught too, not just one caused by a button.
        const SquadRecord live = sim_state().own.squad;
        const auto digest = SeasonDigest();
        MenuScreen* s = c.make();
        ASSERT_TRUE(Opened(*s));
        for (int32_t b : c.buttons) {
            Repeat(*s, b);
            // Status is checked after every button, so a decision is cleared before the next
            // button goes in.
            if (s->GetStatus() == 4) {
                ASSERT_TRUE(Until(*s, 4));
                s->ResetDecision();
            }
        }
        // The work copy changed; the season did not.
        EXPECT_NE(std::memcmp(&work_, &reference, sizeof work_), 0);
        EXPECT_EQ(std::memcmp(&sim_state().own.squad, &live, sizeof live), 0);
        EXPECT_EQ(SeasonDigest(), digest);
        Free(s);
    }
}

}  // namespace
