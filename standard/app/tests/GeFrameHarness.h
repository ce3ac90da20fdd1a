#pragma once
// Test frames drawn through the host GE: a display list on the frame device's GE sink, the
// screen set-up of the program's frames (480 x 272, 8888 colour, a 512-pixel stride, cleared to
// one colour), the scene objects a screen links this frame sorted and drawn through the shared
// sprite batch, and the picture read back from VRAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/app/SceneManager.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqLibrary.h"

class GeFrameHarness {
  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 272;
    static constexpr int kStride = 512;

    // Allocates the display list on the current heap and puts the GE sink in place.
    void StartGe(uint32_t listSize = 0x100000) {
        listSize_ = listSize;
        list_ = MemAllocAligned(listSize, 16);
        host::resetGe();
        sceGuInit();
        wqSetGeSink(&sink_);
        const int size[2] = {kWidth, kHeight};
        wqInitScreen(size);
    }
    // Frees the display list (on the heap it came from) and takes the sink away.
    void StopGe() {
        if (collecting_) {
            ScreenSceneLinkSetSource(nullptr);
            Linked().Clear();
            collecting_ = false;
        }
        wqSetGeSink(nullptr);
        MemFree(list_);
        list_ = nullptr;
    }
    // The objects screens link into the scene are kept for DrawLinked.
    void CollectSceneLinks() {
        collecting_ = true;
        ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
            for (ListLink* l = objects.first; l != nullptr;) {
                SceneObject* o = l->Get<SceneObject>();
                l = l->next;
                Linked().Append(&o->link, o);
            }
        });
    }
    static IntrusiveList& Linked() {
        static IntrusiveList linked;
        return linked;
    }

    // Starts the list: buffers, viewport, scissor, the clear and the projection.
    void BeginFrame(uint32_t clear = 0x101010) {
        Linked().Clear();
        sceGuStart(GU_SEND, list_, listSize_);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t{0x110000}), kStride);
        sceGuOffset(2048 - kWidth / 2, 2048 - kHeight / 2);
        sceGuViewport(2048, 2048, kWidth, kHeight);
        sceGuScissor(0, 0, kWidth, kHeight);
        sceGuEnable(GU_SCISSOR_TEST);
        sceGuDepthRange(65535, 0);
        sceGuClearColor(0xFF000000u | clear);
        sceGuClearDepth(0);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
        WqMatrix p;
        wqMatPerspective(&p, 8192, float(kWidth) / float(kHeight), 1.0f, 10000.0f);
        wqSetProjection(&p, 0);
    }
    // The objects linked since BeginFrame, in layer order, each one enabled drawn.
    static void DrawLinked() {
        SceneBase::SortLayer(Linked());
        SharedSpriteBatch().Reset();
        SharedSpriteBatch().ClearCounters();
        for (ListLink* l = Linked().first; l != nullptr; l = l->next) {
            SceneObject* s = l->Get<SceneObject>();
            if (s->IsEnabled()) {
                s->Draw();
            }
        }
        SharedSpriteBatch().Suspend();
        Linked().Clear();
    }
    // Ends and runs the list; the picture as RGBA bytes, alpha set to 0xFF.
    std::vector<uint8_t> EndFrame() {
        sceGuFinish();
        EXPECT_EQ(host::geExecuteList(guest::toGuest(list_)), host::GeRunResult::Finished);
        std::vector<uint8_t> rgba(4 * kWidth * kHeight);
        const auto* fb = guest::toHost<const uint8_t>(guest::kVramBase);
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(&rgba[size_t(4 * kWidth * y)], fb + 4 * kStride * y, 4 * kWidth);
        }
        for (size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 0xFF;
        }
        return rgba;
    }

    // 0xRRGGBB of a pixel.
    static uint32_t Pixel(const std::vector<uint8_t>& rgba, int x, int y) {
        const uint8_t* q = &rgba[size_t(4 * (kWidth * y + x))];
        return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    }
    // The picture written as a PNG under the test folder.
    static void Write(const std::vector<uint8_t>& rgba, const char* name) {
        std::filesystem::create_directories(TEST_TMP_ROOT);
        const std::filesystem::path out = std::filesystem::path(TEST_TMP_ROOT) / name;
        std::string error;
        EXPECT_TRUE(host::writePng(out.string(), rgba.data(), kWidth, kHeight, &error)) << error;
    }

  private:
    void* list_ = nullptr;
    uint32_t listSize_ = 0;
    bool collecting_ = false;
    GuGeSink sink_;
};
