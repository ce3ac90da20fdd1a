#pragma once
// The list screens of the construction menus: the stadium side's select board, the small choice
// popups under a board row (new stadium candidates, stadium expansion and roof, clubhouse
// expansion), the scrolling item lists of facility types to build and of facility slots to
// remove (stadium and clubhouse), and the stadium overview: the facilities as an icon strip
// with the three effect gauges, the used space and the stadium's space.
// Module of the club management menus; it uses the screen framework, the picture kinds, the
// works and the construction texts.
#include <cstdint>

#include "standard/menu/club/ConstructionRules.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/PartModifier.h"

class FileBase;
class QlvSingleTexture;

// The four-row board: title 125, rows 127..130 of system message table 3.
class ConstructionSelectBoard : public CmnMenuScreen {
  public:
    using CmnMenuScreen::CmnMenuScreen;

  protected:
    int32_t HeaderTextId() override { return 125; }
    int32_t RowCount() override { return 4; }
    int32_t RowTextId(int32_t row) override { return 127 + (row < 0 ? 0 : row > 3 ? 3 : row); }
    int32_t RowStyle(int32_t row) override { return row <= 1 ? 0 : 1; }
};

// A popup of at most two counted rows (four places) on the common pack.
class ConstructionChoiceList : public MenuListScreen {
  public:
    static constexpr int32_t kMaxRows = 2;
    ConstructionChoiceList(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ConstructionChoiceList() override;

    void ReleaseResources() override;
    void OnStart() override;
    // Cursor on row 0, the rows counted again and rebuilt.
    void Refresh();
    int32_t RowCount() const { return count_; }
    int32_t FirstValue(int32_t row) const { return row >= 0 && row < count_ ? first_[row] : 0; }
    int32_t SecondValue(int32_t row) const { return row >= 0 && row < count_ ? second_[row] : 0; }
    // The row under the cursor (0 when negative or past the rows).
    int32_t CurrentRow() const;
    const char16_t* RowText(int32_t row) const;

  protected:
    virtual void CountRows() = 0;
    virtual const char16_t* TextOf(int32_t row) const = 0;
    int32_t count_ = 0;
    int32_t first_[kMaxRows] = {};
    int32_t second_[kMaxRows] = {};

  private:
    void Build();
    void Teardown();
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart top_;
    ListPart bottom_;
    ListPart rows_[4];
    int32_t made_ = 0;
    bool built_ = false;
};

class NewStadiumList : public ConstructionChoiceList {
  public:
    using ConstructionChoiceList::ConstructionChoiceList;

  protected:
    void CountRows() override;
    const char16_t* TextOf(int32_t row) const override;
};

// Row kind 0 expansion (level + 1), 1 roof (level).
class StadiumExpansionList : public ConstructionChoiceList {
  public:
    using ConstructionChoiceList::ConstructionChoiceList;

  protected:
    void CountRows() override;
    const char16_t* TextOf(int32_t row) const override;
};

class ClubhouseExpansionList : public ConstructionChoiceList {
  public:
    using ConstructionChoiceList::ConstructionChoiceList;

  protected:
    void CountRows() override;
    const char16_t* TextOf(int32_t row) const override;
};

// A scrolling list of up to 40 rows (pack 200), a name and a second text per row.
class ConstructionItemList : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = 40;
    static constexpr int32_t kVisibleRows = 9;
    ConstructionItemList(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ConstructionItemList() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Refresh();
    int32_t RowCount() const { return count_; }
    // The item value of row r, and of the row under the cursor (row 0 when negative).
    int32_t Item(int32_t row) const { return row >= 0 && row < count_ ? items_[row] : 0; }
    int32_t GetCurrentItem() const;
    bool HasScrollBar() const { return control.Knob() != nullptr; }

  protected:
    // Fills items_ and count_.
    virtual void CountRows() = 0;
    virtual const char16_t* NameOf(int32_t row) const = 0;
    // The second text of a row into `out` (32 units).
    virtual void SecondOf(int32_t row, char16_t* out) const = 0;
    virtual int32_t NameFontSize() const { return 18; }
    int32_t count_ = 0;
    int32_t items_[kMaxRows] = {};

  private:
    void Build();
    void Teardown();
    FileBase* pack_ = nullptr;
    FileBase* text_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart capTop_;
    ListPart capBottom_;
    ListPart rows_[kMaxRows];
    int32_t made_ = 0;
    bool built_ = false;
};

class StadiumFacilityBuildList : public ConstructionItemList {
  public:
    using ConstructionItemList::ConstructionItemList;
    // The orderable types in type order: status neither 0 (listed) nor 3 (locked).
    static int32_t CountTypes(const int32_t* statuses, int32_t n, int32_t* out);

  protected:
    void CountRows() override;
    const char16_t* NameOf(int32_t row) const override;
    void SecondOf(int32_t row, char16_t* out) const override;
    int32_t NameFontSize() const override { return 36; }
};

class StadiumFacilityRemoveList : public ConstructionItemList {
  public:
    using ConstructionItemList::ConstructionItemList;

  protected:
    void CountRows() override;
    const char16_t* NameOf(int32_t row) const override;
    void SecondOf(int32_t row, char16_t* out) const override;
    int32_t NameFontSize() const override { return 36; }
};

class ClubhouseFacilityBuildList : public ConstructionItemList {
  public:
    using ConstructionItemList::ConstructionItemList;

  protected:
    void CountRows() override;
    const char16_t* NameOf(int32_t row) const override;
    void SecondOf(int32_t row, char16_t* out) const override;
};

// Slots of types other than 0 and 20 that can be removed; the item is the slot index.
class ClubhouseFacilityRemoveList : public ConstructionItemList {
  public:
    using ConstructionItemList::ConstructionItemList;

  protected:
    void CountRows() override;
    const char16_t* NameOf(int32_t row) const override;
    void SecondOf(int32_t row, char16_t* out) const override;
};

// Passes its value to the part it rides on as the part's vertical scale (a gauge's share of
// its full length of 12).
class PartValueModifier : public PartModifier {
  public:
    void SetValue(float v) { value_ = v; }
    float Value() const { return value_; }
    void Apply(QlvPart* part) override;

  private:
    float value_ = 0;
};

class StadiumOverviewScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 247;
    static constexpr int32_t kIconArchive = 13;
    StadiumOverviewScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~StadiumOverviewScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void Rebuild();
    int32_t EntryCount() const { return count_; }
    const FacilitySlot& Entry(int32_t i) const { return entries_[i < 0 || i >= count_ ? 0 : i]; }
    const FacilitySlot& GetCurrentEntry() const;
    void SetPreview(int32_t g0, int32_t g1, int32_t g2);
    void UpdateGauges();
    int32_t Total(int32_t g) const { return g >= 0 && g < 3 ? totals_[g] : 0; }
    construction::GaugeValues Gauge(int32_t g) const { return gauges_[g < 0 || g > 2 ? 0 : g]; }
    int32_t Icon(int32_t i) const { return i >= 0 && i < count_ ? icons_[i] : -1; }
    int32_t UsedSpace() const { return used_; }
    int32_t BadgeAnimation() const { return badge_; }
    construction::RowPlaces Places() const { return places_; }
    // The strip's arrows: left while rows lie before the first shown, right while more than 14
    // follow it.
    bool LeftArrowShown() const { return arrows_[0].visible != 0; }
    bool RightArrowShown() const { return arrows_[1].visible != 0; }

  private:
    void Build();
    void Teardown();
    void ComputeTotals();

    FileBase* pack_ = nullptr;
    FileBase* archive_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout iconLayout_;
    FacilitySlot entries_[kSimFacilityListSlots] = {};
    int32_t count_ = 0;
    int32_t icons_[kSimFacilityListSlots] = {};
    StadiumIconTexture* textures_[kSimFacilityListSlots] = {};
    QlvSingleTexture* sets_[kSimFacilityListSlots] = {};
    ListPart rows_[kSimFacilityListSlots];
    ListPart values_[3][3];
    PartValueModifier modifiers_[3][3];
    ListPart levels_[3];
    ListPart digits_[2];
    ListPart badge_part_;
    ListPart arrows_[2];
    int32_t made_ = 0;
    bool built_ = false;
    int32_t totals_[3] = {};
    int32_t preview_[3] = {};
    construction::GaugeValues gauges_[3] = {};
    int32_t used_ = 0;
    int32_t badge_ = -1;
    construction::RowPlaces places_ = {"", 0, 0};
};
