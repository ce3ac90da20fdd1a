#pragma once
// Test fixture of the graphics library: a fresh machine, the platform layer's heap services and
// the process start-up over a 64 KB scratch block, a 4 MB default heap in guest memory (the
// graphics heap) unless the test set one, the graphics system started over a guest block with a
// small configuration, frames run on the GE, and pixel reads of VRAM.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/utility/PngEncode.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace svtest {

// 480 x 272, the given pixel mode, 256 frame-memory nodes; small work areas.
inline void testConfig(SvSystemConfig& out, uint32_t pixelMode) {
    const uint32_t words[16] = {480, 272,  pixelMode, 256,      0,       0x426FC28F, 1,   0,
                                0,   1024, 0x10000,   0x300000, 0x20000, 0x10000,    256, 256};
    std::memcpy(out.word, words, sizeof words);
}

class GraphicsFixture : public ::testing::Test {
  protected:
    void start(uint32_t pixelMode = 3) {
        startProcess();
        testConfig(config_, pixelMode);
        block_ = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        device_ = SvGetDevice();
        ASSERT_NE(device_, nullptr);
    }
    // The system with a texture heap of `textureHeap` bytes, after `link` installed the layers
    // it runs with.
    void startWithTextures(void (*link)(), uint32_t textureHeap = 0x40000) {
        startProcess();
        testConfig(config_, 3);
        config_.word[7] = 0x20000;
        config_.word[8] = textureHeap;
        link();
        block_ = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        device_ = SvGetDevice();
    }
    void startProcess() {
        if (scratchBlock_)
            return;
        if (!YqGetDefaultHeap()) {
            heapArea_ = std::make_unique<tarnfix::GuestBuffer>(size_t(4u << 20));
            ownHeap_ =
                new (heapStorage_) YqHeap(heapArea_->data(), uint32_t(heapArea_->size()), 16);
            YqSetDefaultHeap(ownHeap_);
        }
        YqInstallGraphicsHooks();
        scratchBlock_ = std::make_unique<tarnfix::GuestBuffer>(scratchSize_);
        SvProcessStartup(&scratchSize_, scratchBlock_->data());
        reports_.Relink();
    }
    void SetUp() override {
        host::setLogLevel(host::LogLevel::Warning);
        host::resetKernel();
        guest::clearArena();
        host::resetGe();
    }
    void TearDown() override {
        if (device_)
            SvSystemTerm();
        if (scratchBlock_)
            SvProcessShutdown();
        if (ownHeap_) {
            if (YqGetDefaultHeap() == ownHeap_)
                YqSetDefaultHeap(nullptr);
            ownHeap_->~YqHeap();
            ownHeap_ = nullptr;
        }
    }

    // One frame: begin, clear, the body, end, flip (the drawn buffer goes on show).
    void frame(const std::function<void()>& body = {}) {
        SvBeginFrame();
        SvClearScreen();
        if (body)
            body();
        SvEndFrame();
        SvFrameFlip();
    }

    uint32_t pixel32(uint32_t buffer, int x, int y) const {
        return guest::toHost<uint32_t>(buffer)[y * 512 + x];
    }
    uint32_t shown(int x, int y) const { return pixel32(device_->displayBuffer, x, y); }
    // The shown frame as "<name>.png" in the case's scratch folder (the test links
    // platform_utility); false when it could not be written.
    bool saveShown(const std::string& name) const {
        std::vector<uint8_t> rgb(480 * 272 * 3);
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 480; ++x) {
                const uint32_t c = shown(x, y);
                uint8_t* o = &rgb[size_t(y * 480 + x) * 3];
                o[0] = uint8_t(c);
                o[1] = uint8_t(c >> 8);
                o[2] = uint8_t(c >> 16);
            }
        const auto png = host::utility::encodePng(rgb.data(), 480, 272, {});
        std::filesystem::create_directories(TEST_TMP_ROOT);
        std::ofstream out(std::string(TEST_TMP_ROOT) + "/" + name + ".png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return !png.empty() && bool(out);
    }

    tarnfix::SvReports reports_;
    SvSystemConfig config_ = {};
    std::unique_ptr<tarnfix::GuestBuffer> block_;
    uint32_t scratchSize_ = 0x10000;
    std::unique_ptr<tarnfix::GuestBuffer> scratchBlock_;
    SvDevice* device_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> heapArea_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* ownHeap_ = nullptr;
};

}  // namespace svtest
