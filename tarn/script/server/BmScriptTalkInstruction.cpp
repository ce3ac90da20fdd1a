/*
 * Translates talk commands into calls on BmTalkSystem: a handler unpacks its arguments, makes the
 * call and finishes with a plain number or a tagged handle. Handles returned by the creating
 * commands come back as arguments of later ones, where itemArg and animeArg check the tag and
 * strip it to an 8-bit id. A handler that has to wait returns without finishing and relies on
 * being called again. When there is no talk system the commands still finish, so a script does not
 * hang on them.
 */
#include "tarn/script/server/BmScriptTalkInstruction.h"

#include <cstdio>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqLog.h"

namespace {

// The tag bits lie above the low byte that holds the id: 0x1005 is item 5 and 0x2005 is animation
// 5.
constexpr int32_t kItemHandle = 0x1000;
constexpr int32_t kAnimeHandle = 0x2000;

}  // namespace

BmScriptTalkInstruction::BmScriptTalkInstruction() : talk_(BmTalkSystem::GetInstance()) {}

// Puts the step counter back to 0, which cmdWaitDeleteContainer needs before it can wait again.
// The talk system is fetched anew, so one created since construction is picked up. A null one is
// only logged here because the handlers test talk_ themselves.
void BmScriptTalkInstruction::InitData() {
    step_ = 0;
    talk_ = BmTalkSystem::GetInstance();
    if (!talk_)
        YqPrintf("[%s]!failed! not created\n", "InitData");
}

// Tests the item bit, then keeps the low byte: 0x1005 gives 5, while a bare 5 raises the dialog
// and gives 0. The caller is not stopped by a bad handle and carries on with id 0. The value
// 0x1000, which creating commands return without a talk system, passes the test and gives 0 with
// no dialog.
uint8_t BmScriptTalkInstruction::itemArg(int i) const {
    const int32_t v = ArgInt(i);
    if (!(v & kItemHandle)) {
        ErrorDialogPrintf(8105, "%d is not unique.", int(v));
        return 0;
    }
    return uint8_t(v & 0xFF);
}

// Works as itemArg does, but for the animation bit, so an item handle such as 0x1005 is reported
// here and becomes 0.
uint8_t BmScriptTalkInstruction::animeArg(int i) const {
    const int32_t v = ArgInt(i);
    if (!(v & kAnimeHandle)) {
        ErrorDialogPrintf(8105, "%d is not unique.", int(v));
        return 0;
    }
    return uint8_t(v & 0xFF);
}

// An argument of -1 becomes a 64-bit value with all bits set, not 0x00000000FFFFFFFF.
uint64_t BmScriptTalkInstruction::fileArg(int i) const {
    return uint64_t(int64_t(ArgInt(i)));
}

// Answers false without a talk system, which lets the commands that wait for a file go on to their
// own null check.
bool BmScriptTalkInstruction::fileLoading(uint64_t file) const {
    return talk_ && talk_->IsResourceLoading(file);
}

// ---- resources and scenes ----

void BmScriptTalkInstruction::cmdLoadFile() {
    // An argument that is not a string ends the command at once with 0, before any resource is
    // requested.
    if (Arg(0).Kind() != ScriptValue::kString) {
        FinishInt(0);
        return;
    }
    if (!talk_) {
        FinishInt(0);
        return;
    }
    const uint64_t id = talk_->AddResource(ArgText(0));
    // A zero id leaves the command unfinished, so the request is made again on the next call. A
    // nonzero id is cut to its low 32 bits for the script.
    if (id)
        FinishInt(int32_t(uint32_t(id)));
}

void BmScriptTalkInstruction::cmdWaitFile() {
    if (!fileLoading(fileArg(0)))
        FinishInt(1);
}

// Releases the file without checking whether it is still loading, and reports 1 in either case.
void BmScriptTalkInstruction::cmdDeleteFile() {
    if (talk_)
        talk_->ReleaseResource(fileArg(0));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdChangeScene() {
    if (talk_)
        talk_->ChangeScene(ArgInt(0));
    FinishInt(1);
}

// The cut is made only after its file has finished loading. Until then each call leaves here with
// no result and nothing created, so repeating the call does not create a second cut.
void BmScriptTalkInstruction::cmdMakeCut() {
    const uint64_t file = fileArg(0);
    if (fileLoading(file))
        return;
    finishItem(talk_ ? talk_->MakeCut(file, ArgInt(1), ArgInt(2), ArgInt(3)) : 0);
}

void BmScriptTalkInstruction::cmdActiveCut() {
    (void)itemArg(0);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdAttachImage() {
    // Both handles are read ahead of the null check, so a wrong one is reported even when there is
    // no talk system.
    const uint8_t cut = itemArg(0), image = itemArg(1);
    if (talk_)
        talk_->SetCutImage(cut, image);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdMakeImage() {
    const uint64_t file = fileArg(0);
    // File 0 skips the loading test, unlike in cmdMakeCut and cmdMakeNc, and is passed to
    // MakeImage as it is.
    if (file && fileLoading(file))
        return;
    finishItem(talk_ ? talk_->MakeImage(file, ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5))
                     : 0);
}

void BmScriptTalkInstruction::cmdMakeNc() {
    const uint64_t file = fileArg(0);
    if (fileLoading(file))
        return;
    finishItem(talk_ ? talk_->MakeNc(file, ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5))
                     : 0);
}

void BmScriptTalkInstruction::cmdMakeSprite() {
    const uint64_t file = fileArg(0), second = fileArg(1);
    // Both files must be ready, so one that is still loading holds the sprite back.
    if (fileLoading(file) || fileLoading(second))
        return;
    // Argument 5 may be left out and then counts as 0.
    finishItem(
        talk_ ? talk_->MakeSprite(file, second, ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5, 0)) : 0);
}

void BmScriptTalkInstruction::cmdWaitSprite() {
    const uint8_t item = itemArg(0);
    if (!talk_ || !talk_->IsSpritePlaying(item))
        FinishInt(1);
}

// Masks the argument directly instead of going through itemArg, so 5 and 0x1005 both address id 5
// and neither raises the dialog. cmdSetNcBlink does the same.
void BmScriptTalkInstruction::cmdSetNcState() {
    if (talk_)
        talk_->SetNcStatus(uint8_t(ArgInt(0) & 0xFF), ArgInt(1), ArgInt(2));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSetNcBlink() {
    if (talk_)
        talk_->SetNcBlink(uint8_t(ArgInt(0) & 0xFF), ArgInt(1));
    FinishInt(1);
}

// Builds a file name from four numbers, the second counting letters from 'a'. Arguments 3, 1, 2, 0
// give "nc003b_02.ncp", and a nonzero last argument gives "nc003b_02_s.ncp". The talk system is
// not involved.
void BmScriptTalkInstruction::cmdGetNcFile() {
    const int32_t a = ArgInt(0), b = ArgInt(1), c = ArgInt(2), s = ArgInt(3);
    char name[32];
    std::snprintf(name, sizeof(name), s ? "nc%03d%c_%02d_s.ncp" : "nc%03d%c_%02d.ncp", int(a),
                  char('a' + b), int(c));
    SetResult(ScriptValue::String(name));
    Finish();
}

void BmScriptTalkInstruction::cmdMakeBalloon() {
    const uint64_t file = fileArg(0);
    if (fileLoading(file))
        return;
    if (!talk_) {
        finishItem(0);
        return;
    }
    const int32_t kind = ArgInt(1), voice = ArgInt(3);
    // Arguments from 4 on are values for the text: seven arguments give three values. With four or
    // fewer the count is 0 and the pointer null, so Arg(4) is not touched when it was not passed.
    const int32_t count = ArgCount() >= 5 ? ArgCount() - 4 : 0;
    const ScriptValue* values = count ? &Arg(4) : nullptr;
    const ScriptValue& text = Arg(2);
    uint8_t id = 0;
    // An integer is handed over as a number and a string as its characters. Any other kind
    // produces a balloon with empty text.
    if (text.Kind() == ScriptValue::kInt)
        id = talk_->MakeBalloon(file, kind, uint32_t(text.GetInt()), voice, values, count);
    else
        id = talk_->MakeBalloonText(file, kind,
                                    text.Kind() == ScriptValue::kString ? ArgText(2) : "", voice,
                                    values, count);
    finishItem(id);
}

void BmScriptTalkInstruction::cmdWaitBalloon() {
    const uint8_t item = itemArg(0);
    if (!talk_ || !talk_->IsBalloonBusy(item))
        FinishInt(1);
}

void BmScriptTalkInstruction::cmdBackBalloon() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->ShowBalloonText(item);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdClearBalloon() {
    if (talk_)
        talk_->DeleteBalloons();
    FinishInt(1);
}

// Switches the balloon's cursor on; cmdDeleteBalloonWait is the counterpart that switches it off.
void BmScriptTalkInstruction::cmdShowBalloonWait() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->SetBalloonCursor(item, 1);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdDeleteBalloonWait() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->SetBalloonCursor(item, 0);
    FinishInt(1);
}

// ---- animations ----

void BmScriptTalkInstruction::cmdMoveItem() {
    // Reads the item first, as the other animation commands with an item do. The new id goes back
    // tagged, so id 5 becomes 0x2005, the form cmdPlayAnime and cmdWaitAnime accept.
    const uint8_t item = itemArg(0);
    finishAnime(talk_ ? talk_->MoveItem(item, ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4)) : 0);
}

void BmScriptTalkInstruction::cmdVibrateItem() {
    const uint8_t item = itemArg(0);
    finishAnime(talk_ ? talk_->VibrateItem(item, ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4)) : 0);
}

void BmScriptTalkInstruction::cmdScaleItem() {
    const uint8_t item = itemArg(0);
    // Arguments 1 and 2 are read as floats, the remaining two as integers.
    finishAnime(talk_ ? talk_->ScaleItem(item, ArgFloat(1), ArgFloat(2), ArgInt(3), ArgInt(4)) : 0);
}

void BmScriptTalkInstruction::cmdFadeItem() {
    const uint8_t item = itemArg(0);
    finishAnime(talk_ ? talk_->FadeItem(item, ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5),
                                        ArgInt(6))
                      : 0);
}

void BmScriptTalkInstruction::cmdRotateItem() {
    const uint8_t item = itemArg(0);
    finishAnime(talk_ ? talk_->RotateItem(item, ArgInt(1), ArgInt(2), ArgInt(3)) : 0);
}

void BmScriptTalkInstruction::cmdWipeItem() {
    const uint8_t item = itemArg(0);
    finishAnime(talk_ ? talk_->WipeItem(item, ArgInt(1), ArgInt(2), ArgInt(3)) : 0);
}

void BmScriptTalkInstruction::cmdToneItem() {
    const uint8_t item = itemArg(0);
    // Arguments 1 to 7 fill tone[0] to tone[6], which leaves 8 and 9 for the two integers after
    // the array.
    float tone[7];
    for (int i = 0; i < 7; ++i)
        tone[i] = ArgFloat(1 + i);
    finishAnime(talk_ ? talk_->ToneItem(item, tone, ArgInt(8), ArgInt(9)) : 0);
}

void BmScriptTalkInstruction::cmdCycleAnime() {
    finishAnime(talk_ ? talk_->CycleAnime() : 0);
}

void BmScriptTalkInstruction::cmdCombineAnime() {
    const uint8_t item = itemArg(0);
    finishAnime(talk_ ? talk_->CombineAnime(item) : 0);
}

void BmScriptTalkInstruction::cmdPlayAnime() {
    const uint8_t anime = animeArg(0);
    if (talk_)
        talk_->StartAnime(anime, ArgInt(1));
    FinishInt(1);
}

// Finishes once the animation no longer exists, so waiting on one that is already gone ends at
// once.
void BmScriptTalkInstruction::cmdWaitAnime() {
    const uint8_t anime = animeArg(0);
    if (!talk_ || !talk_->AnimeExists(anime))
        FinishInt(1);
}

void BmScriptTalkInstruction::cmdStopAnime() {
    const uint8_t anime = animeArg(0);
    if (talk_)
        talk_->EndAnime(anime, ArgInt(1));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdStopAnimeForItem() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->EndItemAnimes(item, ArgInt(1));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdAddAnime() {
    // Both arguments need the animation bit; an item handle in either place is reported and
    // chained as id 0.
    const uint8_t anime = animeArg(0), next = animeArg(1);
    if (talk_)
        talk_->ChainAnime(anime, next);
    FinishInt(1);
}

// ---- items ----

void BmScriptTalkInstruction::cmdAddItem() {
    const uint8_t parent = itemArg(0), child = itemArg(1);
    if (talk_)
        talk_->AddChildItem(parent, child);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdDeleteItem() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->DeleteItem(item);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdDeleteHideItem() {
    if (talk_)
        talk_->DeleteTransparentItems();
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdShowItem() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->ShowItem(item);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdHideItem() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->HideItem(item);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSetItemPriority() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->SetItemPriority(item, ArgInt(1));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSetItemValue() {
    const uint8_t item = itemArg(0);
    // Stored as unsigned, matching the cast in cmdSearchItemValue, so a script that sets -1 can
    // also search for -1.
    if (talk_)
        talk_->SetItemValue(item, uint32_t(ArgInt(1)));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSearchItemValue() {
    finishItem(talk_ ? talk_->FindItemByValue(uint32_t(ArgInt(0))) : 0);
}

void BmScriptTalkInstruction::cmdSetItemCenter() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->SetItemPivot(item, ArgInt(1));
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSynchItemCenter() {
    const uint8_t item = itemArg(0), other = itemArg(1);
    if (talk_)
        talk_->MoveItemTo(item, other);
    FinishInt(1);
}

// Without a talk system the result is kTalkValueKeep rather than a coordinate; cmdGetItemPositionY
// follows the same rule.
void BmScriptTalkInstruction::cmdGetItemPositionX() {
    const uint8_t item = itemArg(0);
    FinishInt(talk_ ? talk_->GetItemX(item) : kTalkValueKeep);
}

void BmScriptTalkInstruction::cmdGetItemPositionY() {
    const uint8_t item = itemArg(0);
    FinishInt(talk_ ? talk_->GetItemY(item) : kTalkValueKeep);
}

// Waits in two stages. Step 0 polls until no object is pending and then only advances the counter;
// the result 1 comes from the following call, so the command takes at least two calls even when
// nothing was pending. Any other step value finishes with 0.
void BmScriptTalkInstruction::cmdWaitDeleteContainer() {
    switch (step_) {
        case 0:
            if (SvObjectManager::GetPendingCount() == 0)
                step_ = 1;
            break;
        case 1:
            FinishInt(1);
            break;
        default:
            FinishInt(0);
            break;
    }
}

void BmScriptTalkInstruction::cmdCloneImage() {
    const uint8_t item = itemArg(0);
    finishItem(talk_ ? talk_->CloneImage(item) : 0);
}

void BmScriptTalkInstruction::cmdSetMaskPriority() {
    const uint8_t item = itemArg(0);
    if (talk_)
        talk_->SetSpriteBatchDraw(item);
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSetCreateEnv() {
    if (talk_)
        talk_->EnableOverlay();
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdResetCreateEnv() {
    if (talk_)
        talk_->DisableOverlay();
    FinishInt(1);
}

void BmScriptTalkInstruction::cmdSetViewingMode() {
    if (talk_)
        talk_->SetHideEnabled(ArgInt(0));
    FinishInt(1);
}
