/*
 * Binds the sound command ids to their handlers. The script machine gets the table from the set
 * and asks the same set for the instruction object on which those handlers run.
 */
#include "tarn/script/server/BmScriptSoundSet.h"

#include <new>

#include "tarn/script/server/BmScriptSoundInstruction.h"

namespace {

using I = BmScriptSoundInstruction;

// Turns a member function of the instruction class into the table's handler type, so
// CreateInstruction must return that same class.
template <typename F>
constexpr ScriptHandler h(F fn) {
    return ScriptHandlerOf<BmScriptSoundInstruction>(fn);
}

constexpr uint16_t V = kScriptRowVarArgs;
constexpr uint16_t S = kScriptRowSkipSuspended;

// The kScriptRowEnd row closes the table and has to stay last. Two script names occur twice under
// different ids: 0x440d goes to its own handler, while 0x440e shares cmdStopStream with 0x440c
// and, taking no argument, gets the default of 1000 ms, or 60 frames.
ScriptInstructionRow g_rows[] = {
    {0x4400, V | S, 4, h(&I::cmdPlaySe), "SoundPlaySe", nullptr},
    {0x4401, V, 2, h(&I::cmdStopSe), "SoundStopSe", nullptr},
    {0x4402, V, 1, h(&I::cmdStopAllSe), "SoundStopAllSe", nullptr},
    {0x4403, V | S, 1, h(&I::cmdCheckPlaySe), "SoundCheckPlaySe", nullptr},
    {0x4404, V | S, 1, h(&I::cmdWaitStopSe), "SoundWaitStopSe", nullptr},
    {0x4405, V, 2, h(&I::cmdLoadSeBlock), "SoundLoadSeBlock", nullptr},
    {0x4406, S, 2, h(&I::cmdTransferBgm), "SoundTransferBgm", nullptr},
    {0x4407, S, 0, h(&I::cmdGetCurrentBgm), "SoundGetCurrentBgm", nullptr},
    {0x4408, V, 2, h(&I::cmdPlayBgm), "SoundPlayBgm", nullptr},
    {0x4409, V, 1, h(&I::cmdStopBgm), "SoundStopBgm", nullptr},
    {0x440a, S, 0, h(&I::cmdCheckPlayBgm), "SoundCheckPlayBgm", nullptr},
    {0x440b, V, 3, h(&I::cmdPlayStream), "SoundPlayStream", nullptr},
    {0x440c, V, 1, h(&I::cmdStopStream), "SoundStopStream", nullptr},
    {0x440d, S, 0, h(&I::cmdPlayStreamNoId), "SoundPlayStream", nullptr},
    {0x440e, S, 0, h(&I::cmdStopStream), "SoundStopStream", nullptr},
    {0x440f, S, 0, h(&I::cmdCheckPlayStream), "SoundCheckPlayStream", nullptr},
    {0x4410, S, 0, h(&I::cmdWaitStopStream), "SoundWaitStopStream", nullptr},
    {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
};

}  // namespace

ScriptInstructionRow* BmScriptSoundSet::GetTable() {
    return g_rows;
}

// Gives null instead of throwing when memory runs out.
ScriptInstruction* BmScriptSoundSet::CreateInstruction() {
    return new (std::nothrow) BmScriptSoundInstruction;
}
