#pragma once
// The script server tests' set-up: a task tree with the resource server and the test's own
// folder behind "root+", a script server made under it, scripts assembled from text and
// written as files of "data/resource/event/script", frames stepped through the task walks, and
// an optional scripted pad.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/script/server/BmScriptServer.h"
#include "tarn/script/vm/ScriptVm.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqLog.h"
#include "tools/mscrasm/MscrAssembler.h"

namespace scripttest {

class ServerTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        tasks_ = new TaskSystem(0);
        top_ = new Task(tasks_);
        RcsvProcessCreate(top_, "ResourceServer", 0, 0);
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(root_ / BmScriptServer::kFolder);
        ErrorDialogClear();
        YqLogSetOutputLevel(3);
        YqLogSetPrintLevel(3);
        server_ = new BmScriptServer(top_);
        ASSERT_TRUE(server_->GetStatus() & Task::kStatusReady);
    }
    void TearDown() override {
        delete tasks_;
        ResourceServer::Destroy();
        YqFsDestroyServer();
        KdTestBase::TearDown();
    }
    // Writes an assembled script as a file of the script folder.
    void script(const std::string& name, const std::string& text) {
        const std::vector<uint8_t> bytes = mscrasm::assembleOrEmpty(text);
        ASSERT_FALSE(bytes.empty()) << text;
        kdtest::writeTestFile(root_, std::string(BmScriptServer::kFolder) + "/" + name,
                              tarnfix::Bytes(bytes.begin(), bytes.end()));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            YqFsUpdate();
            tasks_->RunPhase1();
            tasks_->RunPhase2();
            tasks_->RunPhase4();
            tasks_->Cleanup();
        }
    }
    // Steps until `done` holds (at most 120 frames); whether it did.
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 120; ++i) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    // Sets the booter and steps until its binary is loaded.
    void booter(const std::string& name) {
        ASSERT_EQ(server_->SetBooter(name.c_str()), 1);
        ASSERT_TRUE(stepUntil([&] { return server_->GetState() == 3; }));
    }
    static BootParam entry(int32_t timing, const char* event, int32_t number) {
        BootParam p;
        p.timing = timing;
        p.params[0] = event ? ScriptValue::String(event) : ScriptValue::Int(0);
        p.params[1] = ScriptValue::Int(number);
        return p;
    }
    void withPad(const char* padScript,
                 const std::function<void(const std::function<void()>&)>& body) {
        kdtest::runWithPad(padScript, body);
    }
    static int32_t sflag(int32_t i) {
        return GetScriptFlag(ScriptParamManager::kSystem, i).GetInt();
    }

    TaskSystem* tasks_ = nullptr;
    Task* top_ = nullptr;
    BmScriptServer* server_ = nullptr;
    std::filesystem::path root_;
};

// The booter of the tests: boots the event named by boot parameter 0 with the number of
// parameter 1 (an integer 0 as the name is refused, so that entry is passed over).
constexpr const char* kBooter = R"(
module main
  int 0
  word 0x4001
  int 1
  word 0x4001
  int 2
  word 0x4002
  drop
  int 0
  end
)";

}  // namespace scripttest
