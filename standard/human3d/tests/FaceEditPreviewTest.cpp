#include "standard/human3d/FaceEditPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "standard/human3d/HumanModel.h"
#include "standard/human3d/tests/PreviewFixture.h"
#include "standard/human3d/tests/SlotOneShot.h"

namespace {

class FacePreviewTest : public PreviewFixture {
  protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        preview_ = new FaceEditPreview;
    }
    void TearDown() override {
        delete preview_;
        PreviewFixture::TearDown();
    }
    bool Ready() {
        return Until([this] { return preview_->IsReady() != 0; });
    }
    FaceEditPreview* preview_ = nullptr;
};

TEST_F(FacePreviewTest, RotateTakesTheLowSixteenBitsInTenthsOfADegree) {
    struct Case {
        int32_t delta;
        float degrees;
    };
    const Case cases[] = {{3600, 360.0f}, {0x10001, 0.1f}, {-450, -45.0f}, {0xFFFF, -0.1f}};
    for (const Case& c : cases) {
        FaceEditPreview p;
        p.Rotate(c.delta);
        EXPECT_FLOAT_EQ(p.faceAngle, c.degrees) << c.delta;
        EXPECT_FLOAT_EQ(p.bodyAngle, c.degrees) << c.delta;
    }
}

TEST_F(FacePreviewTest, SettersBoundTheirFieldsAndMarkOnlyTheirView) {
    FaceEditPreview& p = *preview_;
    uint8_t block[52];
    // Slider member 0 is byte 25, member 6 byte 33, member 26 byte 32.
    p.SetShapeSlider(0, 21);
    p.SetShapeSlider(6, -20);
    p.SetShapeSlider(26, 7);
    p.GetFaceParams(block);
    EXPECT_EQ(block[25], 0);
    EXPECT_EQ(static_cast<int8_t>(block[33]), -20);
    EXPECT_EQ(block[32], 7);
    EXPECT_EQ(FaceEditPreview::ShapeSliderByte(19), 51);
    p.faceDirty = p.bodyDirty = 0;
    p.SetGlasses(11);
    p.GetFaceParams(block);
    EXPECT_EQ(block[8], 0);
    EXPECT_EQ(p.bodyDirty, 1);
    EXPECT_EQ(p.faceDirty, 0);
    p.bodyDirty = 0;
    p.SetGlasses(0x104);  // the low 8 bits
    p.GetFaceParams(block);
    EXPECT_EQ(block[8], 4);
    p.SetSkinTone(3);
    EXPECT_EQ(p.faceDirty, 1);
    // Pair placement: height (24), spacing (13), tilt (14), sign-extended.
    p.SetPairPlacement(0, 0xFE);
    p.GetFaceParams(block);
    EXPECT_EQ(static_cast<int8_t>(block[24]), -2);
    // Face part 1 is the base face (byte 10); no setter writes the corner image (17).
    p.SetFacePart(1, 2);
    p.GetFaceParams(block);
    EXPECT_EQ(block[10], 2);
    EXPECT_EQ(block[17], 0);
}

TEST_F(FacePreviewTest, TheSameModeDoesNothingAndViewsAreStoredApart) {
    FaceEditPreview& p = *preview_;
    p.Rotate(100);
    p.faceDirty = 0;
    p.SetMode(0);  // already mode 0
    EXPECT_FLOAT_EQ(p.faceAngle, 10.0f);
    EXPECT_EQ(p.faceDirty, 0);
    p.SetMode(1);
    EXPECT_FLOAT_EQ(p.bodyAngle, 0.0f);
    EXPECT_FLOAT_EQ(p.faceAngle, 10.0f);
    EXPECT_EQ(p.bodyDirty, 1);
    p.SetMode(0);
    EXPECT_FLOAT_EQ(p.faceAngle, 0.0f);
    EXPECT_EQ(p.faceDirty, 1);
    p.SetViewport(1, 5, 6, 7, 8);
    p.SetViewport(2, 9, 9, 9, 9);  // no such view
    EXPECT_EQ(p.view1.x, 5);
    EXPECT_EQ(p.view1.h, 8);
    EXPECT_EQ(p.view0.w, 480);
}

TEST_F(FacePreviewTest, NothingRunsBeforeTheLoadsAndTheFaceViewSitsFourPixelsLow) {
    FaceEditPreview& p = *preview_;
    p.Setup(heap_);
    p.SetViewport(0, 270, 0, 200, 270);
    p.Update();
    p.Draw();
    EXPECT_EQ(p.built, 0);
    EXPECT_EQ(gCameraSet->GetSlot(1)->eye.y, 0.0f);
    ASSERT_TRUE(Ready());
    EXPECT_EQ(p.built, 1);
    // The first ready frame publishes the face: the face manager's slot 0 and the edit player.
    EXPECT_NE(gEditFaceManager->GetFaceImage(0), nullptr);
    EXPECT_NE(gEditFaceManager->GetFaceTexture(0), nullptr);
    p.Update();
    EXPECT_EQ(p.faceDirty, 0);
    const Camera3D* camera = gCameraSet->GetSlot(1);
    EXPECT_FLOAT_EQ(camera->eye.y, 1.74f);
    EXPECT_FLOAT_EQ(camera->eye.z, 7.25f);
    EXPECT_EQ(camera->GetFov(), 8191);
    const LightSet& lights = gLightSetTable->Slot(1);
    EXPECT_EQ(lights.records[1].enabled, 1);
    EXPECT_FLOAT_EQ(lights.records[1].diffuse[2], 0.8f);
    EXPECT_EQ(p.Figure().forceLod, 1);
    EXPECT_EQ(p.Figure().shadowOn, 0);
    EXPECT_FLOAT_EQ(p.Figure().GetFrame(), 1.99f);
    // The figure's scissor and screen centre take view 0 four pixels lower.
    const DrawSettings& face = p.Figure().Head().Head().OpaquePass();
    EXPECT_EQ(face.scissorOn, 1);
    EXPECT_EQ(face.scissor[0], 270);
    EXPECT_EQ(face.scissor[1], 4);
    EXPECT_EQ(face.screenOffset[0], 270);
    EXPECT_EQ(face.screenOffset[1], 4);
    // The body view: its own camera, view 1 exactly.
    p.SetViewport(1, 10, 20, 100, 200);
    p.SetMode(1);
    p.Update();
    EXPECT_EQ(p.bodyDirty, 0);
    EXPECT_FLOAT_EQ(gCameraSet->GetSlot(1)->eye.y, 17.3f);
    EXPECT_EQ(gCameraSet->GetSlot(1)->GetFov(), 2730);
    EXPECT_EQ(p.Body().blinkAlwaysOn, 1);
    const DrawSettings& body = p.Body().Head().OpaquePass();
    EXPECT_EQ(body.scissor[1], 20);
    EXPECT_EQ(body.screenOffset[0], 10);
    p.Draw();
    p.Term();
    EXPECT_EQ(p.Human(), nullptr);
}

// The edit player's preview through the software GE, each view at the middle of the right part
// of the screen: the face view, the whole player drawn small about the view's x and y; the body
// view, the edit player's head as the lighter character model (the sample head is a small band,
// a few pixels across at the body view's distance).
TEST_F(FacePreviewTest, BothViewsShowThePlayer) {
    struct Case {
        int32_t mode;
        int minDrawn;
        size_t minColours;  // the face picture on the head: skin, shade, eyes, lips
        const char* golden;
    };
    for (const Case c :
         {Case{0, 300, 4, "face_preview_face"}, Case{1, 2000, 5, "face_preview_body"}}) {
        SCOPED_TRACE(c.golden);
        gPaletteSlots = new PaletteSlots;
        gPaletteSlots->Init();
        FaceEditPreview& p = *preview_;
        p.Setup(heap_);
        p.SetViewport(c.mode, 370, 131, 200, 270);
        ASSERT_TRUE(Ready());
        p.SetMode(c.mode);
        p.Update();
        const wqtest::Picture shot = ShootSlotOne(0x506070, [&p] { p.Draw(); });
        const uint32_t clear = GeFrameHarness::Pixel(shot.rgba, 0, 0);
        int drawn[2] = {0, 0};
        std::set<uint32_t> colours;
        for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
            for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
                const uint32_t pixel = GeFrameHarness::Pixel(shot.rgba, x, y);
                if (pixel != clear) {
                    ++drawn[x < 270 ? 0 : 1];
                    colours.insert(pixel);
                }
            }
        }
        EXPECT_EQ(drawn[0], 0);
        EXPECT_GT(drawn[1], c.minDrawn);
        EXPECT_GE(colours.size(), c.minColours);
        wqtest::ExpectGolden(c.golden, shot);
        p.Term();
        delete gPaletteSlots;
        gPaletteSlots = nullptr;
        delete preview_;
        preview_ = new FaceEditPreview;
    }
}

// The face view's figure, turned: its face points the way its body faces (its left shoulder
// to its right, turned up), and the head sits above the top of the neck. The sample skeleton's
// shoulders are palette slots 3 and 6, the neck's top slot 11 (the chest's matrix 9 carries the
// head).
TEST_F(FacePreviewTest, TheFigureFacesTheWayItsBodyFacesWithTheHeadOnTheNeck) {
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();
    FaceEditPreview& p = *preview_;
    p.Setup(heap_);
    ASSERT_TRUE(Ready());
    p.SetMode(0);
    // Turns of the view in tenths of a degree, each on top of the last: 0, 90, -45 degrees.
    int32_t tenths = 0;
    for (const int32_t step : {0, 900, -1350}) {
        tenths += step;
        SCOPED_TRACE(tenths);
        p.Rotate(step);
        p.Update();
        ShootSlotOne(0x506070, [&p] { p.Draw(); });
        const HumanFigure& f = p.Figure();
        const float* left = &f.WorldMatrix(3).m[12];
        const float* right = &f.WorldMatrix(6).m[12];
        // Forward = (left - right) x up.
        const float across[3] = {left[0] - right[0], left[1] - right[1], left[2] - right[2]};
        float forward[3] = {-across[2], 0.0f, across[0]};
        const WqMatrix& head = p.Figure().Head().HeadPalette(0);
        float face[3] = {head.m[8], head.m[9], head.m[10]};
        for (float* v : {forward, face}) {
            const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            ASSERT_GT(n, 0.0f);
            for (int k = 0; k < 3; ++k) {
                v[k] /= n;
            }
        }
        EXPECT_GT(forward[0] * face[0] + forward[1] * face[1] + forward[2] * face[2], 0.99f);
        const float angle = static_cast<float>(tenths) * 0.1f * 3.1415927f / 180.0f;
        // Unturned, the body faces +z, the camera.
        EXPECT_NEAR(forward[0], std::sin(angle), 0.02f);
        EXPECT_NEAR(forward[2], std::cos(angle), 0.02f);
        EXPECT_GT(head.m[13], f.WorldMatrix(11).m[13] + 0.1f);
    }
    p.Term();
    delete gPaletteSlots;
    gPaletteSlots = nullptr;
}

}  // namespace
