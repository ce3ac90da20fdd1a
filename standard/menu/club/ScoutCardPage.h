#pragma once
// ScoutCardPage: the common part of the three scout card pages over the scout pack (file 239):
// the staff page base with the page's 19 layout items, the scout's four position levels, his
// feature-category counts and the radar chart.
// Module of the club management menus; it uses the staff card page and the season data's
// scout queries.
#include <cstdint>

#include "standard/menu/club/ScoutRadarChartModifier.h"
#include "standard/menu/club/StaffCardPage.h"

struct ScoutMaster;
class LayoutPart;
class PanelPart;

// Layout item ids of a scout page: 0 the carrying part of the main layout; 1 the parts item of
// the view; 2-3 name; 4-5 age; 6-7 club; 8-9 nation; 10 flag; 11 photo slot; 12-15 the four
// position level slots; 16 position icon; 17 club emblem; 18 the radar chart anchor.
struct ScoutCardPageItems {
    int32_t ids[19];
};

class ScoutCardPage : public StaffCardPage {
  public:
    static constexpr int32_t kPack = 239;
    static constexpr int32_t kPositions = 4;
    // Part slots of the common part, in creation order.
    enum Slot : int32_t {
        kFirstLevelSlot = 0,
        kPhotoSlot = 4,
        kFlagSlot = 5,
        kEmblemSlot = 6,
        kPositionIconSlot = 7,
        kCommonSlots = 8
    };
    static constexpr int32_t kCommonTexts = 4;

    ScoutCardPage(TaskBase* owner, int32_t id, CHeap* heap, const ScoutCardPageItems& items,
                  TeamEmblemTextureM* emblem)
        : StaffCardPage(owner, id, heap, kPack, emblem), items_(items) {}
    ~ScoutCardPage() override;

    void OnStart() override;
    void SetStaff(const StaffEntry& entry, int32_t clubId) override { SetScout(entry, clubId); }
    void SetScout(const StaffEntry& entry, int32_t clubId);

    const ScoutCardPageItems& Items() const { return items_; }
    int32_t FeatureCategoryCount(int32_t c) const { return c >= 0 && c < 5 ? categories_[c] : 0; }
    int32_t PositionLevel(int32_t i) const { return i >= 0 && i < kPositions ? levels_[i] : 0; }
    const ScoutRadarChartModifier& Radar() const { return radar_; }
    const ViewControl& View() const { return control; }

  protected:
    // The page's own layout after the common one, its values of the scout (null: none) and
    // its refresh.
    virtual void BuildPage() {}
    virtual void StorePage(const StaffEntry& entry, const ScoutMaster* master) = 0;
    virtual void RefreshPage() {}
    void RefreshContents() final;
    void RequestPhoto(int32_t slot, int32_t personId) override;
    // Panels of a page: each from a "layout" item with one text box and one sub-part slot,
    // shown in the view's sub-part slots from the first on.
    void BuildPanel(PanelPart& panel, int32_t item, int32_t subPartSlot, int32_t textA,
                    int32_t textB);
    void PlaceSubPart(LayoutPart* part);
    // The sub-part slots from the next one to `count` left empty.
    void EmptySubPartsUpTo(int32_t count);

  private:
    ScoutCardPageItems items_;
    ScoutRadarChartModifier radar_;
    int32_t categories_[5] = {};
    int32_t levels_[kPositions] = {};
    int32_t nextSubPart_ = 0;
};
