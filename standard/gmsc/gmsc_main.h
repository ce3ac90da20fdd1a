#pragma once
// The scene controller's side that the match engine calls: the scene request blocks, the four
// scene records, the playing and finished flags, player motions and the queues of player
// changes. The records keep their words addressable by index; pointers live beside them.
#include <cstdint>

#include "standard/gmsc/GmscControl.h"
#include "standard/pkb/PkbSceneEvent.h"

class ScreenQuad;
struct GmscClock;

// Clears a request block pair to its starting values.
void gmsc_clear_request(int32_t* blockA, int32_t* blockB);
void gmsc_main_init(GmscControl* control);

int32_t gmsc_is_ready(const GmscControl* control);
int32_t gmsc_can_accept_scene(const GmscControl* control);
int32_t gmsc_has_scene_request(const GmscControl* control);
int32_t gmsc_scene_system_ready(const GmscControl* control);
int32_t gmsc_is_scene_loaded(const GmscControl* control);
// Something the controller was given is still coming in: its scene or graphic resources
// (states 1, 2 and 4, once it has them), or a held scene request not loaded yet while nothing
// plays.
int32_t gmsc_is_loading(const GmscControl* control);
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
// A loaded scene's header into its record: the playback window (the request entry's words 5
// and 6 unless -1), the 19 cue frames of its cue list and its decoded cut list (at most 34
// entries, read from at most 105 words).
void gmsc_read_scene_header(int32_t* record, const int32_t* entryA, const uint8_t* cues,
                            uint32_t cueBytes, const uint8_t* cuts, uint32_t cutBytes);
// Starts scene 0 of a request once it is loaded: 1 when it plays.
int32_t gmsc_start_scene(GmscControl* control);
// The play record made ready for a situation scene of request entry A (its placement words
// from word 8): timing and scene fields reset, the placement, its frame count as the end frame,
// whether the scene has a script slot.
void gmsc_reset_scene_for(GmscPlayRecord* record, const int32_t* entryA, int32_t hasSlot);
// The frame (by the record's frame counter) at which a scene's script runs the occurrence-th
// command `opcode` of channel kind `kind`, run at speed 1 from its rewound start for the
// situation of request entry A; -1 when it never does. The scene is left where the run ends.
struct GmscScriptSlot;
int32_t gmsc_command_frame(GmscClock* clock, int32_t sceneNumber, const int32_t* entryA,
                           GmscScriptSlot* slot, int32_t kind, int32_t opcode, int32_t occurrence);
// Runs the playing situation scene from its rewound start to the play record's start frame.
void gmsc_seek_scene_start(GmscControl* control);
// Once per game frame for the playing scene: the slow timer, the step and the done flag.
void gmsc_scene_clock_step(GmscClock* clock, int32_t sceneNumber, const GmscScriptSlot* slot);
// The playing scene's time (-1 when none), its next cut frame once the time is within `lead`
// of it, and its effect cue frame once reached (its value into `value`).
float gmsc_scene_time(const GmscControl* control);
int32_t gmsc_scene_cut_time(const GmscControl* control, int32_t lead);
int32_t gmsc_scene_cue(const GmscControl* control, float* value);
// The loaded scene's per-frame presentation: its actors posed, its camera set.
void gmsc_update_scene_objects(GmscControl* control);
int32_t gmsc_cancel_requested_image(GmscControl* control);
// The first load bank that neither the graphic nor the scene resources hold, or -1.
int32_t gmsc_free_slot_resource(const GmscControl* control);
// The scene human of the member at `place` of the side's 18 ids, or -1 off the pitch.
// The scene human of a slot's actor k: line-up position k (side 0) or 11 + k (side 1), 22 the
// referee; -1 when the actor names nobody.
int32_t gmsc_scene_human_of_slot(const GmscControl* control, int32_t slot, int32_t k);
int32_t gmsc_human_index_of_member(const GmscControl* control, int32_t side, int32_t place);
// The first line-up entry holding change {side, old member, new member}[1] gets [2]: 1, else 0.
int32_t gmsc_lineup_replace(GmscTeamIds* team, const int32_t change[3]);
// Suspension: the graphic resources' image buffers given back and, the screen quads and the
// cut-in picture unbound first, their capture textures (state 5; 1 at once when neither is
// held, 0 while an image slot is requested or a capture is pending), the scene table released
// (state 5) and reopened (the resume state set).
int32_t gmsc_suspend_graphics(GmscControl* control);
// The scene API's cameras, in 3D units: camera 1 of player motions (eye (0, 0, 23.9), target
// (0, 0, 0.371497), camera slot 1) and camera 2 of scenes (camera slot 3: eye 1.35 times as far
// from (0, 15, 0) as (-3, 14, 11), 0.6 times that again once slot 3 was captured, both raised
// by 0.8; 22.5 degrees at aspect 1.7647059, near 0.02).
void gmsc_set_camera_1(GmscControl* control);
void gmsc_set_camera_2(GmscControl* control);
// A loaded scene's set-up before it starts: camera 2. 0 when no scene is loaded.
int32_t gmsc_prepare_scene(GmscControl* control);
// Scene slot 1's next frame into capture texture A, slot 3's into B (which sets the captured
// flag): 1 when the capture was asked for. A capture is pending until the step after it.
int32_t gmsc_capture_scene_a(GmscControl* control);
int32_t gmsc_capture_scene_b(GmscControl* control);
int32_t gmsc_capture_pending(const GmscControl* control);
// Screen quad n (0-7) of the controller; null outside.
ScreenQuad* gmsc_screen_quad(GmscControl* control, int32_t n);
// Places the screen marker, and with it steps the screen burst. No marker object is made.
void gmsc_place_screen_marker(GmscControl* control);
int32_t gmsc_suspend_scene_table(GmscControl* control);
int32_t gmsc_resume_scene_table(GmscControl* control);
// The state that resumes the remembered one: 1 -> 1, 2 or 7 -> 7, 3 or 6 -> 6, 4 or 8 -> 8.
void gmsc_enter_resume_state(GmscControl* control);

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
