/*
 * Keeps running totals of the fallbacks and the last heap's name in static storage; the first note
 * after a reset also prints a line to stderr.
 */
#include "platform/host/HeapFallbacks.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/host/GameAllocator.h"

namespace host {

namespace {

// Written from inside operator new: no allocation here, so the heap name is a fixed buffer.
std::atomic<uint64_t> g_count{0};
std::atomic<uint64_t> g_bytes{0};
char g_lastHeap[64] = "";
std::atomic<bool> g_logged{false};

}  // namespace

void noteHeapFallback(std::size_t size, const char* heapName) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    const char* name = heapName ? heapName : "";
    std::strncpy(g_lastHeap, name, sizeof g_lastHeap - 1);
    // strncpy adds no terminator when it cuts: a name of 100 characters fills bytes 0 to 62, and
    // this ends it at byte 63.
    g_lastHeap[sizeof g_lastHeap - 1] = '\0';
    // exchange returns the old value, so of several threads arriving together just one prints.
    if (!g_logged.exchange(true))
        std::fprintf(stderr,
                     "[host] game heap \"%s\" is full: allocations fall back to the host "
                     "allocator\n",
                     g_lastHeap);
}

HeapFallbacks heapFallbacks() {
    return HeapFallbacks{g_count.load(), g_bytes.load(), std::string(g_lastHeap)};
}

void resetHeapFallbacks() {
    g_count = 0;
    g_bytes = 0;
    g_lastHeap[0] = '\0';
    g_logged = false;
}

}  // namespace host
