#pragma once
// CmnMenuInfoScreen: the information hub's main list on "cmn_menu_layout" of the common pack:
// a header (common text 166) and five rows, the picture row of the magazine (its picture by the
// magazine variant) and four text rows, each row carrying its lock value as its row value.
// Module of the information and records menus; it uses the common pack's layouts, the list
// control and the common texts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class CmnMenuInfoScreen : public MenuListScreen {
  public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kCancel = 5;

    CmnMenuInfoScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~CmnMenuInfoScreen() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;

    void SetMagazineVariant(int32_t flag) { variant_ = flag; }
    // Keeps the five lock values; while the list is open they become the row values at once.
    void SetRowLocks(const int32_t locks[kRows]);
    int32_t RowLock(int32_t row) const { return locks_[row < 0 || row >= kRows ? 0 : row]; }
    // The parts item the magazine row's picture shows (25 for variant 0, 23 for variant 1).
    int32_t MagazinePictureItem() const { return variant_ == 1 ? 23 : 25; }
    // Row kinds: 0 opens a sub-menu, 1 a page directly.
    static int32_t RowKind(int32_t row);

  private:
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart rows_[kRows];
    int32_t locks_[kRows] = {};
    int32_t variant_ = 0;
    bool built_ = false;
};
