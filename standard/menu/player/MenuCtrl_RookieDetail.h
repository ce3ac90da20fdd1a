#pragma once
// MenuCtrl_RookieDetail: the detail card of the rookie acquisition, a child controller that shows
// the candidate under the owner's cursor on four rookie pages picked by the card's tab bar.
// States: 0 loading, 1 showing the page under the tab cursor, 3 closing, 4 and 5 finished.
// Module of the player management controllers; it uses the rookie pages, the card's tab bar and
// the menu tasks.
#include <cstdint>

#include "standard/menu/player/RookieRecord.h"
#include "standard/ui/MenuCtrl.h"

class RookieCommentScreen;
class RookieRecordScreen;
class RookieStyleScreen;
class RookieTraitScreen;

class MenuCtrl_RookieDetail : public MenuCtrl {
  public:
    enum Handle : int32_t { kTab = 0, kFirstPage = 1, kHandles = 5 };
    static constexpr int32_t kPages = 4;

    MenuCtrl_RookieDetail(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The photo slot from the first word (0 without a block), then the screens.
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 5 ? 1 : 0; }

    // The record (null: one with nothing revealed) and the photo slot; shown at once while the
    // screens are started, else kept for Start.
    void SetRookie(const RookieRecord* record, int32_t photoSlot);

    int32_t GetState() const { return state_; }
    int32_t PhotoSlot() const { return photoSlot_; }
    const RookieRecord& Shown() const { return *record_; }
    RookieCommentScreen* CommentPage() const;
    RookieRecordScreen* RecordPage() const;
    RookieStyleScreen* StylePage() const;
    RookieTraitScreen* TraitPage() const;

  private:
    void ShowRookie();
    void ShowBackdrop(bool shown);

    int32_t state_ = 0;
    int32_t handles_[kHandles] = {-1, -1, -1, -1, -1};
    int32_t layer_ = 0;
    int32_t firstPage_ = 0;
    int32_t extra_ = 0;
    bool started_ = false;
    RookieRecord none_ = {};
    const RookieRecord* record_ = &none_;
    int32_t photoSlot_ = 0;
};
