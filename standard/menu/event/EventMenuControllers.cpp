/*
 * Ties the event menu controller classes to the names under which the menu controller factory
 * knows them. One call of RegisterEventMenuControllers registers the story events, then calls the
 * functions for the reports, the setup steps, the intro and ending events and the ending menu, and
 * last installs the growth card. No state is kept in this code.
 */
#include "standard/menu/event/EventMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/event/GrowthCard.h"
#include "standard/menu/event/MenuCtrl_Ending.h"
#include "standard/menu/event/MenuCtrl_EvGrowthPerson.h"
#include "standard/menu/event/MenuCtrl_EvGrowthTeam.h"
#include "standard/menu/event/MenuCtrl_EvIntro.h"
#include "standard/menu/event/MenuCtrl_EvLockerRoom.h"
#include "standard/menu/event/MenuCtrl_EvMemberTalks.h"
#include "standard/menu/event/MenuCtrl_EvOther.h"
#include "standard/menu/event/MenuCtrl_EvQueueTalks.h"
#include "standard/menu/event/MenuCtrl_EvSp.h"
#include "standard/menu/event/MenuCtrl_EvTransfer.h"
#include "standard/menu/event/MenuCtrl_EvTutorial.h"
#include "standard/menu/event/MenuCtrl_EvVisit.h"
#include "standard/menu/event/MenuCtrl_EventClibEditEnd.h"
#include "standard/menu/event/MenuCtrl_GameOver.h"
#include "standard/menu/event/MenuCtrl_Monthend.h"
#include "standard/menu/event/MenuCtrl_MonthendRanking.h"
#include "standard/menu/event/MenuCtrl_ReportKakusei.h"
#include "standard/menu/event/MenuCtrl_ReportTokubetu.h"
#include "standard/menu/event/MenuCtrl_SpConference.h"
#include "standard/menu/event/MenuCtrl_YearendAward.h"
#include "standard/menu/event/MenuCtrl_YearendAwardBefore.h"
#include "standard/menu/event/MenuCtrl_YearendTalks.h"

// Each RegisterMenuController line pairs a class with its name as a string. The compiler checks
// the class but not the string, so a misspelt name still builds and the controller is then
// registered under the wrong name.
void RegisterEventMenuControllers() {
    RegisterMenuController<MenuCtrl_EvTutorial>("MenuCtrl_EvTutorial");
    RegisterMenuController<MenuCtrl_EvOther>("MenuCtrl_EvOther");
    RegisterMenuController<MenuCtrl_EvVisit>("MenuCtrl_EvVisit");
    RegisterMenuController<MenuCtrl_EvSp>("MenuCtrl_EvSp");
    RegisterMenuController<MenuCtrl_EvLockerRoom>("MenuCtrl_EvLockerRoom");
    RegisterMenuController<MenuCtrl_EvGrowthTeam>("MenuCtrl_EvGrowthTeam");
    RegisterMenuController<MenuCtrl_EvGrowthPerson>("MenuCtrl_EvGrowthPerson");
    RegisterMenuController<MenuCtrl_EvTransfer>("MenuCtrl_EvTransfer");
    RegisterMenuController<MenuCtrl_SpConference>("MenuCtrl_SpConference");
    // Some classes, such as this one, have no header of their own name in the list above; their
    // declarations come in through one of the other headers.
    RegisterMenuController<MenuCtrl_EvTurnIn>("MenuCtrl_EvTurnIn");
    RegisterMenuController<MenuCtrl_EvTurnOut>("MenuCtrl_EvTurnOut");
    RegisterMenuController<MenuCtrl_EvNext>("MenuCtrl_EvNext");
    RegisterMenuController<MenuCtrl_EvGameBefore>("MenuCtrl_EvGameBefore");
    RegisterMenuController<MenuCtrl_EvGameAfter>("MenuCtrl_EvGameAfter");
    RegisterMenuController<MenuCtrl_EvNyudan>("MenuCtrl_EvNyudan");
    RegisterMenuController<MenuCtrl_EvIsekiHoukoku>("MenuCtrl_EvIsekiHoukoku");
    RegisterMenuController<MenuCtrl_EvTalk>("MenuCtrl_EvTalk");
    RegisterMenuController<MenuCtrl_EvFumanBakuhatsu>("MenuCtrl_EvFumanBakuhatsu");
    RegisterMenuController<MenuCtrl_EvFumanBakuhatsuResult>("MenuCtrl_EvFumanBakuhatsuResult");
    // Brings in the report controllers, so a caller of this function has no need to call
    // RegisterReportMenuControllers as well.
    RegisterReportMenuControllers();
    RegisterSetupStepEvents();
    RegisterIntroEndingEvents();
    RegisterEndingMenu();
    // Not a controller: this hands the growth lists a maker function, which creates a GrowthCard
    // for them.
    GrowthCard::RegisterForGrowthLists();
}

// Can be called alone for the reports without the story events. A controller added here also joins
// the full set, because RegisterEventMenuControllers calls this function.
void RegisterReportMenuControllers() {
    RegisterMenuController<MenuCtrl_Monthend>("MenuCtrl_Monthend");
    RegisterMenuController<MenuCtrl_NenkanHoukoku>("MenuCtrl_NenkanHoukoku");
    RegisterMenuController<MenuCtrl_MonthendRanking>("MenuCtrl_MonthendRanking");
    RegisterMenuController<MenuCtrl_ReportKakusei>("MenuCtrl_ReportKakusei");
    RegisterMenuController<MenuCtrl_ReportTokubetu>("MenuCtrl_ReportTokubetu");
    RegisterMenuController<MenuCtrl_GameOver>("MenuCtrl_GameOver");
    RegisterMenuController<MenuCtrl_YearendAwardBefore>("MenuCtrl_YearendAwardBefore");
    RegisterMenuController<MenuCtrl_YearendAward>("MenuCtrl_YearendAward");
    RegisterMenuController<MenuCtrl_YearendMgrConv>("MenuCtrl_YearendMgrConv");
    RegisterMenuController<MenuCtrl_YearendDendou>("MenuCtrl_YearendDendou");
}
