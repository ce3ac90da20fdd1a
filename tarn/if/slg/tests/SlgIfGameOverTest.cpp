/*
 * Takes the game over screen, number 44, from opening to closing through a test manager. One test
 * writes the screen's sprite and texture into the test folder, waits out the load, the fade and
 * the prompt, and then confirms. The other leaves those files out and expects the screen to fail
 * and close with no input. The folder has to be assigned to the file system before the screen is
 * opened, because loading starts from there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/slg/SlgIfGameOver.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"

using namespace slgiftest;

namespace {

namespace fs = std::filesystem;

class SlgIfGameOverTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one must
        // look for the failure itself before it goes on.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        texts()[705000001] = "circle";
        texts()[705000002] = "cross";
    }
    void TearDown() override {
        // The last case of the prompt test leaves a time step of 2 and a swapped confirm button.
        // SetUp sets the time step again but not the button, so both are put back here.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        KdSystemGetSettings()->words[kKdSettingConfirmButton] = 0;
        SlgIfTest::TearDown();
        YqFsDestroyServer();
    }
    void writeFiles() {
        const fs::path dir = root_ / "data/resource/if/end_battle";
        fs::create_directories(dir);
        auto write = [&](const char* name, const tarnfix::Bytes& b) {
            std::ofstream(dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        };
        write("tnif_ba_gameover.hsp",
              tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_ba_gameover.hsp")));
        write("tnif_ba_gameover.htx", tarnfix::menuTextureFile(0xFF200000u));
    }
    // Runs frames until the screen has reached load step 6, has failed or is gone. After 100
    // frames it returns whatever is there, so a caller has to check both for null and for the load
    // step.
    SlgIfGameOver* open(TestManager* m) {
        SlgInterfaceManager::OpenGameOver();
        for (int i = 0; i < 100; ++i) {
            auto* g = dynamic_cast<SlgIfGameOver*>(m->FindScreen(44));
            if (!g || g->GetLoadStep() >= 6 || g->HasFailed())
                return g;
            frame();
        }
        return dynamic_cast<SlgIfGameOver*>(m->FindScreen(44));
    }
    fs::path root_;
};

TEST_F(SlgIfGameOverTest, ThePromptFollowsTheFadeAndConfirmCloses) {
    writeFiles();
    struct Case {
        float frameTime;
        int fadeUpdates;
        int swapped;
        int32_t text;
    };
    // The fade lasts 90 units of frame time, not a number of updates: 90 updates of 1.0 or 45 of
    // 2.0.
    const Case cases[] = {{1.0f, 90, 0, 705000001}, {2.0f, 45, 1, 705000002}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame time " << c.frameTime);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, c.frameTime);
        KdSystemGetSettings()->words[kKdSettingConfirmButton] = c.swapped;
        TestManager* m = makeManager({4});
        m->recorded = {4};
        SlgIfGameOver* g = open(m);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetLoadStep(), 6);
        EXPECT_NE(SlgInterfaceManager::GetOpenScreenWord() & SlgInterfaceManager::kOpenGameOver,
                  0u);
        int updates = 0;
        // The limit of 200 ends the loop if the fade never completes; the count check below then
        // fails.
        while (g->GetFadeAlpha() < 1.0f && updates < 200) {
            // Confirm while the picture fades in does nothing.
            EXPECT_EQ(g->HandleInput(0x20), 0);
            frame();
            ++updates;
        }
        EXPECT_NEAR(updates, c.fadeUpdates, 1);
        EXPECT_EQ(g->GetFadeAlpha(), 1.0f);
        journal().clear();
        ASSERT_NE(g->GetPrompt(), nullptr);
        EXPECT_FALSE(g->GetPrompt()->HasFlag(kIfClosed));
        // A full fade is not yet enough for confirm to count, so frames run until the screen
        // reports that it waits for a button.
        for (int i = 0; i < 400 && !g->IsWaitingForButton(); ++i)
            frame();
        ASSERT_TRUE(g->IsWaitingForButton());
        const auto windows = got(115);
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows.back().second, 44);
        EXPECT_EQ(g->HandleInput(0x20), 1);
        for (int i = 0; i < 100 && m->IsScreenOpen(44); ++i)
            frame();
        EXPECT_FALSE(m->IsScreenOpen(44));
        frame();
        frame();
        EXPECT_EQ(SlgInterfaceManager::GetOpenScreenWord() & SlgInterfaceManager::kOpenGameOver,
                  0u);
        // Each case makes its own manager, so this one goes before the next is built.
        delete m;
        frame();
    }
}

TEST_F(SlgIfGameOverTest, AMissingPictureClosesTheScreenAsIfConfirmed) {
    TestManager* m = makeManager();
    SlgInterfaceManager::OpenGameOver();
    auto* g = dynamic_cast<SlgIfGameOver*>(m->FindScreen(44));
    ASSERT_NE(g, nullptr);
    // No files were written for this test, so the load has nothing to find.
    for (int i = 0; i < 20 && !g->HasFailed(); ++i)
        frame();
    EXPECT_EQ(g->HasFailed(), 1);
    for (int i = 0; i < 20 && m->IsScreenOpen(44); ++i)
        frame();
    EXPECT_FALSE(m->IsScreenOpen(44));
    frame();
    frame();
    EXPECT_EQ(SlgInterfaceManager::IsGameOverOpen(), 0);
}

}  // namespace
