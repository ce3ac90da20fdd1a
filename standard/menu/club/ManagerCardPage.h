#pragma once
// ManagerCardPage: the common part of the four manager card pages over the manager pack
// (file 204): the staff page base with the page's 18 layout items, the three preferred
// formations on panels, the radar chart, and the manager's trait-category values (two a trait
// of the category plus his grade) and formation classes.
// Module of the club management menus; it uses the staff card page, the panels and the season
// data's manager queries.
#include <cstdint>

#include "standard/menu/club/RadarChartModifier.h"
#include "standard/menu/club/StaffCardPage.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/PanelPart.h"

struct ManagerMaster;

// Layout item ids of a page: 0 the carrying part of the main layout; 1 the parts item of the
// view; 2-3 name; 4-5 age; 6-7 club; 8-9 nation; 10 position icon slot; 11 flag; 12 club
// emblem; 13 photo slot; 14-16 the formations' sub-part slots; 17 the radar chart anchor.
struct CardPageItems {
    int32_t ids[18];
};

class ManagerCardPage : public StaffCardPage {
  public:
    static constexpr int32_t kPack = 204;
    static constexpr int32_t kFormationPanels = 3;

    ManagerCardPage(TaskBase* owner, int32_t id, CHeap* heap, const CardPageItems& items,
                    TeamEmblemTextureM* emblem)
        : StaffCardPage(owner, id, heap, kPack, emblem), items_(items) {}
    ~ManagerCardPage() override;

    void OnStart() override;
    void SetStaff(const StaffEntry& entry, int32_t clubId) override { SetManager(entry, clubId); }
    void SetManager(const StaffEntry& entry, int32_t clubId);

    const CardPageItems& Items() const { return items_; }
    int32_t TraitCategoryValue(int32_t c) const { return c >= 0 && c < 5 ? categoryValues_[c] : 0; }
    int32_t FormationClass(int32_t i) const {
        return i >= 0 && i < kFormationPanels ? formationClasses_[i] : 0;
    }
    int32_t Grade() const { return grade_; }
    const RadarChartModifier& Radar() const { return radar_; }
    // The view's sub-part slots filled by the last refresh.
    int32_t FilledSubParts() const { return nextSubPart_; }

  protected:
    // The page's own layout after the common one.
    virtual void BuildPage() {}
    // The page's own values of the manager (null: none).
    virtual void StorePage(const StaffEntry& entry, const ManagerMaster* master) = 0;
    virtual void RefreshPage() {}
    void RefreshContents() final;
    void RequestPhoto(int32_t slot, int32_t personId) override;
    void ReleasePageResources() override;
    virtual void ReleaseOwnResources() {}
    // The next sub-part slot of the view takes the panel.
    void PlaceSubPart(LayoutPart* part);
    // A message table of a loaded file (a null table before it is loaded).
    static MessageTable TableOf(const FileBase* file);

    // The text boxes, message boxes and part slots of the common part.
    static constexpr int32_t kCommonTexts = 4;
    static constexpr int32_t kCommonSlots = 4;

  private:
    CardPageItems items_;
    PanelPart formations_[kFormationPanels];
    RadarChartModifier radar_;
    int32_t categoryValues_[5] = {};
    int32_t formationClasses_[kFormationPanels] = {};
    int32_t grade_ = 0;
    int32_t nextSubPart_ = 0;
};
