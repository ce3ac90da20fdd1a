#pragma once
// Instructions of the script machine: the row format of every instruction set's static table,
// the set class that hands out its table and instances, and the instance class whose objects
// carry one call (handler, arguments, result, flags).
#include <cstdint>

#include "tarn/script/vm/ScriptValue.h"

class ScriptHandle;
class ScriptProcess;
class ScriptInstruction;

using ScriptHandler = void (ScriptInstruction::*)();

// Casts a handler of a derived instruction class to the row's handler type.
template <typename T>
constexpr ScriptHandler ScriptHandlerOf(void (T::*fn)()) {
    return static_cast<ScriptHandler>(fn);
}

struct ScriptInstructionRow {
    uint16_t id;
    uint16_t flags;
    int32_t argCount;  // with flag 0x0800 the largest count
    ScriptHandler handler;
    const char* name;            // null or empty: never traced by name
    ScriptInstructionRow* link;  // bucket chain of the registration
};

constexpr uint16_t kScriptRowEnd = 0x7FFF;

// Row flags.
constexpr uint16_t kScriptRowSkipSuspended = 0x0008;
constexpr uint16_t kScriptRowVarArgs = 0x0800;
constexpr uint16_t kScriptRowMayHold = 0x1000;
constexpr uint16_t kScriptRowInfix = 0x2000;
constexpr uint16_t kScriptRowAssign = 0x4000;
constexpr uint16_t kScriptRowNoPush = 0x8000;
// Run-time bits of an instance.
constexpr uint32_t kScriptInstCached = 0x0001;
constexpr uint32_t kScriptInstYield = 0x0020;
constexpr uint32_t kScriptInstEnd = 0x0040;
constexpr uint32_t kScriptInstFinished = 0x0080;

class ScriptInstructionSet {
  public:
    virtual ~ScriptInstructionSet() = default;
    virtual ScriptInstructionRow* GetTable() = 0;
    virtual ScriptInstruction* CreateInstruction() = 0;
};

class ScriptInstruction {
  public:
    static constexpr int kMaxArgs = 32;

    ScriptInstruction() = default;
    virtual ~ScriptInstruction() = default;
    ScriptInstruction(const ScriptInstruction&) = delete;
    ScriptInstruction& operator=(const ScriptInstruction&) = delete;

    virtual void InitData() {}
    virtual void OnFinish() {}
    virtual void TraceCall(int depth, int first);
    virtual void TraceResult();

    // Set-up for a row run by a handle: handler, name, id, flags, result 0 and, with
    // `popArguments`, the arguments popped from the handle's stack.
    void SetUp(const ScriptInstructionRow& row, ScriptHandle* handle, bool cached,
               bool popArguments);
    void Run() { (this->*handler_)(); }

    // ---- For handlers ----
    int32_t ArgCount() const { return argCount_; }
    const ScriptValue& Arg(int i) const { return args_[i]; }
    // Argument i as an integer, float or text; `def` when the count is at most i.
    int32_t ArgInt(int i, int32_t def = 0) const;
    float ArgFloat(int i, float def = 0.0f) const;
    const char* ArgText(int i) const;
    void SetResult(const ScriptValue& v) { result_ = v; }
    void SetResultInt(int32_t v) { result_.SetInt(v); }
    void SetResultFloat(float v) { result_.SetFloat(v); }
    void Finish() { flags_ |= kScriptInstFinished; }
    void FinishInt(int32_t v) {
        result_.SetInt(v);
        flags_ |= kScriptInstFinished;
    }
    void Yield() { flags_ |= kScriptInstYield; }
    void EndHandle() { flags_ |= kScriptInstEnd; }
    ScriptHandle* Handle() const { return handle_; }
    ScriptProcess* Process() const;
    uint32_t Operand() const { return operand_; }
    void SetOperand(uint32_t operand) { operand_ = operand; }

    const ScriptValue& Result() const { return result_; }
    uint32_t Flags() const { return flags_; }
    void SetFlagBits(uint32_t bits) { flags_ |= bits; }
    uint16_t Id() const { return id_; }
    const WjString& Name() const { return name_; }
    void SetName(const WjString& name) {
        name_ = name;
        nameSource_ = nullptr;
    }
    bool Finished() const { return (flags_ & kScriptInstFinished) != 0; }

  protected:
    // The common trace form: frame counter, depth marks, name and the formatted arguments.
    void traceHead(int depth, bool limited);
    void traceArgs(int first);

    ScriptHandler handler_ = nullptr;
    int32_t argCount_ = 0;
    ScriptValue args_[kMaxArgs];
    ScriptHandle* handle_ = nullptr;
    uint32_t operand_ = 0;
    ScriptValue result_;
    WjString name_;
    const char* nameSource_ = nullptr;  // the row text name_ was copied from
    uint16_t id_ = 0;
    uint32_t flags_ = 0;
};
