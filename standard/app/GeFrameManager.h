#pragma once
// GeFrameManager: owns the GE for the program: the EDRAM layout of the two frame buffers, the
// depth buffer, the saved screen image and the lendable work area; the two display-list
// buffers; the default state of every list; frame pacing by vertical blanks (two a frame);
// frame timing; and the current 2D draw depth.
#include <cstdint>

#include "platform/base/Types.h"
#include "standard/app/GeFrameDevice.h"
#include "standard/core/MemoryManager.h"

class RenderTargetDevice;

class GeFrameManager {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr uint32_t kListSize = 220160;
    static constexpr uint32_t kImmediateListSize = 4384;

    GeFrameManager();
    virtual ~GeFrameManager();

    // `lists` is guest memory for two list buffers and the small list (ListMemorySize bytes).
    static uint32_t ListMemorySize() { return 2 * kListSize + kImmediateListSize; }
    void Init(GeFrameDevice* device, void* lists, int pixelFormat = 3);
    void Term();

    void BeginFrame();
    void EndUpdate();
    void BeginDraw();
    void EndDraw();
    void Present();

    void DrawSavedScreen();
    void SaveScreen();
    void WaitDrawIdle();
    void Sync();

    void SetDrawDepth(float depth) { drawDepth_ = depth; }
    float GetDrawDepth() const { return drawDepth_; }
    void StartSceneTimer();
    void AddSceneTimer();
    void SetSkipClear() { skipClear_ = 1; }
    void SetEndDrawCallback(void (*cb)(void*), void* arg) {
        endDrawCallback_ = cb;
        endDrawArg_ = arg;
    }

    bool BorrowWorkArea(int width, int height, int format, uint32_t* colour, uint32_t* depth,
                        int* stride);
    void ReturnWorkArea(uint32_t colour, uint32_t depth);

    // The 2D sprite batch (kept by the screen framework's shared batch): forget the last
    // texture and modes and mark it suspended; end the open primitive batch unless suspended.
    void ResetSpriteBatch();
    void SuspendSpriteBatch();
    // A system utility's drawing: finish the GE work in flight and suspend the batch; then reset.
    void BeginForeignDraw();
    void EndForeignDraw();

    // The stencil test on with the function, reference and mask, alpha test off (the stencil
    // scene's target).
    void SetStencilTarget(int function, int reference, int mask);
    void ClearDepthOnly();

    // Sub-rectangle helpers (scissor, offset, viewport state of a rectangle).
    static void ViewportForRect(GeRenderState* state, int x, int y, int width, int height);

    // Figures and state (reports, tests).
    uint32_t GetPacingTarget() const { return pacingTarget_; }
    uint32_t GetLastListSize() const { return lastListSize_; }
    uint64_t GetLastUpdateUs() const { return lastUpdateUs_; }
    uint64_t GetLastDrawUs() const { return lastDrawUs_; }
    uint32_t GetDrawTarget() const { return nextDrawTarget_; }
    bool InDraw() const { return inDraw_ != 0; }
    GeFrameDevice* Device() const { return device_; }
    uint64_t FramesPresented() const { return framesPresented_; }

  private:
    friend class GeRenderTargetDevice;
    static void OnFinish(int signal, void* arg);
    void TakeDrawSema();
    void ApplyDefaultState(int width, int height);

    GeFrameDevice* device_ = nullptr;
    uint32_t pacingTarget_ = 0;
    uint64_t frameStart_ = 0, frameStart2_ = 0, sceneTimerStart_ = 0, sceneTimerSum_ = 0,
             drawStart_ = 0;
    uint64_t updateUs_ = 0, drawUs_ = 0, geDoneUs_ = 0;
    uint64_t lastUpdateUs_ = 0, lastSceneUs_ = 0, lastDrawUs_ = 0, lastFrameDelta_ = 0;
    uint32_t lastListSize_ = 0;
    int inDraw_ = 0;
    int skipClear_ = 0;
    SceUID drawSema_ = 0;
    float drawDepth_ = -1.0f;
    int pixelFormat_ = 3;
    uint32_t currentDrawBuffer_ = 0;  // as returned by the last swap
    uint32_t nextDrawTarget_ = 0;     // the buffer the list being built draws into
    uint32_t frameBuffers_[2] = {0, 0x88000};
    int bufferWidth_ = 512;
    uint32_t depthBuffer_ = 0x110000;
    int depthWidth_ = 512;
    uint32_t workArea_ = 0x1dc000;
    uint32_t savedImage_ = 0x154000;
    uint32_t edramEnd_ = 0x200000;
    uint32_t lentColour_ = 0, lentDepth_ = 0;
    int lent_ = 0;
    void (*endDrawCallback_)(void*) = nullptr;
    void* endDrawArg_ = nullptr;
    uint8_t* lists_[2] = {};
    uint8_t* immediate_ = nullptr;
    int listIndex_ = 0;
    bool haveList_ = false;
    uint64_t framesPresented_ = 0;
    // The render-target operations' device over this manager (installed by Init).
    RenderTargetDevice* targets_ = nullptr;
};

// A capture area of GE memory for a frame of width x height in a format word (the work area,
// lent until GeCaptureFree): its colour and depth addresses and line width; false while it is
// lent or without a frame manager.
bool GeCaptureAlloc(GeFrameManager* ge, int32_t width, int32_t height, int32_t format,
                    uint32_t* colour, uint32_t* depth, int32_t* stride);
void GeCaptureFree(GeFrameManager* ge, uint32_t colour, uint32_t depth);
