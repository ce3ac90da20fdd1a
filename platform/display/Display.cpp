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
    // Stride and format of the last set, latched or not: both getters report them at once,
    // and an immediate set may not change them.
    int stride = 512;
    int format = PSP_DISPLAY_PIXEL_FORMAT_8888;
    // The blank (vertical-blank count) in which a blank wait last returned; 0 for none.
    uint64_t blankWaitedIn = 0;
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

// The blank wait: the first in a blank waits for the next one's start (0); further ones in
// that same blank return 1 at once.
int waitNextVblank(bool callbacks) {
    if (inVblank() && g_display.blankWaitedIn == host::vblankCount())
        return 1;
    if (const int r = waitVblank(callbacks))
        return r;
    g_display.blankWaitedIn = host::vblankCount();
    return 0;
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
    uint32_t first = 0, bytes = 0;
    const bool whole = b.addr != 0 && pictureRange(b.addr, b.width, b.format, first, bytes) &&
                       guest::isValid(first, bytes);
    if (b.addr != 0 && (b.width < v.width || !whole)) {
        // Rows closer than a line apart, going upwards, or partly outside guest memory: stage
        // them one line apart; a row the memory does not hold shows black.
        const size_t rowBytes = size_t(v.width) * size_t(bytesPerPixel(b.format));
        auto& staged = g_display.staged;
        staged.assign(rowBytes * size_t(v.height), 0);
        const int64_t step = int64_t{b.width} * bytesPerPixel(b.format);
        for (int y = 0; y < v.height; ++y) {
            const int64_t row = int64_t{b.addr} + y * step;
            if (row < 0 || row > int64_t{UINT32_MAX} ||
                !guest::isValid(static_cast<uint32_t>(row), static_cast<uint32_t>(rowBytes)))
                continue;
            std::memcpy(staged.data() + size_t(y) * rowBytes,
                        guest::toHost(static_cast<uint32_t>(row)), rowBytes);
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
    if (pixelFormat < 0 || pixelFormat > 3)
        return kErrorDisplayInvalidFormat;
    // The stride is a multiple of 64 up to 1024 either way; a picture needs one that is not 0.
    if ((bufferWidth % 64) != 0 || bufferWidth > 1024 || bufferWidth < -1024 ||
        (bufferWidth == 0 && topaddr != nullptr))
        return kErrorDisplayInvalidSize;
    if (topaddr != nullptr && (reinterpret_cast<uintptr_t>(topaddr) & 15) != 0)
        return kErrorDisplayInvalidPointer;
    // Only the address may change at once; stride and format change at a blank.
    DisplayState& d = g_display;
    if (sync == PSP_DISPLAY_SETBUF_IMMEDIATE &&
        (bufferWidth != d.stride || pixelFormat != d.format))
        return kErrorDisplayInvalidMode;
    // The picture starts in guest memory; rows the memory does not hold show black.
    if (topaddr != nullptr && !guest::contains(topaddr))
        return kErrorDisplayInvalidPointer;
    Buffer b;
    b.addr = topaddr != nullptr ? guest::toGuest(topaddr) : 0;
    b.width = bufferWidth;
    b.format = pixelFormat;
    d.stride = bufferWidth;
    d.format = pixelFormat;
    if (sync == PSP_DISPLAY_SETBUF_IMMEDIATE) {
        d.shown = b;
        d.hasPending = false;
    } else {
        d.pending = b;
        d.hasPending = true;
    }
    return 0;
}

int sceDisplayGetFrameBuf(void** topaddr, int* bufferWidth, int* pixelFormat, int sync) {
    const DisplayState& d = g_display;
    const Buffer& b = (sync == PSP_DISPLAY_SETBUF_NEXTFRAME && d.hasPending) ? d.pending : d.shown;
    if (topaddr)
        *topaddr = b.addr ? guest::toHost(b.addr) : nullptr;
    if (bufferWidth)
        *bufferWidth = d.stride;
    if (pixelFormat)
        *pixelFormat = d.format;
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

int sceDisplayWaitVblank() {
    return waitNextVblank(false);
}

int sceDisplayWaitVblankCB() {
    return waitNextVblank(true);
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
