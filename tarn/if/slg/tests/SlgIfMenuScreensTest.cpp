// The battle interface's screens that the menus build: the unit information screen (48), the
// network record panel (49) and the trial guides (51 the operation guide, 52 the announcement).
#include <gtest/gtest.h>

#include "tarn/if/menu/BmIfNetRecord.h"
#include "tarn/if/menu/BmIfTrialGuide.h"
#include "tarn/if/menu/BmIfUnitInfo.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"

namespace {

class SlgIfMenuScreensTest : public slgiftest::SlgIfTest {
  protected:
    void TearDown() override {
        BmIfTrialGuide::SetAnnouncementEndHook(nullptr);
        SlgIfTest::TearDown();
    }
    // Opens the screen and runs frames until the manager has removed it again (the sample
    // resources are not there: the screen reports and closes itself).
    void openUntilGone(SlgInterfaceManager* m, int32_t id) {
        EXPECT_EQ(m->OpenScreen(id), 1) << id;
        EXPECT_NE(m->FindScreen(id), nullptr) << id;
        for (int i = 0; i < 60 && m->FindScreen(id); ++i)
            frame();
        EXPECT_EQ(m->FindScreen(id), nullptr) << id;
        for (int i = 0; i < 4; ++i)
            frame();  // its task goes at the end of a frame
    }
};

TEST_F(SlgIfMenuScreensTest, TheRecordPanelAndTheGuidesAreTheMenuScreens) {
    SlgInterfaceManager* m = makeManager();
    ASSERT_EQ(m->OpenScreen(49), 1);
    EXPECT_NE(dynamic_cast<BmIfNetRecord*>(m->FindScreen(49)), nullptr);
    const struct { int32_t id, mode; } guides[] = {{51, 0}, {52, 2}};
    for (const auto& g : guides) {
        m->OpenScreen(g.id);
        auto* guide = dynamic_cast<BmIfTrialGuide*>(m->FindScreen(g.id));
        ASSERT_NE(guide, nullptr) << g.id;
        EXPECT_EQ(guide->GetMode(), g.mode) << g.id;
        for (int i = 0; i < 60 && m->FindScreen(g.id); ++i)
            frame();
    }
}

TEST_F(SlgIfMenuScreensTest, TheUnitInformationScreenIsScreen48) {
    SlgInterfaceManager* m = makeManager();
    ASSERT_EQ(m->OpenScreen(48), 1);
    auto* info = dynamic_cast<BmIfUnitInfo*>(m->FindScreen(48));
    ASSERT_NE(info, nullptr);
    // Without its sample files it still sets itself up and lists the army's 16 squads.
    for (int i = 0; i < 30 && info->GetStep() != 6; ++i)
        frame();
    EXPECT_EQ(info->GetStep(), 6);
    EXPECT_EQ(info->GetSquadRows(), 16);
}

TEST_F(SlgIfMenuScreensTest, OnlyTheAnnouncementClearsTheResultScreenBitWhenItGoes) {
    SlgInterfaceManager* m = makeManager();
    SlgInterfaceManager::SetOpenScreenBits(
        SlgInterfaceManager::kOpenResult | SlgInterfaceManager::kOpenGameOver, 1);
    openUntilGone(m, 51);
    EXPECT_EQ(SlgInterfaceManager::IsResultScreenOpen(), 1);
    openUntilGone(m, 52);
    EXPECT_EQ(SlgInterfaceManager::IsResultScreenOpen(), 0);
    EXPECT_EQ(SlgInterfaceManager::GetOpenScreenWord(), SlgInterfaceManager::kOpenGameOver);
}

}  // namespace
