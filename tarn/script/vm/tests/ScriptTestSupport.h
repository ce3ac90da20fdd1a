#pragma once
// Shared set-up of the script machine tests: the framework tests' platform, heap and log, and
// the script rig.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/script/vm/tests/ScriptRig.h"

class ScriptTestBase : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        rig = new ScriptRig;
    }
    void TearDown() override {
        delete rig;
        rig = nullptr;
        KdTestBase::TearDown();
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
