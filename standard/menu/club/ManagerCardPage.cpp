/*
 * Fills the part that manager cards share: common texts and icons, three formation panels and a
 * radar chart. OnStart creates the slots, SetManager derives and stores the values, and
 * RefreshContents later puts them on screen. A derived page joins in through BuildPage, StorePage
 * and RefreshPage, each called after the common work of its step. Both sides share one running
 * sub-part slot number, so slots must be added and filled in the same order.
 */
#include "standard/menu/club/ManagerCardPage.h"

#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_staff.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kFormationPanelItem = 28;
constexpr int32_t kFormationSubPartSlot = 29;
constexpr int32_t kFormationTextA = 30;
constexpr int32_t kFormationTextB = 31;
constexpr int32_t kFormationPart = 141;
constexpr int32_t kManagerIconAnimation = 4;
// Part slots of the common part, in creation order.
enum Slot : int32_t { kPositionSlot = 0, kFlagSlot = 1, kEmblemSlot = 2, kPhotoSlot = 3 };

}  // namespace

ManagerCardPage::~ManagerCardPage() {
    // By now the derived page is already destroyed, so ReleaseOwnResources reaches the empty
    // version here. A derived page must release its own resources in its own destructor.
    ManagerCardPage::ReleasePageResources();
}

void ManagerCardPage::ReleasePageResources() {
    ReleaseOwnResources();
    for (PanelPart& p : formations_) {
        p.Release();
    }
}

MessageTable ManagerCardPage::TableOf(const FileBase* file) {
    if (!FileBase::IsLoaded(file)) {
        return MessageTable();
    }
    return MessageTable(file->GetData(), static_cast<uint32_t>(file->size));
}

void ManagerCardPage::OnStart() {
    HeapScope scope(heap);
    const int32_t* id = items_.ids;
    BuildCommonView(id[1], id[0], {13, 8, 3, 2, 38, 11}, id + 2);
    // These four calls must keep the order of the Slot enum, since the refresh addresses the slots
    // by those numbers.
    AddEmptySlot(id[10]);
    AddFlagSlot(id[11]);
    AddEmblemSlot(id[12]);
    AddEmptySlot(id[13]);
    for (int32_t i = 0; i < kFormationPanels; ++i) {
        PanelPart& p = formations_[i];
        p.Create(layout_.Item(kFormationPanelItem), layout_.Set(), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(kFormationTextA, kFormationTextB, 1, kTextUnits, kFontSize);
        p.AllocSubParts(1);
        p.AddSubPartSlot(kFormationSubPartSlot);
        // The formations take the view's first three sub-part slots; those a page adds in
        // BuildPage come after them.
        control.AddSubPartSlot(id[14 + i]);
    }
    AttachModifier(&radar_, id[17]);
    BuildPage();
    RequestRefresh();
}

void ManagerCardPage::SetManager(const StaffEntry& entry, int32_t clubId) {
    const ManagerMaster* master = sim_manager_master_of(entry);
    StoreCommon(entry, master != nullptr ? master->country_id : 0, clubId);
    grade_ = master != nullptr ? master->salary_class : 0;
    int32_t counts[5];
    sim_manager_trait_category_counts(counts, master);
    for (int32_t c = 0; c < 5; ++c) {
        // Three traits in a category and grade 2 give 2 * 3 + 2 = 8. Without a master record the
        // grade is 0.
        categoryValues_[c] = 2 * counts[c] + grade_;
    }
    for (int32_t i = 0; i < kFormationPanels; ++i) {
        int32_t positions[13] = {};
        sim_formation_layout(positions, master != nullptr ? master->formations[i] : 0, 11);
        formationClasses_[i] = sim_formation_class(positions);
    }
    radar_.chart.Compute(&entry);
    // Comes last, so that the page can already read the category values, formation classes and
    // chart.
    StorePage(entry, master);
}

void ManagerCardPage::RequestPhoto(int32_t slot, int32_t personId) {
    if (gRenderTextureHumanPhoto != nullptr) {
        gRenderTextureHumanPhoto->RequestNonPlayerPhoto(slot, personId);
    }
}

void ManagerCardPage::PlaceSubPart(LayoutPart* part) {
    control.SetSubPart(nextSubPart_++, part);
}

void ManagerCardPage::RefreshContents() {
    RefreshCommonTexts(SysMsgTable6Text(PersonId()));
    ShowPositionIcon(kPositionSlot, kManagerIconAnimation);
    RefreshFlag();
    RefreshEmblem(kEmblemSlot);
    RefreshPhoto(kPhotoSlot);
    // Each refresh starts again at slot 0. After the loop the number is 3, where RefreshPage
    // continues with its own panels.
    nextSubPart_ = 0;
    for (int32_t i = 0; i < kFormationPanels; ++i) {
        PanelPart& p = formations_[i];
        p.SetText(0, SysMsgTable8Text(formationClasses_[i]));
        p.ReplaceSubPart(0, parts_.Item(kFormationPart), parts_.Set());
        PlaceSubPart(&p);
    }
    RefreshPage();
}
