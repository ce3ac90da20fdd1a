#pragma once
// One running module: its value stack, call stack, code cursor, temp flags, the child handle
// of a called module, and the cache of one instruction instance per instruction set.
#include <cstddef>
#include <cstdint>

#include "tarn/script/vm/ScriptValue.h"

class ScriptInstruction;
class ScriptProcess;

class ScriptHandle {
  public:
    static constexpr uint32_t kConstructed = 0x20000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kEnded = 0x08000000u;
    static constexpr int kStackSize = 64;
    static constexpr int kCacheSize = 8;

    ScriptHandle();
    ~ScriptHandle();
    ScriptHandle(const ScriptHandle&) = delete;
    ScriptHandle& operator=(const ScriptHandle&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // 1 when the handle is constructed; 0 when it failed (reason logged).
    int Create(int32_t binaryId, const char* moduleName, ScriptProcess* process);
    ScriptValue GetFlag(int32_t kind, int32_t index) const;
    void SetFlag(int32_t kind, int32_t index, const ScriptValue& value);
    // The child handle for `module`, made the current child; null when it cannot be made.
    ScriptHandle* CallModule(const char* moduleName);

    // Runs the handle (and its child) for this frame at nesting depth `depth`.
    void Run(int depth);

    // ---- Used by instructions ----
    void Push(const ScriptValue& value);
    ScriptValue Pop();
    int32_t GetDepth() const { return depth_; }
    void PushCall(uint32_t position);
    uint32_t PopCall();
    int32_t GetCallDepth() const { return callDepth_; }
    // Reads the next code word; false (and the handle ended) past the end of the module.
    bool ReadWord(uint16_t* word);
    // Jumps to a label of the module; false when the label does not exist. A label outside the
    // module's code ends the handle.
    bool JumpToLabel(int32_t label);
    uint32_t GetPosition() const { return position_; }
    void SetPosition(uint32_t position) { position_ = position; }
    bool HasLabel(int32_t label) const;

    ScriptInstruction* FindCachedInstruction(int32_t registrationId) const;
    // Keeps the instance in the cache when there is room; false when it is to be used once.
    bool CacheInstruction(int32_t registrationId, ScriptInstruction* instruction);

    uint32_t GetState() const { return state_; }
    bool IsEnded() const { return (state_ & kEnded) != 0; }
    bool IsConstructed() const { return (state_ & kConstructed) != 0; }
    void End() { state_ |= kEnded; }
    int32_t GetBinaryId() const { return binaryId_; }
    int32_t GetModuleIndex() const { return moduleIndex_; }
    ScriptProcess* GetProcess() const { return process_; }
    ScriptHandle* GetChild() const { return child_; }
    const ScriptValue& GetReturnValue() const { return returnValue_; }
    void SetReturnValue(const ScriptValue& v) { returnValue_ = v; }
    int32_t GetArgCount() const { return argCount_; }
    void SetArgCount(int32_t n) { argCount_ = n; }
    int32_t GetRunDepth() const { return runDepth_; }
    ScriptInstruction* GetCurrent() const { return current_; }

  private:
    void step(int depth);
    bool tracing() const;

    uint32_t tag_;
    uint32_t state_ = 0;
    int32_t binaryId_ = 0;
    int32_t moduleIndex_ = -1;
    ScriptInstruction* current_ = nullptr;
    ScriptValue stack_[kStackSize];
    int32_t depth_ = 0;
    uint32_t callStack_[kStackSize] = {};
    int32_t callDepth_ = 0;
    const uint8_t* code_ = nullptr;
    uint32_t codeWords_ = 0;
    uint32_t position_ = 0;
    ScriptValue returnValue_;
    ScriptProcess* process_ = nullptr;
    ScriptHandle* child_ = nullptr;
    ScriptValue* temp_ = nullptr;
    int32_t tempCount_ = 0;
    int32_t argCount_ = 0;
    struct CacheSlot {
        int32_t registrationId;
        ScriptInstruction* instruction;
    };
    CacheSlot cache_[kCacheSize] = {};
    int32_t cacheCount_ = 0;
    int32_t runDepth_ = 0;
};
