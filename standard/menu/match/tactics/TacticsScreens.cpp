#include "standard/menu/match/tactics/TacticsScreens.h"

#include "standard/app/TaskMenuTactics.h"
#include "standard/menu/match/tactics/StrategySettingScreens.h"
#include "standard/menu/match/tactics/TacticsViewScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"

namespace {

MenuScreen* MakeScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t index) {
    if (dynamic_cast<const TaskMenuTactics*>(owner) == nullptr) {
        return nullptr;
    }
    switch (index) {
        case 0:
            return new TopWindowFormationScreen(owner, id, heap);
        case 1:
            return new TacticsTopbarScreen(owner, id, heap);
        case 2:
            return new TopWindowHeaderScreen(owner, id, heap);
        case 3:
            return new GraphScreen(owner, id, heap);
        default:
            return nullptr;
    }
}

void GiveParams(MenuScreen* screen, int32_t, const TacticsScreenParams& params) {
    if (auto* v = dynamic_cast<TacticsViewScreen*>(screen)) {
        v->SetSquads(params);
    } else if (auto* board = dynamic_cast<TopWindowFormationScreen*>(screen)) {
        TopWindowFormationScreen::Params p;
        p.squad = params.workingSquad;
        p.opponent = params.opponentSquad;
        p.ownerMode = params.mode;
        p.competition = params.competition;
        p.training = params.training;
        // The club menus' tutorial loads the emblem only once it has ended.
        p.deferEmblem = params.trainingFlag;
        board->SetParams(&p);
    }
}

}  // namespace

void SetTacticSliders(const SquadRecord& squad, PanelPart* const sliders[6]) {
    ShowTacticSliderLevels(&squad, sliders);
}

void InstallTacticsScreens() {
    TaskMenuTactics::SetScreenMaker(MakeScreen, GiveParams);
}
