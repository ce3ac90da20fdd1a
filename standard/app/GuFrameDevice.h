/*
 * Puts the frame manager's device and the 3D library's output sink on the same sceGu library, so
 * frame set-up and 3D drawing end up in one list, in the order of the calls.
 */
#pragma once
// The GE frame manager's device and the 3D library's GE output over the platform's GE
// command-list library and display.
#include "standard/app/GeFrameDevice.h"
#include "standard/wq/wqFrame.h"

// Holds no state of its own. The finish callback is kept at file level, so two objects would share
// it. SubRect is inherited and therefore goes through a full ApplyState.
class GuFrameDevice : public GeFrameDevice {
  public:
    void Init() override;
    void StartList(bool immediate, void* buffer, uint32_t size) override;
    uint32_t FinishList(int signal) override;
    void SendList(void* buffer) override;
    void SyncList() override;
    void SyncDraw() override;
    void SetFinishCallback(FinishCallback cb, void* arg) override;
    void DrawBuffer(int format, uint32_t offset, int width) override;
    void DrawBufferList(int format, uint32_t offset, int width) override;
    void DispBuffer(int width, int height, uint32_t offset, int bufferWidth) override;
    void DepthBuffer(uint32_t offset, int width) override;
    void ApplyState(const GeRenderState& state) override;
    void Clear(uint32_t colour, uint32_t depth, uint32_t stencil, bool colourBuffer,
               bool depthBuffer, bool stencilBuffer, bool fast) override;
    void StencilTarget(int function, int reference, int mask) override;
    void CopyImage(int format, uint32_t source, int sourceStride, uint32_t destination,
                   int destinationStride, int width, int height) override;
    void DisplayOn() override;
    uint32_t SwapBuffers() override;
    void WaitVblankStartCB() override;
    uint32_t VblankCount() override;
    uint64_t NowUs() override;
};

// A list must be open for the calls that write commands or take list memory; the sink neither
// starts nor finishes one. State and matrix numbers go to sceGu unchanged, so callers use sceGu's
// own values.
class GuGeSink : public WqGeSink {
  public:
    void Command(uint8_t command, uint32_t argument) override;
    void SetState(int state, bool on) override;
    void* AllocListMemory(uint32_t size) override;
    void DrawArray(int primitive, uint32_t vertexType, int count, const void* vertices) override;
    void DrawIndexed(int primitive, uint32_t vertexType, int count, const void* indices,
                     const void* vertices) override;
    void LoadMatrix(int which, const WqMatrix& m) override;
    void CallList(uint32_t address) override;
    void BoneMatrix(uint32_t index, const WqMatrix& m) override;
    void UpdateStall() override;
    void WritebackRange(const void* p, uint32_t size) override;
};
