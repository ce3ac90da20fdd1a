/*
 * Declares a process as a record whose state bits are tested and changed through Has, Set and
 * Clear. It can't be copied, because its destructor deletes mainHandle and result. The parent,
 * prev and next links are plain pointers that it neither follows nor frees.
 */
#pragma once
// A script process: a main handle run once per frame while runnable, with its id, result flags,
// return value, trace settings and its place in the script system's process list.
#include <cstddef>
#include <cstdint>

#include "tarn/script/vm/ScriptValue.h"

class ScriptHandle;

class ScriptProcess {
  public:
    static constexpr uint32_t kSuspended = 0x00000020u;
    static constexpr uint32_t kScheduled = 0x00000800u;
    static constexpr uint32_t kRunnable = 0x00001000u;
    static constexpr uint32_t kStopRequested = 0x00002000u;
    static constexpr uint32_t kAutoDelete = 0x00004000u;
    static constexpr uint32_t kNoTrace = 0x00008000u;
    static constexpr uint32_t kEnded = 0x08000000u;
    static constexpr uint32_t kConstructed = 0x20000000u;
    static constexpr uint32_t kFailed = 0x40000000u;

    explicit ScriptProcess(int32_t resultCount);
    ~ScriptProcess();
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    uint32_t state = 0;
    int32_t id = 0;
    ScriptHandle* mainHandle = nullptr;
    ScriptValue returnValue;
    int32_t frameCounter = 0;
    int32_t traceQuiet = 0;
    ScriptValue* result = nullptr;
    // The constructor sets this to the array's length, or leaves 0 when there is no array.
    int32_t resultCount = 0;
    ScriptProcess* parent = nullptr;
    ScriptProcess* prev = nullptr;
    ScriptProcess* next = nullptr;

    // Needs all the given bits: with state 0x1000, Has(kRunnable | kScheduled) is false.
    bool Has(uint32_t bits) const { return (state & bits) == bits; }
    void Set(uint32_t bits) { state |= bits; }
    void Clear(uint32_t bits) { state &= ~bits; }
    // Either source silences the trace: a traceQuiet above 0 or the kNoTrace bit.
    bool Tracing() const { return traceQuiet <= 0 && !(state & kNoTrace); }

  private:
    uint32_t tag_;
};
