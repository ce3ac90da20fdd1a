#pragma once
// The base of every instruction set's instruction class: one call of an instruction with its
// handler, arguments, result, name and flags, and the trace of the call.
#include <cstdint>

#include "tarn/script/vm/ScriptInstructionRow.h"
#include "tarn/script/vm/ScriptInstructionSet.h"
#include "tarn/script/vm/ScriptValue.h"

class ScriptHandle;
class ScriptProcess;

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
