#pragma once
// Shared set-up of the 2D parts and text tests: the framework's heap as the default heap, the
// graphics object manager and texture system, a task tree, the parts manager, and a text manager
// over a font of fixed glyph patterns (ASCII, a few Shift-JIS codes, 0x817E for missing glyphs) in
// guest memory.
#include <memory>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokPartsManager.h"
#include "tarn/vok/VokText.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

class VokTestBase : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        YqLogSetOutputLevel(3);
        YqLogSetPrintLevel(3);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvTextureSystemPreStart();
        ASSERT_EQ(SvTextureSystemCreate(nullptr), 1);
        system_ = std::make_unique<TaskSystem>();
        root_ = std::make_unique<Task>(system_.get());
        VokGfxSetRecorder(&recorder_);
    }
    void TearDown() override {
        VokGfxSetRecorder(nullptr);
        text_.reset();
        parts_.reset();
        root_.reset();
        system_.reset();
        font_.reset();
        SvObjectManager::Destroy();
        SvTextureSystemDestroy();
        KdTestBase::TearDown();
    }
    void makeParts() { parts_.reset(new VokPartsManager(root_.get())); }
    static const std::vector<uint16_t>& fontCodes() {
        static const std::vector<uint16_t> codes = {0x8140, 0x817E, 0x82A0, 0x82A2, 0x8341};
        return codes;
    }
    void makeText() {
        font_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfont::buildFontBinary(tarnfont::patternFont(fontCodes())));
        text_.reset(VokText::Create(root_.get(), font_->data(), uint32_t(font_->size())));
        ASSERT_NE(text_, nullptr);
        ASSERT_NE(text_->State() & VokText::kReady, 0u);
    }

    VokGfxRecorder recorder_;
    std::unique_ptr<TaskSystem> system_;
    std::unique_ptr<Task> root_;
    std::unique_ptr<VokPartsManager> parts_;
    std::unique_ptr<tarnfix::GuestBuffer> font_;
    std::unique_ptr<VokText> text_;
};
