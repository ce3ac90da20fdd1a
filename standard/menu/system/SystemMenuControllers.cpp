#include "standard/menu/system/SystemMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskSystemDialog.h"
#include "standard/menu/system/MenuCtrl_Dummy.h"
#include "standard/menu/system/MenuCtrl_Logo.h"
#include "standard/menu/system/MenuCtrl_Start.h"
#include "standard/menu/system/MenuCtrl_TrialInstaller.h"
#include "standard/menu/system/SystemDialogYesNoScreen.h"

void RegisterSystemMenuControllers() {
    RegisterMenuController<MenuCtrl_Dummy>("MenuCtrl_Dummy");
    RegisterMenuController<MenuCtrl_Logo>("MenuCtrl_Logo");
    RegisterMenuController<MenuCtrl_Start>("MenuCtrl_Start");
    RegisterMenuController<MenuCtrl_TrialInstaller>("MenuCtrl_TrialInstaller");
    // The system dialog task's yes/no question.
    TaskSystemDialog::SetQuestionMaker([](TaskBase* owner, int32_t id, CHeap* heap) -> MenuScreen* {
        return new SystemDialogYesNoScreen(owner, id, heap);
    });
}
