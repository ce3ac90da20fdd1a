#pragma once
// The row format of every instruction set's static table: id, flags, argument count, the
// handler (a member operation of the set's instruction class), the name and the bucket link;
// and the row flags and run-time bits of an instruction instance.
#include <cstdint>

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
