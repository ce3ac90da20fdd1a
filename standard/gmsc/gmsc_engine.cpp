/*
 * Answers the match engine's scene hooks with a GmscControl that lives in an EngineControl behind
 * the context's library pointer. Installing the hooks registers two sets: the context's life cycle
 * (Init, Create, End, Destroy) and the scene calls, which look the controller up and give a
 * neutral answer when there is none. A scene passes from BuildSceneRequest through
 * SubmitSceneRequest to StartScene, while Frame drives the state machine and ScriptStep the
 * playing script. The resource source is shared by all contexts and is read in Create, so it has
 * to be set before a match creates its context.
 */
#include "standard/gmsc/gmsc_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_select.h"
#include "standard/gmsc/gmsc_tables.h"
#include "standard/pkb/PkbSceneContext.h"
#include "standard/pkb/PkbSceneHooks.h"

namespace {

// Null until the application sets it. The three flags below are also shared by all contexts and
// Create does not reset them, so a new match does not bring their messages back.
GmscResourceSource gSource = nullptr;
bool gSaidNoSource = false;
bool gSaidNoMemory = false;
bool gSaidNoCapture = false;

// Holds the controller by value, so pointers from gmsc_control_of stay good until Destroy deletes
// this object. The shown fields keep the last frame's values, which lets ShowState log changes
// only.
struct EngineControl {
    GmscControl control;
    // Create took the match's resources: Destroy gives back what it made.
    bool created = false;
    // What the log last told of the controller: its state, its request's load and play.
    int32_t shownState = 0;
    // Loaded and playing are compared with the new answers each frame; a line is written when one
    // of them turns from 0 to nonzero, or when playing falls back to 0.
    int32_t shownLoaded = 0;
    int32_t shownPlaying = 0;
    // Stored when play begins, so the end message names the scene that played even if the request
    // block has changed by then.
    int32_t shownScene = -1;
    int32_t shownBound = 0;
};

// The library pointer carries no type, so nothing but an EngineControl may be stored there. It is
// null before Init and after Destroy.
EngineControl* Of(PkbSceneContext& context) {
    return static_cast<EngineControl*>(context.library);
}

// Allocates only on the first call, but resets the controller each time.
void Init(PkbSceneContext& context) {
    if (Of(context) == nullptr)
        context.library = new EngineControl();
    gmsc_main_init(&Of(context)->control);
}

// The flag makes this repeatable: Create, End and Destroy all call it, and only the first call
// after a successful resource handover reaches GmscControl::Destroy.
void Release(EngineControl* e) {
    if (e->created)
        e->control.Destroy();
    e->created = false;
}

void Create(PkbSceneContext& context, const PkbSceneStart&) {
    if (Of(context) == nullptr)
        Init(context);
    EngineControl* e = Of(context);
    // Resources of an earlier match are given back before gmsc_main_init resets the controller
    // that holds them.
    Release(e);
    gmsc_main_init(&e->control);
    CHeap* heaps[PkbSceneContext::kHeaps];
    for (int32_t i = 0; i < PkbSceneContext::kHeaps; ++i)
        heaps[i] = context.GetHeap(i);
    // The heaps are handed over after the reset and before GmscControl::Create; the failure path
    // below repeats reset and heaps in the same order.
    e->control.SetHeaps(heaps);
    GmscCreateParams params;
    if (gSource != nullptr && gSource(context, &params)) {
        // Set before Create runs, so that Release also gives back what a failed Create had already
        // made.
        e->created = true;
        if (e->control.Create(params) == 0) {
            // Half made, it would play with parts missing: it is let go and waits.
            GmscSayOnce(&gSaidNoMemory,
                        "match scenes: the scene controller did not get its memory; it plays "
                        "no scene");
            Release(e);
            gmsc_main_init(&e->control);
            e->control.SetHeaps(heaps);
        }
    } else if (gSource != nullptr) {
        // Reached when a source is installed but has nothing to give. With no source at all the
        // controller waits without a message.
        GmscSayOnce(&gSaidNoSource,
                    "match scenes: the match hands the scene controller no resources; it waits "
                    "for them and plays no scene");
    }
    // Without its resources the controller waits in its first state.
    e->control.state = 1;
    // Starts the log at the waiting state, so the first message comes when the state leaves 1.
    e->shownState = e->control.state;
}

// Ends the match but keeps the EngineControl for the next Create. Scenes and player motion are
// cleared first, while the controller still has its resources.
void End(PkbSceneContext& context) {
    if (EngineControl* e = Of(context)) {
        gmsc_clear_scenes(&e->control);
        gmsc_clear_player_motion(&e->control);
        Release(e);
        e->control.state = 0;
    }
}

void Destroy(PkbSceneContext& context) {
    if (EngineControl* e = Of(context))
        Release(e);
    // Clearing the pointer after the delete makes later hooks see no controller and lets Init
    // build a new one.
    delete Of(context);
    context.library = nullptr;
}

// The controller's way to its ready state, one line a step, each match.
void ShowState(EngineControl* e) {
    const GmscControl& c = e->control;
    if (c.state == 2 && e->shownState == 1) {
        // Skipped when the state goes from 1 to 3 between two frames; then only the ready line is
        // written.
        std::fprintf(stderr,
                     "match scenes: the scene table is in; waiting for the graphic parts\n");
    } else if (c.state == 3 && (e->shownState == 1 || e->shownState == 2)) {
        std::fprintf(stderr, "match scenes: ready, %d scene humans bound\n", c.drawListCount);
    } else if (c.state == 3 && c.drawListCount != e->shownBound) {
        // Reports a changed count while the controller stays ready, for example 20 humans becoming
        // 22. The ready line already gives the count, hence the else branch.
        std::fprintf(stderr, "match scenes: %d scene humans bound\n", c.drawListCount);
    }
    if (c.state == 3)
        e->shownBound = c.drawListCount;
    e->shownState = c.state;
    // The first entry's scene: its placement record number.
    const int32_t scene = c.requestA[0] > 0 ? c.requestA[1 + 7] : -1;
    // The scene number above is -1 when the request holds no entry.
    const int32_t loaded = gmsc_is_scene_loaded(&c);
    if (loaded != 0 && e->shownLoaded == 0)
        std::fprintf(stderr, "match scenes: scene %d is loaded\n", scene);
    e->shownLoaded = loaded;
    const int32_t playing = gmsc_is_playing(&c);
    if (playing != 0 && e->shownPlaying == 0) {
        std::fprintf(stderr, "match scenes: scene %d plays\n", scene);
        e->shownScene = scene;
    } else if (playing == 0 && e->shownPlaying != 0) {
        std::fprintf(stderr, "match scenes: scene %d has ended\n", e->shownScene);
    }
    e->shownPlaying = playing;
}

void Frame(PkbSceneContext& context) {
    EngineControl* e = Of(context);
    if (e == nullptr)
        return;
    // The update comes first, so the log tells of this frame's state and not the last one's.
    e->control.Update();
    ShowState(e);
}

// Without a controller the result is 0 and `out` is left as the caller passed it.
int32_t ScriptStep(PkbSceneContext& context, PkbSceneStep* out) {
    GmscControl* c = gmsc_control_of(context);
    return c != nullptr ? gmsc_engine_step(c, out) : 0;
}

// The scene objects' frame, then the screen marker (which steps the screen burst).
void SceneObjectsFrame(GmscControl* control) {
    gmsc_update_scene_objects(control);
    gmsc_place_screen_marker(control);
}

void Draw(PkbSceneContext& context) {
    if (GmscControl* c = gmsc_control_of(context))
        c->DrawSceneObjects();
}

// Turns a controller query into a hook function, one instance for each query. No controller
// answers 0, the same as "no".
template <int32_t (*Query)(const GmscControl*)>
int32_t Ask(PkbSceneContext& context) {
    GmscControl* c = gmsc_control_of(context);
    return c != nullptr ? Query(c) : 0;
}

// The result 1 says that there was a controller, not that a scene was playing.
int32_t StopScenes(PkbSceneContext& context) {
    GmscControl* c = gmsc_control_of(context);
    if (c == nullptr)
        return 0;
    gmsc_stop_scenes(c);
    gmsc_clear_scenes(c);
    return 1;
}

// Fills both blocks in every case: when nothing is chosen the caller gets cleared blocks and 0.
// The caller's buffers must hold kBlockAWords and kBlockBWords 32-bit words.
int32_t BuildSceneRequest(PkbSceneContext& context, uint8_t* blockA, uint8_t* blockB,
                          const PkbSceneChoice& choice) {
    GmscControl* c = gmsc_control_of(context);
    int32_t a[gmsc_main::kBlockAWords];
    int32_t b[gmsc_main::kBlockBWords];
    gmsc_clear_request(a, b);
    int32_t found = 0;
    // The team is checked here because gmsc_situation_from_choice takes any value other than 1 as
    // team 0.
    if (c != nullptr && choice.valid != 0 &&
        (choice.attackingTeam == 0 || choice.attackingTeam == 1)) {
        SceneSituation situation;
        gmsc_situation_from_choice(choice, &situation);
        // A request counts as found only if the builder succeeds and block A holds at least one
        // entry.
        found = gmsc_build_scene_request(c, a, b, &situation) != 0 && a[0] > 0 ? 1 : 0;
    }
    std::memcpy(blockA, a, sizeof a);
    std::memcpy(blockB, b, sizeof b);
    return found;
}

void SubmitSceneRequest(PkbSceneContext& context, const uint8_t* blockA, const uint8_t* blockB) {
    GmscControl* c = gmsc_control_of(context);
    if (c == nullptr)
        return;
    int32_t a[gmsc_main::kBlockAWords];
    int32_t b[gmsc_main::kBlockBWords];
    // The blocks arrive as bytes and are copied into word arrays, so the caller's buffers need no
    // 4-byte alignment.
    std::memcpy(a, blockA, sizeof a);
    std::memcpy(b, blockB, sizeof b);
    if (gmsc_submit_scene_request(c, nullptr, a, b) != 0)
        std::fprintf(stderr, "match scenes: a request of %d scene(s) from scene %d\n", a[0],
                     a[1 + 7]);
}

// A loaded scene is prepared (camera 2) and starts once its first picture is asked for in
// capture texture A (which the wipes draw); while a capture is in flight it waits. Without capture
// textures, or when no capture can be had, it starts without the picture (said once).
int32_t StartScene(PkbSceneContext& context) {
    GmscControl* c = gmsc_control_of(context);
    // A result of 0 here or during a pending capture changes nothing, so the caller can ask again
    // on a later frame.
    if (c == nullptr || gmsc_is_scene_loaded(c) == 0)
        return 0;
    GmscGraphicResource* g = c->graphicResource;
    if (g != nullptr && g->CaptureTexturesCreated() != 0) {
        if (gmsc_capture_pending(c) != 0)
            return 0;
        if (gmsc_capture_scene_a(c) == 0)
            GmscSayOnce(
                &gSaidNoCapture,
                "match scenes: no capture of the scene picture; the scene starts without it");
    }
    // Both paths, with and without a picture, prepare the scene before starting it.
    gmsc_prepare_scene(c);
    return gmsc_start_scene(c);
}

// Capture texture A as the scene image of the wipes.
int32_t SceneImage(PkbSceneContext& context, const WqTextureTable** set, int32_t* index) {
    // On failure neither output is written. The table belongs to the graphic resource, so the
    // caller only borrows it.
    GmscControl* c = gmsc_control_of(context);
    const WqTextureTable* table = c != nullptr && c->graphicResource != nullptr
                                      ? c->graphicResource->GetCaptureTable(0)
                                      : nullptr;
    if (table == nullptr || set == nullptr || index == nullptr)
        return 0;
    *set = table;
    *index = 0;
    return 1;
}

// -1 means that no scene plays, which keeps it apart from time 0 at a scene's start.
float SceneTime(PkbSceneContext& context) {
    GmscControl* c = gmsc_control_of(context);
    return c != nullptr && gmsc_is_playing(c) != 0 ? gmsc_scene_time(c) : -1.0f;
}

int32_t SceneCut(PkbSceneContext& context, int32_t n) {
    GmscControl* c = gmsc_control_of(context);
    return c != nullptr && gmsc_is_playing(c) != 0 ? gmsc_scene_cut(c, n) : -1;
}

int32_t RequestPlayerMotion(PkbSceneContext& context, const PkbCutInRecord&) {
    // Player motions need the posable match humans: declined.
    (void)context;
    return -1;
}

// The counterpart of Ask for actions without a result; it does nothing when there is no
// controller.
template <void (*Action)(GmscControl*)>
void Tell(PkbSceneContext& context) {
    if (GmscControl* c = gmsc_control_of(context))
        Action(c);
}

}  // namespace

// Takes effect at the next Create; controllers already created keep what they have.
void gmsc_set_resource_source(GmscResourceSource source) {
    gSource = source;
}

GmscControl* gmsc_control_of(PkbSceneContext& context) {
    EngineControl* e = Of(context);
    return e != nullptr ? &e->control : nullptr;
}

int32_t gmsc_engine_step(GmscControl* control, PkbSceneStep* out) {
    *out = PkbSceneStep{};
    if (gmsc_is_playing(control) == 0 || gmsc_is_finished(control) != 0)
        return 0;
    // The script moves first, so the events, element and mark read below belong to this step.
    control->StepScenes();
    out->eventCount = control->CollectSceneEvents(out->events);
    out->element = control->current;
    out->elementStep = gmsc_scene_mark_start(control);
    float seconds = 0.0f;
    // A negative cue leaves the crowd fields at their defaults. Otherwise kind and level come from
    // the current element's record and the time from the cue call.
    if (gmsc_scene_cue(control, &seconds) >= 0) {
        const int32_t* r = control->records[control->current];
        out->crowdKind = r[gmsc_main::kCueKind];
        out->crowdSeconds = seconds;
        out->crowdVolume = r[gmsc_main::kCueLevel];
    }
    return 1;
}

// The step's result can be ignored because an idle step is empty. Only the returned number of
// codes is written, and the scene objects are updated even when no script step ran.
int32_t gmsc_engine_frame(GmscControl* control, int32_t codes[4]) {
    control->Update();
    PkbSceneStep step;
    gmsc_engine_step(control, &step);
    std::copy(step.events, step.events + step.eventCount, codes);
    SceneObjectsFrame(control);
    return step.eventCount;
}

void gmsc_situation_from_choice(const PkbSceneChoice& c, SceneSituation* out) {
    SceneSituation s;
    // A kind outside 0..15 selects nothing.
    s.kind = static_cast<uint8_t>(c.kind);
    // From here on "acting" is the attacking side, and its opposite is 1 - acting.
    const int32_t acting = c.attackingTeam == 1 ? 1 : 0;
    const int32_t other = 1 - acting;
    s.side = acting;
    // The second event's player: the attacker who scores or shoots at the stretch's end, else
    // the defence that ended it.
    s.otherSide = c.goal != 0 || c.shotSerial >= 0 ? acting : other;
    // The crowd style takes the seven style codes.
    const uint8_t crowd = std::min<uint8_t>(c.styles[2], 6);
    // The same capped value goes into style and variantA, so the two agree.
    s.style = static_cast<int8_t>(crowd);
    s.event = c.startSerial;
    s.secondEvent = c.endSerial;
    s.ownCount = c.playersAhead[acting];
    s.opponentCount = c.playersAhead[other];
    s.widthCell = std::clamp(c.ballCell[0], 0, 17);
    s.lengthCell = std::clamp(c.ballCell[1], 0, 25);
    // The bonus scenes follow a goal (event kinds 2, 3 and 12 are the goal's stoppage codes).
    s.bonus = c.goal != 0 ? 1 : 0;
    s.copy = 0;
    // Set only when side 0's team is known and is not the attacker: team 0 there with team 1
    // attacking gives 1, while an unknown team (-1) gives 0.
    s.direction = c.teamOfSide0 >= 0 && c.teamOfSide0 != c.attackingTeam ? 1 : 0;
    for (int32_t i = 0; i < 4; ++i) {
        const PkbSceneChoice::Detail& d = c.detail[i];
        // An invalid detail becomes flag 0, value 0 and player -1, but its selector is still
        // copied.
        s.options[i].flag = d.valid != 0 ? 1 : 0;
        s.options[i].value = d.valid != 0 ? d.cueCode : 0;
        s.options[i].player = d.valid != 0 ? d.member : -1;
        s.options[i].selector = d.style;
    }
    // References outside 0-22 become -1.
    for (int32_t k = 0; k < 9; ++k)
        s.actors[k] = c.refs[k] >= 0 && c.refs[k] <= 22 ? c.refs[k] : -1;
    s.kindCode = c.sceneId >= 0 && c.sceneId <= 27 ? static_cast<uint8_t>(c.sceneId) : 0;
    // These style codes are capped to the last value allowed, so a styles[1] of 9 gives variantB
    // 4.
    s.subRow = std::min<uint8_t>(c.styles[0], 13);
    s.variantB = std::min<uint8_t>(c.styles[1], 4);
    s.variantA = crowd;
    s.classRow = std::min<uint8_t>(c.styles[3], 11);
    s.memberColumn = std::min<uint8_t>(c.styles[4], 10);
    s.extraRow = -1;
    // Unlike the capped styles, a code above 10 becomes -1 here.
    s.setRow = c.styles[6] <= 10 ? static_cast<int8_t>(c.styles[6]) : -1;
    s.countRow = std::min<uint8_t>(c.styles[7], 2);
    for (int32_t team = 0; team < 2; ++team) {
        // The choice lists the attackers' cells first, whereas `places` is indexed by side: when
        // side 1 attacks, cells[0] goes to places[1].
        const int32_t side = team == 0 ? acting : other;
        for (int32_t i = 0; i < 11; ++i) {
            const PkbSceneChoice::Cell& cell = c.cells[team][i];
            s.places[side][i].present = cell.onPitch != 0 ? 1 : 0;
            // Cells are clamped even for players who are not on the pitch, so the stored
            // coordinates stay within 0-17 and 0-25.
            s.places[side][i].width = std::clamp(cell.x, 0, 17);
            s.places[side][i].length = std::clamp(cell.z, 0, 25);
        }
    }
    *out = s;
}

void gmsc_install_engine_hooks() {
    PkbSceneContext::Hooks context;
    context.init = Init;
    context.create = Create;
    context.end = End;
    context.destroy = Destroy;
    PkbSceneContext::SetHooks(context);

    PkbGmscHooks hooks;
    hooks.update = Frame;
    hooks.scriptStep = ScriptStep;
    // Goes through Tell, so SceneObjectsFrame can take the controller directly, as
    // gmsc_engine_frame also calls it.
    hooks.frameStep = Tell<SceneObjectsFrame>;
    hooks.draw = Draw;
    hooks.sceneImage = SceneImage;
    hooks.isReady = Ask<gmsc_is_ready>;
    hooks.isPlaying = Ask<gmsc_is_playing>;
    hooks.isFinished = Ask<gmsc_is_finished>;
    hooks.stopScenes = StopScenes;
    hooks.canAcceptScene = Ask<gmsc_can_accept_scene>;
    hooks.buildSceneRequest = BuildSceneRequest;
    hooks.submitSceneRequest = SubmitSceneRequest;
    hooks.isSceneLoaded = Ask<gmsc_is_scene_loaded>;
    hooks.isLoading = Ask<gmsc_is_loading>;
    hooks.startScene = StartScene;
    hooks.sceneTime = SceneTime;
    hooks.sceneCut = SceneCut;
    hooks.canAcceptPlayerMotion = Ask<gmsc_can_accept_player_motion>;
    hooks.requestPlayerMotion = RequestPlayerMotion;
    hooks.playerMotionReady = Ask<gmsc_player_motion_ready>;
    hooks.startPlayerMotion = Tell<gmsc_start_player_motion>;
    hooks.isPlayerMotionDone = Ask<gmsc_is_player_motion_done>;
    hooks.stopPlayerMotion = Tell<gmsc_stop_player_motion>;
    hooks.clearPlayerMotion = Tell<gmsc_clear_player_motion>;
    // Installed without a wrapper, since it does not go through a context's controller.
    hooks.sceneTableRow = gmsc_scene_kind_row;
    PkbSetGmscHooks(hooks);
}
