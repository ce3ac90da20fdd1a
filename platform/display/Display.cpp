#include "platform/display/Display.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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
    int width = 512;    // stride in pixels: a multiple of 64, also 0 or negative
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
    // The picture of a buffer whose stride is below the width, copied into rows of `kWidth`.
    std::vector<uint8_t> staged;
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

int waitVblanks(int count, bool callbacks) {
    if (count < 1)
        return kErrorDisplayInvalidValue;
    for (int i = 0; i < count; ++i) {
        if (const int r = waitVblank(callbacks))
            return r;
    }
    return 0;
}

// Guest address range [first, first + bytes) that a picture at `top` with `stride` covers.
bool pictureRange(uint32_t top, int stride, int format, uint32_t& first, uint32_t& bytes) {
    const int64_t bpp = bytesPerPixel(format);
    const int64_t lastRow = int64_t{kHeight - 1} * stride * bpp;
    const int64_t lo = int64_t{top} + std::min<int64_t>(0, lastRow);
    const int64_t hi = int64_t{top} + std::max<int64_t>(0, lastRow) + kWidth * bpp;
    if (lo < 0 || hi > int64_t{UINT32_MAX})
        return false;
    first = static_cast<uint32_t>(lo);
    bytes = static_cast<uint32_t>(hi - lo);
    return true;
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
    const Buffer& b = g_display.shown;
    v.width = g_display.width;
    v.height = g_display.height;
    v.stride = b.width;
    v.format = b.format;
    v.pixels = b.addr ? guest::toHost(b.addr) : nullptr;
    if (b.addr != 0 && b.width < v.width) {
        // Rows closer than a line apart, or going upwards: stage them one line apart.
        const size_t rowBytes = size_t(v.width) * size_t(bytesPerPixel(b.format));
        auto& staged = g_display.staged;
        staged.resize(rowBytes * size_t(v.height));
        const int64_t step = int64_t{b.width} * bytesPerPixel(b.format);
        for (int y = 0; y < v.height; ++y) {
            const uint32_t row = static_cast<uint32_t>(int64_t{b.addr} + y * step);
            std::memcpy(staged.data() + size_t(y) * rowBytes, guest::toHost(row), rowBytes);
        }
        v.pixels = staged.data();
        v.stride = v.width;
    }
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
    // The new mode takes effect at the next vertical blank.
    if (host::onGuestThread())
        waitVblank(false);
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
    // Turning the picture off keeps the stride and the format.
    Buffer b = g_display.hasPending ? g_display.pending : g_display.shown;
    b.addr = 0;
    if (topaddr != nullptr) {
        if (pixelFormat < 0 || pixelFormat > 3)
            return kErrorDisplayInvalidFormat;
        if ((bufferWidth % 64) != 0 || bufferWidth > 1024 || bufferWidth < -1024)
            return kErrorDisplayInvalidSize;
        if ((reinterpret_cast<uintptr_t>(topaddr) & 15) != 0)
            return kErrorDisplayInvalidPointer;
        // Only the address may change at once; stride and format change at a blank.
        if (sync == PSP_DISPLAY_SETBUF_IMMEDIATE &&
            (bufferWidth != g_display.shown.width || pixelFormat != g_display.shown.format))
            return kErrorDisplayInvalidMode;
        // The whole picture must lie in guest memory; the display reads it every frame.
        if (!guest::contains(topaddr))
            return kErrorDisplayInvalidPointer;
        uint32_t first = 0, bytes = 0;
        const uint32_t top = guest::toGuest(topaddr);
        if (!pictureRange(top, bufferWidth, pixelFormat, first, bytes) ||
            !guest::isValid(first, bytes))
            return kErrorDisplayInvalidPointer;
        b.addr = top;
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
        *bufferWidth = b.width;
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

int sceDisplayWaitVblankStartMulti(int vblanks) {
    return waitVblanks(vblanks, false);
}

int sceDisplayWaitVblankStartMultiCB(int vblanks) {
    return waitVblanks(vblanks, true);
}

// Inside the blanking period these return 1 at once.
int sceDisplayWaitVblank() {
    if (inVblank())
        return 1;
    return waitVblank(false);
}

int sceDisplayWaitVblankCB() {
    if (inVblank())
        return 1;
    return waitVblank(true);
}

float sceDisplayGetFramePerSec() {
    return 59.940060f;
}

unsigned int sceDisplayGetVcount() {
    return static_cast<unsigned int>(host::vblankCount());
}

int sceDisplayIsVblank() {
    return inVblank() ? 1 : 0;
}
