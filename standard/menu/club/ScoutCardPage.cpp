/*
 * Builds and refreshes what the scout card pages have in common, and calls a page's own hooks at
 * fixed points. OnStart creates the common slots and then runs BuildPage; SetScout stores the
 * shown values and then runs StorePage; RefreshContents draws from those stored values and ends in
 * RefreshPage. Pages fill their panels through a shared running sub-part index, so the order of
 * their PlaceSubPart calls decides which slot a panel lands in.
 */
#include "standard/menu/club/ScoutCardPage.h"

#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/club/ScoutCardTables.h"
#include "standard/sim/sim_staff.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/PanelPart.h"

namespace {

constexpr int32_t kScoutIconAnimation = 5;
constexpr int32_t kPositionLevelPart = 178;

}  // namespace

ScoutCardPage::~ScoutCardPage() {
    ScoutCardPage::ReleasePageResources();
}

void ScoutCardPage::OnStart() {
    HeapScope scope(heap);
    const int32_t* id = items_.ids;
    BuildCommonView(id[1], id[0], {13, 12, 0, 1, 26, 8}, id + 2);
    // The creation order from here on has to match the Slot enum: levels 0 to 3, photo 4, flag 5,
    // emblem 6, position icon 7. The refresh addresses slots by those numbers.
    for (int32_t i = 0; i < kPositions; ++i) {
        AddEmptySlot(id[12 + i]);
    }
    AddEmptySlot(id[11]);
    AddFlagSlot(id[10]);
    AddEmblemSlot(id[17]);
    AddPositionIconSlot(id[16], kScoutIconAnimation);
    AttachModifier(&radar_, id[18]);
    BuildPage();
    RequestRefresh();
}

void ScoutCardPage::SetScout(const StaffEntry& entry, int32_t clubId) {
    // An entry can have no master record; country and levels are then stored as 0, so nothing of
    // the scout shown before remains.
    const ScoutMaster* master = sim_scout_master_of(&entry);
    StoreCommon(entry, master != nullptr ? master->country_id : 0, clubId);
    sim_scout_feature_category_counts(categories_, master);
    for (int32_t i = 0; i < kPositions; ++i) {
        levels_[i] = master != nullptr ? master->position_levels[i] : 0;
    }
    radar_.chart.Compute(&entry);
    StorePage(entry, master);
}

void ScoutCardPage::RequestPhoto(int32_t slot, int32_t personId) {
    if (gRenderTextureHumanPhoto != nullptr) {
        gRenderTextureHumanPhoto->RequestScoutPhoto(slot, personId);
    }
}

void ScoutCardPage::BuildPanel(PanelPart& panel, int32_t item, int32_t subPartSlot, int32_t textA,
                               int32_t textB) {
    panel.Create(layout_.Item(item), layout_.Set(), heap);
    panel.AllocAttachSlots(1);
    panel.AllocTextBoxes(1);
    panel.AddEmptyTextBox(textA, textB, 1, kTextUnits, kFontSize);
    panel.AllocSubParts(1);
    panel.AddSubPartSlot(subPartSlot);
}

void ScoutCardPage::PlaceSubPart(LayoutPart* part) {
    control.SetSubPart(nextSubPart_++, part);
}

// With two panels placed and a count of 4, slots 2 and 3 are set to null, which removes panels
// left there by an earlier refresh.
void ScoutCardPage::EmptySubPartsUpTo(int32_t count) {
    while (nextSubPart_ < count) {
        PlaceSubPart(nullptr);
    }
}

void ScoutCardPage::RefreshContents() {
    RefreshCommonTexts(SysMsgTable7Text(PersonId()));
    for (int32_t i = 0; i < kPositions; ++i) {
        control.ReplacePartInstanceNamed(kFirstLevelSlot + i, parts_.Item(kPositionLevelPart),
                                         parts_.Set(), ScoutPositionLevelAnimName(levels_[i]));
    }
    RefreshPhoto(kPhotoSlot);
    RefreshFlag();
    RefreshEmblem(kEmblemSlot);
    // Every refresh fills the sub-part slots again from 0; without this reset the panels would
    // land behind those of the previous refresh.
    nextSubPart_ = 0;
    RefreshPage();
}
