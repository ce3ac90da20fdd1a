// The GE behind the list queue: lists run between guest threads, stall addresses, signals,
// pauses, head and tail queueing, draw and list syncs, and callbacks that wake threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ge/tests/GeTestUtil.h"
#include "platform/kernel/Kernel.h"

using namespace getest;
using host::Rgba;

namespace {

// onFinish signals this for finish id 1, so a test using that id creates it before its list can
// run.
SceUID g_sema = -1;
std::vector<std::string> g_events;
std::vector<int> g_peeks;      // what a draw-sync peek reads inside each handler
int g_listId = -1;             // the list whose state the handlers read
std::vector<int> g_listPeeks;  // what a list-sync peek of it reads inside each handler

// Called at a list's FINISH with its id, which is 0 after a plain sceGuFinish. It peeks because a
// handler must not wait. One push per call keeps g_peeks in step with g_events. The semaphore
// comes last, so a woken thread finds the records complete.
void onFinish(int id) {
    g_events.push_back("finish " + std::to_string(id));
    g_peeks.push_back(sceGeDrawSync(PSP_GE_SYNC_PEEK));
    if (g_listId > 0)
        g_listPeeks.push_back(sceGeListSync(g_listId, PSP_GE_SYNC_PEEK));
    if (id == 1)
        sceKernelSignalSema(g_sema, 1);
}
void onSignal(int id) {
    g_events.push_back("signal " + std::to_string(id));
    g_peeks.push_back(sceGeDrawSync(PSP_GE_SYNC_PEEK));
    if (g_listId > 0)
        g_listPeeks.push_back(sceGeListSync(g_listId, PSP_GE_SYNC_PEEK));
}

// A test starts a guest thread that records and sends lists, then runScheduler drives the thread
// and the GE. The GE gets to run when the thread delays, waits or syncs, so a state checked right
// after a send is still the queued one. A wait that nothing ends would keep the scheduler from
// reporting AllThreadsEnded.
class GeQueue : public GeFixture {
  protected:
    // The records are globals and outlive a test, so they are emptied here; a semaphore id from
    // before the kernel reset means nothing afterwards.
    void SetUp() override {
        host::resetKernel();
        GeFixture::SetUp();
        g_events.clear();
        g_peeks.clear();
        g_listPeeks.clear();
        g_listId = -1;
        g_sema = -1;
        sceGuSetCallback(GU_CALLBACK_FINISH, onFinish);
        sceGuSetCallback(GU_CALLBACK_SIGNAL, onSignal);
    }
    // Records a list at `addr` that draws a sprite and ends with FINISH `id`.
    void record(uint32_t addr, int x, uint32_t colour, int finishId, int signal = -1) {
        // GU_SEND just records; the GE sees the list once it is sent or enqueued. Lists of one
        // test lie 0x10000 apart to avoid overwriting each other.
        sceGuStart(GU_SEND, guest::toHost(addr), 0x10000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        if (signal >= 0)
            sceGuSignal(GU_BEHAVIOR_CONTINUE, signal);
        sprite2D(x, 0, x + 4, 4, colour);
        sceGuFinishId(unsigned(finishId));
    }
};

TEST_F(GeQueue, FinishCallbackGivesASemaphore) {
    host::startGuestThread("main", [this] {
        g_sema = sceKernelCreateSema("GEDraw", 0, 0, 2, nullptr);
        record(kListAddr, 0, rgba(255, 0, 0), 1);
        EXPECT_GT(sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr), 0);
        EXPECT_EQ(pixel(1, 1).r, 0);  // nothing drawn until the thread lets the GE run
        // Blocking here lets the GE run, and the finish handler then wakes the thread. With a
        // finish id other than 1 the handler would not signal and the wait would not end.
        EXPECT_EQ(sceKernelWaitSema(g_sema, 1, nullptr), 0);
        EXPECT_EQ(pixel(1, 1).r, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"finish 1"}));
}

// The sync speaks for the list last sent. The first call finds it queued because the thread has
// not yet given way; the second gives way until it is done.
TEST_F(GeQueue, GuSyncWaitsForTheLastSentList) {
    host::startGuestThread("main", [this] {
        record(kListAddr, 0, rgba(0, 0, 255), 2);
        sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr);
        EXPECT_EQ(sceGuSync(GU_SYNC_LIST, GU_SYNC_NOWAIT), PSP_GE_LIST_QUEUED);
        EXPECT_EQ(sceGuSync(GU_SYNC_LIST, GU_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(1, 1).b, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// With GU_DIRECT the list is queued at sceGuStart and runs while it is written, up to the stall
// address. GU calls move that address but raw words do not, so words put in by hand show whether
// the GE stops there.
TEST_F(GeQueue, StallAddressHoldsAnImmediateList) {
    host::startGuestThread("main", [this] {
        sceGuStart(GU_DIRECT, guest::toHost(kListAddr), 0x10000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        uint32_t* held = sceGuGetListPointer();
        // Raw words written behind the stall address are not run until it moves.
        auto* v = alloc<Vtx2D>(2);
        v[0] = {rgba(0, 255, 0), 0, 0, 0, 0};
        v[1] = {rgba(0, 255, 0), 4, 4, 0, 0};
        // An address takes two commands: BASE carries the top eight bits, VADDR the low 24. For
        // 0x08C12340 these are 0x080000 and 0xC12340. BASE goes first because VADDR is completed
        // with it. PRIM holds the type from bit 16 up and the vertex count below.
        uint32_t va = guest::toGuest(v);
        *held++ = ge::word(ge::VTYPE, kVt2D);
        *held++ = ge::word(ge::BASE, (va >> 8) & 0xff0000);
        *held++ = ge::word(ge::VADDR, va & 0xffffff);
        *held++ = ge::word(ge::PRIM, (ge::Sprites << 16) | 2);
        // Moves the GU's write position past the raw words, so later commands follow them, but
        // leaves the stall address in front of them.
        sceGuSetListPointer(held);
        sceKernelDelayThread(1000);
        EXPECT_EQ(pixel(1, 1).g, 0);
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_PEEK), PSP_GE_LIST_STALLING);
        sceGuUpdateStallAddr();
        sceKernelDelayThread(1000);
        EXPECT_EQ(pixel(1, 1).g, 255);
        sceGuFinish();
        EXPECT_EQ(sceGuSync(0, 0), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_PEEK), PSP_GE_LIST_COMPLETED);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"finish 0"}));
}

// Neither list has begun when the second is sent, so GU_HEAD puts it first and its signal and
// finish lead the events. The sprites sit side by side, so neither hides the other.
TEST_F(GeQueue, SignalsHeadQueueingAndDrawSync) {
    host::startGuestThread("main", [this] {
        record(kListAddr, 0, rgba(255, 0, 0), 10, 2);
        record(kListAddr + 0x10000, 4, rgba(0, 255, 0), 11, 3);
        int a = sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr);
        int b = sceGuSendList(GU_HEAD, guest::toHost(kListAddr + 0x10000), nullptr);
        EXPECT_GT(a, 0);
        EXPECT_GT(b, 0);
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_PEEK), PSP_GE_LIST_QUEUED);
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(1, 1).r, 255);
        EXPECT_EQ(pixel(5, 1).g, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"signal 3", "finish 11", "signal 2", "finish 10"}));
}

TEST_F(GeQueue, ListSyncWaitsForItsListOnly) {
    host::startGuestThread("main", [this] {
        record(kListAddr, 0, rgba(255, 0, 0), 5);
        // The second list stalls at its start, so only the first can complete.
        record(kListAddr + 0x10000, 4, rgba(0, 255, 0), 6);
        int a = sceGeListEnQueue(guest::toHost(kListAddr), nullptr, -1, nullptr);
        int b = sceGeListEnQueue(guest::toHost(kListAddr + 0x10000),
                                 guest::toHost(kListAddr + 0x10000), -1, nullptr);
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(sceGeListSync(b, PSP_GE_SYNC_PEEK), PSP_GE_LIST_STALLING);
        EXPECT_EQ(pixel(5, 1).g, 0);
        // A null stall address means no stall, so the list now runs to its end.
        EXPECT_EQ(sceGeListUpdateStallAddr(b, nullptr), 0);
        EXPECT_EQ(sceGeListSync(b, PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(5, 1).g, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_TRUE(g_events.empty());  // raw enqueues without a callback id
}

// The pause calls the signal handler and holds the list before the commands that follow, so the
// sprite is missing until sceGeContinue.
TEST_F(GeQueue, PauseSignalWaitsForContinue) {
    host::startGuestThread("main", [this] {
        sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x10000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuSignal(3, 9);  // pause
        sprite2D(0, 0, 4, 4, rgba(0, 0, 255));
        sceGuFinishId(1);
        g_sema = sceKernelCreateSema("GEDraw", 0, 0, 2, nullptr);
        sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr);
        sceKernelDelayThread(1000);
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_PEEK), PSP_GE_LIST_PAUSED);
        EXPECT_EQ(pixel(1, 1).b, 0);
        sceGeContinue();
        EXPECT_EQ(sceKernelWaitSema(g_sema, 1, nullptr), 0);
        EXPECT_EQ(pixel(1, 1).b, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"signal 9", "finish 1"}));
}

// Reads the states from inside the handlers: the list must already count as paused when the signal
// handler runs, and as completed when the finish handler runs.
TEST_F(GeQueue, InsideThePauseHandlerTheListIsPausedAndAfterItsFinishTheGeIsIdle) {
    host::startGuestThread("main", [this] {
        sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x10000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuSignal(3, 9);  // pause
        sprite2D(0, 0, 4, 4, rgba(0, 0, 255));
        sceGuFinishId(1);
        g_sema = sceKernelCreateSema("GEDraw", 0, 0, 2, nullptr);
        // The id is stored before the delay lets the GE run, so both handlers find it above 0 and
        // record a peek.
        g_listId = sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr);
        sceKernelDelayThread(1000);
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_PEEK), PSP_GE_LIST_PAUSED);
        sceGeContinue();
        EXPECT_EQ(sceKernelWaitSema(g_sema, 1, nullptr), 0);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"signal 9", "finish 1"}));
    EXPECT_EQ(g_peeks, (std::vector<int>{PSP_GE_LIST_PAUSED, PSP_GE_LIST_COMPLETED}));
    EXPECT_EQ(g_listPeeks, (std::vector<int>{PSP_GE_LIST_PAUSED, PSP_GE_LIST_COMPLETED}));
}

// The draw sync speaks for the whole queue and the list sync for one list, so the first finish
// handler still reads drawing while the second list waits.
TEST_F(GeQueue, TwoQueuedListsWaitOutThePauseAndFinishInOrder) {
    host::startGuestThread("main", [this] {
        sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x10000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuSignal(3, 9);  // pause
        sprite2D(0, 0, 4, 4, rgba(0, 0, 255));
        sceGuFinishId(1);
        g_sema = sceKernelCreateSema("GEDraw", 0, 0, 2, nullptr);
        const int a = g_listId = sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr);
        record(kListAddr + 0x10000, 4, rgba(255, 0, 0), 2);
        const int b = sceGuSendList(GU_TAIL, guest::toHost(kListAddr + 0x10000), nullptr);
        sceKernelDelayThread(1000);
        // The pause holds the queue: the second list waits undrawn.
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_PEEK), PSP_GE_LIST_PAUSED);
        EXPECT_EQ(sceGeListSync(b, PSP_GE_SYNC_PEEK), PSP_GE_LIST_QUEUED);
        EXPECT_EQ(pixel(5, 1).r, 0);
        sceGeContinue();
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(1, 1).b, 255);
        EXPECT_EQ(pixel(5, 1).r, 255);
        // The draw sync has retired both lists, so peeking at their ids now gives an error code
        // instead of a state.
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_PEEK), int(0x80000100));
        EXPECT_EQ(sceGeListSync(b, PSP_GE_SYNC_PEEK), int(0x80000100));
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"signal 9", "finish 1", "finish 2"}));
    // The first list's finish comes while the second still waits.
    EXPECT_EQ(g_peeks,
              (std::vector<int>{PSP_GE_LIST_PAUSED, PSP_GE_LIST_DRAWING, PSP_GE_LIST_COMPLETED}));
}

// The order of the checks matters, as the same call changes its answer while the list moves on:
// the stall update goes from 0 to 0x80000020 once the list is done, and the dequeue from
// 0x80000021 to 0x80000100 after the draw sync.
TEST_F(GeQueue, CodesForStalledRunningAndCompletedLists) {
    host::startGuestThread("main", [this] {
        record(kListAddr, 0, rgba(255, 0, 0), 5);
        record(kListAddr + 0x10000, 4, rgba(0, 255, 0), 6);
        // The first list stalls at its start: it is the running list, and stalled.
        int a = sceGeListEnQueue(guest::toHost(kListAddr), guest::toHost(kListAddr), -1, nullptr);
        // The delay makes this the running list. Before that it would just be queued, and a head
        // enqueue is accepted then, as in SignalsHeadQueueingAndDrawSync.
        sceKernelDelayThread(1000);
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_PEEK), PSP_GE_LIST_STALLING);
        EXPECT_EQ(sceGeListEnQueueHead(guest::toHost(kListAddr + 0x10000), nullptr, -1, nullptr),
                  int(0x800001FE));
        EXPECT_EQ(sceGeListDeQueue(a), int(0x80000021));
        EXPECT_EQ(sceGeListUpdateStallAddr(a, nullptr), 0);
        EXPECT_EQ(sceGeListSync(a, PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(1, 1).r, 255);
        // Completed: still busy for a dequeue and done for a stall update, until a draw sync.
        EXPECT_EQ(sceGeListDeQueue(a), int(0x80000021));
        EXPECT_EQ(sceGeListUpdateStallAddr(a, nullptr), int(0x80000020));
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(sceGeListDeQueue(a), int(0x80000100));
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// The GE stops right behind the pause, before reading a FINISH. The list then peeks as paused, but
// the handler is not called and continue and break both answer 0x80000021. Signal 9 is not
// reported later either: the events end up holding finish 0 alone.
TEST_F(GeQueue, PauseThatReachesTheStallBeforeItsFinishCallsNoHandler) {
    host::startGuestThread("main", [this] {
        sceGuStart(GU_DIRECT, guest::toHost(kListAddr), 0x10000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuSignal(3, 9);  // pause; the stall address moves to just after it
        sceKernelDelayThread(1000);
        EXPECT_TRUE(g_events.empty());
        EXPECT_EQ(sceGeContinue(), int(0x80000021));
        EXPECT_EQ(sceGeBreak(0, nullptr), int(0x80000021));
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_PEEK), PSP_GE_LIST_PAUSED);
        // Once the stall address moves on, the list can be continued.
        sprite2D(0, 0, 4, 4, rgba(0, 0, 255));
        sceGuFinish();
        EXPECT_EQ(sceGeContinue(), 0);
        EXPECT_EQ(sceGuSync(0, 0), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(1, 1).b, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"finish 0"}));
}

// The null list is refused at once. The bad one is accepted and fails when it runs; the draw sync
// must still end, the list behind it must draw, and the bad one leaves no finish event.
TEST_F(GeQueue, BadListIsDroppedAndTheQueueGoesOn) {
    host::startGuestThread("main", [this] {
        auto* bad = static_cast<uint32_t*>(guest::toHost(kListAddr + 0x20000));
        // BASE supplies the top bits for JUMP, so the jump goes to 0x7f000000, outside guest
        // memory.
        bad[0] = ge::word(ge::BASE, 0x7f0000);
        bad[1] = ge::word(ge::JUMP, 0);
        record(kListAddr, 0, rgba(255, 0, 0), 4);
        EXPECT_EQ(sceGeListEnQueue(nullptr, nullptr, -1, nullptr), kErrorGeInvalidAddr);
        sceGuSendList(GU_TAIL, bad, nullptr);
        sceGuSendList(GU_TAIL, guest::toHost(kListAddr), nullptr);
        EXPECT_EQ(sceGeDrawSync(PSP_GE_SYNC_WAIT), PSP_GE_LIST_COMPLETED);
        EXPECT_EQ(pixel(1, 1).r, 255);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(g_events, (std::vector<std::string>{"finish 4"}));
}

}  // namespace

namespace {

// GU buffers are offsets into VRAM while the display reports pointers, hence vram + 0x88000 below.
// The list is recorded but not sent; the GU calls alone set the buffers.
TEST(GuDisplay, SwapExchangesDrawAndDisplayBuffers) {
    host::resetKernel();
    host::resetGe();
    sceGuInit();
    auto* vram = static_cast<uint8_t*>(sceGeEdramGetAddr());
    EXPECT_EQ(sceGeEdramGetSize(), 0x200000u);
    EXPECT_EQ(guest::toGuest(vram), guest::kVramBase);
    sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x1000);
    sceGuDrawBuffer(GU_PSM_8888, nullptr, 512);
    // The display buffer follows the draw buffer directly: 512 * 272 * 4 bytes = 0x88000.
    sceGuDispBuffer(480, 272, reinterpret_cast<void*>(0x88000), 512);
    sceGuFinish();
    sceGuDisplay(1);
    void* top = nullptr;
    int width = 0, format = -1;
    sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_NEXTFRAME);
    EXPECT_EQ(top, vram + 0x88000);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(format, GU_PSM_8888);
    // A swap returns the new draw buffer's offset: drawing moves to 0x88000 and the display to 0.
    // The second swap brings drawing back to offset 0, which comes out as a null pointer.
    EXPECT_EQ(sceGuSwapBuffers(), reinterpret_cast<void*>(0x88000));
    sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_NEXTFRAME);
    EXPECT_EQ(top, vram);
    EXPECT_EQ(sceGuSwapBuffers(), nullptr);
    sceGuDisplay(0);
    // Here null means that no buffer is shown, not offset 0.
    sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_NEXTFRAME);
    EXPECT_EQ(top, nullptr);
}

}  // namespace
