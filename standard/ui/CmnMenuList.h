#pragma once
// CmnMenuList: the small popup list of the common pack: up to six entries of common texts
// (system message table 3) with their alignment, a header, a footer under the last entry, and
// an anchor offset that moves the popup under the point it is given.
// Module of the screen framework; it uses the layouts of the common pack (file 155), the list
// control and its list parts, and the common texts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class CmnMenuList : public MenuListScreen {
  public:
    static constexpr int32_t kMaxEntries = 6;
    struct Entry {
        int32_t textId;
        int32_t alignment;
    };
    static_assert(sizeof(Entry) == 8);

    CmnMenuList(TaskBase* owner, int32_t id, CHeap* heap);
    ~CmnMenuList() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override { Build(); }
    void SetOffset(const float point[2]) override;

    // Appends while fewer than six entries are kept; false (the entry dropped) otherwise.
    bool AddEntry(const Entry& entry);
    // 0, 1 or 2: SetOffset adds 0, 18 or 14 to the vertical coordinate of the point.
    void SetAnchorOffset(int32_t n);
    int32_t EntryCount() const { return count_; }
    const Entry& GetEntry(int32_t i) const { return entries_[i < 0 || i >= count_ ? 0 : i]; }
    // The "cmn_menu_layout" item the footer sits on (13 + entries; 104 with six).
    int32_t FooterItem() const;
    const ListPart& GetRowPart(int32_t i) const { return rows_[i < 0 || i >= kMaxEntries ? 0 : i]; }

  protected:
    void Build();
    // Up to two files of a derived popup menu, released with the screen.
    FileBase* files_[2] = {};

  private:
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    Entry entries_[kMaxEntries] = {};
    int32_t count_ = 0;
    int32_t anchor_ = 0;
    ListPart header_;
    ListPart footer_;
    ListPart rows_[kMaxEntries];
    bool built_ = false;
};
