/*
 * Shows the manager's traits on panels packed together without gaps. BuildPage creates one panel
 * per possible trait, StorePage reads the trait ids and their categories, and RefreshPage names
 * the used panels and places them in slot order. The panel index is the position in the record,
 * while the slot index counts only the traits present.
 */
#include "standard/menu/club/ManagerTraitPage.h"

#include "standard/sim/sim_staff.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kPanelItem = 24;
constexpr int32_t kPanelSubPartSlot = 25;
constexpr int32_t kPanelTextA = 26;
constexpr int32_t kPanelTextB = 27;
constexpr int32_t kFirstTraitSlot = 113;
constexpr int32_t kTraitPart = 137;
constexpr int32_t kTraitAnimation = 139;

}  // namespace

const CardPageItems kManagerTraitItems = {
    {4, 94, 100, 101, 102, 103, 105, 106, 108, 109, 99, 107, 104, 97, 110, 111, 112, 98}};

ManagerTraitPage::~ManagerTraitPage() {
    ManagerTraitPage::ReleaseOwnResources();
}

void ManagerTraitPage::AcquirePageFiles() {
    names_ = ScreenAcquireFile(owner, kTraitFile, heap);
    AddResourceWait(names_);
}

void ManagerTraitPage::ReleaseOwnResources() {
    for (PanelPart& p : panels_) {
        p.Release();
    }
    // These pointers refer into panels_, so they are cleared once the panels have been released.
    for (const PanelPart*& p : shown_) {
        p = nullptr;
    }
    ScreenReleaseResource(owner, names_);
    names_ = nullptr;
}

void ManagerTraitPage::BuildPage() {
    for (int32_t j = 0; j < kTraits; ++j) {
        PanelPart& p = panels_[j];
        p.Create(layout_.Item(kPanelItem), layout_.Set(), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        // The only text box and the only sub-part slot of a panel both have index 0, which
        // RefreshPage uses.
        p.AddEmptyTextBox(kPanelTextA, kPanelTextB, 1, kTextUnits, kFontSize);
        p.AllocSubParts(1);
        p.AddSubPartSlot(kPanelSubPartSlot);
        control.AddSubPartSlot(kFirstTraitSlot + j);
    }
}

void ManagerTraitPage::StorePage(const StaffEntry&, const ManagerMaster* master) {
    for (int32_t j = 0; j < kTraits; ++j) {
        traits_[j] = sim_manager_trait(master, j);
        categories_[j] = sim_manager_trait_category(traits_[j]);
    }
}

void ManagerTraitPage::RefreshPage() {
    const MessageTable table = TableOf(names_);
    int32_t k = 0;
    for (int32_t j = 0; j < kTraits; ++j) {
        // Id 0 means no trait and takes up no slot. With ids 5, 0, 7 the panels 0 and 2 go to
        // slots 0 and 1.
        if (traits_[j] == 0) {
            continue;
        }
        PanelPart& p = panels_[j];
        p.SetText(0, MessageTableGetTextOrBlank(table, traits_[j]));
        p.ReplaceSubPartAndPlay(0, parts_.Item(kTraitPart), parts_.Set(), kTraitAnimation);
        shown_[k++] = &p;
        PlaceSubPart(&p);
    }
    // The remaining slots are placed as empty, so each refresh makes kTraits placements and
    // removes panels left from a manager with more traits.
    for (; k < kTraits; ++k) {
        shown_[k] = nullptr;
        PlaceSubPart(nullptr);
    }
}
