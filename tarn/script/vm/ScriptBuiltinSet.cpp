/*
 * Supplies the table that maps instruction ids to handlers, and the objects those handlers run on.
 * The registry takes the table once when the set is registered, threads its rows into hash chains,
 * and later asks for an instance when a handle has none cached for the set. Table and instances
 * belong together, because the handlers are members of the class created here.
 */
#include "tarn/script/vm/ScriptBuiltinSet.h"

#include <new>

#include "tarn/script/vm/ScriptBuiltinInstruction.h"

namespace {

using I = ScriptBuiltinInstruction;

// Turns a member of the derived class into the handler type stored in a row.
// ScriptInstruction::Run calls it through the base class, which is valid only when the object
// really is a ScriptBuiltinInstruction, so a row made here must never be paired with another set's
// instances.
template <typename F>
constexpr ScriptHandler h(F fn) {
    return ScriptHandlerOf<ScriptBuiltinInstruction>(fn);
}

// Each row gives id, flags, argument count, handler, trace name and chain link. The table is not
// const because Register writes the links into the rows. Rows stay in ascending id order, since
// Register can take its default range from the first and last row, here 0x0000 to 0xF000. The
// count is what SetUp pops, 2 for "+", unless the flags hold kScriptRowVarArgs and the script
// pushes its own. The eight ids from 0x8000 up are what the handle keeps of a word with its top
// bit set: 0x8123 selects 0x8000 with operand 0x123. A null name leaves the instruction's name
// empty, so TraceResult prints nothing.
ScriptInstructionRow g_rows[] = {
    {0x0000, 0x9000, 0, h(&I::opNop), nullptr, nullptr},
    {0x0001, 0x9000, 1, h(&I::opDrop), nullptr, nullptr},
    {0x0002, 0x1000, 1, h(&I::opEnd), nullptr, nullptr},
    {0x0003, 0x9000, 2, h(&I::opSwitch), "switch", nullptr},
    {0x0010, 0x1000, 0, h(&I::opImmInt), nullptr, nullptr},
    {0x0011, 0x1000, 0, h(&I::opImmString), nullptr, nullptr},
    {0x0012, 0x1000, 0, h(&I::opImmFloat), nullptr, nullptr},
    {0x0013, 0x1000, 0, h(&I::opImmMetrics), nullptr, nullptr},
    {0x0014, 0x1000, 0, h(&I::opImmMetricsDefault), nullptr, nullptr},
    {0x0015, 0x1000, 1, h(&I::opReadFlag), "s", nullptr},
    {0x0016, 0x1000, 1, h(&I::opReadFlag), "g", nullptr},
    {0x0017, 0x1000, 1, h(&I::opReadFlag), "w", nullptr},
    {0x0018, 0x1000, 1, h(&I::opReadFlag), "t", nullptr},
    {0x0019, 0x1000, 1, h(&I::opReadFlag), "r", nullptr},
    {0x001A, 0x1000, 1, h(&I::opReadFlag), "m", nullptr},
    {0x001B, 0x1000, 1, h(&I::opReadFlag), "md", nullptr},
    {0x001D, 0x5000, 2, h(&I::opWriteFlag), "s", nullptr},
    {0x001E, 0x5000, 2, h(&I::opWriteFlag), "g", nullptr},
    {0x001F, 0x5000, 2, h(&I::opWriteFlag), "w", nullptr},
    {0x0020, 0x5000, 2, h(&I::opWriteFlag), "t", nullptr},
    {0x0021, 0x5000, 2, h(&I::opWriteFlag), "r", nullptr},
    {0x0022, 0x4000, 2, h(&I::opWriteFlag), "m", nullptr},
    {0x0023, 0x4000, 2, h(&I::opWriteFlag), "md", nullptr},
    {0x0040, 0x9000, 1, h(&I::opJump), "jump", nullptr},
    {0x0041, 0x9000, 2, h(&I::opIf), "if", nullptr},
    {0x0043, 0x9000, 1, h(&I::opCall), "call", nullptr},
    {0x0044, 0x9000, 0, h(&I::opReturn), "return", nullptr},
    {0x0045, 0x1800, 32, h(&I::opModule), "module", nullptr},
    {0x0046, 0x1000, 0, h(&I::opSynch), "Synch", nullptr},
    {0x0047, 0x1000, 1, h(&I::opLabel), "label", nullptr},
    {0x0048, 0x9000, 1, h(&I::opJump), "labeljump", nullptr},
    {0x0049, 0x9000, 1, h(&I::opCall), "labelcall", nullptr},
    {0x004A, 0x0800, 32, h(&I::opThread), "Thread", nullptr},
    {0x004B, 0x0800, 32, h(&I::opThread), "Process", nullptr},
    {0x004C, 0x0000, 1, h(&I::opStopReqThread), "StopReqThread", nullptr},
    {0x004D, 0x0000, 0, h(&I::opCheckStopReqThread), "CheckStopReqThread", nullptr},
    {0x004E, 0x0000, 1, h(&I::opCheckExistThread), "CheckExistThread", nullptr},
    {0x004F, 0x0000, 1, h(&I::opDeleteThread), "DeleteThread", nullptr},
    {0x0050, 0x0000, 1, h(&I::opWaitThread), "WaitThread", nullptr},
    {0x0060, 0x3000, 2, h(&I::opEq), "==", nullptr},
    {0x0061, 0x3000, 2, h(&I::opNe), "!=", nullptr},
    {0x0062, 0x3000, 2, h(&I::opGt), ">", nullptr},
    {0x0063, 0x3000, 2, h(&I::opLt), "<", nullptr},
    {0x0064, 0x3000, 2, h(&I::opGe), ">=", nullptr},
    {0x0065, 0x3000, 2, h(&I::opLe), "<=", nullptr},
    {0x0066, 0x3000, 2, h(&I::opAdd), "+", nullptr},
    {0x0067, 0x3000, 2, h(&I::opSub), "-", nullptr},
    {0x0068, 0x3000, 2, h(&I::opMul), "*", nullptr},
    {0x0069, 0x3000, 2, h(&I::opDiv), "/", nullptr},
    {0x006A, 0x3000, 2, h(&I::opMod), "%", nullptr},
    {0x006B, 0x3000, 2, h(&I::opLogicalAnd), "&", nullptr},
    {0x006C, 0x3000, 2, h(&I::opLogicalOr), "|", nullptr},
    {0x006D, 0x3000, 2, h(&I::opMax), ">?", nullptr},
    {0x006E, 0x3000, 2, h(&I::opMin), "<?", nullptr},
    {0x006F, 0x1000, 1, h(&I::opRandom), "Random", nullptr},
    {0x0070, 0x1000, 1, h(&I::opAbs), "Abs", nullptr},
    {0x0071, 0x1000, 1, h(&I::opNot), "Not", nullptr},
    {0x0072, 0x1000, 2, h(&I::opAnd), "And", nullptr},
    {0x0073, 0x1000, 2, h(&I::opOr), "Or", nullptr},
    {0x0074, 0x1000, 2, h(&I::opXor), "Xor", nullptr},
    {0x0075, 0x1000, 1, h(&I::opSin), "Sin", nullptr},
    {0x0076, 0x1000, 1, h(&I::opCos), "Cos", nullptr},
    {0x0077, 0x1000, 1, h(&I::opSqrt), "Sqrt", nullptr},
    {0x0080, 0x1000, 0, h(&I::opTraceOn), nullptr, nullptr},
    {0x0081, 0x1000, 0, h(&I::opTraceOff), nullptr, nullptr},
    {0x0090, 0x0000, 0, h(&I::opInitMetrics), "InitMetrics", nullptr},
    {0x0091, 0x1000, 0, h(&I::opGetArgNum), "GetArgNum", nullptr},
    {0x0092, 0x0000, 1, h(&I::opInitMetricsOne), "InitMetricsOne", nullptr},
    {0x8000, 0x1000, 0, h(&I::opInlineInt), nullptr, nullptr},
    {0x9000, 0x1000, 0, h(&I::opInlineString), nullptr, nullptr},
    {0xA000, 0x1000, 0, h(&I::opInlineFlag), nullptr, nullptr},
    {0xB000, 0x1000, 0, h(&I::opInlineFlag), nullptr, nullptr},
    {0xC000, 0x1000, 0, h(&I::opInlineFlag), nullptr, nullptr},
    {0xD000, 0x1000, 0, h(&I::opInlineFlag), nullptr, nullptr},
    {0xE000, 0x1000, 0, h(&I::opInlineFlag), nullptr, nullptr},
    {0xF000, 0x9000, 0, h(&I::opNop), nullptr, nullptr},
    {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
};
// The total includes the end row, so it stands for 76 instructions; adding or removing a row means
// changing it too. Register stops at the end row, so a row placed after it would never be found.
static_assert(sizeof(g_rows) / sizeof(g_rows[0]) == 77);

}  // namespace

// Every call returns the same static rows, so the caller must not free them.
ScriptInstructionRow* ScriptBuiltinSet::GetTable() {
    return g_rows;
}

// Returns null when memory runs out, which Lookup checks for. The new object ends up owned by the
// handle, either in its cache or for a single use.
ScriptInstruction* ScriptBuiltinSet::CreateInstruction() {
    return new (std::nothrow) ScriptBuiltinInstruction;
}
