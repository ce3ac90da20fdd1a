#pragma once
// StaffListScreen: the list of staff offers (pack 200 "list_layout" and "list_parts", the
// common pack's position icons and cursor): one row an offer with the person's icon, name, age,
// nation, contract years and whole cost; eleven rows shown, a scroll bar from twelve. Its
// decision is the chosen row, or 10000 when cancelled (unless its mode ignores cancel); its
// cursor is the row under the cursor. StaffChoiceListScreen is the same list as the set-up and
// versus-club choices make it.
// Module of the staff screens of the club management menus; it uses the list control, the season
// data's staff masters, the system message texts and the text formats.
#include <cstdint>

#include "standard/menu/club/StaffOffer.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;

class StaffListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = 100;
    static constexpr int32_t kVisibleRows = 11;
    static constexpr int32_t kCancelResult = 10000;
    // Bit 3 of the list control flags: the cancel button is ignored.
    static constexpr uint32_t kFlagNoCancel = 0x8;

    struct Row {
        char16_t name[24];
        int32_t personId;
        int32_t iconKind;  // 4 scout, 5 manager
        int32_t age;
        int32_t nation;
        int32_t years;
        int32_t cost;
    };

    StaffListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~StaffListScreen() override { ReleaseResources(); }

    // The mode record {kind, hide years}, before the screen is created: kind 1 lets cancel
    // answer, any other kind ignores it; hide years shows a unit word in place of the years.
    virtual void SetMode(int32_t kind, int32_t hideYears);
    // The rows of the offers (at most 100), before the screen starts.
    virtual void SetEntries(const StaffOffer* offers, int32_t count);

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    int32_t EntryCount() const { return count_; }
    const Row& GetRow(int32_t i) const { return rows_[i]; }
    uint32_t ControlFlags() const { return flags_; }
    int32_t HideYears() const { return hideYears_; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }
    // The main layout item the footer sits at, -1 before the start.
    int32_t FooterItem() const { return footerItem_; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }

  private:
    void BuildRow(int32_t i);

    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout partsLayout_;
    CommonPackLayout icons_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    Row rows_[kMaxRows] = {};
    int32_t count_ = 0;
    int32_t made_ = 0;
    bool fixedMade_ = false;
    int32_t footerItem_ = -1;
    int32_t hideYears_ = 0;
    uint32_t flags_ = 3;
};

class StaffChoiceListScreen : public StaffListScreen {
  public:
    using StaffListScreen::StaffListScreen;
};
