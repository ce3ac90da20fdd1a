/*
 * Carries out the sound commands of the scripts by passing their arguments to BmSound and BmVoice.
 * A handler ends its command with FinishInt, whose value is the script's result; one that returns
 * without it is called again later. step_ keeps the progress of a command between such calls.
 */
#include "tarn/script/server/BmScriptSoundInstruction.h"

#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

bool g_noIdLogged = false;

}  // namespace

// Rounds towards zero: 1000 ms gives 60 frames, 20 ms gives 1 (from 1.2) and 16 ms gives 0.
int32_t BmScriptMsToFrames(int32_t ms) {
    return static_cast<int32_t>(static_cast<float>(ms) * 60.0f / 1000.0f);
}

void BmScriptSoundInstruction::cmdPlaySe() {
    // The script's argument order differs from PlaySe's: argument 3 is passed second, ahead of the
    // two floats.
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
    FinishInt(BmSound::IsSePlaying(ArgInt(0, -1)) ? 1 : 0);
}

void BmScriptSoundInstruction::cmdWaitStopSe() {
    if (step_ != 0) {
        FinishInt(0);
        return;
    }
    // A sound that is already over finishes the command on its first call.
    if (!BmSound::IsSePlaying(ArgInt(0, -1)))
        FinishInt(1);
}

// The optional old sheet is purged before the new one is requested, and both happen once, in step
// 0. The fall-through lets a sheet that is already loaded finish in the same call.
void BmScriptSoundInstruction::cmdLoadSeBlock() {
    const int32_t sheet = ArgInt(0);
    switch (step_) {
        case 0: {
            const int32_t release = ArgInt(1, -1);
            if (release != -1)
                BmSound::PurgeSheet(release);
            BmSound::LoadSheet(sheet);
            step_ = 1;
            [[fallthrough]];
        }
        case 1:
            if (BmSound::IsSheetLoaded(sheet))
                FinishInt(1);
            break;
        default:
            FinishInt(0);
            break;
    }
}

void BmScriptSoundInstruction::cmdTransferBgm() {
    FinishInt(BmSound::LoadBgm(ArgInt(0), float(BmScriptMsToFrames(ArgInt(1, 1000)))));
}

void BmScriptSoundInstruction::cmdGetCurrentBgm() {
    FinishInt(BmSound::GetBgmId());
}

void BmScriptSoundInstruction::cmdPlayBgm() {
    FinishInt(BmSound::PlayBgm(ArgInt(0), float(BmScriptMsToFrames(ArgInt(1, 1000)))));
}

// Finishes at once; a script that needs silence has to wait with another command.
void BmScriptSoundInstruction::cmdStopBgm() {
    BmSound::StopBgm(float(BmScriptMsToFrames(ArgInt(0, 1000))));
    FinishInt(1);
}

void BmScriptSoundInstruction::cmdCheckPlayBgm() {
    FinishInt(BmSound::IsBgmPlaying() ? 1 : 0);
}

void BmScriptSoundInstruction::cmdPlayStream() {
    BmVoice::PlayStream(ArgInt(0), ArgFloat(1, 1.0f), float(BmScriptMsToFrames(ArgInt(2, 1000))));
    FinishInt(1);
}

void BmScriptSoundInstruction::cmdStopStream() {
    BmVoice::StopStream(float(BmScriptMsToFrames(ArgInt(0, 1000))));
    FinishInt(1);
}

// This form carries no stream id (its only source would be a previous call's leftover
// argument), so it starts nothing.
void BmScriptSoundInstruction::cmdPlayStreamNoId() {
    // The flag lasts for the whole program run, so a script that repeats the command logs one
    // line.
    if (!g_noIdLogged) {
        g_noIdLogged = true;
        YqPrintError("[BmScript] SoundPlayStream(0x440d) has no stream id: not played");
    }
    FinishInt(0);
}

void BmScriptSoundInstruction::cmdCheckPlayStream() {
    FinishInt(BmVoice::IsStreamPlaying() ? 1 : 0);
}

void BmScriptSoundInstruction::cmdWaitStopStream() {
    if (step_ != 0) {
        FinishInt(0);
        return;
    }
    // States 1 and 2 keep the script waiting; any other, including one where no stream was
    // started, ends the wait.
    const int32_t state = BmVoice::GetStreamStatus();
    if (state != 1 && state != 2)
        FinishInt(1);
}
