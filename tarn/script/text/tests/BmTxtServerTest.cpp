/*
 * Runs the text task from creation to deletion and checks what reaches a recorder of graphics
 * events. The fixture supplies a font file on request and steps whole frames until the task says
 * it is loaded; text is then drawn through the static DrawText or through talk parts that have
 * been linked to the task. Drawing before the font is there, or when it is missing, must be
 * harmless and record nothing. The last test is separate and only maps an option word to a typing
 * value.
 */
#include "tarn/script/text/BmTxtServer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/script/text/TalkPartsLink.h"
#include "tarn/script/text/TalkVertexText.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/VokTextPart.h"
#include "tarn/vok/tests/VokTestSupport.h"
#include "tarn/yq/YqTag.h"

namespace {

class BmTxtServerTest : public VokTestBase {
  protected:
    // Prepares the folder, the device and the resource server, but neither the font nor the text
    // task. Each test decides whether the font file exists before it creates the task.
    void SetUp() override {
        VokTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&folder_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(folder_ / "data/resource/font");
        resources_ = RcsvProcessCreate(root_.get(), "ResourceServer", 0, 0);
    }
    // The text task goes first, while the resource server and the file system are still there. A
    // test that deletes it early sets the pointer to null, and this step is then skipped.
    void TearDown() override {
        if (server)
            delete server;
        ResourceServer::Destroy();
        YqFsDestroyServer();
        VokTestBase::TearDown();
    }
    void writeFont() {
        kdtest::writeTestFile(folder_, "data/resource/font/tarn_font_16.bf1",
                              tarnfont::buildFontBinary(tarnfont::patternFont(fontCodes())));
    }
    void frame() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunDraw();
        system_->Cleanup();
    }
    // Steps until the task is loaded, but no more than the given number of frames, and returns
    // whether it got there. Loaded does not mean that there is a font: after a font error the task
    // also counts as loaded, with Text() null.
    bool settle(int frames = 30) {
        for (int i = 0; i < frames && !server->IsLoaded(); ++i)
            frame();
        return server->IsLoaded();
    }

    std::filesystem::path folder_;
    Task* resources_ = nullptr;
    BmTxtServer* server = nullptr;
};

TEST_F(BmTxtServerTest, LoadsTheFontThenDrawsText) {
    writeFont();
    server = static_cast<BmTxtServer*>(BmTxtServer::Create(root_.get(), "BmTxtServer", 0, 0));
    EXPECT_EQ(BmTxtServer::GetInstance(), server);
    EXPECT_EQ(*server->TagWord(), YqMakeTag("TXTS"));
    EXPECT_FALSE(server->IsLoaded());
    // Before the font: a text draw draws nothing.
    VokTextBox early(8, 1);
    early.Print("AB");
    // Bit 0x8 of the box marks a box that was really drawn. It stays clear here, because without a
    // font the call returns before it reaches the box.
    BmTxtServer::DrawText(&early, 1, 0, nullptr);
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_EQ(early.flags & 0x8u, 0u);

    ASSERT_TRUE(settle());
    EXPECT_EQ(server->GetStatus() & (Task::kStatusReady | BmTxtServer::kStatusLoaded),
              Task::kStatusReady | BmTxtServer::kStatusLoaded);
    EXPECT_TRUE(server->GetFlags() & Task::kSkipPhase1);
    ASSERT_NE(server->Text(), nullptr);
    EXPECT_EQ(VokText::GetInstance(), server->Text());
    ASSERT_NE(server->Batch(), nullptr);

    // A frame without text draws nothing but still begins and ends the text frame.
    recorder_.events.clear();
    // MarkDirty comes before DrawBegin so that the begin has work to do. The end-of-frame bit is
    // then set only between DrawBegin and DrawEnd, even when no text is drawn in between.
    server->Text()->MarkDirty();
    server->DrawBegin();
    EXPECT_NE(server->Text()->State() & VokText::kFontsEndFrame, 0u);
    server->DrawEnd();
    EXPECT_EQ(server->Text()->State() & VokText::kFontsEndFrame, 0u);
    EXPECT_TRUE(recorder_.events.empty());

    VokTextBox box(8, 1);
    box.Print("AB");
    BmTxtServer::DrawText(&box, 1, 0, nullptr);
    EXPECT_NE(box.flags & 0x8u, 0u);
    EXPECT_GT(recorder_.Count(VokGfxEvent::kAddVertices), 0);
    // The same box with a second argument of 0 clears the mark again, so that argument decides the
    // bit on each call.
    BmTxtServer::DrawText(&box, 0, 0, nullptr);
    EXPECT_EQ(box.flags & 0x8u, 0u);

    delete server;
    server = nullptr;
    EXPECT_EQ(BmTxtServer::GetInstance(), nullptr);
}

TEST_F(BmTxtServerTest, TalkTextPartsDrawTheirVertexTextThroughTheTextTask) {
    writeFont();
    server = static_cast<BmTxtServer*>(BmTxtServer::Create(root_.get(), "BmTxtServer", 0, 0));
    // Installs hooks that are shared by the whole process, not by one part. That is why the test
    // sets both hook tables back to null at the end; later tests would otherwise still run through
    // them.
    TalkPartsLink();
    IfParts top(0, nullptr, 13);
    auto* part = new IfPartsTalkText(1, nullptr, nullptr, nullptr);
    part->Attach(&top, 0, 0);
    auto* text = static_cast<TalkVertexText*>(part->GetVertexText());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(part->SetupTalkText(0, 16, 0, 0), 1);
    part->SetText("AB\nCDE");
    ASSERT_NE(text->GetTextBox(), nullptr);
    // The box is sized from the text: the longest line, CDE, gives 3 columns, and the one line
    // break gives 2 lines. The size of 16 comes from SetupTalkText.
    EXPECT_EQ(text->GetTextBox()->columns, 3);
    EXPECT_EQ(text->GetTextBox()->lines, 2);
    EXPECT_EQ(text->GetTextBox()->size, 16.0f);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top.Accept(&place);
    // Before the font: nothing drawn.
    recorder_.events.clear();
    part->Draw(nullptr, 1.0f);
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertices), 0);
    ASSERT_TRUE(settle());
    // The text is set again now that the font is loaded, and the transform pass is run again,
    // before the recorder is cleared and the draw is counted.
    part->SetText("AB\nCDE");
    top.Accept(&place);
    recorder_.events.clear();
    part->SetColour(0x00112233u);
    part->Draw(nullptr, 0.5f);
    EXPECT_GT(recorder_.Count(VokGfxEvent::kAddVertices), 0);
    // The colour's top byte is replaced by the draw's opacity: 0.5 x 255 is truncated to 0x7F,
    // while the lower three bytes stay as set.
    EXPECT_EQ(text->GetTextBox()->modulation, 0x7F112233u);
    EXPECT_GT(text->GetWidth(), 0.0f);
    EXPECT_EQ(text->GetWidth(), text->GetTextBox()->GetWidth());
    // An empty text has no box and draws nothing.
    part->SetText("");
    EXPECT_EQ(text->GetTextBox(), nullptr);
    EXPECT_EQ(text->GetWidth(), 0.0f);
    IfPartsTalkText::SetHooks(nullptr);
    IfPartsTalkItem::SetHooks(nullptr);
}

// The font is never written. The load error must end in a log line and a task that still settles,
// so that whatever waits for IsLoaded does not wait for ever.
TEST_F(BmTxtServerTest, AMissingFontIsReportedAndTheTaskRunsWithoutText) {
    server = static_cast<BmTxtServer*>(BmTxtServer::Create(root_.get(), "BmTxtServer", 0, 0));
    const std::string log = capture([&] { ASSERT_TRUE(settle()); });
    EXPECT_NE(log.find("BmTxtServer: font resource error"), std::string::npos) << log;
    EXPECT_EQ(server->Text(), nullptr);
    // With no text object, all three draw calls must return quietly. The recorder stays empty, so
    // not even the begin and end leave an event.
    VokTextBox box(8, 1);
    BmTxtServer::DrawText(&box, 1, 0, nullptr);
    server->DrawBegin();
    server->DrawEnd();
    EXPECT_TRUE(recorder_.events.empty());
}

// Only 0 and 1 have a value of their own, 4 and 2. Any other word tried here, a negative one
// included, gives 0.
TEST(BmTxtServer, TypingValueFollowsOptionWordSeven) {
    const struct {
        int32_t word;
        float value;
    } cases[] = {{0, 4.0f}, {1, 2.0f}, {2, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        BmGameOptionsGet()->words[7] = c.word;
        EXPECT_EQ(BmTxtServer::GetTypingValue(), c.value) << c.word;
    }
    // The options are one shared object, so the word is put back to 0 for the tests that follow.
    BmGameOptionsGet()->words[7] = 0;
}

}  // namespace
