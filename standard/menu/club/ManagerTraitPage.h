#pragma once
// ManagerTraitPage: the fourth manager card page: his traits on up to eight panels, named from
// the trait name file (332), in the order of his record; the slots after the last trait stay
// empty.
// Module of the club management menus; it uses the manager card page.
#include <cstdint>

#include "standard/menu/club/ManagerCardPage.h"

extern const CardPageItems kManagerTraitItems;

class ManagerTraitPage : public ManagerCardPage {
  public:
    static constexpr int32_t kTraitFile = 332;
    static constexpr int32_t kTraits = 8;

    ManagerTraitPage(TaskBase* owner, int32_t id, CHeap* heap, TeamEmblemTextureM* emblem = nullptr)
        : ManagerCardPage(owner, id, heap, kManagerTraitItems, emblem) {}
    ~ManagerTraitPage() override;

    int32_t TraitId(int32_t j) const { return j >= 0 && j < kTraits ? traits_[j] : 0; }
    int32_t TraitCategory(int32_t j) const { return j >= 0 && j < kTraits ? categories_[j] : 0; }
    const PanelPart& Panel(int32_t j) const { return panels_[j]; }
    // The panel shown in trait slot k by the last refresh (none: empty).
    const PanelPart* SlotPanel(int32_t k) const {
        return k >= 0 && k < kTraits ? shown_[k] : nullptr;
    }

  protected:
    void AcquirePageFiles() override;
    void ReleaseOwnResources() override;
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ManagerMaster* master) override;
    void RefreshPage() override;

  private:
    FileBase* names_ = nullptr;
    PanelPart panels_[kTraits];
    const PanelPart* shown_[kTraits] = {};
    int32_t traits_[kTraits] = {};
    int32_t categories_[kTraits] = {};
};
