/*
 * Puts a table between the sound layer and its system calls: each entry writes one text line to
 * the trace, then returns the chosen error code or runs the default call. A test sets failAt() to
 * a whole line and failCode() to a code, then compares the trace with the calls it expects. UxTest
 * builds platform, heap, memory and players before a test and takes the players and hooks down in
 * TearDown, while run() drives the test body on a guest thread. Trace and failure settings are
 * statics that outlive a test, so SetUp clears the trace and the failing line. The free functions
 * at the end build sound bank input.
 */
#pragma once
// Fixture of the sound layer's tests: a fresh platform, a default heap and two sound areas in
// guest memory, the kit's players started, and a system-call table that records every start
// and end call and can make one of them fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/AtracPlayer.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/Ux.h"
#include "tarn/yq/sound/UxSystemCalls.h"

namespace uxtest {

inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}
// The traced call that fails next (empty: none), and its code.
inline std::string& failAt() {
    static std::string f;
    return f;
}
// SetUp does not reset the code, which has no effect while failAt() is empty because no traced
// line is empty.
inline int& failCode() {
    static int c = 0;
    return c;
}

// The line is logged before the check, so a call made to fail still appears in the trace, but its
// real function does not run. The match is on the whole line with its arguments, and failAt()
// stays set, so a repeated identical call fails again.
template <typename F>
int traced(const std::string& name, F real) {
    trace().push_back(name);
    if (name == failAt())
        return failCode();
    return real();
}

// The cast shows a negative value as its bit pattern: -1 gives "0xffffffff". Zero comes out as
// plain "0", since %#x adds the prefix to nonzero values only.
inline std::string hex(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%#x", unsigned(v));
    return b;
}

inline const UxSystemCalls& tracedCalls() {
    // The entries are matched to the fields of UxSystemCalls by position, so their order must
    // follow that struct. The table is static because the layer is handed its address.
    static const UxSystemCalls calls = {
        [](int m) {
            return traced("load " + hex(m), [&] { return UxDefaultSystemCalls().loadModule(m); });
        },
        [](int m) {
            return traced("unload " + hex(m),
                          [&] { return UxDefaultSystemCalls().unloadModule(m); });
        },
        [] { return traced("waveInit", [] { return UxDefaultSystemCalls().waveInit(); }); },
        [](int p) {
            return traced("waveStart " + std::to_string(p),
                          [&] { return UxDefaultSystemCalls().waveStart(p); });
        },
        [](int port, int n) {
            return traced("waveSetSample " + std::to_string(port) + " " + std::to_string(n),
                          [&] { return UxDefaultSystemCalls().waveSetSample(port, n); });
        },
        [] { return traced("waveExit", [] { return UxDefaultSystemCalls().waveExit(); }); },
        [](int v, int g) {
            return traced("ssInit " + std::to_string(v) + " " + std::to_string(g),
                          [&] { return UxDefaultSystemCalls().ssInit(v, g); });
        },
        [](const SceSsEffectParam* e) {
            char b[96];
            std::snprintf(b, sizeof b, "ssSetEffect %d %d %d %d %d %d %d %d", e->flags, e->type,
                          e->delay, e->feedback, e->volumeLeft, e->volumeRight, e->drySwitch,
                          e->wetSwitch);
            return traced(b, [&] { return UxDefaultSystemCalls().ssSetEffect(e); });
        },
        [] { return traced("ssExit", [] { return UxDefaultSystemCalls().ssExit(); }); },
        [](SceKernelLwMutexWork* w, const char* name, SceUInt attr, int count, void* opt) {
            return traced(
                std::string("createLwMutex ") + name + " " + hex(int(attr)) + " " +
                    std::to_string(count),
                [&] { return UxDefaultSystemCalls().createLwMutex(w, name, attr, count, opt); });
        },
        [](SceKernelLwMutexWork* w) {
            return traced("deleteLwMutex", [&] { return UxDefaultSystemCalls().deleteLwMutex(w); });
        },
        [](const char* name, SceKernelThreadEntry entry, int prio, int stack, SceUInt attr,
           SceKernelThreadOptParam* opt) -> SceUID {
            // The entry function and attributes are left out of the line; an option block shows
            // only as a trailing " opt".
            return traced(std::string("createThread ") + name + " " + std::to_string(prio) + " " +
                              std::to_string(stack) + (opt ? " opt" : ""),
                          [&] {
                              return UxDefaultSystemCalls().createThread(name, entry, prio, stack,
                                                                         attr, opt);
                          });
        },
        [](SceUID id, SceSize len, void* argp) {
            return traced("startThread",
                          [&] { return UxDefaultSystemCalls().startThread(id, len, argp); });
        },
        [](SceUID id) {
            return traced("deleteThread", [&] { return UxDefaultSystemCalls().deleteThread(id); });
        },
    };
    return calls;
}

class UxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        YqLogInit();
        YqLogSetOutputLevel(3);
        heapBlock_ = block(0x80000);
        // The heap is built inside heapBlock_, so the block has to be allocated first.
        heap_.emplace(heapBlock_, 0x80000, 16);
        YqSetDefaultHeap(&*heap_);
        area0_ = block(0x4000);
        area1_ = block(0x10000);
        // The areas are described as guest address and byte size pairs: words 0 and 1 for the
        // first, 2 and 3 for the second.
        areas_[0] = guest::toGuest(area0_);
        areas_[1] = 0x4000;
        areas_[2] = guest::toGuest(area1_);
        areas_[3] = 0x10000;
        trace().clear();
        failAt().clear();
        UxSetSystemCalls(&tracedCalls());
        adxf_Init(8);
        adxt_Init();
        ADXATR_Init();
    }
    void TearDown() override {
        // The players end in the reverse of their start order, so the file library they were
        // started on goes last.
        ADXATR_Finish();
        adxt_Finish();
        adxf_Finish();
        UxSetSystemCalls(nullptr);
        UxSetFileLayer(nullptr);
        // The default heap pointer is cleared before the heap is destroyed, so it never refers to
        // a dead object.
        YqSetDefaultHeap(nullptr);
        heap_.reset();
        YqLogInit();
    }
    static void* block(SceSize size) {
        const SceUID id =
            sceKernelAllocPartitionMemory(kPartitionUser, "uxtest", PSP_SMEM_Low, size, nullptr);
        EXPECT_GT(id, 0);
        return sceKernelGetBlockHeadAddr(id);
    }
    // Runs `body` on a guest thread of priority 32 until every thread has ended; a body that
    // stops early (a failed assertion) still has the layer ended, so the player thread ends.
    static void run(std::function<void()> body) {
        // The lambda holds `body` by reference, which works because the scheduler runs the thread
        // to its end before run() returns.
        host::startGuestThread("ux_test", [&] {
            body();
            // A result of 0 means the layer is still up. A body that ended it, or whose start
            // failed, skips this step.
            if (UxGetInitResult() == 0) {
                UxDestroyPorts();
                UxExit();
            }
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded)
            << host::describeThreads();
    }
    // The trace from entry `from` on.
    static std::vector<std::string> traceFrom(size_t from) {
        return {trace().begin() + long(from), trace().end()};
    }

    void* heapBlock_ = nullptr;
    std::optional<YqHeap> heap_;
    void* area0_ = nullptr;
    void* area1_ = nullptr;
    uint32_t areas_[4] = {};
};

// A bank block: a 32-byte block header, then each chunk as a 32-byte header {tag, body size,
// header size 32} and its body padded to 16 bytes, then "EOFC".
inline std::vector<uint8_t> bankBlock(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    auto put = [](std::vector<uint8_t>& out, size_t at, uint32_t v) {
        std::memcpy(&out[at], &v, 4);
    };
    std::vector<uint8_t> out(32, 0);
    std::memcpy(out.data(), "SBNK", 4);
    put(out, 8, 32);
    auto add = [&](const std::string& tag, const std::vector<uint8_t>& body) {
        const size_t at = out.size();
        // Rounds up to a multiple of 16: 20 becomes 32, 16 stays 16 and 0 stays 0. The chunk
        // header stores this padded size, not the length of the caller's body.
        const size_t padded = (body.size() + 15) & ~size_t(15);
        out.resize(at + 32 + padded, 0);
        std::memcpy(&out[at], tag.data(), 4);
        put(out, at + 4, uint32_t(padded));
        put(out, at + 8, 32);
        // With an empty body the buffer ends right after the chunk header, so out[at + 32] would
        // index past its end.
        if (!body.empty())
            std::memcpy(&out[at + 32], body.data(), body.size());
    };
    for (const auto& [tag, body] : chunks)
        add(tag, body);
    add("EOFC", {});
    // Written last because it counts everything after the block header, the end chunk included.
    // One chunk with a 20-byte body gives 32 + 64 + 32 = 128 bytes and a size word of 96.
    put(out, 4, uint32_t(out.size() - 32));
    return out;
}

// Copies bytes into a block of the default heap.
inline void* onHeap(const std::vector<uint8_t>& bytes) {
    // The caller owns the block. A failed allocation is recorded as a test failure and null is
    // returned.
    void* p = YqAlloc(uint32_t(bytes.size()));
    EXPECT_NE(p, nullptr);
    if (p)
        std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

}  // namespace uxtest
