/*
 * Connects the start and system menus to the application in a single call.
 * RegisterSystemMenuControllers registers each controller class under a name string and hands over
 * the callbacks through which the title menu reports its choice and the system dialog gets its
 * question screen. The callbacks do their work when invoked, not during registration.
 */
#include "standard/menu/system/SystemMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionTitleHub.h"
#include "standard/app/TaskSystemDialog.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MenuCtrl_AfterLoad.h"
#include "standard/menu/system/MenuCtrl_ClubSetupMenu.h"
#include "standard/menu/system/MenuCtrl_Dummy.h"
#include "standard/menu/system/MenuCtrl_Logo.h"
#include "standard/menu/system/MenuCtrl_NetAdhocLobby.h"
#include "standard/menu/system/MenuCtrl_NetAdhocRegulation.h"
#include "standard/menu/system/MenuCtrl_NetContinue.h"
#include "standard/menu/system/MenuCtrl_NetInputName.h"
#include "standard/menu/system/MenuCtrl_Start.h"
#include "standard/menu/system/MenuCtrl_StartManager.h"
#include "standard/menu/system/MenuCtrl_StartOption.h"
#include "standard/menu/system/MenuCtrl_StartPlayer.h"
#include "standard/menu/system/MenuCtrl_TeamSelect.h"
#include "standard/menu/system/MenuCtrl_TrialInstaller.h"
#include "standard/menu/system/NewGameMissionHooks.h"
#include "standard/menu/system/SaveMenuControllers.h"
#include "standard/menu/system/SystemDialogYesNoScreen.h"
#include "standard/menu/system/VsclubMakingFlow.h"

namespace {

// The title's choice goes to the running title hub mission, which turns it into its request.
void GiveChoiceToTitleHub(int32_t choice) {
    // dynamic_cast of a null pointer gives null, so having no manager, no current mission or a
    // mission of another type all end alike: the choice is dropped.
    MissionBase* current = gMissionManager != nullptr ? gMissionManager->GetCurrent() : nullptr;
    if (auto* hub = dynamic_cast<MissionTitleHub*>(current)) {
        hub->SetSelection(choice);
    }
}

}  // namespace

void RegisterSystemMenuControllers() {
    // Each string repeats its class name by hand. The compiler checks the class but not the
    // string, so a misspelt name would still build; rename both together.
    RegisterMenuController<MenuCtrl_AfterLoad>("MenuCtrl_AfterLoad");
    RegisterMenuController<MenuCtrl_ClubSetupMenu>("MenuCtrl_ClubSetupMenu");
    RegisterMenuController<MenuCtrl_NetInputName>("MenuCtrl_NetInputName");
    RegisterMenuController<MenuCtrl_NetAdhocLobby>("MenuCtrl_NetAdhocLobby");
    RegisterMenuController<MenuCtrl_NetAdhocRegulation>("MenuCtrl_NetAdhocRegulation");
    RegisterMenuController<MenuCtrl_NetContinue>("MenuCtrl_NetContinue");
    RegisterMenuController<MenuCtrl_Dummy>("MenuCtrl_Dummy");
    RegisterMenuController<MenuCtrl_Logo>("MenuCtrl_Logo");
    RegisterMenuController<MenuCtrl_Start>("MenuCtrl_Start");
    // The sink looks the mission up at the moment of the choice, so the title hub need not be
    // running when this is set.
    MenuCtrl_Start::SetChoiceSink(&GiveChoiceToTitleHub);
    RegisterMenuController<MenuCtrl_StartManager>("MenuCtrl_StartManager");
    // MenuCtrl_StartScout, like MenuCtrl_StartRival below, has no include of its own name above;
    // its declaration arrives through one of the other headers.
    RegisterMenuController<MenuCtrl_StartScout>("MenuCtrl_StartScout");
    RegisterMenuController<MenuCtrl_StartOption>("MenuCtrl_StartOption");
    RegisterMenuController<MenuCtrl_StartPlayer>("MenuCtrl_StartPlayer");
    RegisterMenuController<MenuCtrl_StartRival>("MenuCtrl_StartRival");
    RegisterMenuController<MenuCtrl_TeamSelect>("MenuCtrl_TeamSelect");
    RegisterMenuController<MenuCtrl_TrialInstaller>("MenuCtrl_TrialInstaller");
    // The system dialog task's yes/no question.
    TaskSystemDialog::SetQuestionMaker([](TaskBase* owner, int32_t id, CHeap* heap) -> MenuScreen* {
        // The new screen is handed back as a plain MenuScreen pointer, so the dialog task needs no
        // knowledge of the concrete class, and nothing here keeps hold of it.
        return new SystemDialogYesNoScreen(owner, id, heap);
    });
    // The save menus, the club making flow and the new-game mission hooks are set up by functions
    // of their own, called here so that one call covers them as well.
    RegisterSaveMenuControllers();
    RegisterVsclubMakingControllers();
    InstallNewGameMissionHooks();
}
