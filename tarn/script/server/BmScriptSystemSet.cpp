/*
 * Binds the script command ids from 0x4000 upward to member functions of BmScriptSystemInstruction
 * through one static table closed by a kScriptRowEnd row. GetTable hands out that table and
 * CreateInstruction builds the object its handlers run on, so both have to stay with the same
 * class.
 */
#include "tarn/script/server/BmScriptSystemSet.h"

#include <new>

#include "tarn/script/server/BmScriptSystemInstruction.h"

namespace {

using I = BmScriptSystemInstruction;

// Fixes the instruction class in one place, so a row needs only the member pointer.
template <typename F>
constexpr ScriptHandler h(F fn) {
    return ScriptHandlerOf<BmScriptSystemInstruction>(fn);
}

// V marks the commands that take a variable number of arguments. Their count column is then a
// ceiling, as with the 32 of the text commands.
constexpr uint16_t V = kScriptRowVarArgs;
constexpr uint16_t S = kScriptRowSkipSuspended;

ScriptInstructionRow g_rows[] = {
    {0x4000, S, 0, h(&I::cmdGetBootTiming), "SysGetBootTiming", nullptr},
    {0x4001, S, 1, h(&I::cmdGetBootParam), "SysGetBootParam", nullptr},
    {0x4002, V | S, 10, h(&I::cmdBootEvent), "SysBootEvent", nullptr},
    {0x4003, S, 0, h(&I::cmdIsOnEvent), "SysIsOnEvent", nullptr},
    {0x4004, S, 2, h(&I::cmdLoadMtpa), "SysLoadMtpa", nullptr},
    {0x4005, 0, 1, h(&I::cmdDeleteMtpa), "SysDeleteMtpa", nullptr},
    {0x4006, 0, 1, h(&I::cmdTextTelop), "SysTextTelop", nullptr},
    {0x4007, V, 32, h(&I::cmdTextSystem), "SysTextSystem", nullptr},
    {0x4008, V | S, 32, h(&I::cmdTextHelp), "SysTextHelp", nullptr},
    {0x4009, 0, 1, h(&I::cmdTextSubtitle), "SysTextSubtitle", nullptr},
    {0x400a, 0, 1, h(&I::cmdGetType), "SysGetType", nullptr},
    {0x400b, S, 0, h(&I::cmdSetEnableSkip), "SysSetEnableSkip", nullptr},
    {0x400c, S, 1, h(&I::cmdWaitScript), "SysWaitScript", nullptr},
    {0x400d, S, 1, h(&I::cmdWaitScriptOnButton), "SysWaitScriptOnButton", nullptr},
    {0x400e, S, 0, h(&I::cmdGetFrameMilliSec), "SysGetFrameMilliSec", nullptr},
    {0x400f, S, 0, h(&I::cmdGetSequence), "SysGetSequence", nullptr},
    {0x4010, 0, 2, h(&I::cmdSetNextSequence), "SysSetNextSequence", nullptr},
    {0x4011, 0, 1, h(&I::cmdSetLoading), "SysSetLoading", nullptr},
    {0x4012, V, 2, h(&I::cmdSetBit), "SysSetBit", nullptr},
    {0x4013, 0, 1, h(&I::cmdResetBit), "SysResetBit", nullptr},
    {0x4014, 0, 1, h(&I::cmdCheckBit), "SysCheckBit", nullptr},
    {0x4015, 0, 0, h(&I::cmdCheckGameClear), "SysCheckGameClear", nullptr},
    {0x4016, 0, 0, h(&I::cmdCheckButtonBehavior), "SysCheckButtonBehavior", nullptr},
    {0x4017, V | S, 32, h(&I::cmdDebugPrint), "SysDebugPrint", nullptr},
    {0x4018, S, 0, h(&I::cmdDebugPrintPerformance), "SysDebugPrintPerformance", nullptr},
    {0x4019, 0, 0, h(&I::cmdDebugPause), "SysDebugPause", nullptr},
    {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
};

}  // namespace

// Each call returns the same writable array, so a change made through the pointer shows up for
// later callers too.
ScriptInstructionRow* BmScriptSystemSet::GetTable() {
    return g_rows;
}

// Gives null when memory runs out instead of throwing std::bad_alloc, so the result needs a check.
ScriptInstruction* BmScriptSystemSet::CreateInstruction() {
    return new (std::nothrow) BmScriptSystemInstruction;
}
