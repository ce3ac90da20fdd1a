/*
 * Runs the GE one frame behind the program. BeginFrame sends the list built in the frame before,
 * BeginDraw and EndDraw build the next one in the other list buffer, and Present waits for the
 * drawing, paces by vertical blanks and swaps. BeginDraw aims at the buffer that is not current,
 * because its list runs only after the next swap. Finishes with signal 1 reach OnFinish, which
 * raises the semaphore that BeginFrame, SaveScreen and WaitDrawIdle take.
 */
#include "standard/app/GeFrameManager.h"

#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/SceneManager.h"
#include "standard/app/SmallUtilities.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/RenderTarget.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqLibrary.h"

namespace {

constexpr uint32_t kVram = 0x04000000;

// The mask drops bit 15 and above, so 0x8003 counts as format 3 with 4 bytes. An unknown format
// gives 0, which BorrowWorkArea answers with a refusal.
int BytesPerPixel(int format) {
    const int f = format & 0x7fff;
    if (f == 3) {
        return 4;
    }
    if (f >= 0 && f <= 2) {
        return 2;
    }
    return 0;
}

}  // namespace

// The frame manager's GE work for the render-target operations of the system services.
class GeRenderTargetDevice : public RenderTargetDevice {
  public:
    explicit GeRenderTargetDevice(GeFrameManager* ge) : ge_(ge) {}
    void SetDrawBuffer(int32_t format, uint32_t address, int32_t width) override {
        ge_->device_->DrawBufferList(format & 0xff, address, width);
    }
    void SetDepthBuffer(uint32_t address, int32_t width) override {
        ge_->device_->DepthBuffer(address, width);
    }
    void Clear(uint32_t colour, uint32_t stencil, uint32_t depth, uint32_t flags) override {
        // The device takes depth before stencil, the reverse of this call. Flag bits: 1 colour, 2
        // stencil, 4 depth, 0x10 fast; 0x15 is a fast clear of colour and depth that keeps the
        // stencil.
        ge_->device_->Clear(colour, depth, stencil, (flags & 1) != 0, (flags & 4) != 0,
                            (flags & 2) != 0, (flags & 0x10) != 0);
    }
    void ApplyDefaultState(int32_t width, int32_t height) override {
        ge_->ApplyDefaultState(width, height);
    }
    void FrameTarget(int32_t* format, uint32_t* colour, int32_t* width, uint32_t* depth,
                     int32_t* depthWidth) override {
        *format = ge_->pixelFormat_;
        *colour = ge_->nextDrawTarget_;
        *width = ge_->bufferWidth_;
        *depth = ge_->depthBuffer_;
        *depthWidth = ge_->depthWidth_;
    }
    void CopyImage(const ImageCopy& c) override {
        const uint32_t bytes = c.format == 3 ? 4 : 2;
        ge_->device_->CopyImage(
            static_cast<int>(c.format), c.source + (c.sourceY * c.sourceWidth + c.sourceX) * bytes,
            static_cast<int>(c.sourceWidth),
            c.destination + (c.destinationY * c.destinationWidth + c.destinationX) * bytes,
            static_cast<int>(c.destinationWidth), static_cast<int>(c.width),
            static_cast<int>(c.height));
    }
    uint32_t EdramBase() const override { return kVram; }

  private:
    GeFrameManager* ge_;
};

GeFrameManager::GeFrameManager() = default;

GeFrameManager::~GeFrameManager() {
    Term();
    if (RenderTargetGetDevice() == targets_) {
        RenderTargetSetDevice(nullptr);
    }
    delete targets_;
}

void GeFrameManager::OnFinish(int signal, void* arg) {
    auto* self = static_cast<GeFrameManager*>(arg);
    // Lists finished with 0, as in Init and SaveScreen, must not add a count, or a later take
    // would pass before its list is done.
    if (signal != 1 || self == nullptr) {
        return;
    }
    if (self->drawSema_ > 0) {
        sceKernelSignalSema(self->drawSema_, 1);
    }
    if (self->device_ != nullptr) {
        self->geDoneUs_ = self->device_->NowUs() - self->frameStart_;
    }
}

void GeFrameManager::TakeDrawSema() {
    if (drawSema_ > 0) {
        sceKernelWaitSema(drawSema_, 1, nullptr);
    }
}

void GeFrameManager::ApplyDefaultState(int width, int height) {
    GeRenderState st;
    st.width = width;
    st.height = height;
    st.offsetX = 2048 - width / 2;
    st.offsetY = 2048 - height / 2;
    st.scissorEndX = width;
    st.scissorEndY = height;
    device_->ApplyState(st);
}

void GeFrameManager::Init(GeFrameDevice* device, void* lists, int pixelFormat) {
    device_ = device;
    if (targets_ == nullptr) {
        targets_ = new GeRenderTargetDevice(this);
    }
    RenderTargetSetDevice(targets_);
    auto* base = static_cast<uint8_t*>(lists);
    lists_[0] = base;
    lists_[1] = base + kListSize;
    immediate_ = base + 2 * kListSize;
    pixelFormat_ = pixelFormat;
    // With 2 bytes a pixel, a buffer of 512 x 272 takes 0x44000 bytes, half of what the field
    // defaults allow for. Everything moves down, and the work area grows from 0x24000 to 0xf0000
    // bytes.
    if (pixelFormat_ >= 0 && pixelFormat_ <= 2) {
        frameBuffers_[0] = 0;
        frameBuffers_[1] = 0x44000;
        depthBuffer_ = 0x88000;
        savedImage_ = 0xcc000;
        workArea_ = 0x110000;
    }
    device_->Init();
    device_->StartList(true, immediate_, kImmediateListSize);
    device_->DrawBuffer(pixelFormat_, frameBuffers_[0], bufferWidth_);
    device_->DispBuffer(480, 272, frameBuffers_[1], bufferWidth_);
    device_->DepthBuffer(depthBuffer_, depthWidth_);
    currentDrawBuffer_ = frameBuffers_[0];
    nextDrawTarget_ = frameBuffers_[0];
    ApplyDefaultState(480, 272);
    sceKernelChangeCurrentThreadAttr(0, PSP_THREAD_ATTR_VFPU);
    if (WqGeSink* sink = wqGetGeSink()) {
        WqMatrix identity;
        wqMatIdentity(&identity);
        for (int which = 0; which < 4; ++which) {
            sink->LoadMatrix(which, identity);
        }
    }
    const int size[2] = {480, 272};
    wqInitScreen(size);
    WqMatrix proj;
    wqMatPerspective(&proj, 8192, 1.7647059f, 1.0f, 10000.0f);
    wqSetProjection(&proj, 0);
    wqInitLights();
    // Light 0: a white directional light shining down the view axis.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float down[3] = {0.0f, 0.0f, -1.0f};
    WqLightDesc light{};
    wqMakeLightDesc(&light, white, 1.0f, down);
    wqSetLightFromDesc(0, &light, kWqLightDirectional);
    wqSetLightEnable(0, 1);
    wqSetDefaultLights(0.2f, 0.2f, 0.2f);
    device_->Clear(0, 0, 0, true, true, true, false);
    device_->DisplayOn();
    device_->FinishList(0);
    device_->SyncDraw();
    // Starts at 1 of at most 2: the first frame's clear raises it to 2 and its take leaves 1. The
    // second frame's take uses that one at once, and the third waits until the second's list has
    // signalled.
    drawSema_ = sceKernelCreateSema("GEDraw", 0, 1, 2, nullptr);
    device_->SetFinishCallback(&GeFrameManager::OnFinish, this);
    pacingTarget_ = 0;
    haveList_ = false;
}

// May run twice, as when the destructor follows an explicit call: the zeroed semaphore and device
// make the second pass do nothing.
void GeFrameManager::Term() {
    if (drawSema_ > 0) {
        sceKernelDeleteSema(drawSema_);
    }
    drawSema_ = 0;
    if (device_ != nullptr) {
        device_->SetFinishCallback(nullptr, nullptr);
    }
    device_ = nullptr;
}

void GeFrameManager::BeginFrame() {
    if (!haveList_) {
        // The first frame's clear finishes with signal 1 like every frame list, so "GEDraw"
        // runs one ahead: each frame's take waits only for the list of the frame before.
        device_->StartList(true, immediate_, kImmediateListSize);
        device_->Clear(0, 0, 0, true, true, true, false);
        device_->FinishList(1);
    } else {
        device_->WritebackCache();
        // listIndex_ still names the list EndDraw finished last. BeginDraw flips it afterwards, so
        // the CPU builds in the buffer that was not just sent.
        device_->SendList(lists_[listIndex_]);
    }
    frameStart2_ = frameStart_;
    frameStart_ = device_->NowUs();
    TakeDrawSema();
}

void GeFrameManager::EndUpdate() {
    updateUs_ = device_->NowUs() - frameStart_;
}

void GeFrameManager::BeginDraw() {
    listIndex_ ^= 1;
    device_->StartList(false, lists_[listIndex_], kListSize);
    haveList_ = true;
    nextDrawTarget_ = currentDrawBuffer_ == frameBuffers_[0] ? frameBuffers_[1] : frameBuffers_[0];
    device_->DrawBufferList(pixelFormat_, nextDrawTarget_, bufferWidth_);
    device_->DepthBuffer(depthBuffer_, depthWidth_);
    if (skipClear_ == 0) {
        device_->Clear(0, 0, 0, true, true, true, true);
    }
    skipClear_ = 0;
    ApplyDefaultState(480, 272);
    drawStart_ = device_->NowUs();
    inDraw_ = 1;
}

void GeFrameManager::EndDraw() {
    inDraw_ = 0;
    if (endDrawCallback_ != nullptr) {
        // Cleared before the call, so a callback may register another for the next EndDraw. It
        // runs before the finish, so its GE commands still go into this list.
        void (*cb)(void*) = endDrawCallback_;
        endDrawCallback_ = nullptr;
        cb(endDrawArg_);
    }
    lastListSize_ = device_->FinishList(1);
    drawUs_ = device_->NowUs() - drawStart_;
}

void GeFrameManager::Present() {
    // The swap below must not show a buffer the GE is still drawing.
    device_->SyncDraw();
    lastUpdateUs_ = updateUs_;
    lastSceneUs_ = sceneTimerSum_;
    // The scene time can exceed the draw time; the unsigned difference would wrap, so it stops at
    // 0.
    lastDrawUs_ = drawUs_ > sceneTimerSum_ ? drawUs_ - sceneTimerSum_ : 0;
    lastFrameDelta_ = frameStart_ - frameStart2_;
    sceneTimerSum_ = 0;
    device_->WaitVblankStartCB();
    // At least one blank is always waited for. After a swap at count 100 with 2 blanks a frame the
    // target is 102; a frame that comes late, at 105, waits for one blank only, and the next
    // target counts from there.
    while (pacingTarget_ > 0 && device_->VblankCount() < pacingTarget_) {
        device_->WaitVblankStartCB();
    }
    const int32_t fpt = gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2;
    pacingTarget_ = device_->VblankCount() + static_cast<uint32_t>(fpt);
    currentDrawBuffer_ = device_->SwapBuffers();
    ++framesPresented_;
}

void GeFrameManager::DrawSavedScreen() {
    device_->CopyImage(pixelFormat_, kVram + savedImage_, bufferWidth_, kVram + nextDrawTarget_,
                       bufferWidth_, 480, 272);
}

void GeFrameManager::SaveScreen() {
    // Holding the count means the list sent last has finished, so its picture is whole. The count
    // is given back below, since this list finishes with 0.
    TakeDrawSema();
    device_->StartList(true, immediate_, kImmediateListSize);
    device_->CopyImage(pixelFormat_, kVram + currentDrawBuffer_, bufferWidth_, kVram + savedImage_,
                       bufferWidth_, 480, 272);
    device_->FinishList(0);
    device_->SyncDraw();
    if (drawSema_ > 0) {
        sceKernelSignalSema(drawSema_, 1);
    }
}

// Takes and gives back: it waits for the list in flight but leaves the count as it was for the
// next BeginFrame.
void GeFrameManager::WaitDrawIdle() {
    TakeDrawSema();
    if (drawSema_ > 0) {
        sceKernelSignalSema(drawSema_, 1);
    }
}

void GeFrameManager::Sync() {
    device_->SyncDraw();
}

void GeFrameManager::StartSceneTimer() {
    if (device_ != nullptr) {
        sceneTimerStart_ = device_->NowUs();
    }
}

// Adds the time since the last StartSceneTimer, so several timed stretches in a frame sum up until
// Present takes the total and zeroes it.
void GeFrameManager::AddSceneTimer() {
    if (device_ != nullptr) {
        sceneTimerSum_ += device_->NowUs() - sceneTimerStart_;
    }
}

// Lends the one work area: colour lines first, then 2-byte depth lines of the same power-of-two
// width. A 100 x 64 capture in format 3 from 0x1dc000 has 128 pixels a line, depth at 0x1e4000 and
// its end at 0x1e8000, which fits. A 480 x 272 one from there would pass 0x200000 and is refused.
// On false the outputs stay untouched.
bool GeFrameManager::BorrowWorkArea(int width, int height, int format, uint32_t* colour,
                                    uint32_t* depth, int* stride) {
    const int bpp = BytesPerPixel(format);
    if (lent_ != 0 || bpp == 0 || width <= 0 || height <= 0) {
        return false;
    }
    const uint32_t s = NextPowerOfTwo(static_cast<uint32_t>(width));
    const uint32_t c = (workArea_ + 0x3fff) & ~0x3fffu;
    const uint32_t d = c + s * static_cast<uint32_t>(height) * static_cast<uint32_t>(bpp);
    const uint32_t end = d + s * static_cast<uint32_t>(height) * 2;
    if (end > edramEnd_) {
        return false;
    }
    lent_ = 1;
    lentColour_ = c;
    lentDepth_ = d;
    *colour = c;
    *depth = d;
    *stride = static_cast<int>(s);
    return true;
}

void GeFrameManager::ReturnWorkArea(uint32_t colour, uint32_t depth) {
    // Both addresses must match the loan; a stale or repeated return changes nothing.
    if (lent_ != 0 && colour == lentColour_ && depth == lentDepth_) {
        lent_ = 0;
        lentColour_ = lentDepth_ = 0;
    }
}

void GeFrameManager::ResetSpriteBatch() {
    SharedSpriteBatch().Reset();
}

void GeFrameManager::SuspendSpriteBatch() {
    SharedSpriteBatch().Suspend();
}

void GeFrameManager::BeginForeignDraw() {
    Sync();
    SuspendSpriteBatch();
}

void GeFrameManager::EndForeignDraw() {
    ResetSpriteBatch();
}

void GeFrameManager::SetStencilTarget(int function, int reference, int mask) {
    device_->StencilTarget(function, reference, mask);
}

void GeFrameManager::ClearDepthOnly() {
    device_->Clear(0, 0, 0, false, true, false, false);
}

// x and y are the centre of the rectangle. An odd size gives the spare pixel to the far side: x
// 50, width 101 covers 0 up to 101. Edges below 0 stop there: x 20, width 100 covers 0 up to 70.
void GeFrameManager::ViewportForRect(GeRenderState* st, int x, int y, int width, int height) {
    st->width = width;
    st->height = height;
    st->viewportCentreX = 2048;
    st->viewportCentreY = 2048;
    st->offsetX = 2048 - x;
    st->offsetY = 2048 - y;
    st->scissorX = x - width / 2 > 0 ? x - width / 2 : 0;
    st->scissorY = y - height / 2 > 0 ? y - height / 2 : 0;
    st->scissorEndX = x + (width - width / 2) > 0 ? x + (width - width / 2) : 0;
    st->scissorEndY = y + (height - height / 2) > 0 ? y + (height - height / 2) : 0;
}

bool GeCaptureAlloc(GeFrameManager* ge, int32_t width, int32_t height, int32_t format,
                    uint32_t* colour, uint32_t* depth, int32_t* stride) {
    int s = 0;
    if (ge == nullptr || !ge->BorrowWorkArea(width, height, format, colour, depth, &s)) {
        return false;
    }
    *stride = s;
    return true;
}

void GeCaptureFree(GeFrameManager* ge, uint32_t colour, uint32_t depth) {
    if (ge != nullptr) {
        ge->ReturnWorkArea(colour, depth);
    }
}
