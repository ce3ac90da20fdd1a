/*
 * Connects the talk command ids from 0x7500 upward to the handlers of BmScriptTalkInstruction. A
 * row joins an id, its flags, an argument count, a handler and the command's name, and the
 * kScriptRowEnd row closes the list. GetTable supplies the rows and CreateInstruction the object
 * they are run on, so a handler added here must be a member of that class.
 */
#include "tarn/script/server/BmScriptTalkSet.h"

#include <new>

#include "tarn/script/server/BmScriptTalkInstruction.h"

namespace {

using I = BmScriptTalkInstruction;

// Wraps a member pointer for the table with the class already filled in. The unnamed namespace
// keeps this helper, the short constants and g_rows apart from the equally named ones of the
// system command set.
template <typename F>
constexpr ScriptHandler h(F fn) {
    return ScriptHandlerOf<BmScriptTalkInstruction>(fn);
}

// V belongs on a row whose handler copes with missing arguments: cmdMakeSprite has a fallback for
// argument 5, and cmdMakeBalloon works from ArgCount.
constexpr uint16_t V = kScriptRowVarArgs;
// S is set on every command here except TalkClearBalloon and TalkSetViewingMode.
constexpr uint16_t S = kScriptRowSkipSuspended;

// The third column has to cover the highest argument the handler reads: TalkMakeCut has 4 for
// arguments 0 to 3, and TalkToneItem has 10 for an item, seven floats and two integers. On a V row
// it is the upper limit, so the 32 of TalkMakeBalloon leaves room for 28 values after the four
// leading arguments. New rows go before the kScriptRowEnd row, since that one marks where the
// table stops.
ScriptInstructionRow g_rows[] = {
    {0x7500, S, 1, h(&I::cmdLoadFile), "TalkLoadFile", nullptr},
    {0x7501, S, 1, h(&I::cmdWaitFile), "TalkWaitFile", nullptr},
    {0x7502, S, 1, h(&I::cmdDeleteFile), "TalkDeleteFile", nullptr},
    {0x7503, S, 1, h(&I::cmdChangeScene), "TalkChangeScene", nullptr},
    {0x7504, S, 4, h(&I::cmdMakeCut), "TalkMakeCut", nullptr},
    {0x7505, S, 1, h(&I::cmdActiveCut), "TalkActiveCut", nullptr},
    {0x7506, S, 2, h(&I::cmdAttachImage), "TalkAttachImage", nullptr},
    {0x7507, S, 6, h(&I::cmdMakeImage), "TalkMakeImage", nullptr},
    {0x7508, S, 6, h(&I::cmdMakeNc), "TalkMakeNc", nullptr},
    {0x7509, V | S, 6, h(&I::cmdMakeSprite), "TalkMakeSprite", nullptr},
    {0x750a, S, 1, h(&I::cmdWaitSprite), "TalkWaitSprite", nullptr},
    {0x750b, S, 3, h(&I::cmdSetNcState), "TalkSetNcState", nullptr},
    {0x750c, S, 2, h(&I::cmdSetNcBlink), "TalkSetNcBlink", nullptr},
    {0x750d, S, 4, h(&I::cmdGetNcFile), "TalkGetNcFile", nullptr},
    {0x750e, V | S, 32, h(&I::cmdMakeBalloon), "TalkMakeBalloon", nullptr},
    {0x750f, S, 1, h(&I::cmdWaitBalloon), "TalkWaitBalloon", nullptr},
    {0x7510, S, 1, h(&I::cmdBackBalloon), "TalkBackBalloon", nullptr},
    {0x7511, 0, 0, h(&I::cmdClearBalloon), "TalkClearBalloon", nullptr},
    {0x7512, S, 1, h(&I::cmdShowBalloonWait), "TalkShowBalloonWait", nullptr},
    {0x7513, S, 1, h(&I::cmdDeleteBalloonWait), "TalkDeleteBalloonWait", nullptr},
    {0x7514, S, 5, h(&I::cmdMoveItem), "TalkMoveItem", nullptr},
    {0x7515, S, 5, h(&I::cmdVibrateItem), "TalkVibrateItem", nullptr},
    {0x7516, S, 5, h(&I::cmdScaleItem), "TalkScaleItem", nullptr},
    {0x7517, S, 7, h(&I::cmdFadeItem), "TalkFadeItem", nullptr},
    {0x7518, S, 4, h(&I::cmdRotateItem), "TalkRotateItem", nullptr},
    {0x7519, S, 4, h(&I::cmdWipeItem), "TalkWipeItem", nullptr},
    {0x751a, S, 10, h(&I::cmdToneItem), "TalkToneItem", nullptr},
    {0x751b, S, 0, h(&I::cmdCycleAnime), "TalkCycleAnime", nullptr},
    {0x751c, S, 1, h(&I::cmdCombineAnime), "TalkCombineAnime", nullptr},
    {0x751d, S, 2, h(&I::cmdPlayAnime), "TalkPlayAnime", nullptr},
    {0x751e, S, 1, h(&I::cmdWaitAnime), "TalkWaitAnime", nullptr},
    {0x751f, S, 2, h(&I::cmdStopAnime), "TalkStopAnime", nullptr},
    {0x7520, S, 2, h(&I::cmdStopAnimeForItem), "TalkStopAnimeForItem", nullptr},
    {0x7521, S, 2, h(&I::cmdAddAnime), "TalkAddAnime", nullptr},
    {0x7522, S, 2, h(&I::cmdAddItem), "TalkAddItem", nullptr},
    {0x7523, S, 1, h(&I::cmdDeleteItem), "TalkDeleteItem", nullptr},
    {0x7524, S, 0, h(&I::cmdDeleteHideItem), "TalkDeleteHideItem", nullptr},
    {0x7525, S, 1, h(&I::cmdShowItem), "TalkShowItem", nullptr},
    {0x7526, S, 1, h(&I::cmdHideItem), "TalkHideItem", nullptr},
    {0x7527, S, 2, h(&I::cmdSetItemPriority), "TalkSetItemPriority", nullptr},
    {0x7528, S, 2, h(&I::cmdSetItemValue), "TalkSetItemValue", nullptr},
    {0x7529, S, 1, h(&I::cmdSearchItemValue), "TalkSearchItemValue", nullptr},
    {0x752a, S, 2, h(&I::cmdSetItemCenter), "TalkSetItemCenter", nullptr},
    {0x752b, S, 2, h(&I::cmdSynchItemCenter), "TalkSynchItemCenter", nullptr},
    {0x752c, S, 1, h(&I::cmdGetItemPositionX), "TalkGetItemPositionX", nullptr},
    {0x752d, S, 1, h(&I::cmdGetItemPositionY), "TalkGetItemPositionY", nullptr},
    {0x752e, S, 0, h(&I::cmdWaitDeleteContainer), "TalkWaitDeleteContainer", nullptr},
    {0x752f, S, 1, h(&I::cmdCloneImage), "TalkCloneImage", nullptr},
    {0x7530, S, 2, h(&I::cmdSetMaskPriority), "TalkSetMaskPriority", nullptr},
    {0x7531, S, 0, h(&I::cmdSetCreateEnv), "TalkSetCreateEnv", nullptr},
    {0x7532, S, 0, h(&I::cmdResetCreateEnv), "TalkResetCreateEnv", nullptr},
    {0x7533, 0, 1, h(&I::cmdSetViewingMode), "TalkSetViewingMode", nullptr},
    {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
};

}  // namespace

// Hands out the static array itself, not a copy, so the pointer stays valid for the life of the
// program.
ScriptInstructionRow* BmScriptTalkSet::GetTable() {
    return g_rows;
}

// Returns null if the allocation fails. The constructor already looks up the talk system, and
// InitData looks it up again and resets the step.
ScriptInstruction* BmScriptTalkSet::CreateInstruction() {
    return new (std::nothrow) BmScriptTalkInstruction;
}
