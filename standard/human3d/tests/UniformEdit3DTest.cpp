/*
 * Exercises the kit preview UniformEdit3D and the related EditTop3D: camera modes, kit fields,
 * presets, texture registration and drawing. The tests work on a preset appearance given to Init.
 * Camera, fields and presets can be checked straight after that call, whereas figures and edit
 * textures need the load to finish first. The current preset is static and shared by all previews,
 * so a test that depends on it sets it explicitly or relies on the fixture's reset to preset 0.
 */
#include "standard/human3d/UniformEdit3D.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/core/RandomStreams.h"
#include "standard/human3d/EditTop3D.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/tests/PreviewFixture.h"
#include "standard/human3d/tests/SlotOneShot.h"

namespace {

// Adds to the preview fixture an appearance of preset 0 and a preview that is constructed but not
// yet initialised; each test calls Init itself.
class UniformPreviewTest : public PreviewFixture {
  protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        appearance_ = static_cast<TeamAppearance*>(MemAllocAligned(320, 16));
        // Besides filling the 320 bytes this makes 0 the current preset, which undoes what an
        // earlier test left in the static value.
        UniformEdit3D::MakePresetAppearance(reinterpret_cast<uint8_t*>(appearance_), 0);
        preview_ = new UniformEdit3D;
    }
    void TearDown() override {
        delete preview_;
        MemFree(appearance_);
        PreviewFixture::TearDown();
    }
    bool Ready() {
        return Until([this] { return preview_->IsReady() != 0; });
    }
    // Stream 5 set to hand out the given words next (then zeros).
    static void StreamFiveGives(const std::vector<uint32_t>& words) {
        std::vector<uint8_t> record(RandomStreams::kStateSize, 0);
        // Exporting the present state first means that the import below changes stream 5 and
        // leaves the other streams as they were.
        RandomStreams::ExportState(record.data());
        uint8_t* s = record.data() + 5 * RandomStreams::kStreamRecordSize;
        const uint32_t flag = 1, position = 0;
        std::memcpy(s, &flag, 4);
        std::memcpy(s + 4, &position, 4);
        for (size_t i = 0; i < 352; ++i) {
            // Places after the given words are filled with 1, which the last random preset case
            // counts on.
            const uint32_t w = i < words.size() ? words[i] : 1;
            std::memcpy(s + 8 + 4 * i, &w, 4);
        }
        ASSERT_TRUE(RandomStreams::ImportState(record.data()));
    }
    TeamAppearance* appearance_ = nullptr;
    UniformEdit3D* preview_ = nullptr;
};

TEST_F(UniformPreviewTest, ModesFrameTheCameraAndTurnTheFigures) {
    UniformEdit3D& p = *preview_;
    p.Init(heap_, appearance_, 226);
    EXPECT_EQ(p.mode, 0);
    EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.z, 36.0f);
    p.SetMode(12);
    EXPECT_FLOAT_EQ(p.angle, 160.0f);
    EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.y, 13.0f);
    EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.z, 10.1f);
    // Rotate counts in tenths of a degree: 100 turns the figure from 160 to 170.
    p.Rotate(100);  // from 160 on
    EXPECT_FLOAT_EQ(p.angle, 170.0f);
    p.SetMode(12);  // unchanged: the turn stays
    EXPECT_FLOAT_EQ(p.angle, 170.0f);
    // Only the low 16 bits count, so 0x10001 acts as 1 and adds 0.1 degrees.
    p.Rotate(0x10001);
    EXPECT_FLOAT_EQ(p.angle, 170.1f);
    struct Case {
        int32_t mode;
        float eyeY, eyeZ, angle;
    };
    const Case cases[] = {{2, 8.0f, 40.0f, 0.0f},     {4, 12.1f, 16.5f, 0.0f},
                          {8, 7.5f, 13.0f, 0.0f},     {9, 2.3f, 14.0f, 0.0f},
                          {16, 12.5f, 12.5f, -20.0f}, {20, 7.5f, 12.0f, -20.0f}};
    // Each change of mode sets its own start angle. The first case begins at 170.1 and must come
    // out at 0, so a turn made by hand does not survive the change.
    for (const Case& c : cases) {
        p.SetMode(c.mode);
        EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.y, c.eyeY) << c.mode;
        EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.z, c.eyeZ) << c.mode;
        EXPECT_FLOAT_EQ(p.angle, c.angle) << c.mode;
        EXPECT_EQ(gLightSetTable->Slot(1).records[0].enabled, 1);
    }
}

TEST_F(UniformPreviewTest, SettersCacheTheFieldClampTheTablesAndMarkStyleRebuilds) {
    UniformEdit3D& p = *preview_;
    p.Init(heap_, appearance_, 226);
    EXPECT_EQ(p.KitFieldValue(UniformEdit3D::kShirtColour1, 0), 52);  // preset 0, kit 0
    EXPECT_EQ(p.KitFieldValue(UniformEdit3D::kShirtColour1, 1), 83);  // kit 1
    p.SetKitField(UniformEdit3D::kStyleWord1, 0, 3);                  // the same value: nothing
    EXPECT_EQ(p.rebuild[0], 0);
    // A changed style word marks only its own kit for a rebuild; kit 1 stays unmarked.
    p.SetKitField(UniformEdit3D::kStyleWord1, 0, 4);
    EXPECT_EQ(p.rebuild[0], 1);
    EXPECT_EQ(p.rebuild[1], 0);
    p.SetKitField(UniformEdit3D::kShirtColour2, 1, 9);  // colours rebuild nothing
    EXPECT_EQ(p.rebuild[1], 0);
    EXPECT_EQ(p.Appearance().kits[1].outfield.shirtColours[1], 9);
    struct Case {
        UniformEdit3D::KitField field;
        int32_t value, stored;
    };
    // Values out of range are held at the ends of the field's table: 140 becomes 59 for shirts, -1
    // becomes 0, and both 20 for socks and 1000 for number styles become 19. A value inside the
    // range is stored as it is.
    const Case cases[] = {
        {UniformEdit3D::kShirtDesign, 140, 59}, {UniformEdit3D::kShortsDesign, -1, 0},
        {UniformEdit3D::kSocksDesign, 20, 19},  {UniformEdit3D::kNumberStyle, 1000, 19},
        {UniformEdit3D::kNumberStyle, 4, 4},
    };
    for (const Case& c : cases) {
        p.SetKitField(c.field, 0, c.value);
        EXPECT_EQ(p.KitFieldValue(c.field, 0), c.stored) << c.field << " " << c.value;
    }
    // The colour table's order: shirt 1-3, shorts 1-3, socks 1-2, numbers 2, 3, 1.
    EXPECT_EQ(UniformEdit3D::kColourFields[8], UniformEdit3D::kNumberColour2);
    EXPECT_EQ(UniformEdit3D::kColourFields[10], UniformEdit3D::kNumberColour1);
}

TEST_F(UniformPreviewTest, RandomPresetsNeverRepeatTheLastAndCopyKeepsOtherFields) {
    UniformEdit3D& p = *preview_;
    p.Init(heap_, appearance_, 226);
    struct Case {
        int32_t current;
        std::vector<uint32_t> draws;
        int32_t chosen;
    };
    // A draw is taken modulo 5, the number of presets: 7 and 12 both give 2 and are skipped, then
    // 3 is accepted. After 102 repeats the search stops and takes the next preset. The second row
    // shows the limit: the word after its 102 nines is a 1, so one more draw would have chosen
    // preset 1 instead of 0.
    const Case cases[] = {
        {2, {7, 7, 12, 3}, 3},                  // draws of the last one (2) are skipped
        {4, std::vector<uint32_t>(102, 9), 0},  // 102 draws of it: the next, 4 wrapping to 0
        {1, std::vector<uint32_t>(102, 6), 2},
        {1, std::vector<uint32_t>(101, 6), 2},  // the 102nd draw (a word 1) is a 1 as well
    };
    for (const Case& c : cases) {
        // The current preset is what the draws are compared with, so it has to be set before
        // ApplyRandomPreset.
        UniformEdit3D::SetCurrentPreset(c.current);
        StreamFiveGives(c.draws);
        p.ApplyRandomPreset();
        EXPECT_EQ(UniformEdit3D::CurrentPreset(), c.chosen) << c.current;
    }
    // Preset 2 (the last chosen) dresses both sides.
    EXPECT_EQ(p.KitFieldValue(UniformEdit3D::kShirtDesign, 0), 9);
    EXPECT_EQ(p.KitFieldValue(UniformEdit3D::kNumberColour1, 1), 21);
    // Copying kit 0 to kit 1 sets the twenty fields and nothing else.
    const int32_t keeperBefore = p.Appearance().kits[1].keeper.shirtColours[0];
    // Changed after the preset was applied, so the copy has to take the current field value and
    // not the preset's.
    p.SetKitField(UniformEdit3D::kSocksColour2, 0, 66);
    p.CopyKit0ToKit1();
    for (int32_t f = 0; f < UniformEdit3D::kKitFields; ++f) {
        const auto field = static_cast<UniformEdit3D::KitField>(f);
        EXPECT_EQ(p.KitFieldValue(field, 1), p.KitFieldValue(field, 0)) << f;
    }
    EXPECT_EQ(p.Appearance().kits[1].keeper.shirtColours[0], keeperBefore);
    // The preset appearance: cleared, both kits from the preset, the preset remembered.
    std::vector<uint8_t> buffer(320, 0xEE);
    // The buffer starts as 0xEE bytes, so the zeros expected below for uniformSource and the
    // keeper's part style prove that it was cleared.
    UniformEdit3D::MakePresetAppearance(buffer.data(), 9);  // held at 4
    EXPECT_EQ(UniformEdit3D::CurrentPreset(), 4);
    TeamAppearance a;
    std::memcpy(&a, buffer.data(), 320);
    EXPECT_EQ(a.uniformSource, 0);
    EXPECT_EQ(a.kits[0].outfield.shirtColours[0], 76);
    EXPECT_EQ(a.kits[1].numberStyle, 12);
    EXPECT_EQ(a.kits[1].keeper.partStyle1, 0);
}

TEST_F(UniformPreviewTest, ReadyRegistersTheEditTexturesAndModeTwoDrawsFigureOneAlone) {
    UniformEdit3D& p = *preview_;
    p.Init(heap_, appearance_, 226);
    p.Draw();  // still loading: nothing
    EXPECT_EQ(p.registered, 0);
    ASSERT_TRUE(Ready());
    EXPECT_EQ(p.registered, 1);
    EXPECT_GE(p.DesignTextureId(139), 0);
    EXPECT_GE(p.NumberTextureId(19), 0);
    EXPECT_EQ(p.figureList.Count(), 2);
    // A design swaps the side's shirt texture for the edit texture.
    p.SetKitField(UniformEdit3D::kShirtDesign, 1, 5);
    // Unlike a style word, a shirt design needs no rebuild of the figure.
    EXPECT_EQ(p.rebuild[1], 0);
    // The single view applies to figure 1 in mode 2: its left edge 100 and top 50 turn up in that
    // figure's scissor and screen offset. Figure 0 is not drawn, and its scissor stays 0.
    p.SetViewSingle(100, 50, 200, 150);
    p.SetMode(2);
    p.Draw();
    const DrawSettings& one = p.Figure(1).Body().OpaquePass();
    EXPECT_EQ(one.scissor[0], 100);
    EXPECT_EQ(one.screenOffset[1], 50);
    EXPECT_EQ(p.Figure(0).Body().OpaquePass().scissor[0], 0);
    // Term drops the model and the texture registration but not the preview object, which TearDown
    // deletes.
    p.Term();
    EXPECT_EQ(p.Human(), nullptr);
    EXPECT_EQ(p.registered, 0);
}

// The preview's two mannequins, the home kit and the away kit of the preset appearance, each in
// its panel, under the preview's camera through the software GE.
TEST_F(UniformPreviewTest, TheTwoMannequinsInTheirPanels) {
    // The palette slots are global and exist for this test alone. They are made before Init and
    // deleted after Term, so loading and drawing both happen while they are there.
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();
    UniformEdit3D& p = *preview_;
    p.Init(heap_, appearance_, 226);
    ASSERT_TRUE(Ready());
    // Views by their centres, as the kit screens place them.
    p.SetViewBoth0(292, 125, 112, 150);
    p.SetViewBoth1(412, 125, 112, 150);
    p.SetMode(0);
    const wqtest::Picture picture = ShootSlotOne(0x30A050, [&p] { p.Draw(); });
    // One figure in each panel.
    const uint32_t clear = GeFrameHarness::Pixel(picture.rgba, 0, 0);
    int drawn[2] = {0, 0};
    for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
        for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
            if (GeFrameHarness::Pixel(picture.rgba, x, y) != clear) {
                // The panels are 112 wide around 292 and 412, so they cover x 236 to 348 and 356
                // to 468. Column 352 lies in the gap between them and splits the count by figure.
                ++drawn[x < 352 ? 0 : 1];
            }
        }
    }
    EXPECT_GT(drawn[0], 300);
    EXPECT_GT(drawn[1], 300);
    wqtest::ExpectGolden("uniform_mannequins", picture);
    p.Term();
    delete gPaletteSlots;
    gPaletteSlots = nullptr;
}

TEST_F(UniformPreviewTest, TheEditTopViewStartsOnceAndTakesItsViewportAtTheNextDraw) {
    auto* top = new EditTop3D;
    top->Init(heap_, appearance_, 226);
    EXPECT_FALSE(top->Update());
    EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.z, 37.4f);  // set while loading as well
    // Update reports false until the model is in, and the view starts during the call that first
    // returns true.
    ASSERT_TRUE(Until([top] { return top->Update(); }));
    EXPECT_EQ(top->IsStarted(), 1);
    EXPECT_EQ(top->Figure().forceLod, 1);
    EXPECT_FLOAT_EQ(top->Figure().GetFrame(), 1.99f);
    EXPECT_EQ(gLightSetTable->Slot(1).records[1].enabled, 1);
    // The viewport is only stored here; the figure's scissor and offset are read after the Draw
    // that applies it.
    top->SetViewport(30, 40, 100, 120);
    top->Draw();
    EXPECT_EQ(top->Figure().Body().OpaquePass().scissor[0], 30);
    EXPECT_EQ(top->Figure().Body().OpaquePass().screenOffset[1], 40);
    // A second Init keeps the model.
    HumanModel* model = top->Human();
    top->Init(heap_, appearance_, 226);
    EXPECT_EQ(top->Human(), model);
    delete top;
}

}  // namespace
