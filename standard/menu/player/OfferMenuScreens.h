#pragma once
// The three-row popups beside a decided list row (pack 200, "list_layout" item 29 and its rows
// 30..32): OfferMenuScreen of the player offer popup (texts 21, 22, 23 of system message
// table 3) and OfferReplyMenuScreen of the offers received (24, 25, 23). The decision is the
// row, or the list's cancel value 10000, which both owners read as the third row.
// Module of the player management menus; it uses the list control and the common pack's cursor.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class OfferMenuScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kRows = 3;
    static constexpr int32_t kCancelResult = 10000;

    OfferMenuScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~OfferMenuScreen() override { ReleaseResources(); }

    // The table-3 text of a row.
    int32_t RowText(int32_t row) const { return texts_[row < 0 ? 0 : (row > 2 ? 2 : row)]; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  protected:
    int32_t texts_[kRows] = {21, 22, 23};

  private:
    ScreenLayoutPack pack_;
    ListPart parts_[kRows];
    bool made_ = false;
};

class OfferReplyMenuScreen : public OfferMenuScreen {
  public:
    OfferReplyMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : OfferMenuScreen(owner, id, heap) {
        texts_[0] = 24;
        texts_[1] = 25;
    }
};
