#pragma once
// The scene controller's side that the match engine calls: the scene request blocks, the four
// scene records, the playing and finished flags, player motions and the queues of player
// changes. The records keep their words addressable by index; pointers live beside them.
#include <cstdint>

#include "standard/pkb/PkbSceneEvent.h"

struct GmscAiTask;
class GmscGraphicResource;
class GmscSceneResource;

namespace gmsc_main {
constexpr int32_t kScenes = 4;
constexpr int32_t kEntryAWords = 86;
constexpr int32_t kEntryBWords = 36;
constexpr int32_t kBlockAWords = 1 + kScenes * kEntryAWords;  // 1380 bytes
constexpr int32_t kBlockBWords = 1 + kScenes * kEntryBWords;  // 580 bytes
constexpr int32_t kRecordWords = 196;
constexpr int32_t kCuts = 19;
constexpr int32_t kSubstitutions = 6;
constexpr int32_t kSwaps = 4;
// Scene record words.
enum : int32_t {
    kBank = 0,
    kLoaded = 1,
    kKind = 2,
    kFramesPlayed = 3,
    kStartFrame = 4,
    kMotionStep = 8,
    kCuts0 = 30,
    kResult = 187,
};
}  // namespace gmsc_main

struct GmscControl {
    int32_t state = 0;
    int32_t subState = 0;
    int32_t requestA[gmsc_main::kBlockAWords];
    int32_t requestB[gmsc_main::kBlockBWords];
    int32_t records[gmsc_main::kScenes][gmsc_main::kRecordWords];
    int32_t requested = -1;
    int32_t current = -1;
    int32_t playing = 0;
    int32_t finished = 0;
    // Player motion: {side, member, motion id, value}; none is {-1, -1, -1, 0}.
    int32_t motion[4] = {-1, -1, -1, 0};
    int32_t motionActive = 0;
    int32_t motionDone = 0;
    int32_t motionFrames = 0;
    int32_t substitutions[gmsc_main::kSubstitutions][3];
    int32_t substitutionCount = 0;
    int32_t swaps[gmsc_main::kSwaps][3];
    int32_t swapCount = 0;
    // Camera 1's view centre (the scene API's camera).
    float viewCentre[2] = {0.0f, 0.0f};
    GmscAiTask* gameAiTask = nullptr;
    GmscGraphicResource* graphicResource = nullptr;
    GmscSceneResource* sceneResource = nullptr;
};

// Clears a request block pair to its starting values.
void gmsc_clear_request(int32_t* blockA, int32_t* blockB);
void gmsc_main_init(GmscControl* control);

int32_t gmsc_is_ready(const GmscControl* control);
int32_t gmsc_can_accept_scene(const GmscControl* control);
int32_t gmsc_has_scene_request(const GmscControl* control);
int32_t gmsc_scene_system_ready(const GmscControl* control);
int32_t gmsc_is_scene_loaded(const GmscControl* control);
int32_t gmsc_is_playing(const GmscControl* control);
int32_t gmsc_is_finished(const GmscControl* control);
int32_t gmsc_request_count(const GmscControl* control);
int32_t gmsc_scene_in_marked_span(const GmscControl* control);
int32_t gmsc_scene_mark_start(const GmscControl* control);
int32_t gmsc_scene_param(const GmscControl* control, int32_t n);
int32_t gmsc_scene_cut(const GmscControl* control, int32_t n);
// Out 16 bytes: {word, word, float, word}.
int32_t gmsc_scene_result_info(const GmscControl* control, int32_t* out);
void gmsc_default_result_info(int32_t* out);
int32_t gmsc_focus_screen_position(const GmscControl* control, int16_t* x, int16_t* y);

int32_t gmsc_build_event_scene_request(const GmscControl* control, int32_t* blockA, int32_t* blockB,
                                       const PkbSceneEvent* event);
int32_t gmsc_submit_scene_request(GmscControl* control, int32_t* outFlag, const int32_t* blockA,
                                  const int32_t* blockB);
void gmsc_stop_scenes(GmscControl* control);
void gmsc_clear_scenes(GmscControl* control);

// A cut list of `count` words: word 0's low 16 bits give n, then n packed entries; written as
// n, then n entries {kind, value, value}. Returns the entries written (bounded by both sizes).
int32_t gmsc_decode_cut_list(const uint32_t* words, uint32_t count, int32_t* out,
                             uint32_t outWords);

int32_t gmsc_can_accept_player_motion(const GmscControl* control);
int32_t gmsc_has_player_motion(const GmscControl* control);
int32_t gmsc_player_motion_ready(const GmscControl* control);
int32_t gmsc_is_player_motion_active(const GmscControl* control);
int32_t gmsc_is_player_motion_done(const GmscControl* control);
void gmsc_start_player_motion(GmscControl* control);
void gmsc_stop_player_motion(GmscControl* control);
void gmsc_clear_player_motion(GmscControl* control);

int32_t gmsc_can_change_players(const GmscControl* control);
int32_t gmsc_can_change_players_now(const GmscControl* control);
int32_t gmsc_queue_substitution(GmscControl* control, int32_t side, int32_t out, int32_t in);
int32_t gmsc_queue_model_swap(GmscControl* control, int32_t side, int32_t a, int32_t b);
