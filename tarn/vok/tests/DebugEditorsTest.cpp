#include <gtest/gtest.h>

#include <cmath>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/DebugCameraEditor.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DisplaySettingsEditor.h"
#include "tarn/yq/YqTag.h"

namespace {

// A root page with one editor page, driven frame by frame through the debug update walk.
class DebugEditorsTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        sys_ = new TaskSystem();
        root_ = new DebugMenu(nullptr, 0, "Root", new Task(sys_));
        ctx_ = root_->GetContext();
        ctx_->pad = &pad_;
        frame();
    }
    void TearDown() override {
        delete sys_;
        KdTestBase::TearDown();
    }
    void frame(uint32_t repeat = 0, uint32_t pressed = 0, uint32_t held = 0) {
        pad_.held = held;
        pad_.pressed = pressed;
        pad_.repeat = repeat;
        sys_->RunDebugUpdate();
        sys_->Cleanup();
        pad_ = DebugPadState{};
    }
    void enter(int32_t index) {
        ctx_->active->Select(index);
        frame(0, kDebugPadDecide);
    }
    DebugMenuItem* select(int32_t id) {
        DebugMenuItem* item = root_->FindById(id);
        auto* page = static_cast<DebugMenu*>(item->GetParentItem());
        for (int32_t i = 0; page->ItemAt(i); ++i)
            if (page->ItemAt(i) == item)
                page->Select(i);
        return item;
    }

    TaskSystem* sys_ = nullptr;
    DebugMenu* root_ = nullptr;
    DebugMenuContext* ctx_ = nullptr;
    DebugPadState pad_;
};

TEST_F(DebugEditorsTest, DisplayEditorReadsAndAppliesTheScreen) {
    SvScreen screen;
    SvProjection::SetFov(&screen.projection, 30.0f * 182.04445f * 6.2831853f / 65536.0f);
    SvProjection::SetNear(&screen.projection, -5.0f);
    SvProjection::SetFar(&screen.projection, -4000.0f);
    SvSetDisplaySize(480.0f, 272.0f);
    auto* editor = new DisplaySettingsEditor(root_, &screen, 1, "Screen Editor");
    EXPECT_EQ(*editor->TagWord(), YqMakeTag("VDSC"));
    enter(0);
    ASSERT_EQ(ctx_->active, editor);
    EXPECT_EQ(editor->FindById(-10499)->GetValue().GetInt(), 480);
    EXPECT_NEAR(editor->FindById(-10497)->GetValue().GetFloat(), 29.9981f, 1e-3f);
    EXPECT_FLOAT_EQ(editor->FindById(-10484)->GetValue().GetFloat(), 5.0f);
    EXPECT_FLOAT_EQ(editor->FindById(-10483)->GetValue().GetFloat(), 4000.0f);

    // "Perspective" 0.1 degrees is 18 angle units, read back as 18 x 0.005493164.
    select(-10497)->SetValue(DebugValue::Float(0.1f));
    // Clip Far below Clip Near: Clip Near + 0.01.
    select(-10484)->SetValue(DebugValue::Float(10.0f));
    select(-10483)->SetValue(DebugValue::Float(2.0f));
    select(-10499)->SetValue(DebugValue::Int(320));
    frame();
    EXPECT_EQ(SvProjection::GetType(&screen.projection), 0u);
    EXPECT_EQ(static_cast<int32_t>(SvProjection::GetFov(&screen.projection) * 10430.378f + 0.5f),
              18);
    EXPECT_FLOAT_EQ(SvProjection::GetNear(&screen.projection), -10.0f);
    EXPECT_FLOAT_EQ(SvProjection::GetFar(&screen.projection), -10.01f);
    EXPECT_FLOAT_EQ(SvGetDisplayWidth(), 320.0f);
    frame(0, kDebugPadBack);
    enter(0);
    EXPECT_NEAR(editor->FindById(-10497)->GetValue().GetFloat(), 0.0989f, 5e-5f);
    // Shown back and applied again, it stays 18 units.
    frame();
    frame(0, kDebugPadBack);
    enter(0);
    EXPECT_EQ(static_cast<int32_t>(SvProjection::GetFov(&screen.projection) * 10430.378f + 0.5f),
              18);
    EXPECT_NEAR(editor->FindById(-10497)->GetValue().GetFloat(), 0.0989f, 5e-5f);

    // Left alone, nothing is applied unless "Force Set" is on.
    frame(0, kDebugPadBack);
    editor->FindById(-10499)->SetValue(DebugValue::Int(160));
    frame();
    EXPECT_FLOAT_EQ(SvGetDisplayWidth(), 320.0f);
    editor->FindById(-10500)->SetValue(DebugValue::Int(1));
    frame();
    EXPECT_FLOAT_EQ(SvGetDisplayWidth(), 160.0f);
    // An orthographic projection reads as perspective 0 and is kept orthographic.
    SvProjection::SetType(&screen.projection, 1);
    enter(0);
    EXPECT_FLOAT_EQ(editor->FindById(-10497)->GetValue().GetFloat(), 0.0f);
    frame();
    EXPECT_EQ(SvProjection::GetType(&screen.projection), 1u);
    // Stepping brings the entry back into its range.
    select(-10497);
    frame(kDebugPadRight);
    EXPECT_FLOAT_EQ(editor->FindById(-10497)->GetValue().GetFloat(), 0.1f);
}

TEST_F(DebugEditorsTest, CameraEditorPresetsOperatingAndFlying) {
    SvCamera camera;
    SvVector eye{}, at{};
    SvVec3Set(&eye, 0.0f, 0.0f, 100.0f);
    SvVec3Set(&at, 0.0f, 0.0f, 0.0f);
    camera.Set(&eye, &at, 0);
    auto* editor = new DebugCameraEditor(root_, &camera, 1, "Camera Editor");
    EXPECT_EQ(*editor->TagWord(), YqMakeTag("VDCM"));
    enter(0);
    ASSERT_EQ(ctx_->active, editor);
    struct Case {
        int32_t id;
        float z;
    };
    for (const Case& c : {Case{-10196, 500.0f}, Case{-10197, 200.0f}}) {
        select(c.id);
        frame(0, kDebugPadDecide);
        camera.GetPosition(&eye);
        EXPECT_FLOAT_EQ(eye.z, c.z) << c.id;
    }
    select(-10198);
    frame(kDebugPadRight);
    EXPECT_FLOAT_EQ(editor->GetMoveRate(), 1.01f);
    editor->FindById(-10198)->SetValue(DebugValue::Float(2.0f));
    frame(kDebugPadLeft);
    EXPECT_FLOAT_EQ(editor->GetMoveRate(), 1.99f);

    // "Operate Camera" closes the tree; decide does not stop operating, back (0x10) does.
    select(-10200);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(editor->IsOperating(), 1);
    EXPECT_EQ(ctx_->open, 0);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(editor->IsOperating(), 1);

    // Held 0x80: axis 0 (pad axis 1 x 0.5) moves eye and target along the camera's x.
    pad_.axis[1] = 1.0f;
    frame(0, 0, 0x80);
    camera.GetPosition(&eye);
    camera.GetTarget(&at);
    EXPECT_NEAR(eye.x, 0.5f * 1.99f, 1e-4f);
    EXPECT_NEAR(at.x, 0.5f * 1.99f, 1e-4f);
    EXPECT_NEAR(eye.z, 200.0f, 1e-3f);
    // Nothing held: pad axis 5 zooms (x 2 x rate) but stops 1 unit before the target; x10 held
    // (0x400) scales the rate.
    pad_.axis[5] = 100.0f;
    frame(0, 0, 0x400);
    camera.GetPosition(&eye);
    camera.GetTarget(&at);
    EXPECT_NEAR(eye.z - at.z, 1.0f, 1e-3f);
    // Held 0x20: roll by trunc(axis x 0.5 x 364).
    pad_.axis[1] = 1.0f;
    frame(0, 0, 0x20);
    EXPECT_EQ(camera.GetRoll(), 182);
    // The start button loads preset 0 while operating.
    frame(0, 0x1000);
    camera.GetPosition(&eye);
    EXPECT_FLOAT_EQ(eye.z, 200.0f);
    EXPECT_EQ(camera.GetRoll(), 0);

    frame(0, kDebugPadBack);
    EXPECT_EQ(editor->IsOperating(), 0);
    EXPECT_EQ(ctx_->open, 1);

    // Away from the page the stored pose is written only with "Force Set" on.
    frame(0, kDebugPadBack);
    ASSERT_EQ(ctx_->active, root_);
    SvVec3Set(&eye, 5.0f, 5.0f, 5.0f);
    camera.Set(&eye, &at, 0);
    frame();
    camera.GetPosition(&eye);
    EXPECT_FLOAT_EQ(eye.x, 5.0f);
    editor->FindById(-10199)->SetValue(DebugValue::Int(1));
    frame();
    camera.GetPosition(&eye);
    EXPECT_FLOAT_EQ(eye.z, 200.0f);
}

}  // namespace
