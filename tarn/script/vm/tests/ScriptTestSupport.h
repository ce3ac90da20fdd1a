#pragma once
// Shared set-up of the script machine tests: a fresh platform with the framework heap as the
// default heap, the script rig, and capture of the log.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/script/vm/tests/ScriptRig.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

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
