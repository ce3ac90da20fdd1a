#pragma once
// A back end that keeps the mixed output, and a fixture with a fresh kernel and audio on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/backend/Backend.h"
#include "platform/kernel/Kernel.h"

namespace audiotest {

class CaptureBackend : public host::Backend {
  public:
    explicit CaptureBackend(std::vector<int16_t>* out) : out_(out) {}
    void presentFrame(uint64_t, const host::FrameView&) override {}
    void queueAudio(const int16_t* samples, size_t frames) override {
        out_->insert(out_->end(), samples, samples + 2 * frames);
    }
    uint32_t pollButtons() override { return 0; }
    bool running() override { return true; }
    bool ask(const std::string&, bool fallback) override { return fallback; }
    void flush() override {}

  private:
    std::vector<int16_t>* out_;
};

class AudioCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        host::resetAudio();
        host::setBackend(std::make_unique<CaptureBackend>(&captured));
    }
    void TearDown() override {
        host::resetKernel();
        host::resetAudio();
        host::setBackend(nullptr);
    }
    // Runs `body` as the only guest thread to its end.
    void runGuest(std::function<int()> body) {
        host::startGuestThread("t", std::move(body), 32);
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    std::vector<int16_t> captured;
};

}  // namespace audiotest
