/*
 * Drives the trial guides (products 23, 24 and 52) frame by frame over fixture models and
 * textures, and checks how they turn pages, time out and report back. GuideManager stands between
 * the guide and the test: it creates the guide on request and keeps the value of message 106 that
 * comes back. A test writes the resource files first, then opens a guide, since the missing file
 * of one test must be noticed while the guide loads. Input comes from pad scripts whose frame
 * numbers the sampling code relies on.
 */
#include <cstdio>
#include <functional>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tools/tarnfixtures/MlxBuilder.h"

using namespace menutest;

namespace {

// The front end's and the battle's factories for the guides (requester 7), recording the
// reports it gets.
class GuideManager : public iftest::TestManager {
  public:
    using TestManager::TestManager;
    // Maps the product id to the guide's kind: 23 gives 0, 24 gives 1 and 52 gives 2. While a
    // child with that id exists, the request goes to TestManager instead, so no second guide is
    // made here.
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        if ((id == 23 || id == 24 || id == 52) && !FindChildById(id))
            return new BmIfTrialGuide(this, id == 23 ? 0 : id == 24 ? 1 : 2, 7);
        return TestManager::CreateProduct(id, sender);
    }
    int OnMessage(IfParts* sender, IfMessage* message) override {
        // The value is recorded before the base class handles the message, and it should be the
        // requester 7 passed at creation.
        if (message->id == 106)
            reports.push_back(message->value.i);
        return TestManager::OnMessage(sender, message);
    }
    std::vector<int32_t> reports;
};

class BmIfTrialGuideTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        SvLinkSpriteObjects();  // the models' sprites
        // Replaces the manager made by the base class. guides_ and manager_ point at the same
        // object, so deleting it through one leaves the other dangling.
        delete manager_;
        guides_ = new GuideManager(top_, 0);
        manager_ = guides_;
    }
    void writeTrialFiles(bool operation = true) {
        const std::string trial = "data/resource/if/trial";
        const tarnfix::Bytes model =
            tarnfix::spriteMlx(tarnfix::menuSprite(tarnfix::menuLayoutSprite("")), "trial");
        // Leaving this model out makes guide 23 fail to load, while the other guides still have
        // their files.
        if (operation)
            writeFile(root_, trial, "if_mlx_operation_tr.mlx", model);
        writeFile(root_, trial, "if_mlx_announce_tr.mlx", model);
        // Files 1 to 8 supply pages 0 to 7. The name pattern has a fixed 0 before the digit, so it
        // fits single-digit numbers.
        for (int i = 1; i <= 8; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "tnif_tut0%d_tr.htx", i);
            writeFile(root_, trial, name, tarnfix::menuTextureFile(0xFF808080u));
        }
    }
    BmIfTrialGuide* guide(int32_t id) { return product<BmIfTrialGuide>(id); }
    GuideManager* guides_ = nullptr;
};

TEST_F(BmIfTrialGuideTest, PagesStopAtTheFirstAndTheLastWithoutSoundOrAnimation) {
    writeTrialFiles();
    open(24);
    std::string script;
    // Left on page 0, then right eight times (the eighth on page 7), then left once.
    int f = 80;
    // Presses fall on frames 80, 88 to 144 and 152, eight frames apart, which gives ten samples at
    // 82, 90 and so on up to 154.
    script += std::to_string(f) + "-" + std::to_string(f) + " LEFT\n";
    for (int i = 0; i < 8; ++i) {
        f += 8;
        script += std::to_string(f) + "-" + std::to_string(f) + " RIGHT\n";
    }
    f += 8;
    script += std::to_string(f) + "-" + std::to_string(f) + " LEFT\n";
    std::vector<int32_t> pages;
    std::vector<int32_t> sounds;
    kdtest::runWithPad(
        script.c_str(),
        [&](const std::function<void()>& padFrame) {
            for (int i = 1; i <= f + 6; ++i) {
                padFrame();
                BmIfTrialGuide* g = guide(24);
                if (!g)
                    continue;
                // The counter is cleared one frame before the first press, so sounds from the
                // opening do not enter the samples.
                if (i == 79)
                    IfResetSeCount();
                if (i > 79 && (i - 80) % 8 == 2) {  // two frames after each press
                    pages.push_back(g->GetPage());
                    sounds.push_back(IfSePlayCount());
                }
            }
        },
        [this] { step(); });
    ASSERT_NE(guide(24), nullptr);
    EXPECT_EQ(pages, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6}));
    // Ten presses make eight sounds: the left on page 0 and the eighth right on page 7 leave the
    // count unchanged.
    EXPECT_EQ(sounds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 7, 8}));
    // The common products it opened are there; the page pictures are made from the textures.
    EXPECT_NE(product<BmIfCommonBack>(10), nullptr);
    EXPECT_NE(product<BmIfCommonFrame>(11), nullptr);
}

TEST_F(BmIfTrialGuideTest, TheAnnouncementEnds1440VerticalBlanksAfterItOpened) {
    writeTrialFiles();
    open(52);
    int opened = -1, closing = -1;
    // The announcement needs 720 frames, so 900 leaves 180 for loading and opening and still ends
    // the loop if it never closes.
    for (int i = 0; i < 900 && closing < 0; ++i) {
        step();
        BmIfTrialGuide* g = guide(52);
        IfParts* panel = g ? BmIfPart(g, 1) : nullptr;
        if (!panel)
            continue;
        // Time counts from the first frame in which the root is active and the panel is not
        // closed, not from the request.
        if (opened < 0 && g->GetRoot()->HasFlag(kIfActive) && !panel->HasFlag(kIfClosed))
            opened = i;
        // State 2 is the closing motion. A panel already closed counts too, in case that state is
        // not seen.
        if (opened >= 0 && (panel->GetState() == 2 || panel->HasFlag(kIfClosed)))
            closing = i;
    }
    ASSERT_GE(opened, 0);
    ASSERT_GE(closing, 0);
    // Frames of two vertical blanks each.
    EXPECT_EQ((closing - opened) * 2, 1440);
    // The closing motion gets 30 more frames, after which the guide is gone and has reported once.
    step(30);
    EXPECT_EQ(guide(52), nullptr);
    EXPECT_EQ(guides_->reports, (std::vector<int32_t>{7}));
}

TEST_F(BmIfTrialGuideTest, AFailedResourceStillReports106) {
    writeTrialFiles(false);  // no operation guide model
    open(23);
    step(40);
    EXPECT_EQ(guides_->reports, (std::vector<int32_t>{7}));
    EXPECT_EQ(guide(23), nullptr);  // handed over only to be closed
}

TEST_F(BmIfTrialGuideTest, TheOperationGuideClosesOnAnyButton) {
    writeTrialFiles();
    open(23);
    int32_t motion = -1;
    kdtest::runWithPad(
        "60-60 TRIANGLE\n",
        [&](const std::function<void()>& padFrame) {
            for (int i = 1; i <= 110; ++i) {
                padFrame();
                // Read ten frames before the press, while the guide still exists. Without a guide,
                // motion stays -1 and the check below fails.
                if (i == 50 && guide(23))
                    motion = BmIfPart(guide(23), 0)->GetStateMotion(1);
            }
        },
        [this] { step(); });
    EXPECT_EQ(motion, 0);  // the confirm setting 0: states 1, 0, 2
    EXPECT_EQ(guide(23), nullptr);
    EXPECT_EQ(guides_->reports, (std::vector<int32_t>{7}));
}

}  // namespace
