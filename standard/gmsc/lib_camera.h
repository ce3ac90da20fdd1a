#pragma once
// GmscCamera: the scene camera of the match scenes: eye and target with their smoothing goals,
// the orbit kept in step with them, sixteen camera modes (nine built in, seven registered by
// the scripts), four weighted target slots whose centre and framing distance trail through
// rings of eight, and the armed next action of the situation logic.
// Module of the match scene scripts.
#include <cstdint>

struct GmscCamera;

using GmscCameraModeFn = void (*)(GmscCamera* camera);
using GmscCameraWeightFn = float (*)(GmscCamera* camera, int32_t slot);
using GmscCameraConditionFn = int32_t (*)(GmscCamera* camera);
using GmscCameraActionFn = void (*)(GmscCamera* camera, void* info, void* data, int32_t arg);
using GmscCameraHookFn = void (*)(GmscCamera* camera);

// A mode argument: a point, a float source, a float or a word, by mode.
union GmscCameraArg {
    const float* point;
    float f;
    int32_t i;
};

struct GmscCameraTarget {
    int32_t id;
    const float* point;  // x, y, z; null: an empty slot
    float weightH;
    const float* weightHSource;
    GmscCameraWeightFn weightHFn;
    float currentH;
    float weightV;
    const float* weightVSource;
    GmscCameraWeightFn weightVFn;
    float currentV;
};

enum GmscCameraMode : int32_t {
    GMSC_CAMERA_NONE = 0,
    GMSC_CAMERA_FREE = 1,
    GMSC_CAMERA_CHASE = 2,
    GMSC_CAMERA_SWING = 3,
    GMSC_CAMERA_FIXED = 4,
    GMSC_CAMERA_LANE = 5,
    GMSC_CAMERA_KICKOFF = 6,
    GMSC_CAMERA_FLOATING = 7,
    GMSC_CAMERA_KICKOFF2 = 8,
    GMSC_CAMERA_USER0 = 9,
};
enum GmscCameraPreset : int8_t {
    GMSC_CAMERA_NEAR = 0,
    GMSC_CAMERA_MIDDLE = 1,
    GMSC_CAMERA_FAR = 2
};

struct GmscCameraRequest {
    int32_t mode;
    int32_t param;
    GmscCameraArg args[7];
};

struct GmscCamera {
    int32_t active;
    int32_t running;
    int32_t enabled;
    int32_t locked;
    float eye[3];
    float target[3];
    float distance;
    int32_t yaw;
    int32_t pitch;
    float fov;
    float roll;
    float nearClip;
    float farClip;
    float projectionOffset;
    float goalEye[3];
    float goalTarget[3];
    float goalDistance;
    int32_t goalYaw;
    int32_t goalPitch;
    int16_t snap;
    // target x and z, target y, eye x and z, eye y, distance, yaw, pitch
    float rates[7];
    GmscCameraModeFn modeHandlers[16];
    const char* modeNames[16];
    int32_t mode;
    int32_t modeParam;
    GmscCameraArg modeArgs[7];
    int32_t cellColumn;
    int32_t cellRow;
    int32_t attackSide;
    float time;
    float deadline;
    GmscCameraConditionFn condition;
    GmscCameraActionFn nextAction;
    void* nextData;
    GmscCameraRequest lastRequest;
    GmscCameraTarget targets[4];
    float aimHistory[8][4];
    int8_t aimIndex;
    float distanceHistory[8];
    int8_t distanceIndex;
    float aimPoint[4];
    float aimDistance;
    uint8_t resetAimHistory;
    uint8_t resetDistanceHistory;
    int8_t distancePreset;
    uint8_t afterPlayDone;
    GmscCameraHookFn frameHook;
    int32_t sceneNumber;
    // The attacked goal that a pass-and-goal set-up aims slot 3 at.
    float goalPoint[3];
    // A goal-relative entry that the next update resolves against the ball: 1 {angle, pitch}
    // (CHASE, SWING), 2 {distance, angle, height} (FIXED); 0 none.
    int32_t goalEntry;
    float goalValues[3];
};

GmscCamera* gmsc_camera_create();
void gmsc_camera_destroy(GmscCamera* camera);
int32_t gmsc_camera_register_mode(GmscCamera* camera, int32_t index, GmscCameraModeFn handler,
                                  const char* name);
int32_t gmsc_camera_is_enabled(const GmscCamera* camera);
int32_t gmsc_camera_set_locked(GmscCamera* camera, int32_t value);
int32_t gmsc_camera_set_time(GmscCamera* camera, float t);
int32_t gmsc_camera_set_script_mode(GmscCamera* camera, int32_t mode);
// Refused (0) while locked.
int32_t gmsc_camera_set_mode(GmscCamera* camera, int32_t mode, int32_t param,
                             const GmscCameraArg* args, int32_t keep);
int32_t gmsc_camera_snap(GmscCamera* camera);
void gmsc_camera_move_to(GmscCamera* camera, const float* eyeGoal, const float* targetGoal);
void gmsc_camera_orbit(GmscCamera* camera, const float* targetGoal, int32_t yaw, int32_t pitch,
                       float distance);
int32_t gmsc_camera_list_targets(const GmscCamera* camera, int32_t out[4]);
void gmsc_camera_aim_pointers(GmscCamera* camera, const float** aimPoint,
                              const float** aimDistance);
// {default, minimum, maximum} of a distance preset (others read as MIDDLE).
const float* gmsc_camera_preset_distances(int32_t preset);

int32_t gmsc_camera_set_target(GmscCamera* camera, int32_t slot, int32_t id, const float* point);
int32_t gmsc_camera_set_weight_h(GmscCamera* camera, int32_t slot, float value);
int32_t gmsc_camera_set_weight_v(GmscCamera* camera, int32_t slot, float value);
int32_t gmsc_camera_set_weight_h_source(GmscCamera* camera, int32_t slot, const float* source);
int32_t gmsc_camera_set_weight_v_source(GmscCamera* camera, int32_t slot, const float* source);
int32_t gmsc_camera_set_weight_h_fn(GmscCamera* camera, int32_t slot, GmscCameraWeightFn fn);
int32_t gmsc_camera_set_weight_v_fn(GmscCamera* camera, int32_t slot, GmscCameraWeightFn fn);
GmscCameraTarget* gmsc_camera_get_target(GmscCamera* camera, int32_t slot);
int32_t gmsc_camera_clear_targets(GmscCamera* camera);
int32_t gmsc_camera_reset_targets(GmscCamera* camera, int32_t resetAim, int32_t resetDistance);

// One game frame: the armed action when due, the frame hook, the aim, the mode step.
void gmsc_camera_update(GmscCamera* camera, int32_t sceneNumber);
// A scene starts: the camera snaps and is unlocked with its opening field of view and
// projection offset, takes the cell and attacking side of the scene's play record, is locked
// for the situation kinds whose scripts drive the camera (18-21, 26-28) and starts the
// situation camera of the others. 1.
struct GmscPlayRecord;
int32_t gmsc_camera_start_scene(GmscCamera* camera, const GmscPlayRecord* record);
void gmsc_camera_update_aim(GmscCamera* camera);

// The situation camera (its weights, targets and follow-ups read the current clock's play
// record and ball). By situation kind: the play camera (0-2, 5, 15, 16, 25, 30, 33), the
// set-piece camera (3 free kick, 4 corner kick, 6 penalty kick), a re-aim (31).
void gmsc_camera_start_situation(GmscCamera* camera, const GmscPlayRecord* record);
// A re-aim: a camera kind other than `currentMode` (at most four draws) on the pass-and-goal
// targets; the aim history is reset only from kind 31.
void gmsc_camera_start_reaim(GmscCamera* camera, int32_t currentMode, int32_t fromKind31);
// A camera cue of the scene (kinds 2-4, 6-8, 10): 1 handled, 0 refused (the camera not enabled
// and active, or another kind).
int32_t gmsc_camera_cue(GmscCamera* camera, int32_t kind);
// Slots 0 and 1 on the head points of human tasks a and b (-1 none) with the horizontal
// weight functions, slot 2 on the ball with what they leave; the frame hook.
void gmsc_camera_target_players(GmscCamera* camera, int32_t a, int32_t b, GmscCameraWeightFn fa,
                                GmscCameraWeightFn fb, GmscCameraHookFn hook);
void gmsc_camera_target_player(GmscCamera* camera, int32_t human);
// A goal-relative entry set by a start, resolved against the ball's camera point.
void gmsc_camera_resolve_goal_entry(GmscCamera* camera);
// Weighted draw over `count` weights with random stream 6: the first index whose running total
// exceeds the draw modulo the (16-bit) sum; `count` when none does.
int32_t gmsc_camera_draw(const uint8_t* weights, int32_t count);
