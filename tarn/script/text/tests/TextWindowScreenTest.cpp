// A two-page system text window drawn through the GE, each page written as a PNG screenshot
// and checked by its frame hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/script/talk/IfFramePart.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/script/text/tests/TextWindowTestSupport.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace fs = std::filesystem;

namespace {

// Stands in as the text parts' draw hook: it sets the part's matrix on the current environment and
// draws at once. Without a current environment nothing is drawn.
void drawDirect(VokTextBox* text, int batch, const SvMatrix* transform) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return;
    SvEnv::SetMatrix(env, transform);
    text->Draw(batch ? 1 : 0);
}

// Builds the task tree, interface server, font and drawing environment by hand, as its base sets
// up graphics only and not the interface.
class TextWindowScreenTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        SvLinkTextureLayer();
        start();
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        system_ = new TaskSystem(0);
        top_ = new Task(system_);
        RcsvProcessCreate(top_, "ResourceServer", 0, 0);
        server_ = IfServer::GetOrCreate(top_);
        ASSERT_NE(server_, nullptr);
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        // The file has to be in the folder before the load below asks for it.
        texttest::writeWindowModelSet(root_);
        server_->LoadResources(0, 1);
        // Loading takes several rounds: the file system and the task phases both have to run for
        // it to move on. The bound of 20 turns a load that never ends into the failed check after
        // the loop.
        for (int i = 0; i < 20 && !server_->AreResourcesReady(0, 1); ++i) {
            YqFsUpdate();
            system_->RunPhase1();
            system_->RunPhase2();
            system_->RunPhase4();
            system_->Cleanup();
        }
        ASSERT_EQ(server_->AreResourcesReady(0, 1), 1);
        // The fixture owns the font bytes and lets them go only after the task tree is deleted, so
        // they outlast the text object made from them.
        font_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfont::buildFontBinary(tarnfont::patternFont({0x8140, 0x817E})));
        text_ = VokText::Create(top_, font_->data(), uint32_t(font_->size()));
        ASSERT_NE(text_, nullptr);
        TextWindowsLink();
        IfPartsWindowText::SetDrawHook(drawDirect);
        manager_ = new iftest::TestManager(top_, 0);
    }
    void TearDown() override {
        // The makers and the draw hook are shared by the whole process and would otherwise reach
        // into later tests.
        IfSetProductMaker(2, nullptr);
        IfSetProductMaker(4, nullptr);
        IfPartsWindowText::SetDrawHook(nullptr);
        // The tree goes first, while the environment and the font its tasks were set up with are
        // still there.
        delete system_;
        ResourceServer::Destroy();
        // Cleared before the release, so the current environment never points at a released one.
        // The null check covers a SetUp that stopped early.
        SvSetCurrentEnv(nullptr);
        if (env_)
            env_->Release();
        YqFsDestroyServer();
        font_.reset();
        KdGraphicsTest::TearDown();
    }
    // Draws the window's tree into a frame; the shown frame's hash (and a PNG of it).
    uint64_t draw(TextSystemWindow* w, const std::string& name) {
        // The order matters: glyphs are registered before any text is drawn, the transform pass
        // places the parts before the draw pass reads them, and Render comes once the tree is
        // drawn.
        frame([&] {
            text_->RegisterGlyphs();
            IfTransformPass place({0, 0, 0, 1}, 0);
            w->GetRoot()->Accept(&place);
            IfDrawPass pass;
            w->GetRoot()->Accept(&pass);
            env_->Render(0xFFFFFFFFu, 0);
            text_->EndFrame();
        });
        // Read after the frame has ended. The PNG and the hash come from this one view, so the
        // picture shows what was hashed.
        const host::FrameView view{guest::toHost<uint8_t>(device_->displayBuffer), 480, 272, 512,
                                   3};
        const std::vector<uint8_t> rgba = host::frameToRgba(view);
        fs::create_directories(TEST_TMP_ROOT);
        std::string error;
        EXPECT_TRUE(host::writePng(std::string(TEST_TMP_ROOT) + "/" + name + ".png", rgba.data(),
                                   480, 272, &error))
            << error;
        return host::frameHash(view);
    }
    // Counts the pixels that are not black. The right and bottom bounds are left out, so (0, 0,
    // 480, 272) is the whole screen, and the top byte of a pixel is ignored.
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shown(x, y) & 0xFFFFFFu) != 0;
        return n;
    }
    SvEnv* env_ = nullptr;
    TaskSystem* system_ = nullptr;
    Task* top_ = nullptr;
    IfServer* server_ = nullptr;
    fs::path root_;
    std::unique_ptr<tarnfix::GuestBuffer> font_;
    VokText* text_ = nullptr;
    iftest::TestManager* manager_ = nullptr;
};

TEST_F(TextWindowScreenTest, TwoPagesOnTheScreen) {
    IfShowMessageWindow("First page#Page two", 0x1, 0, 0, 0, 0, 0, 0, 100.0f);
    IfParts* root = manager_->FindChildById(4);
    auto* w = root ? dynamic_cast<TextSystemWindow*>(root->GetOwner()) : nullptr;
    ASSERT_NE(w, nullptr);
    root->ClearFlag(kIfHidden);
    const uint64_t first = draw(w, "text_window_page1");
    const int firstLit = lit(0, 0, 480, 272);
    // The page is turned by hand; the page time of 100 is long enough not to matter here.
    IfMessage timer(kIfMsgTimer);
    w->OnMessage(root, &timer);
    ASSERT_STREQ(w->GetTextPart()->GetText(), "Page two");
    const uint64_t second = draw(w, "text_window_page2");
    EXPECT_GT(firstLit, 50);
    EXPECT_GT(lit(0, 0, 480, 272), 50);
    // The page sits centred: lit around the middle, nothing near the edges.
    EXPECT_GT(lit(180, 120, 300, 152), 50);
    // Both bands have to be fully black, which leaves the text only rows 100 to 171 around the
    // middle row 136.
    EXPECT_EQ(lit(0, 0, 480, 100) + lit(0, 172, 480, 272), 0);
    EXPECT_NE(first, second);
    // Exact values: a change to the font pattern, the layout or the drawing alters them. The PNGs
    // show what changed.
    EXPECT_EQ(first, 14172448655876022311ull) << std::hex << first;
    EXPECT_EQ(second, 9356203427186627784ull) << std::hex << second;
}

}  // namespace
