#pragma once
// The operations of the GE command-list library that the GE frame manager uses, as one
// interface: the program binds it to the platform's library; tests and benchmarks to a recorder.
#include <cstdint>

// Default render state of a list (viewport, offset, depth range, blend, tests, face, shading).
struct GeRenderState {
    int viewportCentreX = 2048, viewportCentreY = 2048;
    int width = 480, height = 272;
    int offsetX = 1808, offsetY = 1912;
    int depthNear = 50000, depthFar = 10000;
    bool blend = true;  // add, source alpha, one minus source alpha
    bool scissor = true;
    // Scissor rectangle from (scissorX, scissorY) up to, not including, the end point.
    int scissorX = 0, scissorY = 0, scissorEndX = 480, scissorEndY = 272;
    bool alphaTest = true;  // greater than 0, mask 0xff
    bool depthTest = true;  // greater or equal
    bool frontFaceClockwise = true;
    bool texture = false;
    bool smoothShading = true;
    bool clipPlanes = true;
    bool fog = false;
};

class GeFrameDevice {
  public:
    using FinishCallback = void (*)(int signal, void* arg);

    virtual ~GeFrameDevice() = default;
    virtual void Init() = 0;
    // Starts a list: immediate (drawn as it is finished) or built for sending later.
    virtual void StartList(bool immediate, void* buffer, uint32_t size) = 0;
    // Ends the current list with a finish carrying `signal`; returns its size in bytes. The
    // finish callback receives the signal when the GE reaches it.
    virtual uint32_t FinishList(int signal) = 0;
    // Hands a list built before to the GE.
    virtual void SendList(void* buffer) = 0;
    // Waits until the list in flight / all drawing has finished.
    virtual void SyncList() = 0;
    virtual void SyncDraw() = 0;
    virtual void SetFinishCallback(FinishCallback cb, void* arg) = 0;

    // The draw buffer the buffer swaps work with (set once at start-up) ...
    virtual void DrawBuffer(int format, uint32_t offset, int width) = 0;
    // ... and the target of the list being built, which leaves the swap state alone.
    virtual void DrawBufferList(int format, uint32_t offset, int width) {
        DrawBuffer(format, offset, width);
    }
    virtual void DispBuffer(int width, int height, uint32_t offset, int bufferWidth) = 0;
    virtual void DepthBuffer(uint32_t offset, int width) = 0;
    virtual void ApplyState(const GeRenderState& state) = 0;
    // Clears the chosen buffers of the draw target (the fast clear when `fast`).
    virtual void Clear(uint32_t colour, uint32_t depth, uint32_t stencil, bool colourBuffer,
                       bool depthBuffer, bool stencilBuffer, bool fast) = 0;
    // Stencil test on with function, reference, mask; alpha test off.
    virtual void StencilTarget(int function, int reference, int mask) = 0;
    // Sets the scissor, offset and viewport of a sub-rectangle.
    virtual void SubRect(const GeRenderState& state) { ApplyState(state); }
    // Copies a rectangle of pixels between guest addresses (VRAM or main memory).
    virtual void CopyImage(int format, uint32_t source, int sourceStride, uint32_t destination,
                           int destinationStride, int width, int height) = 0;
    virtual void DisplayOn() = 0;
    // Swaps the frame buffers; returns the new current draw buffer offset.
    virtual uint32_t SwapBuffers() = 0;
    // Writes the data cache back before a list is sent.
    virtual void WritebackCache() {}

    virtual void WaitVblankStartCB() = 0;
    virtual uint32_t VblankCount() = 0;
    virtual uint64_t NowUs() = 0;
};
