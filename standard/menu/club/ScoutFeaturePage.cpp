/*
 * Shows a scout's features as a packed row of panels, with names read from a separately loaded
 * message file. StorePage copies the feature codes and looks up their categories, and RefreshPage
 * later turns them into panel texts and category animations. A code of 0 means no feature
 * throughout.
 */
#include "standard/menu/club/ScoutFeaturePage.h"

#include <cstdio>

#include "standard/menu/club/ScoutCardTables.h"
#include "standard/sim/sim_staff.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kPanelItem = 19;
constexpr int32_t kPanelSubPartSlot = 20;
constexpr int32_t kPanelTextA = 21;
constexpr int32_t kPanelTextB = 22;
constexpr int32_t kCategoryPart = 191;

}  // namespace

const ScoutCardPageItems kScoutFeatureItems = {
    {3, 73, 79, 80, 81, 82, 84, 85, 87, 88, 86, 76, 89, 90, 91, 92, 78, 83, 77}};

// The panels are members and outlive this body, so they can still be released here.
ScoutFeaturePage::~ScoutFeaturePage() {
    ScoutFeaturePage::ReleasePageResources();
}

void ScoutFeaturePage::AcquirePageFiles() {
    names_ = ScreenAcquireFile(owner, kFeatureFile, heap);
    AddResourceWait(names_);
}

void ScoutFeaturePage::ReleasePageResources() {
    for (PanelPart& p : panels_) {
        p.Release();
    }
    ScreenReleaseResource(owner, names_);
    // Cleared so that the page keeps no pointer to a file it has given back.
    names_ = nullptr;
}

void ScoutFeaturePage::BuildPage() {
    for (int32_t j = 0; j < kFeatures; ++j) {
        BuildPanel(panels_[j], kPanelItem, kPanelSubPartSlot, kPanelTextA, kPanelTextB);
        char name[32];
        // Gives the part names pos_scout_feature_00 to pos_scout_feature_07; one slot is added per
        // panel, matching the count that RefreshPage fills or empties.
        std::snprintf(name, sizeof name, "pos_scout_feature_%02d", static_cast<int>(j));
        control.AddSubPartSlotNamed(name);
    }
}

void ScoutFeaturePage::StorePage(const StaffEntry&, const ScoutMaster* master) {
    for (int32_t j = 0; j < kFeatures; ++j) {
        features_[j] = master != nullptr ? master->codes[j] : 0;
        categories_[j] = sim_scout_feature_category(features_[j]);
    }
}

void ScoutFeaturePage::RefreshPage() {
    // While the name file is not loaded an empty table takes its place, so the file's data and
    // size are read only once they are there.
    const MessageTable table =
        FileBase::IsLoaded(names_)
            ? MessageTable(names_->GetData(), static_cast<uint32_t>(names_->size))
            : MessageTable();
    for (int32_t j = 0; j < kFeatures; ++j) {
        // Panels keep the index of their feature, but slots are handed out without gaps. With
        // codes in entries 0 and 2 and a 0 in entry 1, panels 0 and 2 appear in slots 0 and 1, and
        // slots 2 to 7 are emptied.
        if (features_[j] == 0) {
            continue;
        }
        PanelPart& p = panels_[j];
        p.SetText(0, MessageTableGetTextOrBlank(table, features_[j]));
        p.ReplaceSubPartAndPlay(0, parts_.Item(kCategoryPart), parts_.Set(),
                                ScoutFeatureCategoryAnimId(categories_[j]));
        PlaceSubPart(&p);
    }
    EmptySubPartsUpTo(kFeatures);
}
