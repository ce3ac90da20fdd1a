#pragma once
// Shared set-up of the script machine tests: a fresh platform with the framework heap as the
// default heap, a task tree with the flag manager (256, 256, 16, 64, 32, 16 flags) and the
// script system, scripts assembled from text, and capture of the log and the trace.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/script/vm/ScriptVm.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/mscrasm/MscrAssembler.h"

inline std::string& scriptTrace() {
    static std::string text;
    return text;
}

inline void recordTrace(const char* text) {
    scriptTrace() += text;
}

// The task tree and script tasks, made and destroyed around one test (or one fuzz input).
class ScriptRig {
  public:
    ScriptRig() {
        tasks = new TaskSystem;
        root = new Task(tasks);
        params = new ScriptParamManager(root);
        params->InitFlags(256, 256, 16, 64, 32, 16);
        system = new ScriptSystem(root);
        system->SetPrintHook(recordTrace);
        scriptTrace().clear();
    }
    ~ScriptRig() {
        delete system;
        delete params;
        delete root;
        delete tasks;
    }
    ScriptRig(const ScriptRig&) = delete;
    ScriptRig& operator=(const ScriptRig&) = delete;

    // Assembles and loads a script; the bytes stay alive as long as the rig.
    int32_t load(const std::string& text, int32_t id = 0, const char* name = "test") {
        chunks.push_back(mscrasm::assembleOrEmpty(text));
        EXPECT_FALSE(chunks.back().empty()) << text;
        return system->LoadBinary(chunks.back().data(), id, name);
    }
    // A runnable process on a module, with traces off unless `trace`.
    ScriptProcess* start(int32_t binaryId, const char* module = "main", bool trace = false) {
        const int32_t id = system->CreateProcess(binaryId, module, 0, 0);
        ScriptProcess* p = system->FindProcess(id);
        if (p) {
            p->Set(ScriptProcess::kRunnable);
            if (!trace)
                p->Set(ScriptProcess::kNoTrace);
        }
        return p;
    }

    TaskSystem* tasks = nullptr;
    Task* root = nullptr;
    ScriptParamManager* params = nullptr;
    ScriptSystem* system = nullptr;
    std::deque<std::vector<uint8_t>> chunks;
};

class ScriptTestBase : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        YqLogInit();
        YqLogSetOutputLevel(3);
        YqLogSetPrintLevel(3);
        uint32_t config[36] = {};
        config[1] = 64;
        KdSystemSetConfigTable(config);
        ASSERT_EQ(KdSystemCreateHeap(), 1);
        YqSetDefaultHeap(KdSystemGetHeap());
        rig = new ScriptRig;
    }
    void TearDown() override {
        delete rig;
        rig = nullptr;
        KdSystemSetHooks(nullptr);
        KdSystemTermSettings();
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }

    static std::string capture(const std::function<void()>& fn) {
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
            ++n;
        return n;
    }

    // Runs a one-module script for one frame and gives the process's return value.
    ScriptValue runMain(const std::string& body) {
        const int32_t bin = rig->load("module main\n" + body);
        ScriptProcess* p = rig->start(bin);
        EXPECT_NE(p, nullptr);
        if (!p)
            return ScriptValue::Int(-999);
        rig->system->RunProcess(p);
        EXPECT_TRUE(p->Has(ScriptProcess::kEnded)) << body;
        return p->returnValue;
    }

    ScriptRig* rig = nullptr;
};
