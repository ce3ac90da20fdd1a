/*
 * Turns the frame device's and the 3D library's GE calls into calls of the sceGu library and the
 * display. Both classes write to the list StartList opened last, so drawing calls belong between
 * StartList and FinishList. Frame and depth buffers pass as offsets in pointer form, while images
 * and called lists pass as guest addresses that are turned into host pointers.
 */
#include "standard/app/GuFrameDevice.h"

#include <cstring>

#include "platform/display/Display.h"
#include "platform/ge/Gu.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

// One callback for the program, not one per device: the library hands back only an id, so the
// argument has to be kept here. A second SetFinishCallback replaces the first.
GeFrameDevice::FinishCallback gFinish = nullptr;
void* gFinishArg = nullptr;

void OnGuFinish(int id) {
    if (gFinish != nullptr) {
        gFinish(id, gFinishArg);
    }
}

// The result is an offset in a pointer's type, 0x44000 staying 0x44000; it must not be
// dereferenced.
const void* Vram(uint32_t offset) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

}  // namespace

void GuFrameDevice::Init() {
    sceGuInit();
}

void GuFrameDevice::StartList(bool immediate, void* buffer, uint32_t size) {
    sceGuStart(immediate ? GU_DIRECT : GU_SEND, buffer, static_cast<int>(size));
}

uint32_t GuFrameDevice::FinishList(int signal) {
    return static_cast<uint32_t>(sceGuFinishId(static_cast<unsigned int>(signal)));
}

void GuFrameDevice::SendList(void* buffer) {
    // Queued behind the lists the GE already has, so they run in the order they are sent.
    sceGuSendList(GU_TAIL, buffer, nullptr);
}

void GuFrameDevice::SyncList() {
    sceGuSync(1, 0);
}

void GuFrameDevice::SyncDraw() {
    sceGuSync(0, 0);
}

void GuFrameDevice::SetFinishCallback(FinishCallback cb, void* arg) {
    gFinish = cb;
    gFinishArg = arg;
    sceGuSetCallback(GU_CALLBACK_FINISH, cb != nullptr ? &OnGuFinish : nullptr);
}

void GuFrameDevice::DrawBuffer(int format, uint32_t offset, int width) {
    sceGuDrawBuffer(format, Vram(offset), width);
}

void GuFrameDevice::DrawBufferList(int format, uint32_t offset, int width) {
    sceGuDrawBufferList(format, Vram(offset), width);
}

void GuFrameDevice::DispBuffer(int width, int height, uint32_t offset, int bufferWidth) {
    sceGuDispBuffer(width, height, Vram(offset), bufferWidth);
}

void GuFrameDevice::DepthBuffer(uint32_t offset, int width) {
    sceGuDepthBuffer(Vram(offset), width);
}

// Writes all fields without comparing them to the last state, so these settings do not depend on
// earlier lists. The blend, alpha and depth functions are fixed; the fields only switch them on or
// off.
void GuFrameDevice::ApplyState(const GeRenderState& s) {
    sceGuViewport(s.viewportCentreX, s.viewportCentreY, s.width, s.height);
    sceGuOffset(static_cast<unsigned int>(s.offsetX), static_cast<unsigned int>(s.offsetY));
    sceGuDepthRange(s.depthNear, s.depthFar);
    sceGuSetStatus(GU_BLEND, s.blend ? 1 : 0);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuScissor(s.scissorX, s.scissorY, s.scissorEndX, s.scissorEndY);
    sceGuSetStatus(GU_SCISSOR_TEST, s.scissor ? 1 : 0);
    sceGuAlphaFunc(GU_GREATER, 0, 0xff);
    sceGuSetStatus(GU_ALPHA_TEST, s.alphaTest ? 1 : 0);
    // Nearer means a greater depth here (near 50000, far 10000 by default), so a depth buffer
    // cleared to 0 lets the first pixel drawn pass.
    sceGuDepthFunc(GU_GEQUAL);
    sceGuSetStatus(GU_DEPTH_TEST, s.depthTest ? 1 : 0);
    sceGuFrontFace(s.frontFaceClockwise ? GU_CW : GU_CCW);
    sceGuSetStatus(GU_TEXTURE_2D, s.texture ? 1 : 0);
    sceGuShadeModel(s.smoothShading ? GU_SMOOTH : GU_FLAT);
    sceGuSetStatus(GU_CLIP_PLANES, s.clipPlanes ? 1 : 0);
    sceGuSetStatus(GU_FOG, s.fog ? 1 : 0);
}

void GuFrameDevice::Clear(uint32_t colour, uint32_t depth, uint32_t stencil, bool colourBuffer,
                          bool depthBuffer, bool stencilBuffer, bool fast) {
    sceGuClearColor(colour);
    sceGuClearDepth(depth);
    sceGuClearStencil(stencil);
    const int flags = (colourBuffer ? GU_COLOR_BUFFER_BIT : 0) |
                      (depthBuffer ? GU_DEPTH_BUFFER_BIT : 0) |
                      (stencilBuffer ? GU_STENCIL_BUFFER_BIT : 0) | (fast ? GU_FAST_CLEAR_BIT : 0);
    sceGuClear(flags);
}

void GuFrameDevice::StencilTarget(int function, int reference, int mask) {
    sceGuEnable(GU_STENCIL_TEST);
    sceGuStencilFunc(function, reference, mask);
    sceGuDisable(GU_ALPHA_TEST);
}

void GuFrameDevice::CopyImage(int format, uint32_t source, int sourceStride, uint32_t destination,
                              int destinationStride, int width, int height) {
    // If either address fails the check, the copy is dropped without a report.
    if (!guest::isValid(source) || !guest::isValid(destination)) {
        return;
    }
    sceGuCopyImage(format & 3, 0, 0, width, height, sourceStride, guest::toHost(source), 0, 0,
                   destinationStride, guest::toHost(destination));
}

void GuFrameDevice::DisplayOn() {
    sceGuDisplay(1);
}

uint32_t GuFrameDevice::SwapBuffers() {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sceGuSwapBuffers()));
}

// The CB form also lets the thread's pending callbacks run while it waits, so Present is a point
// where they can fire.
void GuFrameDevice::WaitVblankStartCB() {
    sceDisplayWaitVblankStartCB();
}

uint32_t GuFrameDevice::VblankCount() {
    return sceDisplayGetVcount();
}

uint64_t GuFrameDevice::NowUs() {
    return sceKernelGetSystemTimeWide();
}

void GuGeSink::Command(uint8_t command, uint32_t argument) {
    sceGuSendCommandi(command, static_cast<int>(argument));
}

void GuGeSink::BoneMatrix(uint32_t index, const WqMatrix& m) {
    ScePspFMatrix4 g;
    std::memcpy(&g, m.m, sizeof g);
    sceGuBoneMatrix(index, &g);
}

// In an immediate list the GE stops at the stall address; moving it up lets the GE run what has
// been written so far.
void GuGeSink::UpdateStall() {
    sceGuUpdateStallAddr();
}

// The GE reads memory, not the CPU's cache, so data just written has to be written back before a
// draw uses it.
void GuGeSink::WritebackRange(const void* p, uint32_t size) {
    sceKernelDcacheWritebackRange(p, size);
}

void GuGeSink::CallList(uint32_t address) {
    sceGuCallList(guest::toHost(address));
}

void GuGeSink::SetState(int state, bool on) {
    sceGuSetStatus(state, on ? 1 : 0);
}

// The block lies inside the current list, so it is not freed and lasts only until that list buffer
// is started again.
void* GuGeSink::AllocListMemory(uint32_t size) {
    return sceGuGetMemory(static_cast<int>(size));
}

void GuGeSink::DrawArray(int primitive, uint32_t vertexType, int count, const void* vertices) {
    sceGuDrawArray(primitive, static_cast<int>(vertexType), count, nullptr, vertices);
}

void GuGeSink::DrawIndexed(int primitive, uint32_t vertexType, int count, const void* indices,
                           const void* vertices) {
    sceGuDrawArray(primitive, static_cast<int>(vertexType), count, indices, vertices);
}

void GuGeSink::LoadMatrix(int which, const WqMatrix& m) {
    ScePspFMatrix4 g;
    // The whole matrix is copied byte for byte, so a size difference must stop the build.
    static_assert(sizeof g == sizeof m);
    std::memcpy(&g, &m, sizeof g);
    sceGuSetMatrix(which, &g);
}
