#pragma once
// ScoutFeaturePage: the third scout card page: the scout's features on up to eight panels,
// named from the feature name file (393), each marked with its category, in the order of his
// record; the slots after the last feature stay empty.
// Module of the club management menus; it uses the scout card page.
#include <cstdint>

#include "standard/menu/club/ScoutCardPage.h"
#include "standard/ui/PanelPart.h"

extern const ScoutCardPageItems kScoutFeatureItems;

class ScoutFeaturePage : public ScoutCardPage {
  public:
    static constexpr int32_t kFeatureFile = 393;
    static constexpr int32_t kFeatures = 8;

    ScoutFeaturePage(TaskBase* owner, int32_t id, CHeap* heap, TeamEmblemTextureM* emblem = nullptr)
        : ScoutCardPage(owner, id, heap, kScoutFeatureItems, emblem) {}
    ~ScoutFeaturePage() override;

    int32_t FeatureId(int32_t j) const { return Valid(j) ? features_[j] : 0; }
    int32_t FeatureCategory(int32_t j) const { return Valid(j) ? categories_[j] : 0; }
    const PanelPart& Panel(int32_t j) const { return panels_[j]; }

  protected:
    void AcquirePageFiles() override;
    void ReleasePageResources() override;
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ScoutMaster* master) override;
    void RefreshPage() override;

  private:
    static bool Valid(int32_t j) { return j >= 0 && j < kFeatures; }

    FileBase* names_ = nullptr;
    PanelPart panels_[kFeatures];
    int32_t features_[kFeatures] = {};
    int32_t categories_[kFeatures] = {};
};
