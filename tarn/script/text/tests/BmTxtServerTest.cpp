#include "tarn/script/text/BmTxtServer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/VokTextPart.h"
#include "tarn/vok/tests/VokTestSupport.h"
#include "tarn/yq/YqTag.h"

namespace {

class BmTxtServerTest : public VokTestBase {
  protected:
    void SetUp() override {
        VokTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&folder_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(folder_ / "data/resource/font");
        resources_ = RcsvProcessCreate(root_.get(), "ResourceServer", 0, 0);
    }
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
    BmTxtServer::DrawText(&box, 0, 0, nullptr);
    EXPECT_EQ(box.flags & 0x8u, 0u);

    delete server;
    server = nullptr;
    EXPECT_EQ(BmTxtServer::GetInstance(), nullptr);
}

TEST_F(BmTxtServerTest, AMissingFontIsReportedAndTheTaskRunsWithoutText) {
    server = static_cast<BmTxtServer*>(BmTxtServer::Create(root_.get(), "BmTxtServer", 0, 0));
    const std::string log = capture([&] { ASSERT_TRUE(settle()); });
    EXPECT_NE(log.find("BmTxtServer: font resource error"), std::string::npos) << log;
    EXPECT_EQ(server->Text(), nullptr);
    VokTextBox box(8, 1);
    BmTxtServer::DrawText(&box, 1, 0, nullptr);
    server->DrawBegin();
    server->DrawEnd();
    EXPECT_TRUE(recorder_.events.empty());
}

TEST(BmTxtServer, TypingValueFollowsOptionWordSeven) {
    const struct {
        int32_t word;
        float value;
    } cases[] = {{0, 4.0f}, {1, 2.0f}, {2, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        BmGameOptionsGet()->words[7] = c.word;
        EXPECT_EQ(BmTxtServer::GetTypingValue(), c.value) << c.word;
    }
    BmGameOptionsGet()->words[7] = 0;
}

}  // namespace
