#pragma once
// The scene controller's calls that the match core makes (the gmsc_* operations of the scene
// scripts). The scene folder links the engine, so it installs them here, as the match interface
// installs the draw services; a call left null answers as a controller that is not there:
// never ready, nothing loaded or playing, and every player cut-in declined.
#include <cstdint>

class PkbSceneContext;
struct PkbSceneChoice;
struct WqTextureTable;

// A player cut-in: {team, squad index, line-up slot, kind 0..4}.
struct PkbCutInRecord {
    int32_t team;
    int32_t member;
    int32_t slot;
    int32_t kind;
};

// What one script step of the playing scene passed: its element (the index of the request's
// scene that plays and the step within it, 0 on its first), up to 4 scene event codes and the
// element's crowd event (kind 0 none, else 1..10 with its seconds and volume).
struct PkbSceneStep {
    int32_t element = -1;
    int32_t elementStep = -1;
    int32_t eventCount = 0;
    int32_t events[4] = {};
    int32_t crowdKind = 0;
    float crowdSeconds = 0.0f;
    int32_t crowdVolume = 0;
};

struct PkbGmscHooks {
    // The controller's frame step, called once a frame with presentation on before the phases
    // step: its state machine (loads, starts, ends).
    void (*update)(PkbSceneContext& context) = nullptr;
    // One script step of the playing scene (0 when none plays or its script has finished),
    // and the frame step of a loaded scene's objects (actors posed, camera set).
    int32_t (*scriptStep)(PkbSceneContext& context, PkbSceneStep* out) = nullptr;
    void (*frameStep)(PkbSceneContext& context) = nullptr;
    // The scene control's draw pass: links the loaded scene's objects into the 3D scene being
    // drawn.
    void (*draw)(PkbSceneContext& context) = nullptr;
    // gmsc_is_ready: the context is ready (state 3).
    int32_t (*isReady)(PkbSceneContext& context) = nullptr;
    // gmsc_is_playing, gmsc_is_finished: a scene script plays; the script has ended.
    int32_t (*isPlaying)(PkbSceneContext& context) = nullptr;
    int32_t (*isFinished)(PkbSceneContext& context) = nullptr;
    // gmsc_stop_scenes: ends the playing scene; 1 when it could stop.
    int32_t (*stopScenes)(PkbSceneContext& context) = nullptr;
    // gmsc_can_accept_scene (idle, no request held), gmsc_build_scene_request (fills the two
    // request blocks of 1380 and 580 bytes for a chosen scene; 1 when a scene was found),
    // gmsc_submit_scene_request (takes the blocks and starts loading them),
    // gmsc_is_scene_loaded.
    int32_t (*canAcceptScene)(PkbSceneContext& context) = nullptr;
    int32_t (*buildSceneRequest)(PkbSceneContext& context, uint8_t* block1380, uint8_t* block580,
                                 const PkbSceneChoice& record) = nullptr;
    void (*submitSceneRequest)(PkbSceneContext& context, const uint8_t* block1380,
                               const uint8_t* block580) = nullptr;
    int32_t (*isSceneLoaded)(PkbSceneContext& context) = nullptr;
    // gmsc_is_loading: the controller's resources or a held request are still loading.
    int32_t (*isLoading)(PkbSceneContext& context) = nullptr;
    // gmsc_start_scene: starts the loaded request's first scene; 1 when it plays.
    int32_t (*startScene)(PkbSceneContext& context) = nullptr;
    // The controller's 240x136 scene image as a texture of a set, which the wipes draw; 0
    // while it has none.
    int32_t (*sceneImage)(PkbSceneContext& context, const WqTextureTable** set,
                          int32_t* index) = nullptr;
    // gmsc_scene_time (the playing scene's time in frames, -1 none) and gmsc_scene_cut (the
    // script's mark n 0..18 as a scene time, -1 none).
    float (*sceneTime)(PkbSceneContext& context) = nullptr;
    int32_t (*sceneCut)(PkbSceneContext& context, int32_t n) = nullptr;
    // gmsc_can_accept_player_motion, gmsc_request_player_motion (0 accepted, another value
    // declined), gmsc_player_motion_ready (free to start showing), gmsc_start_player_motion,
    // gmsc_step_player_motion, gmsc_is_player_motion_done, gmsc_stop_player_motion,
    // gmsc_clear_player_motion (cancels the current one).
    int32_t (*canAcceptPlayerMotion)(PkbSceneContext& context) = nullptr;
    int32_t (*requestPlayerMotion)(PkbSceneContext& context,
                                   const PkbCutInRecord& record) = nullptr;
    int32_t (*playerMotionReady)(PkbSceneContext& context) = nullptr;
    void (*startPlayerMotion)(PkbSceneContext& context) = nullptr;
    void (*stepPlayerMotion)(PkbSceneContext& context) = nullptr;
    int32_t (*isPlayerMotionDone)(PkbSceneContext& context) = nullptr;
    void (*stopPlayerMotion)(PkbSceneContext& context) = nullptr;
    void (*clearPlayerMotion)(PkbSceneContext& context) = nullptr;
    // gmsc_scene_kind_row: the 38 bytes of a scene id's row of the scene table (ids outside
    // 0..27 read row 0), whose columns 35, 36 and 37 allow openings of kinds 1, 2 and 4.
    const int8_t* (*sceneTableRow)(int32_t sceneId) = nullptr;
};

inline PkbGmscHooks& PkbGmscHookTable() {
    static PkbGmscHooks hooks;
    return hooks;
}
inline void PkbSetGmscHooks(const PkbGmscHooks& hooks) {
    PkbGmscHookTable() = hooks;
}
