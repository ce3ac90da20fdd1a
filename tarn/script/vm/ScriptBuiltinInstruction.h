/*
 * These handlers take no parameters: a table row selects one by member pointer,
 * ScriptInstruction::Run calls it, and it works on the arguments, operand and result held in the
 * base object. The class adds no data of its own, which matters because a handle may reuse one
 * instance for many calls and SetUp resets only the base fields.
 */
#pragma once
// The instruction class of the built-in set: every built-in handler, and the trace forms of
// flag writes, operators and module calls.
#include "tarn/script/vm/ScriptInstruction.h"

class ScriptBuiltinInstruction : public ScriptInstruction {
  public:
    // The handle calls this only while tracing, after the arguments are popped and before the
    // handler first runs.
    void TraceCall(int depth, int first) override;

    void opNop();
    void opDrop();
    void opEnd();
    void opSwitch();
    void opImmInt();
    void opImmString();
    void opImmFloat();
    void opImmMetrics();
    void opImmMetricsDefault();
    void opReadFlag();
    void opWriteFlag();
    void opJump();
    void opIf();
    void opCall();
    void opReturn();
    void opModule();
    void opSynch();
    void opLabel();
    void opThread();
    void opStopReqThread();
    void opCheckStopReqThread();
    void opCheckExistThread();
    void opDeleteThread();
    void opWaitThread();
    void opEq();
    void opNe();
    void opGt();
    void opLt();
    void opGe();
    void opLe();
    void opAdd();
    void opSub();
    void opMul();
    void opDiv();
    void opMod();
    void opLogicalAnd();
    void opLogicalOr();
    void opMax();
    void opMin();
    void opRandom();
    void opAbs();
    void opNot();
    void opAnd();
    void opOr();
    void opXor();
    void opSin();
    void opCos();
    void opSqrt();
    void opTraceOn();
    void opTraceOff();
    void opInitMetrics();
    void opGetArgNum();
    void opInitMetricsOne();
    void opInlineInt();
    void opInlineString();
    void opInlineFlag();

  private:
    bool readImmediate(uint32_t* value);
    void jumpTo(int32_t label);
};
