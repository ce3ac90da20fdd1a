#pragma once
// The instruction class of the talk command set: one handler per command, the step counter of
// the commands that wait over several frames, and the talk system the commands call.
#include <cstdint>

#include "tarn/script/vm/ScriptInstruction.h"

class BmTalkSystem;

class BmScriptTalkInstruction : public ScriptInstruction {
  public:
    BmScriptTalkInstruction();
    void InitData() override;

    void cmdLoadFile();
    void cmdWaitFile();
    void cmdDeleteFile();
    void cmdChangeScene();
    void cmdMakeCut();
    void cmdActiveCut();
    void cmdAttachImage();
    void cmdMakeImage();
    void cmdMakeNc();
    void cmdMakeSprite();
    void cmdWaitSprite();
    void cmdSetNcState();
    void cmdSetNcBlink();
    void cmdGetNcFile();
    void cmdMakeBalloon();
    void cmdWaitBalloon();
    void cmdBackBalloon();
    void cmdClearBalloon();
    void cmdShowBalloonWait();
    void cmdDeleteBalloonWait();
    void cmdMoveItem();
    void cmdVibrateItem();
    void cmdScaleItem();
    void cmdFadeItem();
    void cmdRotateItem();
    void cmdWipeItem();
    void cmdToneItem();
    void cmdCycleAnime();
    void cmdCombineAnime();
    void cmdPlayAnime();
    void cmdWaitAnime();
    void cmdStopAnime();
    void cmdStopAnimeForItem();
    void cmdAddAnime();
    void cmdAddItem();
    void cmdDeleteItem();
    void cmdDeleteHideItem();
    void cmdShowItem();
    void cmdHideItem();
    void cmdSetItemPriority();
    void cmdSetItemValue();
    void cmdSearchItemValue();
    void cmdSetItemCenter();
    void cmdSynchItemCenter();
    void cmdGetItemPositionX();
    void cmdGetItemPositionY();
    void cmdWaitDeleteContainer();
    void cmdCloneImage();
    void cmdSetMaskPriority();
    void cmdSetCreateEnv();
    void cmdResetCreateEnv();
    void cmdSetViewingMode();

    int32_t GetStep() const { return step_; }
    BmTalkSystem* GetTalk() const { return talk_; }

  private:
    // Script handles: item ids carry 0x1000, animation ids 0x2000.
    uint8_t itemArg(int i) const;
    uint8_t animeArg(int i) const;
    // A file id: the script's 32-bit integer widened with its sign.
    uint64_t fileArg(int i) const;
    void finishItem(uint8_t id) { FinishInt(int32_t(id) | 0x1000); }
    void finishAnime(uint8_t id) { FinishInt(int32_t(id) | 0x2000); }
    // True while the named file still loads (the command returns without a result).
    bool fileLoading(uint64_t file) const;

    int32_t step_ = 0;
    BmTalkSystem* talk_ = nullptr;
};
