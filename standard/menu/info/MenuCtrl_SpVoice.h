#pragma once
// MenuCtrl_SpVoice ("SPVOICE"): the supporter voice page. The speaker and the comment are drawn
// from the season's seed when the page is built, so the page is the same each time it opens in
// a season step; the player only reads it and leaves with any decision.
// Module of the information and records menus; it uses the supporter voice's speaker and
// comment choice, the season data and the page screen.
#include <cstdint>

#include "standard/menu/info/SpVoiceComment.h"
#include "standard/menu/info/SpVoiceScreen.h"
#include "standard/menu/info/SpVoiceSpeaker.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_SpVoice : public MenuCtrl {
  public:
    static constexpr int32_t kResourceSet = 293;
    static constexpr int32_t kGuideTable = 1;
    static constexpr int32_t kGuideMessage = 10;

    static constexpr int32_t kMusic = 8;

    MenuCtrl_SpVoice(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) { musicId = kMusic; }
    ~MenuCtrl_SpVoice() override;

    // The speaker's figures from the season: supporters, the second figure, the town figure,
    // the finished facility plans and the home place.
    static SpVoiceFigures SeasonFigures();
    // The comment kinds the season makes possible for this speaker.
    static SpVoiceKinds SeasonKinds(const SpVoiceSpeaker& speaker);
    // The season step before (month, week, half): the other half of the week, else the second
    // half of the previous week, else that of week 3 of the previous month; false for the
    // first half of week 0 of month 0.
    static bool PreviousStep(int32_t month, int32_t week, int32_t half, int32_t out[3]);
    // The calendar match comment of the step before the current one: one of its special
    // matches of type 2 (Pick(7, count)), 600 + its code, with the person codes 33, 39, 40
    // and 64 keep; -1 when there is none.
    static int32_t CalendarComment(const SpVoiceSpeaker& speaker, int32_t& person);
    // The whole page; the kept special comment is the only season write.
    static SpVoicePage BuildPage();
    // The speaker's own line (file 436 table 3) and picture (the photo item's animation).
    static int32_t SpeakerText(SpVoiceSpeaker& speaker);
    static int32_t SpeakerPicture(SpVoiceSpeaker& speaker);

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    SpVoiceScreen* Screen() const;

  private:
    int32_t state_ = 0;
    int32_t layer_ = 0;
    int32_t screen_ = -1;
    FileBase* voiceFile_ = nullptr;
    MessageTable guideTable_;
    MessageWindow::Message guide_{};
};
