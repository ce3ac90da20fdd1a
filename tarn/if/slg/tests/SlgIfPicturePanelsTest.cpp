/*
 * Runs the order cut-in panel (screen 21) and the potential cut-in panel (screen 40) through an
 * interface manager, checking which picture file they name, what they load and when they go away.
 * A test writes the picture file it needs under the fixture's root, opens the panel, steps frames
 * until loading ends and then reads the panel's state. Picture ids released through the resource
 * server are collected by a hook, so a test can tell a release from no release. The link tests
 * enter through the battle's hooks while a link object is alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/IfSlg.h"
#include "tarn/if/slg/SlgIfOrderPanel.h"
#include "tarn/if/slg/SlgIfPotentialPanel.h"
#include "tarn/if/slg/SlgIfUnitGauges.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/map/SlgOrderManager.h"

using namespace slgiftest;

namespace {

// The destroy hook is a plain callback with no access to the fixture, so the ids go into this one
// list. It outlives a test, which is why beforeAreaSelect empties it.
std::vector<uint64_t>& destroyed() {
    static std::vector<uint64_t> ids;
    return ids;
}

class SlgIfPicturePanelsTest : public ScreenTest {
  protected:
    void beforeAreaSelect(const std::filesystem::path& root) override {
        root_path_ = root;
        destroyed().clear();
        ResourceServer::GetInstance()->SetDestroyHook(
            [](uint64_t id) { destroyed().push_back(id); });
    }
    // Every sprite of the battle model has motions of 20 frames: the cut-ins play a while.
    tarnfix::Bytes battleModel() override {
        return tarnfix::spritesMlx(std::vector<tarnfix::SpriteDesc>(14, chipSpriteDesc(4, 4)),
                                   "if_mlx_slg");
    }
    void TearDown() override {
        // The hook is taken out before the base teardown, so whatever that releases is no longer
        // recorded. The server may already be gone, hence the check.
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->SetDestroyHook(nullptr);
        ScreenTest::TearDown();
    }
    // A picture model of the given name in the panel's folder.
    void picture(const char* folder, const std::string& name) {
        // Call this before the panel is opened: a panel that finds no file sets kLoadFailed and
        // closes itself.
        write(root_path_ / "data/resource/if/slg" / folder / name,
              tarnfix::spriteMlx(chipSpriteDesc(3, 4), "picture"));
    }
    // Steps at most 60 frames until the panel reaches load state 4, then two more for what follows
    // loading, such as the hand-over of its root. The panel is looked up again at the end because
    // it may have closed itself in between; the result can therefore be null, and callers check
    // it.
    template <class T>
    T* settle(int32_t id) {
        T* p = screen<T>(id);
        for (int i = 0; i < 60 && p && p->GetLoadState() < 4; ++i)
            frame();
        frames(2);
        return screen<T>(id);
    }
    std::filesystem::path root_path_;
};

TEST_F(SlgIfPicturePanelsTest, MessageNinetySixNamesTheOrderPictureAndItsVariant) {
    struct Case {
        int32_t order, picture, variant;
        const char* file;
    } const cases[] = {
        {-1, 1, 3, "if_mlx_order_001_3.mlx"},
        {-1, 12, 0, "if_mlx_order_012.mlx"},
    };
    // The picture number is padded to three digits and the variant is appended only when it is not
    // 0: 1 with variant 3 gives 001_3, 12 with variant 0 gives 012.
    for (const Case& c : cases) {
        picture("order", c.file);
        SlgInterfaceManager::OpenOrderScreen(c.order, c.picture, c.variant);
        auto* p = settle<SlgIfOrderPanel>(21);
        ASSERT_NE(p, nullptr) << c.file;
        EXPECT_STREQ(p->GetPictureName(), c.file);
        EXPECT_EQ(p->GetStatus() & SlgIfPicturePanel::kLoadFailed, 0u) << c.file;
        EXPECT_NE(p->GetPictureSprite(), nullptr) << c.file;
        // The panel handed its root over: the manager opened it.
        EXPECT_TRUE(p->GetRoot()->HasFlag(kIfActive)) << c.file;
        IfParts* part0 = p->GetParts(0);
        ASSERT_NE(part0, nullptr);
        EXPECT_EQ(part0->GetState(), 2);
        // Order -1 names nothing and shows icon 0.
        EXPECT_STREQ(BmIfPartText(p->GetParts(1)) ? BmIfPartText(p->GetParts(1)) : "", "");
        EXPECT_EQ(part0->GetStateMotion(2), 0);
        // The id is read while the panel still exists; after CloseScreen and a few frames p must
        // not be used.
        const uint64_t id = p->GetPictureId();
        ASSERT_NE(id, 0u);
        manager_->CloseScreen(21);
        frames(3);
        EXPECT_EQ(manager_->FindChildById(21), nullptr);
        // Comparing the whole list proves one release of this picture and of nothing else; a
        // second release or a foreign id would fail too.
        EXPECT_EQ(destroyed(), std::vector<uint64_t>{id}) << c.file;
        destroyed().clear();
    }
}

TEST_F(SlgIfPicturePanelsTest, AnOrderPanelClosedBeforeItsOrderReleasesNothing) {
    manager_->OpenScreen(21);
    frames(5);
    auto* p = screen<SlgIfOrderPanel>(21);
    // Without message 96 the panel does not load: nothing is asked of the resource server and
    // the root is never handed over.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetLoadState(), 0);
    EXPECT_EQ(p->GetPictureId(), 0u);
    EXPECT_FALSE(p->GetRoot()->HasFlag(kIfActive));
    manager_->CloseScreen(21);
    frames(3);
    EXPECT_TRUE(destroyed().empty());
}

TEST_F(SlgIfPicturePanelsTest, AMissingPictureStillBuildsHandsTheRootOverAndCloses) {
    SlgInterfaceManager::OpenOrderScreen(-1, 7, 0);
    // settle is not used here: its two extra frames could let the panel close itself, and the
    // lookup would then give null. The loop stops at load state 4, while the panel can still be
    // inspected.
    auto* p = screen<SlgIfOrderPanel>(21);
    for (int i = 0; i < 60 && p && p->GetLoadState() < 4; ++i)
        frame();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetLoadState(), 4);
    EXPECT_STREQ(p->GetPictureName(), "if_mlx_order_007.mlx");
    // A failed load still ends in state 4, so the status bit is what tells it from a good one.
    EXPECT_NE(p->GetStatus() & SlgIfPicturePanel::kLoadFailed, 0u);
    EXPECT_EQ(p->GetPictureSprite(), nullptr);
    EXPECT_NE(p->GetParts(0), nullptr);
    // Nothing to play: it asked to close once handed over.
    frames(3);
    EXPECT_EQ(manager_->FindChildById(21), nullptr);
}

TEST_F(SlgIfPicturePanelsTest, APotentialPanelWithoutAUnitBuildsItsPartsWithoutAPicture) {
    // Unit -1 names no unit, so there is no picture to ask for and the name stays empty. That does
    // not count as a failed load, and kLoadFailed stays clear.
    SlgInterfaceManager::OpenPotentialScreen(-1);
    auto* p = settle<SlgIfPotentialPanel>(40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPictureId(), 0u);
    EXPECT_STREQ(p->GetPictureName(), "");
    EXPECT_EQ(p->GetStatus() & SlgIfPicturePanel::kLoadFailed, 0u);
    for (int32_t id = 0; id <= 5; ++id)
        EXPECT_NE(p->GetParts(id), nullptr) << id;
    // Parts 0 and 4 carry the potential and the notice; both stay closed until a request picks
    // one.
    EXPECT_TRUE(p->GetParts(0)->HasFlag(kIfClosed));
    EXPECT_TRUE(p->GetParts(4)->HasFlag(kIfClosed));
    manager_->CloseScreen(40);
    frames(3);
    EXPECT_TRUE(destroyed().empty());
}

TEST_F(SlgIfPicturePanelsTest, ASoldierWithoutPotentialLoadsTheClassPictureOfNumberOne) {
    SlgUnit* u = unitAt(0, 0);
    picture("potential", "if_mlx_potential_001_0.mlx");
    // Number 1 becomes 001 in the file name. Unlike the order panel's name, this one keeps its
    // suffix at 0.
    EXPECT_EQ(SlgIfPotentialPanel::PictureNumber(u), 1);
    SlgInterfaceManager::OpenPotentialScreen(u->GetUnitId());
    auto* p = settle<SlgIfPotentialPanel>(40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetUnitId(), u->GetUnitId());
    EXPECT_STREQ(p->GetPictureName(), "if_mlx_potential_001_0.mlx");
    EXPECT_NE(p->GetPictureSprite(), nullptr);
}

TEST_F(SlgIfPicturePanelsTest, RequestsBeforeTheStartWaitAndTheLastOneIsShown) {
    BmGameInfo* gi = BmGetGameInfo();
    ASSERT_NE(gi, nullptr);
    gi->potentials[7].id = 7;
    gi->potentials[7].category = 4;
    texts()[704010001u + 14u] = "Potential seven";
    texts()[703060003u] = "Notice two";
    SlgInterfaceManager::OpenPotentialScreen(-1);
    // Both asked before the start, through the manager as the battle does: the notice
    // replaces the potential.
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    // No frame has run since the screen was opened, so it has not started and the requests below
    // have to be held.
    EXPECT_EQ(m->IsPotentialScreenStarted(), 0);
    m->SendPotential45(7, 0);
    m->SendPotential47(2);
    EXPECT_EQ(m->SendPotential46(), 1);
    auto* p = settle<SlgIfPotentialPanel>(40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPotentialId(), -1);
    EXPECT_EQ(p->GetNotice(), 2);
    EXPECT_EQ(p->IsWaiting(), 0);
    EXPECT_FALSE(p->GetParts(4)->HasFlag(kIfClosed));
    EXPECT_TRUE(p->GetParts(0)->HasFlag(kIfClosed));
    EXPECT_STREQ(BmIfPartText(p->GetParts(5)), "Notice two");
    // The cut-in plays its animation once and is then put away.
    for (int i = 0; i < 40 && SlgInterfaceManager::GetInstance()->SendPotential48(); ++i)
        frame();
    // The loop above gives up after 40 frames, so this check tells a finished cut-in from one
    // still playing.
    EXPECT_EQ(SlgInterfaceManager::GetInstance()->SendPotential48(), 0);
    // Once started, a potential shows at once: kind 4 is badge level 2 with the picture frame.
    SlgInterfaceManager::GetInstance()->SendPotential45(7, 0);
    // No frame is stepped between the request and these checks, so the panel has to change its
    // parts inside the call. The panel itself is still there: the end of a cut-in does not close
    // screen 40.
    EXPECT_FALSE(p->GetParts(0)->HasFlag(kIfClosed));
    EXPECT_EQ(p->GetParts(0)->GetStateMotion(2), 2);
    EXPECT_FALSE(p->GetParts(2)->HasFlag(kIfClosed));
    EXPECT_STREQ(BmIfPartText(p->GetParts(1)), "Potential seven");
    EXPECT_EQ(SlgInterfaceManager::GetInstance()->SendPotential46(), 1);
}

// The link gives the orders the interface: the order panel, a wait while it shows, and the
// notices (92 names the damaged unit in its first argument word).
class SlgIfOrderLinkTest : public SlgIfPicturePanelsTest {
  protected:
    void TearDown() override {
        // These hooks are process-wide; one left set would let a later test call into screens that
        // are gone. They are cleared before the base teardown.
        SlgSetBootInterfaceHooks(nullptr);
        SlgSetAimDisplayHooks(nullptr);
        SlgSetEffectNoticeReceiver(nullptr);
        IfSetNetworkMatchQuery(nullptr);
        SlgSetBattleEventHook(nullptr);
        SlgSetInterfaceHooks(nullptr);
        SlgSetOrderHooks(nullptr);
        SlgPotentialSetHooks(nullptr);
        SlgIfPicturePanelsTest::TearDown();
    }
};

TEST_F(SlgIfOrderLinkTest, AnOrderShowsItsPanelAndTheOrdersWaitWhileItShows) {
    const ScopedSlgIfLink link;
    const SlgOrderHooks* hooks = SlgGetOrderHooks();
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(hooks->showOrder, nullptr);
    ASSERT_NE(hooks->interfaceBusy, nullptr);
    EXPECT_EQ(hooks->interfaceBusy(), 0);
    picture("order", "if_mlx_order_012.mlx");
    hooks->showOrder(5, 12, 0);
    auto* p = settle<SlgIfOrderPanel>(21);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetPictureName(), "if_mlx_order_012.mlx");
    EXPECT_EQ(hooks->interfaceBusy(), 1);
    manager_->CloseScreen(21);
    frames(3);
    EXPECT_EQ(hooks->interfaceBusy(), 0);
    // A damage notice gives the unit its gauge.
    manager_->OpenScreen(20);
    frame();
    SlgUnit* u = unitAt(0, 0);
    ASSERT_NE(hooks->notice, nullptr);
    hooks->notice(92, u->GetUnitId());
    IfParts* root = manager_->FindChildById(20);
    ASSERT_NE(root, nullptr);
    auto* gauges = static_cast<SlgIfUnitGauges*>(root->GetOwner()->GetController());
    ASSERT_NE(gauges->GetGauge(15), nullptr);
    EXPECT_EQ(gauges->GetGauge(15)->GetUserValue(), u->GetUnitId());
}

TEST_F(SlgIfOrderLinkTest, APanelWithoutItsPictureClosesSoTheOrdersGoOn) {
    const ScopedSlgIfLink link;
    const SlgOrderHooks* hooks = SlgGetOrderHooks();
    ASSERT_NE(hooks, nullptr);
    // With its picture the panel plays its animation and then closes; without one (no file)
    // it closes once it has been handed over.
    picture("order", "if_mlx_order_012.mlx");
    // Picture 12 was written above and 13 was not, so one loop covers both the playing panel and
    // the failing one.
    for (int32_t picture : {12, 13}) {
        hooks->showOrder(5, picture, 0);
        int waited = 0;
        for (; waited < 300 && hooks->interfaceBusy(); ++waited)
            frame();
        EXPECT_LT(waited, 60) << picture;
        // The limit of 300 only keeps a stuck panel from hanging the test. With motions of 20
        // frames, picture 12 has to hold the orders for more than 10 frames, while 13 has to hold
        // them for at least one.
        EXPECT_GT(waited, picture == 12 ? 10 : 0) << picture;
        frames(3);
        EXPECT_EQ(manager_->FindChildById(21), nullptr) << picture;
    }
}

TEST_F(SlgIfOrderLinkTest, AFiredPotentialShowsItsCutIn) {
    BmGameInfo* gi = BmGetGameInfo();
    ASSERT_NE(gi, nullptr);
    gi->potentials[7].id = 7;
    gi->potentials[7].category = 4;
    texts()[704010001u + 14u] = "Potential seven";
    const ScopedSlgIfLink link;
    const SlgPotentialHooks& hooks = SlgPotentialGetHooks();
    ASSERT_NE(hooks.notice, nullptr);
    hooks.notice(-1, &gi->potentials[7]);
    auto* p = settle<SlgIfPotentialPanel>(40);
    ASSERT_NE(p, nullptr);
    // No unit is needed for this: with -1 the panel still shows potential 7 and its text.
    EXPECT_EQ(p->GetPotentialId(), 7);
    EXPECT_FALSE(p->GetParts(0)->HasFlag(kIfClosed));
    EXPECT_STREQ(BmIfPartText(p->GetParts(1)), "Potential seven");
    // No entry: nothing opens.
    manager_->CloseScreen(40);
    frames(3);
    hooks.notice(-1, nullptr);
    frames(2);
    EXPECT_EQ(manager_->FindChildById(40), nullptr);
}

}  // namespace
