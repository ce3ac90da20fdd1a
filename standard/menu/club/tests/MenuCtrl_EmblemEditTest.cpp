#include "standard/menu/club/MenuCtrl_EmblemEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/EmblemDesign.h"
#include "tools/simtables/SimTables.h"

namespace {

using Ctrl = MenuCtrl_EmblemEdit;

constexpr uint8_t kStart[23] = {3,  1,  5,  9,  2,  4,  1,  2,  3,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

class EmblemEditTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteWorldDisc(simtables::defaultWorld());
    }
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            std::memcpy(sim_state().own.emblem, kStart, 23);
            body();
        });
    }
    Ctrl* Open() {
        const int32_t slot = menu_->OpenMenuSlot("EMBLEM_EDIT", 3 * 1024 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        auto* c =
            dynamic_cast<Ctrl*>(CreateMenuCtrl("MenuCtrl_EmblemEdit", menu_, nullptr, 0, &s->heap));
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(c, 2, 0, slot));
        menu_->CommitTransition();
        return c;
    }
    // Frames until the controller is in the state with the screen waiting (status 3).
    bool Reach(Ctrl* c, int32_t state, int32_t screen) {
        const bool ok = Until([&] { return c->GetState() == state && Waiting(c, screen); }, 600);
        if (!ok) {
            MenuScreen* s = c->GetScreen(c->Handle(screen));
            ADD_FAILURE() << "state " << c->GetState() << " screen status "
                          << (s != nullptr ? s->GetStatus() : -1) << " flags "
                          << (s != nullptr ? s->screenFlags : 0u);
        }
        return ok;
    }
    // The screen shown and waiting for the player (status 3).
    static bool Waiting(Ctrl* c, int32_t screen) {
        MenuScreen* s = c->GetScreen(c->Handle(screen));
        return s != nullptr && s->TestFlags(MenuScreen::kFlagHidden) == 0 && s->GetStatus() == 3;
    }
    std::vector<uint8_t> Design(const Ctrl* c) const {
        const uint8_t* d = c->Maker().Design();
        return {d, d + 23};
    }
};

TEST(EmblemEditRules, RandomDrawsAndColourSlots) {
    const struct {
        uint32_t draw;
        int32_t preset;
    } draws[] = {{0, 0}, {9, 0}, {10, 1}, {199, 19}, {200, 0}, {4294967295u, 9}};
    for (const auto& d : draws) {
        EXPECT_EQ(Ctrl::PresetOfDraw(d.draw), d.preset) << d.draw;
    }
    const int32_t bytes[14] = {15, 16, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22};
    const int32_t guides[14] = {216, 217, 210, 211, 212, 213, 214,
                                215, 218, 219, 220, 221, 222, 223};
    for (int32_t s = 0; s < 14; ++s) {
        EXPECT_EQ(Ctrl::SlotInfo(s).byte, bytes[s]);
        EXPECT_EQ(Ctrl::SlotInfo(s).guide, guides[s]);
        EXPECT_EQ(Ctrl::SlotInfo(s).title, s < 2 || s >= 8 ? (s % 2 == 0 ? 142 : 143) : 143 + s);
    }
}

TEST_F(EmblemEditTest, AFreshEditorTakesARandomPresetAtOnceThenAsksAfterALayerVisit) {
    Run([&] {
        RandomStreams::Seed(5, 77);
        const int32_t preset = Ctrl::PresetOfDraw(RandomStreams::Next(5));
        RandomStreams::Seed(5, 77);
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_EQ(Design(c), std::vector<uint8_t>(kStart, kStart + 23));
        EXPECT_EQ(c->GuideShown(), 100);
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        const uint8_t* p = EmblemPreset(preset);
        EXPECT_EQ(Design(c), std::vector<uint8_t>(p, p + 23));
        // The layer menu and back: now a random emblem is asked for first (message 232).
        Press({"UP", "UP", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        EXPECT_EQ(c->GuideShown(), 110);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"RIGHT", "CIRCLE"});  // no
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_EQ(Design(c), std::vector<uint8_t>(p, p + 23));
    });
}

TEST_F(EmblemEditTest, PaletteRecoloursLiveAndCancelRestoresTheOpeningColour) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        Press({"CIRCLE"});  // edit layers
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        // The layer map's marker follows the layer menu's cursor.
        MenuScreen* map = c->GetScreen(c->Handle(Ctrl::kLayerMap));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetCursor(), 0);
        Press({"DOWN", "DOWN"});
        EXPECT_EQ(map->GetCursor(), 2);
        Press({"CIRCLE"});  // overlay 1 (third row)
        ASSERT_TRUE(Reach(c, 7, Ctrl::kOverlay1Menu));
        Press({"DOWN", "CIRCLE"});  // its first colour: slot 0, byte 15
        ASSERT_TRUE(Reach(c, 13, Ctrl::kPalette));
        EXPECT_EQ(c->ColourSlot(), 0);
        EXPECT_EQ(c->GuideShown(), 216);
        Press({"RIGHT"});  // colour 16 -> 23 (one column right)
        EXPECT_EQ(Design(c)[15], 23);
        Press({"DOWN"});
        EXPECT_EQ(Design(c)[15], 24);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kOverlay1Menu));
        EXPECT_EQ(Design(c)[15], 16);
        // Deciding keeps the colour; finishing writes the 23 bytes to the own club.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 13, Ctrl::kPalette));
        Press({"LEFT", "CIRCLE"});  // 16 -> 9
        ASSERT_TRUE(Reach(c, 7, Ctrl::kOverlay1Menu));
        EXPECT_EQ(Design(c)[15], 9);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 300));
        std::vector<uint8_t> want(kStart, kStart + 23);
        want[15] = 9;
        EXPECT_EQ(std::vector<uint8_t>(sim_state().own.emblem, sim_state().own.emblem + 23), want);
    });
}

TEST_F(EmblemEditTest, TheOwnEmblemIsReadFieldByFieldAndCancelWritesNothing) {
    Run([&] {
        uint8_t* own = sim_state().own.emblem;
        own[0] = 30;   // shapes 0..29
        own[3] = 100;  // overlay 2 images 0..100
        own[4] = 31;   // overlay 3 images 0..30
        own[9] = 84;   // colours 0..83
        own[22] = 83;
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        const std::vector<uint8_t> d = Design(c);
        EXPECT_EQ(d[0], 0);
        EXPECT_EQ(d[3], 100);
        EXPECT_EQ(d[4], 0);
        EXPECT_EQ(d[9], 0);
        EXPECT_EQ(d[22], 83);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});  // yes: leave without writing
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 300));
        EXPECT_EQ(own[0], 30);
        EXPECT_EQ(own[9], 84);
    });
}

TEST_F(EmblemEditTest, PickerCancelRestoresTheImageAndAPresetNeedsAYes) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        Press({"CIRCLE"});  // base
        ASSERT_TRUE(Reach(c, 6, Ctrl::kBaseMenu));
        Press({"CIRCLE"});  // shape picker
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        Press({"RIGHT", "RIGHT", "RIGHT"});
        EXPECT_EQ(Design(c)[0], 6);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kBaseMenu));
        EXPECT_EQ(Design(c)[0], 3);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // Presets: the carousel moves, the emblem does not until yes on message 230.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        Press({"RIGHT", "RIGHT"});
        EXPECT_EQ(Design(c), std::vector<uint8_t>(kStart, kStart + 23));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 14 && Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"RIGHT", "CIRCLE"});  // no: back to the carousel
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        EXPECT_EQ(Design(c), std::vector<uint8_t>(kStart, kStart + 23));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 14 && Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});  // yes
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        const uint8_t* p = EmblemPreset(2);
        EXPECT_EQ(Design(c), std::vector<uint8_t>(p, p + 23));
    });
}

}  // namespace
