#pragma once
// The scene commands that move a scene's actors: the command context they share, the scene
// play record, the match's scene clock through which they reach both, the conversion of script
// coordinates and turns to the scene, and the ball and player commands of the scene-object
// table (opcodes 64-80).
// Module of the match scene scripts.
#include <cstdint>
#include <cstring>

#include "standard/gmsc/gmsc_scene.h"
#include "standard/gmsc/human_task.h"
#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/lib_camera.h"

constexpr int32_t kGmmsgHumans = 37;
constexpr int32_t kGmscPlayRecordWords = 179;
constexpr int32_t kGmmsgActorGroups = 2;
constexpr int32_t kGmmsgActorMembers = 8;

// Word numbers of the scene play record.
namespace gmsc_play {
constexpr int32_t kResetMarker = 0;
constexpr int32_t kDone = 1;
constexpr int32_t kCells = 2;       // low half the cell column (0-8), high half the cell row (0-12)
constexpr int32_t kActorTable = 4;  // 16 halves: entry 8 x group + member, -1 none
constexpr int32_t kDirection = 12;  // 0 mirrors z
constexpr int32_t kSide = 13;       // 1 mirrors x
constexpr int32_t kStartFrame = 14;
constexpr int32_t kEffect = 15;        // one word a side
constexpr int32_t kCameraHumans = 17;  // 4 halves: ball player, pair A, event human, pair B
constexpr int32_t kSituation = 25;     // the decoded placement record, 78 words
constexpr int32_t kSpeed = 103;
constexpr int32_t kStep = 104;
constexpr int32_t kFrame = 105;
constexpr int32_t kEndFrame = 106;
constexpr int32_t kSlowFactor = 107;
constexpr int32_t kSlowTimer = 108;
constexpr int32_t kSlowFlag = 109;
constexpr int32_t kLightWait = 110;  // elapsed, length
constexpr int32_t kSlot = 112;
constexpr int32_t kBallTarget = 113;
constexpr int32_t kBallSource = 114;
constexpr int32_t kLastToucher = 115;
constexpr int32_t kGazeCounts = 116;  // 37 signed bytes
constexpr int32_t kLastTouchFrame = 126;
constexpr int32_t kKickFrame = 127;
constexpr int32_t kFadeOutFrame = 128;
constexpr int32_t kFadeInFrame = 129;
constexpr int32_t kSkillEffect = 130;  // {frame, human} per side
constexpr int32_t kLightFrame = 134;
constexpr int32_t kLightKind = 135;
constexpr int32_t kLightValue = 136;
constexpr int32_t kBlur = 137;  // 2 x {on frame, off frame, human}
constexpr int32_t kKey0 = 143;
constexpr int32_t kKey1 = 150;
constexpr int32_t kKeyDuration = 157;
constexpr int32_t kKeyElapsed = 158;
constexpr int32_t kFocusFlag = 159;
constexpr int32_t kFocusHuman = 160;
constexpr int32_t kGazeSource = 161;  // the pointer lives in GmscPlayRecord::gazeSource
constexpr int32_t kHeightOffset = 162;
constexpr int32_t kAbsoluteHeight = 163;
constexpr int32_t kApproach = 164;
constexpr int32_t kKeyBlend = 165;
constexpr int32_t kEventCounter = 166;
constexpr int32_t kEventRing = 167;  // 4 x {frame, slow timer, code}
}  // namespace gmsc_play

// The scene play record: its words stay addressable by number; the one pointer among them
// (the gaze point source) is kept beside them.
struct GmscPlayRecord {
    int32_t words[kGmscPlayRecordWords];
    const WqVector* gazeSource;

    float GetFloat(int32_t w) const {
        float f;
        std::memcpy(&f, &words[w], 4);
        return f;
    }
    void SetFloat(int32_t w, float f) { std::memcpy(&words[w], &f, 4); }
    // Half `n` of the 16-bit values that start at word `w` (low half first).
    int16_t GetHalf(int32_t w, int32_t n) const {
        int16_t h;
        std::memcpy(&h, reinterpret_cast<const uint8_t*>(&words[w]) + 2 * n, 2);
        return h;
    }
    void SetHalf(int32_t w, int32_t n, int16_t h) {
        std::memcpy(reinterpret_cast<uint8_t*>(&words[w]) + 2 * n, &h, 2);
    }
    int8_t GetGazeCount(int32_t human) const {
        return static_cast<int8_t>(
            reinterpret_cast<const uint8_t*>(&words[gmsc_play::kGazeCounts])[human]);
    }
    // Posts event `code`: the counter grows by one and the ring entry (counter mod 4) is set.
    void PostEvent(int32_t code);
};

struct GmmsgContext {
    GmscHumanTask* humans[kGmmsgHumans];
    GmscBall* ball;
    GmscCamera* camera;
    GmscPlayRecord* playRecords;
};

// The match's scene clock: frames per tick, the scene context, the command context.
struct GmscClock {
    int32_t framesPerTick;
    GmscSceneContext* scene;
    GmmsgContext* records;
};

GmmsgContext* gmmsg_context_create();
void gmmsg_context_destroy(GmmsgContext* context);
void gmmsg_set_human(GmmsgContext* context, int32_t index, GmscHumanTask* human);
void gmmsg_set_ball(GmmsgContext* context, GmscBall* ball);
void gmmsg_set_camera(GmmsgContext* context, GmscCamera* camera);
void gmmsg_set_play_records(GmmsgContext* context, GmscPlayRecord* records);
// An index outside 0-36 gives human 0.
GmscHumanTask* gmmsg_get_human(const GmmsgContext* context, int32_t index);
GmscBall* gmmsg_get_ball(const GmmsgContext* context);
GmscCamera* gmmsg_get_camera(const GmmsgContext* context);
GmscPlayRecord* gmmsg_get_play_records(const GmmsgContext* context);

// The clock: made with the frames per tick of the task manager; it becomes the match's current
// clock and resets the play timing of the record.
GmscClock* gmsc_clock_create(GmscSceneContext* scene, GmscPlayRecord* record,
                             int32_t framesPerTick);
void gmsc_clock_destroy(GmscClock* clock);
void gmsc_clock_set_records(GmscClock* clock, GmmsgContext* context);
GmscClock* gmsc_clock_get();
void gmsc_clock_clear();
int32_t gmsc_play_record_index(const GmscClock* clock, int32_t sceneNumber);
void gmsc_reset_play_timing(GmscPlayRecord* record);
// Clears the record for a new scene: the ball, focus, frame, effect and event fields.
void gmsc_reset_scene_record(GmscPlayRecord* record);

// The human index that the actor table gives for an actor id {group high 16 bits, member low
// 16 bits}; -2 for an id outside groups 0-1 and members 0-7 (no actor).
constexpr int32_t kGmmsgNoActor = -2;
int32_t gmmsg_actor_index(const GmscPlayRecord* record, int32_t group, int32_t member);
// The node's actor through the current clock; null without a clock or for an id outside the
// table.
GmscHumanTask* gmmsg_node_actor(const GmscSceneNode* node);

// Script point (x, z) to scene x and z, and the turn rules, under the record's cells, grid and
// mirroring.
void gmmsg_scene_point(const GmscPlayRecord* record, float x, float z, float* outX, float* outZ);
float gmmsg_turn_facing(const GmscPlayRecord* record, float facing);
int32_t gmmsg_turn_mirror(const GmscPlayRecord* record, int32_t mirror);
int32_t gmmsg_turn_hand(const GmscPlayRecord* record, int32_t hand);
float gmmsg_turn_curve(const GmscPlayRecord* record, float curve);

// The five key-camera modes in the camera's user slots 0-4 (modes 9-13): "GMSC:FREE",
// "GMSC:GAZE", "GMSC:ROT", "GMSC:CHASEGAZE", "GMSC:CAMERAWAIT". 1.
int32_t gmmsg_register_camera_modes(GmscCamera* camera);

// Installs the ball and player commands at opcodes 64-80 of the scene-object table and the
// camera and effect commands built so far at opcodes 64-117 of the human table.
void GmmsgInstallCommands(GmscSceneContext* context);
