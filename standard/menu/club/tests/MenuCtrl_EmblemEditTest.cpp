/*
 * Drives the emblem editor with simulated button presses and checks the 23-byte design it holds,
 * the pictures it draws and what it writes to the own club. Each fixture test first puts a known
 * emblem into the simulation state, then opens the controller, which edits its own copy through
 * its maker. Waits go by state number and screen status, because a press counts only once the
 * expected screen is listening. Menu cursors keep their rows between visits, so each run of
 * presses depends on the ones before it. A separate test checks the static draw and colour-slot
 * rules without opening a menu.
 */
#include "standard/menu/club/MenuCtrl_EmblemEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/EmblemEditScreens.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/EmblemDesign.h"
#include "tools/simtables/SimTables.h"

namespace {

using Ctrl = MenuCtrl_EmblemEdit;

// Bytes 9 to 22 are the colours, each holding its index plus one (byte 15 holds 16), so a test
// that reads or changes the wrong colour byte sees a different value. The values are all within
// the accepted ranges, so the editor opens with them unchanged.
constexpr uint8_t kStart[23] = {3,  1,  5,  9,  2,  4,  1,  2,  3,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

class EmblemEditTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        // The controller is later created by its name, so the registration has to come before
        // Open.
        RegisterClubMenuControllers();
        WriteWorldDisc(simtables::defaultWorld());
    }
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            // The emblem is written before the body runs because the editor reads it on opening. A
            // test wanting other bytes must change them inside its body, ahead of Open.
            std::memcpy(sim_state().own.emblem, kStart, 23);
            body();
        });
    }
    // Builds the controller on the heap of a newly opened menu slot and pushes it under that same
    // slot. The returned pointer is not owned by the test.
    Ctrl* Open() {
        const int32_t slot = menu_->OpenMenuSlot("EMBLEM_EDIT", 3 * 1024 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        // The cast gives null when the name yields another controller type, so the check below
        // covers both a failed creation and a wrong registration.
        auto* c =
            dynamic_cast<Ctrl*>(CreateMenuCtrl("MenuCtrl_EmblemEdit", menu_, nullptr, 0, &s->heap));
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(c, 2, 0, slot));
        menu_->CommitTransition();
        return c;
    }
    // Frames until the controller is in the state with the screen waiting (status 3).
    bool Reach(Ctrl* c, int32_t state, int32_t screen) {
        // State and screen must match in the same pass: the controller may already be in the state
        // while its screen is still hidden or has another status.
        const bool ok = Until([&] { return c->GetState() == state && Waiting(c, screen); }, 600);
        if (!ok) {
            // The screen is looked up again for the report. Status -1 with flags 0 means that the
            // handle gave no screen at all.
            MenuScreen* s = c->GetScreen(c->Handle(screen));
            ADD_FAILURE() << "state " << c->GetState() << " screen status "
                          << (s != nullptr ? s->GetStatus() : -1) << " flags "
                          << (s != nullptr ? s->screenFlags : 0u);
        }
        // ADD_FAILURE does not stop the test, so callers wrap the result in ASSERT_TRUE to avoid
        // pressing buttons on the wrong screen.
        return ok;
    }
    // The screen shown and waiting for the player (status 3).
    static bool Waiting(Ctrl* c, int32_t screen) {
        MenuScreen* s = c->GetScreen(c->Handle(screen));
        return s != nullptr && s->TestFlags(MenuScreen::kFlagHidden) == 0 && s->GetStatus() == 3;
    }
    // The set draws the registered picture of the id (its slot holds that texture's pixels).
    static void ExpectDraws(const QlvTextureSet& set, int32_t id) {
        // An ASSERT here leaves only this helper, and the calling test goes on with its next
        // check.
        ASSERT_GE(id, 0);
        const auto* single = dynamic_cast<const QlvSingleTexture*>(&set);
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->GetImage(), id);
        const Texture* t = gTextureManager->Find(id);
        ASSERT_TRUE(t != nullptr && t->table != nullptr);
        ASSERT_NE(set.GetTable(), nullptr);
        // Without this check, two empty sources of 0 would compare equal below and pass as a drawn
        // picture.
        EXPECT_NE(set.GetTable()->entries[0].source, 0u);
        EXPECT_EQ(set.GetTable()->entries[0].source, t->table->entries[0].source);
    }
    // Returns a copy, so a design taken earlier does not follow later edits.
    std::vector<uint8_t> Design(const Ctrl* c) const {
        const uint8_t* d = c->Maker().Design();
        return {d, d + 23};
    }
};

TEST(EmblemEditRules, RandomDrawsAndColourSlots) {
    // Ten neighbouring draws share a preset and the 20 presets repeat every 200 draws: 199 / 10 =
    // 19, while 200 / 10 = 20 wraps to 0. The largest draw gives 429496729, which modulo 20 is 9.
    const struct {
        uint32_t draw;
        int32_t preset;
    } draws[] = {{0, 0}, {9, 0}, {10, 1}, {199, 19}, {200, 0}, {4294967295u, 9}};
    for (const auto& d : draws) {
        EXPECT_EQ(Ctrl::PresetOfDraw(d.draw), d.preset) << d.draw;
    }
    // The slots do not follow byte order: slots 0 and 1 are bytes 15 and 16, slots 2 to 7 are
    // bytes 9 to 14, and slots 8 to 13 are bytes 17 to 22. Each guide number is its byte plus 201,
    // for example 15 gives 216.
    const int32_t bytes[14] = {15, 16, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22};
    const int32_t guides[14] = {216, 217, 210, 211, 212, 213, 214,
                                215, 218, 219, 220, 221, 222, 223};
    for (int32_t s = 0; s < 14; ++s) {
        EXPECT_EQ(Ctrl::SlotInfo(s).byte, bytes[s]);
        EXPECT_EQ(Ctrl::SlotInfo(s).guide, guides[s]);
        // Slots 0, 1 and 8 to 13 come in pairs that alternate between titles 142 and 143. Slots 2
        // to 7 have a title each, from 145 to 150.
        EXPECT_EQ(Ctrl::SlotInfo(s).title, s < 2 || s >= 8 ? (s % 2 == 0 ? 142 : 143) : 143 + s);
    }
}

TEST_F(EmblemEditTest, AFreshEditorTakesARandomPresetAtOnceThenAsksAfterALayerVisit) {
    Run([&] {
        RandomStreams::Seed(5, 77);
        // Draws once from stream 5 to learn the preset to expect. The same seed is then set again
        // so that the editor's own draw repeats it; another draw from that stream in between would
        // break the match.
        const int32_t preset = Ctrl::PresetOfDraw(RandomStreams::Next(5));
        RandomStreams::Seed(5, 77);
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_EQ(Design(c), std::vector<uint8_t>(kStart, kStart + 23));
        EXPECT_EQ(c->GuideShown(), 100);
        // Two rows down is the random entry. The top menu comes back with no prompt, as no layer
        // has been visited yet.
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
        // Answering no leaves the first random preset in place, not the opening emblem.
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
        // The palette counts down its columns, seven colours to each: one step right adds 7 (16 to
        // 23), one step down adds 1 (23 to 24).
        Press({"RIGHT"});  // colour 16 -> 23 (one column right)
        EXPECT_EQ(Design(c)[15], 23);
        Press({"DOWN"});
        EXPECT_EQ(Design(c)[15], 24);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kOverlay1Menu));
        // Cancel goes back to the colour held when the palette opened, undoing both moves and not
        // just the last.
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
        // The top menu's cursor is still on its first row, so three steps reach the finish entry.
        // The prompt starts on yes.
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        // The club's bytes are compared only after the controller has left the top, when the
        // finish has run through.
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 300));
        std::vector<uint8_t> want(kStart, kStart + 23);
        want[15] = 9;
        EXPECT_EQ(std::vector<uint8_t>(sim_state().own.emblem, sim_state().own.emblem + 23), want);
    });
}

TEST_F(EmblemEditTest, TheOwnEmblemIsReadFieldByFieldAndCancelWritesNothing) {
    Run([&] {
        uint8_t* own = sim_state().own.emblem;
        // Bytes 0, 4 and 9 lie one past their range and must each read as 0, while bytes 3 and 22
        // sit on their upper limit and must be kept. One bad field therefore does not reset the
        // others.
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
        // The out-of-range values are still there: the correction on opening touched the editor's
        // copy only.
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
        // State 12 serves the shape picker, the overlay picker and the preset carousel alike, so
        // the presses before it decide which one is open.
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        // The picker changes the design as it moves, from shape 3 to 6, unlike the preset carousel
        // further down.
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
        // The carousel kept its place after the no, so this decides preset 2 again, two steps from
        // preset 0. The new prompt starts on yes although the last answer was no.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 14 && Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});  // yes
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        const uint8_t* p = EmblemPreset(2);
        EXPECT_EQ(Design(c), std::vector<uint8_t>(p, p + 23));
    });
}

TEST_F(EmblemEditTest, TheMapViewAndCarouselDrawTheMakersPictures) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        const EditEmblemMaker& maker = c->Maker();
        // The map: base, overlay 2, overlay 1, overlay 3, overlay 4 and the composite.
        auto* map = dynamic_cast<EmblemLayerMapScreen*>(c->GetScreen(c->Handle(Ctrl::kLayerMap)));
        ASSERT_NE(map, nullptr);
        // Maps each picture position on the map to the maker's layer number, where 0 is the
        // composite and overlays 1 and 2 change places.
        const int32_t layerOf[6] = {1, 3, 2, 4, 5, 0};
        for (int32_t n = 0; n < 6; ++n) {
            SCOPED_TRACE(n);
            ExpectDraws(map->Image(n), maker.LayerImageId(layerOf[n]));
            ASSERT_NE(map->ImagePart(n).Main(), nullptr);
            EXPECT_EQ(map->ImagePart(n).Main()->GetTextureSet(), &map->Image(n));
            // The six image ids must differ pairwise, otherwise one picture shown in several
            // places could satisfy the checks above.
            for (int32_t m = 0; m < n; ++m) {
                EXPECT_NE(maker.LayerImageId(layerOf[n]), maker.LayerImageId(layerOf[m]));
            }
        }
        // The presets' pictures (file 23), preset 0 in the centre.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        auto* picker =
            dynamic_cast<EmblemPartPickerScreen*>(c->GetScreen(c->Handle(Ctrl::kPicker)));
        ASSERT_NE(picker, nullptr);
        for (int32_t k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            // Seven thumbnails surround the centre at k = 3. Adding 20 before the modulo keeps the
            // index from going negative: k = 0 gives 17, k = 3 gives 0 and k = 6 gives 3.
            ExpectDraws(picker->Thumbnail(k), maker.PresetImageId((20 - 3 + k) % 20));
        }
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        Press({"UP", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        Press({"CIRCLE"});  // base
        ASSERT_TRUE(Reach(c, 6, Ctrl::kBaseMenu));
        Press({"CIRCLE"});  // shape picker
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        // Shapes: the centre is the emblem's shape 3; slots 8..14 carry the thumbnails.
        auto expectShapes = [&](int32_t centre) {
            for (int32_t k = 0; k < 7; ++k) {
                SCOPED_TRACE(k);
                // For centre 3 the row shows shapes 0 to 6. For centre 2 it wraps, and k = 0 gives
                // 29.
                const int32_t j = (centre + 30 - 3 + k) % 30;
                ExpectDraws(picker->Thumbnail(k), maker.BaseFormImageId(j));
                const DrawObjectQlvBase* slot = picker->control.PartSlotInstance(8 + k);
                ASSERT_NE(slot, nullptr);
                EXPECT_EQ(slot->GetTextureSet(), &picker->Thumbnail(k));
                // Shapes leave the overlay slots 15 to 21 empty, so the two kinds of thumbnail are
                // never shown together.
                EXPECT_EQ(picker->control.PartSlotInstance(15 + k), nullptr);
            }
        };
        expectShapes(3);
        Press({"LEFT"});
        expectShapes(2);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kBaseMenu));
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kLayerMenu));
        // Overlay 2 (second row) pictures sit in slots 15..21.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 8, Ctrl::kOverlay2Menu));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 12; }, 200));
        for (int32_t k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            // The emblem's overlay 2 image is 9, so of the 101 images the row shows 6 to 12.
            ExpectDraws(picker->Thumbnail(k), maker.Figure3ImageId((9 + 101 - 3 + k) % 101));
            const DrawObjectQlvBase* slot = picker->control.PartSlotInstance(15 + k);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->GetTextureSet(), &picker->Thumbnail(k));
            EXPECT_EQ(picker->control.PartSlotInstance(8 + k), nullptr);
        }
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 8, Ctrl::kOverlay2Menu));
        // Its colour: the big view shows overlay 2 in its second sub-part.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 13, Ctrl::kPalette));
        auto* view =
            dynamic_cast<EmblemLayerViewScreen*>(c->GetScreen(c->Handle(Ctrl::kLayerView)));
        ASSERT_NE(view, nullptr);
        // The view numbers its layers differently from the maker: overlay 2 is layer 1 here and
        // layer 3 there.
        EXPECT_EQ(view->Layer(), 1);
        ExpectDraws(view->Picture(1), maker.LayerImageId(3));
    });
}

}  // namespace
