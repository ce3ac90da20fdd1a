#include "standard/gmsc/gmsc_engine.h"

#include <cstdio>
#include <cstring>

#include "standard/pkb/PkbSceneContext.h"
#include "standard/pkb/PkbSceneHooks.h"

namespace {

struct EngineControl {
    GmscControl control;
    bool selectionLogged = false;
};

EngineControl* Of(PkbSceneContext& context) {
    return static_cast<EngineControl*>(context.library);
}

void Init(PkbSceneContext& context) {
    if (Of(context) == nullptr)
        context.library = new EngineControl();
    gmsc_main_init(&Of(context)->control);
}

void Create(PkbSceneContext& context, const PkbSceneStart&) {
    if (Of(context) == nullptr)
        Init(context);
    // Created: the controller waits for the match's scene resources.
    Of(context)->control.state = 1;
}

void End(PkbSceneContext& context) {
    if (EngineControl* e = Of(context)) {
        gmsc_clear_scenes(&e->control);
        gmsc_clear_player_motion(&e->control);
        e->control.state = 0;
    }
}

void Destroy(PkbSceneContext& context) {
    delete Of(context);
    context.library = nullptr;
}

template <int32_t (*Query)(const GmscControl*)>
int32_t Ask(PkbSceneContext& context) {
    GmscControl* c = gmsc_control_of(context);
    return c != nullptr ? Query(c) : 0;
}

int32_t StopScenes(PkbSceneContext& context) {
    GmscControl* c = gmsc_control_of(context);
    if (c == nullptr)
        return 0;
    gmsc_stop_scenes(c);
    gmsc_clear_scenes(c);
    return 1;
}

int32_t BuildSceneRequest(PkbSceneContext& context, uint8_t* blockA, uint8_t* blockB,
                          const PkbSceneChoice&) {
    EngineControl* e = Of(context);
    if (e == nullptr)
        return 0;
    int32_t a[gmsc_main::kBlockAWords];
    int32_t b[gmsc_main::kBlockBWords];
    gmsc_clear_request(a, b);
    std::memcpy(blockA, a, sizeof a);
    std::memcpy(blockB, b, sizeof b);
    // The choice of a situation scene by the match situation is not built: no scene is found.
    if (!e->selectionLogged) {
        e->selectionLogged = true;
        std::fprintf(stderr,
                     "gmsc: no scene selection for match situations; the scene is not shown\n");
    }
    return 0;
}

void SubmitSceneRequest(PkbSceneContext& context, const uint8_t* blockA, const uint8_t* blockB) {
    GmscControl* c = gmsc_control_of(context);
    if (c == nullptr)
        return;
    int32_t a[gmsc_main::kBlockAWords];
    int32_t b[gmsc_main::kBlockBWords];
    std::memcpy(a, blockA, sizeof a);
    std::memcpy(b, blockB, sizeof b);
    gmsc_submit_scene_request(c, nullptr, a, b);
}

int32_t RequestPlayerMotion(PkbSceneContext& context, const PkbCutInRecord&) {
    // Player motions need the posable match humans: declined.
    (void)context;
    return -1;
}

template <void (*Action)(GmscControl*)>
void Tell(PkbSceneContext& context) {
    if (GmscControl* c = gmsc_control_of(context))
        Action(c);
}

}  // namespace

GmscControl* gmsc_control_of(PkbSceneContext& context) {
    EngineControl* e = Of(context);
    return e != nullptr ? &e->control : nullptr;
}

void gmsc_install_engine_hooks() {
    PkbSceneContext::Hooks context;
    context.init = Init;
    context.create = Create;
    context.end = End;
    context.destroy = Destroy;
    PkbSceneContext::SetHooks(context);

    PkbGmscHooks hooks;
    hooks.isReady = Ask<gmsc_is_ready>;
    hooks.isPlaying = Ask<gmsc_is_playing>;
    hooks.isFinished = Ask<gmsc_is_finished>;
    hooks.stopScenes = StopScenes;
    hooks.canAcceptScene = Ask<gmsc_can_accept_scene>;
    hooks.buildSceneRequest = BuildSceneRequest;
    hooks.submitSceneRequest = SubmitSceneRequest;
    hooks.isSceneLoaded = Ask<gmsc_is_scene_loaded>;
    hooks.canAcceptPlayerMotion = Ask<gmsc_can_accept_player_motion>;
    hooks.requestPlayerMotion = RequestPlayerMotion;
    hooks.playerMotionReady = Ask<gmsc_player_motion_ready>;
    hooks.startPlayerMotion = Tell<gmsc_start_player_motion>;
    hooks.isPlayerMotionDone = Ask<gmsc_is_player_motion_done>;
    hooks.stopPlayerMotion = Tell<gmsc_stop_player_motion>;
    hooks.clearPlayerMotion = Tell<gmsc_clear_player_motion>;
    PkbSetGmscHooks(hooks);
}
