#include "standard/menu/system/MenuCtrl_AfterLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuPushController.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RecordsPhotoChoice.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/system/MenuCtrl_Dummy.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/menu/system/tests/FaceFileTestSupport.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureImage.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

namespace {

class AfterLoadTest : public MenuTaskTest {
  protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gEditEmblemManager = new EditEmblemManager;
        gEditEmblemManager->Init();
        gEditFaceManager = new EditFaceManager;
        gEditFaceManager->Init();
        gRecordsPhotoChoice = RecordsPhotoChoice{};
        // The own edit player's face parameter block: bytes 204..255 of its record.
        auto* record = reinterpret_cast<uint8_t*>(&sim_state().own.edit_player);
        for (int i = 0; i < 52; ++i) {
            record[204 + i] = static_cast<uint8_t>(i + 1);
        }
        record[203] = 0xEE;
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gEditEmblemManager->Term();
            delete gEditEmblemManager;
            gEditEmblemManager = nullptr;
            delete gEditFaceManager;
            gEditFaceManager = nullptr;
        }
        ClearMenuControllers();
        MenuTaskTest::TearDown();
    }
    // A controller made through the factory on an "AFTER_LOAD" slot of a menu task.
    MenuCtrl_AfterLoad* Make() {
        CHeap* heap = OpenSlot("AFTER_LOAD", 0x80000);
        RegisterSystemMenuControllers();
        return dynamic_cast<MenuCtrl_AfterLoad*>(
            CreateMenuCtrl("MenuCtrl_AfterLoad", menu_, nullptr, 0, heap));
    }
    void Destroy(MenuCtrl_AfterLoad* ctrl) {
        HeapScope scope(&menu_->GetMenuSlot(slot_)->heap);
        MenuCtrl::Destroy(ctrl);
    }
    // The face built from the own edit player's parameters landed in face slot 0: its
    // 128 x 128 texture image and its head model image.
    static void ExpectFaceData() {
        const uint8_t* texture = gEditFaceManager->GetFaceTexture(0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(TextureImageWidth(texture), 128u);
        EXPECT_EQ(TextureImageHeight(texture), 128u);
        EXPECT_NE(gEditFaceManager->GetFaceImage(0), nullptr);
    }
};

// A made emblem: ready at once, then emblem (1, 2), face (3, 4), the photo choice (5) and the
// pop step (8); the face data of the own edit player lands in face slot 0 and the photo choice
// is marked made with 10000.
TEST_F(AfterLoadTest, StepsRunEmblemFacePhotoChoiceThenPop) {
    {
        MenuCtrl_AfterLoad* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->Step(), 0);
        EXPECT_EQ(ctrl->Update(), 1);
        ctrl->Start();
        EXPECT_EQ(ctrl->Step(), 1);
        std::vector<int32_t> steps;
        std::vector<int32_t> results;
        for (int n = 0; n < 10 && ctrl->Step() != 8; ++n) {
            results.push_back(ctrl->Update());
            steps.push_back(ctrl->Step());
            FeedFaceFile();
        }
        // No emblem part file on this disc: the maker settles at once without an image.
        EXPECT_EQ(steps, (std::vector<int32_t>{2, 3, 4, 5, 8}));
        EXPECT_EQ(results, (std::vector<int32_t>{2, 2, 2, 2, 2}));
        ExpectFaceData();
        EXPECT_EQ(gRecordsPhotoChoice.flag, 1);
        EXPECT_EQ(gRecordsPhotoChoice.id, 10000);
        Destroy(ctrl);
    }
}

// A photo choice made earlier in the run is left as it is.
TEST_F(AfterLoadTest, AnEarlierPhotoChoiceStays) {
    {
        gRecordsPhotoChoice.flag = 1;
        gRecordsPhotoChoice.id = 3;
        MenuCtrl_AfterLoad* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        ctrl->Start();
        for (int n = 0; n < 10 && ctrl->Step() != 8; ++n) {
            ctrl->Update();
            FeedFaceFile();
        }
        EXPECT_EQ(ctrl->Step(), 8);
        EXPECT_EQ(gRecordsPhotoChoice.flag, 1);
        EXPECT_EQ(gRecordsPhotoChoice.id, 3);
        Destroy(ctrl);
    }
}

// A stock emblem: the controller waits in step 2 for the club's small emblem texture, then
// expands its indexed pixels to 32-bit colours into emblem slot 0's small image. While someone
// else holds the file-load buffer, the pixels are left alone and the steps go on.
TEST_F(AfterLoadTest, AStockEmblemIsExpandedIntoSlotZero) {
    {
        sim_state().extra_club_flag = 1;
        sim_state().own.club_record.club_id = 0;
        constexpr uint32_t kColour = 0xFF20C040u;
        for (bool bufferHeld : {false, true}) {
            SCOPED_TRACE(bufferHeld ? "buffer held" : "buffer free");
            uint8_t* pixels = gEditEmblemManager->GetEmblemPixels(0);
            ASSERT_NE(pixels, nullptr);
            std::memset(pixels, 0, 32 * 32 * 4);
            MenuCtrl_AfterLoad* ctrl = Make();
            ASSERT_NE(ctrl, nullptr);
            ctrl->Start();
            EXPECT_EQ(ctrl->Update(), 2);
            EXPECT_EQ(ctrl->Step(), 2);
            for (int n = 0; n < 5; ++n) {
                EXPECT_EQ(ctrl->Update(), 2);
            }
            EXPECT_EQ(ctrl->Step(), 2);  // the texture has not loaded
            // The club's picture arrives: palette entry 5 and every index 5.
            TeamEmblemTextureS& texture = ctrl->EmblemTexture();
            ASSERT_EQ(TextureImageKind(texture.block), 0x8C00u);
            std::memcpy(TextureImagePalette(texture.block) + 4 * 5, &kColour, 4);
            std::memset(TextureImageIndexPixels(texture.block), 5, 32 * 32);
            texture.ready = 1;
            void* held = bufferHeld ? GetMemoryManager().TakeFileLoadBuffer() : nullptr;
            EXPECT_EQ(ctrl->Update(), 2);
            EXPECT_EQ(ctrl->Step(), 3);
            EXPECT_EQ(texture.ready, 0);  // released
            GetMemoryManager().ReturnFileLoadBuffer(held);
            int same = 0;
            for (int i = 0; i < 32 * 32; ++i) {
                same += std::memcmp(pixels + 4 * i, &kColour, 4) == 0 ? 1 : 0;
            }
            EXPECT_EQ(same, bufferHeld ? 0 : 32 * 32);
            for (int n = 0; n < 10 && ctrl->Step() != 8; ++n) {
                ctrl->Update();
                FeedFaceFile();
            }
            EXPECT_EQ(ctrl->Step(), 8);
            ExpectFaceData();
            Destroy(ctrl);
            menu_->CloseMenuSlot(slot_);
        }
    }
}

// Pushed over another controller, "AFTER_LOAD" finishes by itself and the controller below is
// on top again.
TEST_F(AfterLoadTest, FinishingPutsTheControllerBelowOnTop) {
    {
        CHeap* heap = OpenSlot("BELOW", 0x8000);
        MenuCtrl* below = nullptr;
        {
            HeapScope scope(heap);
            below = new MenuCtrl_Dummy(menu_, heap);
        }
        Push(below);
        RegisterSystemMenuControllers();
        MenuPushRequest r{"AFTER_LOAD", 0x80000, "MenuCtrl_AfterLoad"};
        ASSERT_TRUE(MenuPushController(*below, "test", r));
        menu_->CommitTransition();
        ASSERT_NE(menu_->Current(), nullptr);
        EXPECT_STREQ(menu_->GetMenuSlot(menu_->Current()->slot)->name, "AFTER_LOAD");
        EXPECT_NE(dynamic_cast<MenuCtrl_AfterLoad*>(menu_->Current()->controller), nullptr);
        for (int n = 0; n < 60 && menu_->Current()->controller != below; ++n) {
            Frame();
            FeedFaceFile();
        }
        EXPECT_EQ(menu_->Current()->controller, below);
        ExpectFaceData();
        EXPECT_EQ(gRecordsPhotoChoice.id, 10000);
    }
}

}  // namespace
