/*
 * Supplies the staff card base with what is particular to managers: a constant description handed
 * to its constructor, and two factory methods that add the tab screen and the pages to the owner
 * task and return the new nodes' handles. Without an owner both return -1.
 */
#include "standard/menu/club/MenuCtrl_ManagerCard.h"

#include "standard/app/TaskBase.h"
#include "standard/menu/club/ManagerDetailPageScreen.h"
#include "standard/menu/club/ManagerFormationPage.h"
#include "standard/menu/club/ManagerProfilePage.h"
#include "standard/menu/club/ManagerTacticsPage.h"
#include "standard/menu/club/ManagerTraitPage.h"

namespace {

// The flags follow the order of the ids: 241 is marked as the pack, the other three as plain
// files.
const StaffCardCtrl::Kind kManagerCard = {
    MenuCtrl_ManagerCard::kPages, MenuCtrl_ManagerCard::kResourceSet, 4,
    {241, 428, 332, 334},         {true, false, false, false},        false,
};

}  // namespace

MenuCtrl_ManagerCard::MenuCtrl_ManagerCard(TaskBase* owner, CHeap* heap)
    : StaffCardCtrl(owner, heap, kManagerCard) {}

int32_t MenuCtrl_ManagerCard::AddTabScreen() {
    return Owner() != nullptr ? Owner()->AddNode<ManagerDetailPageScreen>(Heap()) : -1;
}

int32_t MenuCtrl_ManagerCard::AddPage(int32_t i) {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return -1;
    }
    switch (i) {
        case kProfile:
            return task->AddNode<ManagerProfilePage>(Heap(), &Emblem());
        case kTactics:
            return task->AddNode<ManagerTacticsPage>(Heap(), &Emblem());
        case kFormations:
            return task->AddNode<ManagerFormationPage>(Heap(), &Emblem());
        // Takes kTraits and every index outside 0 to 2.
        default:
            return task->AddNode<ManagerTraitPage>(Heap(), &Emblem());
    }
}
