#pragma once
// A frame device on which every call does nothing: the GE finishes a list of 64 bytes at once,
// buffers swap to offset 0 and time stands at 0. Tests derive from it and note only the calls
// they look at.
#include <cstdint>

#include "standard/app/GeFrameDevice.h"

class NullGeFrameDevice : public GeFrameDevice {
  public:
    void Init() override {}
    void StartList(bool, void*, uint32_t) override {}
    uint32_t FinishList(int) override { return 64; }
    void SendList(void*) override {}
    void SyncList() override {}
    void SyncDraw() override {}
    void SetFinishCallback(FinishCallback, void*) override {}
    void DrawBuffer(int, uint32_t, int) override {}
    void DrawBufferList(int, uint32_t, int) override {}
    void DispBuffer(int, int, uint32_t, int) override {}
    void DepthBuffer(uint32_t, int) override {}
    void ApplyState(const GeRenderState&) override {}
    void Clear(uint32_t, uint32_t, uint32_t, bool, bool, bool, bool) override {}
    void StencilTarget(int, int, int) override {}
    void CopyImage(int, uint32_t, int, uint32_t, int, int, int) override {}
    void DisplayOn() override {}
    uint32_t SwapBuffers() override { return 0; }
    void WaitVblankStartCB() override {}
    uint32_t VblankCount() override { return 0; }
    uint64_t NowUs() override { return 0; }
};
