#pragma once
// The console's GE on the host: the list queue (enqueue at head or tail, stall addresses,
// signals, finish, sync), the GE callbacks delivered as interrupts between guest threads, the
// GE's register state, and the software rasteriser that draws into the frame buffers in VRAM.
// Module of the host layer; it may use platform/base, platform/mem, platform/kernel,
// platform/texture and platform/display.
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/ge/GeCommands.h"

// ---- List queue ----
constexpr int PSP_GE_LIST_COMPLETED = 0;
constexpr int PSP_GE_LIST_QUEUED = 1;
constexpr int PSP_GE_LIST_DRAWING = 2;
constexpr int PSP_GE_LIST_STALLING = 3;
constexpr int PSP_GE_LIST_PAUSED = 4;

constexpr int PSP_GE_SYNC_WAIT = 0;
constexpr int PSP_GE_SYNC_PEEK = 1;

constexpr int kErrorGeInvalidId = static_cast<int>(0x80000100);
constexpr int kErrorGeInvalidValue = static_cast<int>(0x800001FE);
constexpr int kErrorGeInvalidAddr = static_cast<int>(0x80000103);
constexpr int kErrorGeOutOfMemory = static_cast<int>(0x80000022);
constexpr int kErrorGeBusy = static_cast<int>(0x80000021);
constexpr int kErrorGeAlreadyDone = static_cast<int>(0x80000020);

using PspGeCallback = void (*)(int id, void* arg);

struct PspGeCallbackData {
    PspGeCallback signal_func;
    void* signal_arg;
    PspGeCallback finish_func;
    void* finish_arg;
};

// Saved GE state (sceGeSaveContext).
struct PspGeContext {
    uint32_t context[512];
};

struct PspGeListArgs {
    SceSize size;  // 16
    PspGeContext* context;
    uint32_t numStacks;
    void* stacks;
};

unsigned int sceGeEdramGetSize();
void* sceGeEdramGetAddr();

// Returns a callback id (0..15) or an error.
int sceGeSetCallback(PspGeCallbackData* cb);
int sceGeUnsetCallback(int cbid);

// Queues a list (host pointers into guest memory); `stall` null means no stall address.
int sceGeListEnQueue(const void* list, void* stall, int cbid, PspGeListArgs* arg);
int sceGeListEnQueueHead(const void* list, void* stall, int cbid, PspGeListArgs* arg);
int sceGeListDeQueue(int qid);
int sceGeListUpdateStallAddr(int qid, void* stall);
// Waits for (PSP_GE_SYNC_WAIT) or reports (PSP_GE_SYNC_PEEK) the state of one list / of all.
int sceGeListSync(int qid, int syncType);
int sceGeDrawSync(int syncType);
// Resumes a list paused by a pause signal.
int sceGeContinue();
int sceGeBreak(int mode, void* param);

unsigned int sceGeGetCmd(int cmd);
// Matrix kinds of sceGeGetMtx: 0-7 bones, 8 world, 9 view, 10 projection, 11 texture.
int sceGeGetMtx(int type, void* matrix);
int sceGeSaveContext(PspGeContext* context);
int sceGeRestoreContext(const PspGeContext* context);

namespace host {

// Forgets every queued list and callback and resets the GE's registers (tests, start-up).
void resetGe();

// How a directly executed list ended.
enum class GeRunResult { Finished, Ended, Stalled, Paused, Error };

// Executes the list at guest address `list` at once on the calling thread, up to its END, to
// `stall` (0: none), or to a fault (a bad address or command stops the list with a
// diagnostic). Signals and finishes are counted in `geLastSignal`/`geLastFinish` only; no
// callbacks run. For tests and tools that render without the kernel.
GeRunResult geExecuteList(uint32_t list, uint32_t stall = 0);

// Signal and finish ids seen by the last geExecuteList (-1 when none).
int geLastSignal();
int geLastFinish();

// Runs queued lists now, as the GE would between threads (normally done from an interrupt).
void geProcessQueue();

// Count of pixels drawn since reset (diagnostics, benchmarks).
uint64_t geDrawnPixels();

// Counts of the raster paths (--ge-stats): while counting is on, the primitives and pixels each
// of the rasteriser's paths drew since the GE's reset, path i named gePathName(i).
constexpr int kGePathCount = 10;
void geSetStatsCounting(bool on);
const char* gePathName(int path);
void geStats(uint64_t primitives[kGePathCount], uint64_t pixels[kGePathCount]);

// Work one list run may do (commands, plus vertices and pixels / 64) before the GE takes the
// list for one that never ends and stops it with a diagnostic; 0 restores the default.
void geSetWorkLimit(uint64_t limit);

}  // namespace host

namespace ge {

// Host threads the rasteriser may spread a list's pixels over, by bands of screen rows (each
// band drawn in list order by one thread: the bytes are the same for any count). 0, the
// default, uses every core; 1 draws on the GE's own thread only.
void setRasterThreads(int n);
int rasterThreads();

}  // namespace ge
