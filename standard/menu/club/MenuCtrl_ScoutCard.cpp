/*
 * Supplies the scout's part of a staff card: a constant kind record for the base class and the
 * nodes for the tab screen and the pages. Both creation methods return -1 when there is no owner
 * task.
 */
#include "standard/menu/club/MenuCtrl_ScoutCard.h"

#include "standard/app/TaskBase.h"
#include "standard/menu/club/ScoutDetailPageScreen.h"
#include "standard/menu/club/ScoutFeaturePage.h"
#include "standard/menu/club/ScoutProfilePage.h"
#include "standard/menu/club/ScoutRegionPage.h"

namespace {

// The closing state also clears the close request.
const StaffCardCtrl::Kind kScoutCard = {
    MenuCtrl_ScoutCard::kPages, MenuCtrl_ScoutCard::kResourceSet, 1, {393}, {false}, true,
};

}  // namespace

MenuCtrl_ScoutCard::MenuCtrl_ScoutCard(TaskBase* owner, CHeap* heap)
    : StaffCardCtrl(owner, heap, kScoutCard) {}

int32_t MenuCtrl_ScoutCard::AddTabScreen() {
    return Owner() != nullptr ? Owner()->AddNode<ScoutDetailPageScreen>(Heap()) : -1;
}

int32_t MenuCtrl_ScoutCard::AddPage(int32_t i) {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return -1;
    }
    switch (i) {
        case kProfile:
            return task->AddNode<ScoutProfilePage>(Heap(), &Emblem());
        case kRegions:
            return task->AddNode<ScoutRegionPage>(Heap(), &Emblem());
        // Index 2 lands here, and so would any value without a case, so a further page needs its
        // own case above.
        default:
            return task->AddNode<ScoutFeaturePage>(Heap(), &Emblem());
    }
}
