#pragma once
// The player edit on the player menus' harness: the edit's packs and texts on the test disc,
// the mission's work records, the controller pushed on a fresh menu task and run until its top
// menu shows, with the app's own photo renderer.
#include <cstring>
#include <functional>
#include <memory>

#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/TaskPanel.h"
#include "standard/menu/player/MenuCtrl_PlayerEdit.h"
#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/StepTabScreen.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"
#include "tools/stdfixtures/StepTabFixtures.h"

namespace playertest {

// Opaque pixels of a 64 x 64 photo image (32-byte header): a made photo has its 45 x 56.
inline int32_t OpaquePixels(const uint8_t* image) {
    int32_t n = 0;
    for (int32_t i = 0; i < 64 * 64; ++i) {
        n += image[32 + 4 * i + 3] == 255 ? 1 : 0;
    }
    return n;
}

class PlayerEditTest : public PlayerMenuTest {
  protected:
    // A test's own changes to the sample world.
    virtual void EditWorld(simtables::World&) {}
    void SetUp() override {
        WritePlayerMenuDisc([this](simtables::World& w) { EditWorld(w); });
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::playerEditFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 162, stdfix::stepTabPack()));
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            // With the model, number, image and appearance files the face preview loads.
            if (id == 357 || id == 364 || id == 434 || id == 18 || (id >= 32 && id <= 59)) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    void TearDown() override {
        TaskPanel::SetPanelMaker(nullptr, nullptr);
        TaskPanel::SetPanelStepHook(nullptr);
    }

    // The edit with its mission's records, started and on its top menu.
    void RunEdit(const std::function<void(MenuCtrl_PlayerEdit&)>& body) {
        Run<MenuCtrl_PlayerEdit>(
            "MenuCtrl_PlayerEdit", "PLAYER_EDIT", 4096 * 1024, nullptr, 0,
            [&](MenuCtrl_PlayerEdit& c) {
                ASSERT_TRUE(Until([&] { return c.GetState() == 4 && c.HelpLine() != 0; }, 600))
                    << "state " << c.GetState();
                Frames(20);
                body(c);
                HeapScope scope(MemRootHeap(kHeapMode));
                mission_.reset();
            },
            [&] {
                RegisterStepTabScreens();
                // The mission's records on the heap its manager would make it on.
                HeapScope scope(MemRootHeap(kHeapMode));
                mission_ = std::make_unique<MissionPlayerEdit>();
                ASSERT_NE(gPlayerEditRecord, nullptr);
            });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
    // One button held for `frames` frames from the next frame.
    void Hold(const std::string& button, int frames) {
        const uint64_t at = host::vblankCount() + 2;
        host::PadScript pad;
        std::string error;
        const std::string script = std::to_string(at) + " " + button + "\n" +
                                   std::to_string(at + static_cast<uint64_t>(frames)) + " -\n";
        ASSERT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        while (host::vblankCount() < at + static_cast<uint64_t>(frames) + 2) {
            app_->Frame();
        }
    }
    // The top menu stops reading the pad, so that screens driven by a test alone take it.
    static void Park(MenuCtrl_PlayerEdit& c) {
        c.ScreenAt(MenuCtrl_PlayerEdit::kTopMenu)->SetFlags(MenuScreen::kFlagInputOff);
    }
    // Shows a screen of the edit as its controller opens one.
    static void Show(MenuCtrl_PlayerEdit& c, int32_t screen) {
        MenuScreen* s = c.ScreenAt(screen);
        ASSERT_NE(s, nullptr);
        s->ClearFlags(31);
        s->Open();
    }

    std::unique_ptr<MissionPlayerEdit> mission_;
};

}  // namespace playertest
