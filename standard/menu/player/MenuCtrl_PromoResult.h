#pragma once
// MenuCtrl_PromoResult ("PROMO_RESULT"): after the promotions of the current half-week were
// held, the secretary reports each shown one's result (big success, success, failure) beside
// its information panel: mode 0 the off-day promotions, mode 1 the match-day ones. The month
// and week hub opens it as menus 52 and 53.
// Module of the player management menus; it uses the promotion calendar, the information
// screen, the event person and the result texts.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_PromoResult : public MenuCtrl {
  public:
    static constexpr int32_t kSeqFile = 383;
    static constexpr int32_t kMusic = 19;
    // The result tables in the order they are held.
    enum Table : int32_t { kSeq = 0, kFailed, kSucceeded, kBigSuccess, kDerbyNames, kTables };

    MenuCtrl_PromoResult(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The block's first word is the mode; then the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The result table of a slot result: 2 big success, 1 success, else failed.
    static Table TableOfResult(int32_t result);
    // Whether slot 0/1 of the current half-week is reported in a mode.
    static bool Reports(int32_t mode, int32_t slot);

    int32_t GetState() const { return state_; }
    int32_t GetMode() const { return mode_; }
    int32_t Current() const { return current_; }
    int32_t InfoHandle() const { return info_; }
    const MessageTable* TableShown() const { return shownTable_; }

  private:
    void Guide(const MessageTable* table, int32_t id);

    int32_t state_ = 0;
    int32_t mode_ = 0;
    int32_t layer_ = 0;
    bool talking_ = false;
    int32_t slot_ = 0;
    int32_t current_ = 0;
    int32_t info_ = -1;
    FileBase* files_[kTables] = {};
    MessageTable tables_[kTables];
    const MessageTable* shownTable_ = nullptr;
    PromoGuide guide_;
    MenuPerson secretary_;
};
