// A talk scene run by a script through the talk commands: a cut, a talk picture and a balloon
// are made from their files, placed and moved; the frames go through the GE, each written as
// a PNG screenshot and checked by its frame hash.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "tarn/script/server/BmScriptCommandSets.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"
#include "tarn/script/vm/tests/ScriptRig.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

void drawText(VokTextBox* text, int batch, const SvMatrix* transform) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return;
    SvEnv::SetMatrix(env, transform);
    text->Draw(batch ? 1 : 0);
}

const BmTalkTextHooks kTextHooks = {drawText, nullptr};

// Loads the three files, makes a 160 x 96 cut, the talk picture of pose 0 and a balloon, puts
// them on the scene, places them at once and then moves them over 500 ms, waiting for the
// cut's move.
constexpr const char* kScript = R"(
module main
  str "frame.htx"
  word 0x7500
  int 0
  set.s
  drop
  str "nc000a_00.ncp"
  word 0x7500
  int 1
  set.s
  drop
  str "balloon.htx"
  word 0x7500
  int 2
  set.s
  drop
  int 0
  get.s
  int 0
  int 160
  int 96
  word 0x7504
  int 3
  set.s
  drop
  int 1
  get.s
  int 0
  int 0
  int 0
  int 0xF0000000
  int 0xF0000000
  word 0x7508
  int 4
  set.s
  drop
  int 2
  get.s
  int 0
  str "Hello"
  int 0
  int 4
  word 0x750e
  int 5
  set.s
  drop
  int 0x1000
  int 3
  get.s
  word 0x7522
  drop
  int 3
  get.s
  int 4
  get.s
  word 0x7522
  drop
  int 0x1000
  int 5
  get.s
  word 0x7522
  drop
  int 3
  get.s
  word 0x7525
  drop
  int 4
  get.s
  word 0x7525
  drop
  int 5
  get.s
  word 0x7525
  drop
  int 3
  get.s
  int 120
  int 100
  int 0
  int 0
  word 0x7514
  int 0
  word 0x751d
  drop
  int 5
  get.s
  int 340
  int 60
  int 0
  int 0
  word 0x7514
  int 0
  word 0x751d
  drop
  int 3
  get.s
  int 200
  int 170
  int 500
  int 2
  word 0x7514
  int 6
  set.s
  drop
  int 6
  get.s
  int 0
  word 0x751d
  drop
  int 5
  get.s
  int 340
  int 200
  int 500
  int 0
  word 0x7514
  int 0
  word 0x751d
  drop
  int 6
  get.s
  word 0x751e
  drop
  int 1
  end
)";

class TalkScreenTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        font_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfont::buildFontBinary(tarnfont::patternFont({0x8140})));
        text_ = VokText::Create(top_, font_->data(), uint32_t(font_->size()));
        ASSERT_NE(text_, nullptr);
        BmTalkSetTextHooks(&kTextHooks);
        talk_ = new BmTalkSystem(top_);
        ASSERT_EQ(talk_->Start(), 1);
        rig_ = std::make_unique<ScriptRig>();
        ASSERT_GT(rig_->system->RegisterInstructionSet(new BmScriptTalkSet), 1);
        write("frame.htx", textureFile(16, 128));
        write("balloon.htx", textureFile(16, 128));
        tarnfix::NcpaDesc d;
        d.poses.push_back(tarnfix::ncpaPose({0, 0, 64, 48}, {8, 8, 16, 8}, {20, 30, 24, 8}));
        write("nc000a_00.ncp", tarnfix::ncpaFile(d));
    }
    void TearDown() override {
        BmTalkSetTextHooks(nullptr);
        rig_.reset();
        TalkTest::TearDown();
        font_.reset();
    }
    // One frame of the game: the tasks' passes, the script, then the draw through the GE.
    void gameFrame(ScriptProcess* p) {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        if (!p->Has(ScriptProcess::kEnded))
            rig_->system->RunProcess(p);
        system_->RunPhase4();
        system_->Cleanup();
        frame([&] {
            text_->RegisterGlyphs();
            SvSetCurrentEnv(env_);
            system_->RunDraw();
            env_->Render(0xFFFFFFFFu, 0);
            env_->FrameReset();
            text_->EndFrame();
        });
    }
    uint64_t shot(const std::string& name) {
        const host::FrameView view{guest::toHost<uint8_t>(device_->displayBuffer), 480, 272, 512,
                                   3};
        const std::vector<uint8_t> rgba = host::frameToRgba(view);
        std::filesystem::create_directories(TEST_TMP_ROOT);
        std::string error;
        EXPECT_TRUE(host::writePng(std::string(TEST_TMP_ROOT) + "/" + name + ".png", rgba.data(),
                                   480, 272, &error))
            << error;
        return host::frameHash(view);
    }
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shown(x, y) & 0xFFFFFFu) != 0;
        return n;
    }
    std::unique_ptr<tarnfix::GuestBuffer> font_;
    VokText* text_ = nullptr;
    BmTalkSystem* talk_ = nullptr;
    std::unique_ptr<ScriptRig> rig_;
};

TEST_F(TalkScreenTest, ACutATalkPictureAndABalloonMoveOnTheScreen) {
    const int32_t bin = rig_->load(kScript);
    ScriptProcess* p = rig_->start(bin);
    ASSERT_NE(p, nullptr);
    int frames = 0;
    // Until the three items stand in their places (the files take a few frames to load).
    while (frames < 120 && talk_->FindItemByValue(0xF0000000u) && !talk_->AnimeExists(1) &&
           !p->Has(ScriptProcess::kEnded)) {
        gameFrame(p);
        ++frames;
        BmTalkItemManager* items = BmTalkItemManager::Instance();
        if (items->FindQuiet(5) && talk_->AnimeExists(3))
            break;
    }
    ASSERT_LT(frames, 120);
    ASSERT_FALSE(p->Has(ScriptProcess::kEnded));
    gameFrame(p);
    const uint64_t first = shot("talk_scene_placed");
    // The cut (pivot at its centre) around (120, 100) with the picture inside; the balloon
    // around (340, 60), its text hidden while an animation drives it.
    EXPECT_GT(lit(60, 70, 180, 130), 1000);
    EXPECT_GT(lit(310, 40, 370, 80), 300);
    EXPECT_EQ(lit(0, 230, 480, 272), 0);
    for (int i = 0; i < 60 && !p->Has(ScriptProcess::kEnded); ++i)
        gameFrame(p);
    ASSERT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);
    gameFrame(p);
    const uint64_t second = shot("talk_scene_moved");
    EXPECT_GT(lit(140, 140, 260, 200), 1000);
    EXPECT_GT(lit(310, 180, 370, 220), 300);
    EXPECT_EQ(lit(60, 70, 110, 110), 0);  // nothing left where the cut stood
    EXPECT_EQ(lit(0, 0, 480, 20), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, 12357905875353872721ull) << std::hex << first;
    EXPECT_EQ(second, 3835402784749682158ull) << std::hex << second;
}

}  // namespace
