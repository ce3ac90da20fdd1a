#pragma once
// ManagementGraphListScreen: a per-season history on "management_graph_layout" and
// "management_graph_parts" of pack 195: five visible rows of up to 50 seasons, each the season
// label and a number as digit parts and horizontal bars against the history's scale. The four
// variants differ in the records they keep, the header and what a row draws.
// Module of the information and records menus; it uses the screen framework's list.
#include <cstdint>

#include "standard/menu/event/ScreenTextFile.h"
#include "standard/menu/info/ManagementGraphRecords.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

// What one row drew: its digits (units first), the sign, the ten-thousands unit, the width
// animation and its bars.
struct ManagementGraphRowDrawn {
    int32_t labelDigits = 0;
    int32_t valueDigits = 0;
    int32_t digits[8] = {};
    int32_t sign = -1;  // -1 none, 0 plus, 1 minus
    bool unit = false;
    int32_t widthAnimation = -1;
    int32_t bars = 0;
    uint32_t barUnit[2] = {};
    uint32_t barValue[2] = {};
};

class ManagementGraphListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 195;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kMaxRows = ManagementGraphRecords::kMaxRecords;

    ManagementGraphListScreen(TaskBase* owner, int32_t id, CHeap* heap, ManagementGraphKind kind)
        : MenuListScreen(owner, id, heap), kind_(kind) {}
    ~ManagementGraphListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // The controller's block: 50 record slots and the count (see ManagementGraphRecords).
    void SetRecords(const int32_t* block) { records_.SetRecords(kind_, block); }
    const ManagementGraphRecords& Records() const { return records_; }
    int32_t RowsShown() const { return made_; }
    const ManagementGraphRowDrawn& RowDrawn(int32_t i) const {
        return drawn_[i < 0 || i >= kMaxRows ? 0 : i];
    }

  protected:
    virtual void BuildHeader(ListPart& header) = 0;
    // Row i's part made and drawn; false when it is not shown.
    virtual bool BuildRow(int32_t i) = 0;

    // The variant's legend: slots 0 and 1 the bar item 120, slots 4 and 5 the legend item 31,
    // each with its animation.
    void BuildHeaderOf(ListPart& header, ManagementGraphKind kind);
    // Row i's part from the parts item with its cursor layout and the label's digits.
    ListPart& BeginRow(int32_t i, int32_t item, int32_t slots, int32_t cursorPart);
    // The magnitude's digits at the row's value places (at most max), then the width animation
    // of the digit count from `widths`.
    void ValueDigits(int32_t i, uint32_t value, int32_t max, const int32_t* widths);
    // A bar at the row's part: the item 120 playing the animation, its fill scaled to the value
    // clamped to the scale.
    void Bar(int32_t i, int32_t part, int32_t animation, uint32_t value);
    const uint8_t* PartsItem(int32_t item) const { return parts_.Item(item); }
    const QlvTextureSet* PartsSet() const { return parts_.Set(); }
    ManagementGraphRowDrawn& Drawn(int32_t i) { return drawn_[i]; }

  private:
    ManagementGraphKind kind_;
    ManagementGraphRecords records_;
    ScreenPack pack_;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    ListPart header_;
    ListPart rowParts_[kMaxRows];
    ManagementGraphRowDrawn drawn_[kMaxRows];
    QlvPartScaleModifier barScale_[kMaxRows][2];
    int32_t made_ = 0;
};

// The variants: A income and expenditure with their balance as signed digits; B one figure
// per season; C two small counts and their sum as bars only (scale 32); D two figures and
// their sum, the sum as digits.
template <ManagementGraphKind K>
class ManagementGraphListVariant : public ManagementGraphListScreen {
  public:
    ManagementGraphListVariant(TaskBase* owner, int32_t id, CHeap* heap)
        : ManagementGraphListScreen(owner, id, heap, K) {}

  protected:
    void BuildHeader(ListPart& header) override { BuildHeaderOf(header, K); }
    bool BuildRow(int32_t i) override;
};

using ManagementGraphListScreenA = ManagementGraphListVariant<ManagementGraphKind::kA>;
using ManagementGraphListScreenB = ManagementGraphListVariant<ManagementGraphKind::kB>;
using ManagementGraphListScreenC = ManagementGraphListVariant<ManagementGraphKind::kC>;
using ManagementGraphListScreenD = ManagementGraphListVariant<ManagementGraphKind::kD>;

template <>
bool ManagementGraphListScreenA::BuildRow(int32_t i);
template <>
bool ManagementGraphListScreenB::BuildRow(int32_t i);
template <>
bool ManagementGraphListScreenC::BuildRow(int32_t i);
template <>
bool ManagementGraphListScreenD::BuildRow(int32_t i);
extern template class ManagementGraphListVariant<ManagementGraphKind::kA>;
extern template class ManagementGraphListVariant<ManagementGraphKind::kB>;
extern template class ManagementGraphListVariant<ManagementGraphKind::kC>;
extern template class ManagementGraphListVariant<ManagementGraphKind::kD>;
