// The standard program: the module as the console's loader would start it, on the host layer.
#include "platform/backend/Backend.h"
#include "platform/host/ProgramMain.h"
#include "standard/StandardAllocator.h"
#include "standard/app/AppSystem.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionLoadGame.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/AppGlobals.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/MatchSceneSource.h"
#include "standard/menu/club/AnalysisScreens.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/event/EventMenuControllers.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"
#include "standard/menu/player/MenuCtrl_YouthMenu.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/StepTabScreen.h"
#include "standard/menu/system/MenuCtrl_SettingSave.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/sim/sim_search.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"

namespace {

// The season state record and its extra section as saves carry them: a replay's end checks
// them beside the frames.
uint64_t SeasonStateDigest() {
    const SeasonState& state = sim_state();
    struct {
        uint64_t state;
        SeasonStateExtra extra;
    } both{};
    both.state = host::bytesHash(&state, sizeof state);
    both.extra = sim_state_extra();
    return host::bytesHash(&both, sizeof both);
}

}  // namespace

int main(int argc, char** argv) {
    StandardInstallAllocator();
    RegisterSystemMenuControllers();
    RegisterClubMenuControllers();
    // The save menu's load result decides where the load mission goes.
    MenuCtrl_SettingSave::Exits saveExits;
    saveExits.loadResult = [](int32_t failed, int32_t loaded) {
        MissionBase* current = gMissionManager != nullptr ? gMissionManager->GetCurrent() : nullptr;
        if (auto* load = dynamic_cast<MissionLoadGame*>(current)) {
            load->SetCancelled(failed);
            load->SetLoaded(loaded);
        }
    };
    // After a load the step's match table is found again, as the week hub does.
    saveExits.prepareStepMatch = [] {
        sim_state().own_club_plays = static_cast<uint8_t>(sim_recompute_day_matches());
    };
    MenuCtrl_SettingSave::SetExits(saveExits);
    RegisterInfoMenuControllers();
    RegisterPlayerMenuControllers();
    // The personnel club list's detail panel is the information area's club detail.
    SetClubDetailHook([](MenuCtrl* detail, int32_t club) {
        if (auto* d = dynamic_cast<MenuCtrl_TeamDetailOther*>(detail)) {
            d->SetClub(club);
        }
    });
    // The player search's name condition reads the person names of the texts.
    sim_search_set_name_source([](int player) { return PersonName(player); });
    // The youth menu's analysis view is the club area's player analysis.
    AnalysisViewHooks analysis;
    analysis.add = [](MenuCtrl& ctrl) { return AddSystemScreen<PlayerAnalysisScreen>(ctrl); };
    analysis.start = [](MenuCtrl& ctrl, int32_t handle, FileBase* texts, int32_t) {
        if (auto* view = dynamic_cast<PlayerAnalysisScreen*>(ctrl.GetScreen(handle))) {
            view->SetTexts(texts);
            view->SetSquad(&sim_state().own.squad);
        }
    };
    analysis.show = [](MenuCtrl& ctrl, int32_t handle, const SquadMember* members, int32_t m) {
        if (auto* view = dynamic_cast<PlayerAnalysisScreen*>(ctrl.GetScreen(handle))) {
            view->SetMemberRecord(members[m]);
        }
    };
    SetAnalysisViewHooks(analysis);
    RegisterMatchMenuControllers();
    RegisterMatchDayControllers();
    RegisterEventMenuControllers();
    RegisterStepTabScreens();
    InstallMatchInterface();
    // The match scenes' image slots unpack on the application's "decompress" worker.
    MatchSceneInstallDecompress();
    // The match scenes capture scene slots' frames through the frame manager's work area.
    GmscCaptureHooks capture;
    capture.alloc = [](int32_t width, int32_t height, int32_t format, uint32_t* colour,
                       uint32_t* depth, int32_t* stride) {
        return GeCaptureAlloc(gGeFrameManager, width, height, format, colour, depth, stride);
    };
    capture.release = [](uint32_t colour, uint32_t depth) {
        GeCaptureFree(gGeFrameManager, colour, depth);
    };
    capture.request = [](int32_t slot, const RenderTarget* target, const ImageCopy* copy) {
        return SceneRequestCapture(gSceneManager, slot, target, copy);
    };
    capture.waitDrawIdle = [] {
        if (gGeFrameManager != nullptr) {
            gGeFrameManager->WaitDrawIdle();
        }
    };
    capture.framesPresented = [] {
        return gGeFrameManager != nullptr ? gGeFrameManager->FramesPresented() : uint64_t{0};
    };
    GmscSetCaptureHooks(capture);
    // The match engine's scene calls reach the scene controller.
    gmsc_install_engine_hooks();
    const host::ModuleInfo module{kModuleName, &module_start,     32, 0x1000, PSP_THREAD_ATTR_USER,
                                  "season",    &SeasonStateDigest};
    host::endProgram(host::programMain(argc, argv, module));
}
