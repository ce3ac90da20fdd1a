#include "tarn/script/server/BmScriptSoundSet.h"

#include <new>

#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

using I = BmScriptSoundInstruction;

template <typename F>
constexpr ScriptHandler h(F fn) {
    return ScriptHandlerOf<BmScriptSoundInstruction>(fn);
}

constexpr uint16_t V = kScriptRowVarArgs;
constexpr uint16_t S = kScriptRowSkipSuspended;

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

bool g_noIdLogged = false;

}  // namespace

int32_t BmScriptMsToFrames(int32_t ms) {
    return static_cast<int32_t>(static_cast<float>(ms) * 60.0f / 1000.0f);
}

ScriptInstructionRow* BmScriptSoundSet::GetTable() {
    return g_rows;
}

ScriptInstruction* BmScriptSoundSet::CreateInstruction() {
    return new (std::nothrow) BmScriptSoundInstruction;
}

void BmScriptSoundInstruction::cmdPlaySe() {
    FinishInt(BmSound::PlaySe(ArgInt(0), ArgInt(3, 0), ArgFloat(1, 1.0f), ArgFloat(2, 0.0f)));
}

void BmScriptSoundInstruction::cmdStopSe() {
    FinishInt(BmSound::StopSe(ArgInt(0)));
}

void BmScriptSoundInstruction::cmdStopAllSe() {
    BmSound::StopAllSe(ArgInt(0, 1));
    FinishInt(1);
}

void BmScriptSoundInstruction::cmdCheckPlaySe() {
    FinishInt(BmSound::CheckPlaySe(ArgInt(0, -1)) ? 1 : 0);
}

void BmScriptSoundInstruction::cmdWaitStopSe() {
    if (step_ != 0) {
        FinishInt(0);
        return;
    }
    if (!BmSound::CheckPlaySe(ArgInt(0, -1)))
        FinishInt(1);
}

void BmScriptSoundInstruction::cmdLoadSeBlock() {
    const int32_t sheet = ArgInt(0);
    switch (step_) {
        case 0: {
            const int32_t release = ArgInt(1, -1);
            if (release != -1)
                BmSound::ReleaseSeSheet(release);
            BmSound::LoadSeSheet(sheet);
            step_ = 1;
            [[fallthrough]];
        }
        case 1:
            if (BmSound::IsSeSheetLoaded(sheet))
                FinishInt(1);
            break;
        default:
            FinishInt(0);
            break;
    }
}

void BmScriptSoundInstruction::cmdTransferBgm() {
    FinishInt(BmSound::TransferBgm(ArgInt(0), BmScriptMsToFrames(ArgInt(1, 1000))));
}

void BmScriptSoundInstruction::cmdGetCurrentBgm() {
    FinishInt(BmSound::GetCurrentBgm());
}

void BmScriptSoundInstruction::cmdPlayBgm() {
    FinishInt(BmSound::PlayBgm(ArgInt(0), BmScriptMsToFrames(ArgInt(1, 1000))));
}

void BmScriptSoundInstruction::cmdStopBgm() {
    BmSound::StopBgm(BmScriptMsToFrames(ArgInt(0, 1000)));
    FinishInt(1);
}

void BmScriptSoundInstruction::cmdCheckPlayBgm() {
    FinishInt(BmSound::CheckPlayBgm() ? 1 : 0);
}

void BmScriptSoundInstruction::cmdPlayStream() {
    BmVoice::PlayStream(ArgInt(0), ArgFloat(1, 1.0f), BmScriptMsToFrames(ArgInt(2, 1000)));
    FinishInt(1);
}

void BmScriptSoundInstruction::cmdStopStream() {
    BmVoice::StopStream(BmScriptMsToFrames(ArgInt(0, 1000)));
    FinishInt(1);
}

// This form carries no stream id (its only source would be a previous call's leftover
// argument), so it starts nothing.
void BmScriptSoundInstruction::cmdPlayStreamNoId() {
    if (!g_noIdLogged) {
        g_noIdLogged = true;
        YqPrintError("[BmScript] SoundPlayStream(0x440d) has no stream id: not played");
    }
    FinishInt(0);
}

void BmScriptSoundInstruction::cmdCheckPlayStream() {
    FinishInt(BmVoice::CheckPlayStream() ? 1 : 0);
}

void BmScriptSoundInstruction::cmdWaitStopStream() {
    if (step_ != 0) {
        FinishInt(0);
        return;
    }
    const int32_t state = BmVoice::GetStreamState();
    if (state != 1 && state != 2)
        FinishInt(1);
}
