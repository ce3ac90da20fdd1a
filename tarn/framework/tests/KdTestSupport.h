#pragma once
// Shared set-up of the framework tests: a fresh platform, the system heap as the default heap,
// the configuration table with a message pool of 64, and a log that shows every line.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

class KdTestBase : public ::testing::Test {
  protected:
    void SetUp() override {
        KdSystemDestroyHeap();  // one an earlier case left: its memory goes with the reset
        host::resetPlatform();
        YqLogInit();
        YqLogSetOutputLevel(3);
        YqLogSetPrintLevel(3);
        ASSERT_EQ(kdtest::startSystemHeap(), 1);
    }
    void TearDown() override {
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
};
