#pragma once
// Scratch media for the file I/O tests: a disc, a stick and a host folder under the test's
// temporary root, mapped through the host options, with a fresh kernel and I/O state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"

class IoMedia : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = std::filesystem::path(TEST_TMP_ROOT) / info->test_suite_name() / info->name();
        std::filesystem::remove_all(base_);
        for (const char* d : {"disc", "ms", "host"})
            std::filesystem::create_directories(base_ / d);
        host::HostOptions o;
        o.discDir = (base_ / "disc").string();
        o.msDir = (base_ / "ms").string();
        o.hostDir = (base_ / "host").string();
        host::setOptions(o);
        host::resetKernel();
        host::resetIo();
        host::setDeviceReady("disc0:", true);
    }
    void TearDown() override {
        host::resetKernel();
        host::resetIo();
        host::setOptions(host::HostOptions{});
        host::resetIo();
    }
    // Writes a host file below a medium folder ("disc", "ms", "host").
    void put(const std::string& rel, const std::string& text) {
        const auto p = base_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string get(const std::string& rel) {
        host::finishIoWrites();  // what the stick still has queued
        std::ifstream in(base_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& rel) { return std::filesystem::exists(base_ / rel); }
    // Runs `body` as the only guest thread to its end.
    void runGuest(std::function<int()> body) {
        host::startGuestThread("t", std::move(body), 32);
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }

    std::filesystem::path base_;
};
