#include "platform/display/Display.h"

#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 272;
// Of the 286 lines of a frame, the last 14 are the vertical blank.
constexpr double kVblankLengthUs = host::kVblankPeriodUs * 14.0 / 286.0;
// Vertical blanks after the exit callback before the run is stopped anyway.
constexpr uint64_t kExitGraceVblanks = 300;

struct Buffer {
    uint32_t addr = 0;  // guest address, 0: none
    int width = 512;
    int format = PSP_DISPLAY_PIXEL_FORMAT_8888;
};

struct DisplayState {
    uint64_t generation = 0;
    int mode = 0;
    int width = kWidth;
    int height = kHeight;
    Buffer shown;
    Buffer pending;
    bool hasPending = false;
    uint64_t presented = 0;
    uint64_t lastVblankUs = 0;
    bool sawVblank = false;
    uint64_t exitNotifiedAt = 0;
} g_display;

host::WaitQueue& vblankWaiters() {
    static host::WaitQueue queue;
    return queue;
}

int bytesPerPixel(int format) {
    return format == PSP_DISPLAY_PIXEL_FORMAT_8888 ? 4 : 2;
}

void onVblank(uint64_t vcount) {
    DisplayState& d = g_display;
    d.lastVblankUs = host::nowUs();
    d.sawVblank = true;
    if (d.hasPending) {
        d.shown = d.pending;
        d.hasPending = false;
    }
    host::Backend& out = host::backend();
    out.presentFrame(++d.presented, host::displayedFrame());
    vblankWaiters().wakeAll();

    const auto& frames = host::options().frames;
    if (frames && d.presented >= *frames)
        host::requestStop();
    // A closed window asks the game to quit through its exit callback, or stops the run.
    if (!out.running()) {
        if (d.exitNotifiedAt == 0) {
            d.exitNotifiedAt = vcount;
            if (!host::notifyExitCallback())
                host::requestStop();
        } else if (vcount - d.exitNotifiedAt > kExitGraceVblanks) {
            host::requestStop();
        }
    }
}

bool inVblank() {
    return g_display.sawVblank && double(host::nowUs() - g_display.lastVblankUs) < kVblankLengthUs;
}

int waitVblank(bool callbacks) {
    if (!host::onGuestThread())
        return kErrorIllegalContext;
    return vblankWaiters().wait(std::nullopt, callbacks);
}

}  // namespace

namespace host {

void startDisplay() {
    const uint64_t generation = g_display.generation + 1;
    g_display = DisplayState{};
    g_display.generation = generation;
    addVblankListener([generation](uint64_t vcount) {
        if (g_display.generation == generation)
            onVblank(vcount);
    });
}

uint64_t presentedFrames() {
    return g_display.presented;
}

FrameView displayedFrame() {
    FrameView v;
    v.width = g_display.width;
    v.height = g_display.height;
    v.stride = g_display.shown.width;
    v.format = g_display.shown.format;
    v.pixels = g_display.shown.addr ? guest::toHost(g_display.shown.addr) : nullptr;
    return v;
}

}  // namespace host

int sceDisplaySetMode(int mode, int width, int height) {
    if (mode != 0)
        return kErrorDisplayInvalidMode;
    if (width != kWidth || height != kHeight)
        return kErrorDisplayInvalidSize;
    g_display.mode = mode;
    g_display.width = width;
    g_display.height = height;
    return 0;
}

int sceDisplayGetMode(int* mode, int* width, int* height) {
    if (mode)
        *mode = g_display.mode;
    if (width)
        *width = g_display.width;
    if (height)
        *height = g_display.height;
    return 0;
}

int sceDisplaySetFrameBuf(void* topaddr, int bufferWidth, int pixelFormat, int sync) {
    if (sync != PSP_DISPLAY_SETBUF_IMMEDIATE && sync != PSP_DISPLAY_SETBUF_NEXTFRAME)
        return kErrorDisplayInvalidMode;
    Buffer b;
    if (topaddr != nullptr) {
        if (pixelFormat < 0 || pixelFormat > 3)
            return kErrorDisplayInvalidFormat;
        if (bufferWidth < kWidth || bufferWidth > 1024 || (bufferWidth % 64) != 0)
            return kErrorDisplayInvalidSize;
        // The whole picture must lie in guest memory; the display reads it every frame.
        const size_t bytes =
            size_t(bufferWidth) * size_t(kHeight - 1) * bytesPerPixel(pixelFormat) +
            size_t(kWidth) * bytesPerPixel(pixelFormat);
        if (!guest::contains(topaddr, bytes))
            return kErrorDisplayInvalidPointer;
        b.addr = guest::toGuest(topaddr);
        b.width = bufferWidth;
        b.format = pixelFormat;
    }
    if (sync == PSP_DISPLAY_SETBUF_IMMEDIATE) {
        g_display.shown = b;
        g_display.hasPending = false;
    } else {
        g_display.pending = b;
        g_display.hasPending = true;
    }
    return 0;
}

int sceDisplayGetFrameBuf(void** topaddr, int* bufferWidth, int* pixelFormat, int sync) {
    const Buffer& b = (sync == PSP_DISPLAY_SETBUF_NEXTFRAME && g_display.hasPending)
                          ? g_display.pending
                          : g_display.shown;
    if (topaddr)
        *topaddr = b.addr ? guest::toHost(b.addr) : nullptr;
    if (bufferWidth)
        *bufferWidth = b.addr ? b.width : 0;
    if (pixelFormat)
        *pixelFormat = b.format;
    return 0;
}

int sceDisplayWaitVblankStart() {
    return waitVblank(false);
}

int sceDisplayWaitVblankStartCB() {
    return waitVblank(true);
}

int sceDisplayWaitVblank() {
    if (inVblank())
        return 0;
    return waitVblank(false);
}

int sceDisplayWaitVblankCB() {
    if (inVblank())
        return 0;
    return waitVblank(true);
}

unsigned int sceDisplayGetVcount() {
    return static_cast<unsigned int>(host::vblankCount());
}

int sceDisplayIsVblank() {
    return inVblank() ? 1 : 0;
}
