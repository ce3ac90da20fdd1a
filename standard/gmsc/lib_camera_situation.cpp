// The situation camera: the camera set-up that frames a scene without a key camera, chosen by
// weighted draws from the scene's situation, its targets and weights, the camera cues and the
// follow-ups armed as next actions.
#include <cmath>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/gmsc_tables.h"
#include "standard/gmsc/human_task.h"
#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/lib_camera.h"

namespace {

namespace pw = gmsc_play;

// Angle units per degree, 65536 / 360, so that a full turn fills 16 bits and angles wrap by plain
// integer overflow.
constexpr float kDegrees = 182.04443f;
// The same units per radian, 65536 / (2 * pi), for angles that come out of atan2.
constexpr float kToAngle = 10430.378f;
constexpr float kDefaultFov = 0.32070425f;
constexpr int32_t kRateTargetXZ = 0;
constexpr int32_t kRateEyeXZ = 2;
constexpr int32_t kRateEyeY = 3;
// The look-at points of a human task: eye, target, ground, head target, head eye.
constexpr int32_t kHeadTarget = 3;
constexpr int32_t kHeadEye = 4;

// Preset rows as the preset pick reads them: the values, then the middle and outer flags.
struct Row2 {
    float v[2];
    // RowOf and the preset pick walk the tables by byte stride, 12 for Row2 and 16 for Row3, so
    // the padding is part of the format and the assert below holds it in place.
    uint8_t middle, outer, pad[2];
};
struct Row3 {
    float v[3];
    uint8_t middle, outer, pad[2];
};
static_assert(sizeof(Row2) == 12 && sizeof(Row3) == 16);
template <typename R, int N>
struct Table {
    // The row count takes the first 4 bytes and the rows follow directly, which is the offset
    // RowOf adds: row 1 of a Row2 table lies at byte 4 + 12 = 16.
    int32_t rows;
    R r[N];
};
// Row n of a table.
template <typename R>
const R& RowOf(const void* table, int32_t n) {
    // The row is not checked against the count and R must match the table's real row type, so
    // callers pass only a non-negative row that the pick returned for that same table.
    return *reinterpret_cast<const R*>(static_cast<const uint8_t*>(table) + 4 + n * sizeof(R));
}
// Entries for both kinds of column, or for the outer columns only.
constexpr Row2 B(float a, float b) {
    return {{a, b}, 1, 1, {}};
}
constexpr Row2 Outer(float a, float b) {
    return {{a, b}, 0, 1, {}};
}
constexpr Row3 B(float a, float b, float c) {
    return {{a, b, c}, 1, 1, {}};
}

// Row2 values are {yaw, pitch} in degrees, written for attackSide 1 and columns 0 to 4; SideYaw
// mirrors them for the other cases.
constexpr Table<Row2, 2> kPlayChase = {2, {B(170, 12), B(-60, 7)}};
constexpr Table<Row2, 3> kPlayChaseFront = {3, {B(20, 10), Outer(-40, 14), B(75, 5)}};
constexpr Table<Row2, 2> kPlaySwing = {2, {B(170, 12), B(-60, 7)}};
constexpr Table<Row2, 2> kPlaySwingFront = {2, {B(60, 15), Outer(0, 18)}};
// These rows are field positions {x, y, z}. StartFixed flips x for the other attacking side and z
// for columns above 4.
constexpr Table<Row3, 4> kPlayFixed = {
    4, {B(-600, 80, -150), B(-550, 200, -360), B(0, 60, -200), B(100, 60, -400)}};
constexpr Table<Row3, 2> kPlayFixedFront = {2, {B(400, 160, 500), B(550, 15, -500)}};
// Lane rows are {args[2] value, lane, angle in degrees}, so their columns do not mean the same as
// in the fixed tables.
constexpr Table<Row3, 3> kPlayLane = {3, {B(50, -450, 35), B(15, -450, 20), B(25, -450, 0)}};
constexpr Table<Row3, 2> kPlayLaneFront = {2, {B(20, -450, -15), B(40, -100, -45)}};
// These angles are offsets from the line between ball and goal, not field yaws, because they go
// through StartGoalRelative.
constexpr Table<Row2, 2> kReaimChase = {2, {B(10, 10), B(-5, 7)}};
constexpr Table<Row3, 4> kReaimFixed = {
    4, {B(-600, 80, -150), B(250, 60, -400), B(600, 90, 30), B(400, 40, 400)}};
constexpr Table<Row3, 3> kReaimLane = {3, {B(40, -450, 35), B(15, -450, 20), B(40, -450, 0)}};
constexpr Table<Row2, 2> kKickStart = {2, {B(20, 5), B(-45, 2)}};
constexpr Table<Row2, 2> kFollowFree = {2, {B(-90, 5), B(-90, 20)}};
constexpr Table<Row2, 2> kFollowCorner = {2, {B(-50, 15), B(-135, 15)}};
constexpr Table<Row2, 3> kFollowPenalty = {3, {B(-90, 10), B(-90, 5), B(-90, 20)}};
constexpr Table<Row3, 2> kPointsFree = {2, {B(0, 150, -280), B(0, 150, 280)}};
constexpr Table<Row3, 4> kPointsCorner = {
    4, {B(-400, 200, -400), B(400, 40, 100), B(-100, 40, -400), B(100, 40, -400)}};
constexpr Table<Row3, 1> kPointsPenalty = {1, {B(-250, 150, -50)}};
// Read by the goal resolve as {distance from the ball, angle off the goal line in degrees,
// height}, unlike the {x, y, z} rows above.
constexpr Table<Row3, 2> kBehindFree = {2, {B(250, -10, 40), B(80, 15, 20)}};
constexpr Table<Row3, 2> kBehindCorner = {2, {B(200, 5, 15), B(150, 80, 25)}};
constexpr Table<Row3, 2> kBehindPenalty = {2, {B(500, 0, 80), B(100, 3, 15)}};
constexpr Table<Row2, 2> kFollowPlayer = {2, {B(-30, 10), B(-90, 10)}};

// Zone values by grid row (13 along x) and column (9 across z).
constexpr int8_t kZoneNear[9] = {0, 0, 2, 2, 2, 2, 2, 1, 1};
// Each value is the near one plus 3, so the highest value in a box comes from a far row whenever
// the box touches one.
constexpr int8_t kZoneFar[9] = {3, 3, 5, 5, 5, 5, 5, 4, 4};
// CHASE, SWING, FIXED, LANE by zone value.
constexpr uint8_t kKindWeights[6][4] = {{0, 45, 20, 35},  {0, 45, 20, 35},  {0, 10, 60, 30},
                                        {35, 10, 35, 20}, {35, 10, 35, 20}, {30, 30, 30, 10}};
// The drawn index is stored directly as distancePreset. Row 0 can never yield index 0, and row 3
// yields 0 or 1 at 70 to 30.
constexpr uint8_t kPresetWeights[4][3] = {{0, 50, 50}, {0, 50, 50}, {100, 0, 0}, {70, 30, 0}};
constexpr uint8_t kNearOnly[3] = {100, 0, 0};

// The set pieces: free kick (kind 3), corner kick (4), penalty kick (6).
struct SetPiece {
    int32_t kind;
    // Weights of the three set-ups in SetPieceCamera: the ball player alone with a timed
    // follow-up, a position from points, and a goal-relative position from behind.
    uint8_t setUps[3];
    const void* follow;
    const void* points;
    const void* behind;
};
// The table has static storage because SetPieceCamera arms a pointer to one of its entries, which
// KickFollowUp reads much later.
const SetPiece kSetPieces[3] = {
    {3, {50, 20, 30}, &kFollowFree, &kPointsFree, &kBehindFree},
    {4, {30, 40, 30}, &kFollowCorner, &kPointsCorner, &kBehindCorner},
    {6, {60, 40, 0}, &kFollowPenalty, &kPointsPenalty, &kBehindPenalty}};

const SetPiece* SetPieceOf(int32_t kind) {
    for (const SetPiece& s : kSetPieces) {
        if (s.kind == kind) {
            return &s;
        }
    }
    return nullptr;
}

// These kinds use the front tables in PlayCamera, and ZoneValue looks them up three rows further
// along x.
bool FrontKind(int32_t kind) {
    return kind == 1 || kind == 2 || kind == 16 || kind == 30 || kind == 33;
}

// The scene's situation as the camera reads it: its play record, placement and ball.
struct Situation {
    const GmscPlayRecord* record = nullptr;
    // A copy taken by Current, all zero when there is no record; Kind, Column and Row then read 0
    // while Word and CameraHuman give -1.
    GmscPlacement placement = {};
    GmscBall* ball = nullptr;
    GmmsgContext* context = nullptr;

    // The first word is packed: the kind is its low 7 bits and ByteD its bits 16 to 23.
    int32_t Kind() const { return placement.words[0] & 0x7f; }
    int32_t ByteD() const { return (placement.words[0] >> 16) & 0xff; }
    int32_t Column() const { return placement.words[7]; }
    int32_t Row() const { return placement.words[8]; }
    int32_t Word(int32_t w) const { return record != nullptr ? record->words[w] : -1; }
    float Float(int32_t w) const { return record != nullptr ? record->GetFloat(w) : -1.0f; }
    // Camera humans: 0 the ball player, 1 pair A, 2 the event human, 3 pair B.
    int32_t CameraHuman(int32_t n) const {
        return record != nullptr ? record->GetHalf(pw::kCameraHumans, n) : -1;
    }
    const float* BallPoint() const { return ball != nullptr ? &ball->state.camera.x : nullptr; }
    // An index outside the human range, including the -1 used for unset, gives null, so callers
    // can pass ids without checking them first.
    GmscHumanTask* Human(int32_t h) const {
        return context != nullptr && h >= 0 && h < kGmmsgHumans ? gmmsg_get_human(context, h)
                                                                : nullptr;
    }
};

// The situation of the current clock's play record, or of `record` when given.
Situation Current(const GmscPlayRecord* record = nullptr) {
    Situation s;
    GmscClock* clock = gmsc_clock_get();
    if (clock != nullptr && clock->records != nullptr) {
        s.context = clock->records;
        s.record = gmmsg_get_play_records(clock->records);
        s.ball = gmmsg_get_ball(clock->records);
    }
    // Only the record is replaced: humans and ball still come from the clock's context, and are
    // null when the clock has none.
    if (record != nullptr) {
        s.record = record;
    }
    // The copy must follow the choice of record, or the placement would describe a different scene
    // from the one Word and Float read.
    if (s.record != nullptr) {
        std::memcpy(s.placement.words, &s.record->words[pw::kSituation], sizeof s.placement.words);
    }
    return s;
}

int32_t Draw(const uint8_t* weights, int32_t count) {
    return gmsc_camera_draw(weights, count);
}

// Only raises the flags and rewinds the indices. Every set-up here calls it before starting its
// mode; a false argument lets that history run on across the change.
void ResetHistories(GmscCamera* c, bool aim, bool distance) {
    if (aim) {
        c->resetAimHistory = 1;
        c->aimIndex = 0;
    }
    if (distance) {
        c->resetDistanceHistory = 1;
        c->distanceIndex = 0;
    }
}

bool HasPoint(const GmscCamera* c, int32_t slot) {
    return c->targets[slot].point != nullptr;
}

// ---- Conditions ----

int32_t TimeOut(GmscCamera* c) {
    return c->time >= c->deadline ? 1 : 0;
}
int32_t CentreOutside(GmscCamera* c) {
    // The limits count as outside: an aim point at x = 577 or z = -379 already meets the
    // condition.
    return std::fabs(c->aimPoint[0]) >= 577.0f || std::fabs(c->aimPoint[2]) >= 379.0f ? 1 : 0;
}
int32_t TimeOutOrCentreOutside(GmscCamera* c) {
    return TimeOut(c) != 0 || CentreOutside(c) != 0 ? 1 : 0;
}

// Replaces the whole follow-up, including one still waiting. The deadline is an absolute camera
// time, hence the c->time + n at the timed calls, and data is kept as a bare pointer that must
// stay valid until the action runs.
void Arm(GmscCamera* c, GmscCameraConditionFn condition, float deadline, GmscCameraActionFn action,
         const void* data = nullptr) {
    c->condition = condition;
    c->deadline = deadline;
    c->nextAction = action;
    c->nextData = const_cast<void*>(data);
}

void AfterPlayFollowUp(GmscCamera* c, void*, void*, int32_t);

void ArmDefault(GmscCamera* c) {
    // A follow-up that is already armed wins, so set-ups can call this last without losing a timed
    // one.
    if (c->condition == nullptr) {
        Arm(c, CentreOutside, 0.0f, AfterPlayFollowUp);
    }
}

// ---- Weights ----

float KickerWeight(GmscCamera*, int32_t) {
    // Horizontal weight of the passing player. It falls from 0.65 to 0 as the ball travels while
    // ReceiverWeight rises: with 15 of 60 frames replayed, q is 0.25 and the two give 0.4875 and
    // 0.1625, which leaves 0.35 for the ball.
    const Situation s = Current();
    if (s.record == nullptr || s.ball == nullptr) {
        return 0.0f;
    }
    const GmscBallState& b = s.ball->state;
    if (s.Word(pw::kLastToucher) == s.Word(pw::kBallSource)) {
        const float touch = s.Float(pw::kLastTouchFrame);
        const float kick = s.Float(pw::kKickFrame);
        // A last touch older than the kick frame gives the kicker no weight, even though he is
        // still the last toucher.
        if (touch < kick) {
            return 0.0f;
        }
        // While the look-ahead point stays inside these limits the kicker takes the full weight.
        // Outside them the code falls through to the attached and travelling cases.
        if (std::fabs(b.lookAhead.x) < 530.3f && std::fabs(b.lookAhead.z) < 332.3f) {
            return 1.0f;
        }
    }
    if (b.mode == GmscBall::kAttached) {
        return 0.2f;
    }
    // The floor of 1 frame keeps a zero-length request from dividing by zero.
    const float q = b.replayTime / std::fmax(b.request.frames, 1.0f);
    return q < 0.0f ? 0.65f : 0.65f * (1.0f - std::fmin(q, 1.0f));
}

float ReceiverWeight(GmscCamera*, int32_t) {
    const Situation s = Current();
    // With no kicker recorded, the receiver slot, which PassPlayers may have filled with the ball
    // player, takes all the weight.
    if (s.record == nullptr || s.Word(pw::kBallSource) == -1) {
        return 1.0f;
    }
    // Zero until somebody other than the kicker has touched the ball, the counterpart of the
    // kicker's own branch for that case.
    if (s.Word(pw::kBallSource) == s.Word(pw::kLastToucher)) {
        return 0.0f;
    }
    if (s.ball == nullptr) {
        return 0.0f;
    }
    if (s.ball->state.mode == GmscBall::kAttached) {
        return 0.65f;
    }
    const float q = s.ball->state.replayTime / std::fmax(s.ball->state.request.frames, 1.0f);
    // Here q is not capped at 1, so the weight can pass 0.65 when the replay runs beyond the
    // requested frames; the outer clamp stops it at 1.
    return std::fmin(std::fmax(0.65f * q, 0.0f), 1.0f);
}

float GoalX(const GmscCamera* c) {
    return c->attackSide == 1 ? 527.0f : -527.0f;
}

float GoalWeight(GmscCamera* c, int32_t) {
    const float* b = c->targets[2].point;
    if (b == nullptr) {
        return 0.0f;
    }
    // Slot 2 holds the ball. The weight ramps up with closeness to the goal centre: 0 from 180
    // away, 0.06 at 150 and the full 0.12 from 120 inwards.
    const float dx = GoalX(c) - b[0];
    const float d = std::sqrt(dx * dx + b[2] * b[2]);
    return std::fmin(std::fmax(0.12f * (d - 180.0f) / -60.0f, 0.0f), 0.12f);
}

// The ball takes what the players' slots leave.
template <float GmscCameraTarget::*kCurrent>
float BallWeight(GmscCamera* c, int32_t) {
    // Slots 0 and 1 count only if they have a point, so a missing player's share goes to the ball.
    // The member pointer lets one body serve the horizontal and vertical weights, and the goal's
    // slot 3 is not subtracted.
    float w = 1.0f;
    for (int32_t i = 0; i < 2; ++i) {
        if (HasPoint(c, i)) {
            w -= c->targets[i].*kCurrent;
        }
    }
    return std::fmax(w, 0.0f);
}

float HeadBelowNine(GmscCamera* c, int32_t) {
    // Used as the vertical weight of slot 1 for a single player, so the second head point affects
    // the height only while the first is at 9 or lower.
    const float* p = c->targets[0].point;
    return p != nullptr && p[1] <= 9.0f ? 1.0f : 0.0f;
}

// ---- Targets ----

const float* HeadPoint(const Situation& s, int32_t human, bool eye) {
    GmscHumanTask* t = s.Human(human);
    return t != nullptr ? &t->points[eye ? kHeadEye : kHeadTarget].x : nullptr;
}

void PassTargets(GmscCamera* c, const Situation& s, bool goal);

// The pass targets' players: A the kicker, B the receiver, or the ball player when both are
// unset.
void PassPlayers(const Situation& s, int32_t* a, int32_t* b) {
    *a = s.Word(pw::kBallSource);
    *b = s.Word(pw::kBallTarget);
    // Only the case with both unset is filled in; if just one is -1, that slot stays without a
    // player.
    if (*a == -1 && *b == -1) {
        *b = s.CameraHuman(0);
    }
}

void RetargetPass(GmscCamera* c, bool goal) {
    const Situation s = Current();
    int32_t a, b;
    PassPlayers(s, &a, &b);
    // Compares against the ids gmsc_camera_target_players stored, so the targets are rebuilt only
    // when a player changes.
    if (a != c->targets[0].id || b != c->targets[1].id) {
        PassTargets(c, s, goal);
    }
}
// A hook receives nothing but the camera, so the choice of goal or no goal is carried by which of
// the two functions is installed.
void PassHook(GmscCamera* c) {
    RetargetPass(c, false);
}
void PassGoalHook(GmscCamera* c) {
    RetargetPass(c, true);
}

void PassTargets(GmscCamera* c, const Situation& s, bool goal) {
    int32_t a, b;
    PassPlayers(s, &a, &b);
    gmsc_camera_target_players(c, a, b, KickerWeight, ReceiverWeight,
                               goal ? PassGoalHook : PassHook);
    // The goal has to be added after gmsc_camera_target_players, which clears the targets first.
    // The point lives in the camera itself, so the pointer outlives this call.
    if (goal) {
        c->goalPoint[0] = GoalX(c);
        c->goalPoint[1] = 0.0f;
        c->goalPoint[2] = 0.0f;
        gmsc_camera_set_target(c, 3, -1, c->goalPoint);
        gmsc_camera_set_weight_h_fn(c, 3, GoalWeight);
        gmsc_camera_set_weight_v(c, 3, 0.0f);
    }
}

void KickerHook(GmscCamera* c) {
    const Situation s = Current();
    // Slot 0 was stored as -1 by KickerTargets, so this fires as soon as a ball source appears or
    // the ball player changes. PassTargets then installs PassGoalHook, which makes the switch
    // one-way.
    if (s.Word(pw::kBallSource) != c->targets[0].id || s.CameraHuman(0) != c->targets[1].id) {
        PassTargets(c, s, true);
    }
}

void KickerTargets(GmscCamera* c, const Situation& s) {
    gmsc_camera_target_players(c, -1, s.CameraHuman(0), nullptr, nullptr, KickerHook);
    // Must follow the call above, which gives the slot a null weight function. The ball's function
    // then leaves it the other 0.5 when the player has a point.
    gmsc_camera_set_weight_h(c, 1, 0.5f);
}

// ---- Starting a kind ----

int16_t Degrees(float d) {
    // Goes through int32_t because converting an out-of-range float straight to 16 bits is
    // undefined. 190 degrees becomes 34588, which wraps to -30948.
    return static_cast<int16_t>(static_cast<int32_t>(d * kDegrees));
}

int32_t PackAngles(int32_t yaw, int32_t pitch) {
    // Yaw goes in the low half and pitch in the high half. Without the mask, a negative yaw would
    // set all the upper bits and destroy the pitch.
    return static_cast<int32_t>((static_cast<uint32_t>(yaw) & 0xFFFFu) |
                                (static_cast<uint32_t>(pitch) << 16));
}

// The side rules of angle entries: the yaw by the attacking side and the box's column.
int32_t SideYaw(const GmscCamera* c, int32_t column, int32_t yaw) {
    // 32767 serves as the half turn. A yaw of 60 degrees is 10922: for side 1 in column 6 it
    // becomes 21845, and for the other side 43689, which PackAngles cuts to the 16-bit value
    // -21847.
    if (c->attackSide == 1) {
        return column > 4 ? 32767 - yaw : yaw;
    }
    return column < 5 ? -yaw : yaw + 32767;
}

void BaseArgs(GmscCamera* c, GmscCameraArg args[7]) {
    // All seven arguments start as zero bytes, so whatever a starter leaves unset reads as 0 or
    // null; every mode gets the aim point first.
    std::memset(static_cast<void*>(args), 0, 7 * sizeof(GmscCameraArg));
    args[0].point = c->aimPoint;
}

// An angle entry {yaw, pitch} (degrees) as a CHASE or SWING start.
int32_t StartAngles(GmscCamera* c, int32_t mode, const void* table, const Situation& s,
                    int32_t keep) {
    const int32_t row = gmsc_pick_preset(table, 12, &s.placement);
    // When no row suits the placement, the current mode is left as it is and 0 is returned.
    if (row < 0) {
        return 0;
    }
    const Row2& e = RowOf<Row2>(table, row);
    GmscCameraArg args[7];
    BaseArgs(c, args);
    args[1].point = &c->aimDistance;
    // For {170, 12} with side 1 and column 6, the yaw is 32767 - 30947 = 1820 and the pitch 2184.
    args[2].i = PackAngles(SideYaw(c, s.Column(), Degrees(e.v[0])), Degrees(e.v[1]));
    return gmsc_camera_set_mode(c, mode, row, args, keep);
}

int32_t StartFixed(GmscCamera* c, const void* table, const Situation& s, int32_t keep) {
    const int32_t row = gmsc_pick_preset(table, 16, &s.placement);
    if (row < 0) {
        return 0;
    }
    const Row3& e = RowOf<Row3>(table, row);
    GmscCameraArg args[7];
    BaseArgs(c, args);
    // Row {-600, 80, -150} for the other side in column 6 becomes (600, 80, 150).
    args[1].f = c->attackSide == 1 ? e.v[0] : -e.v[0];
    args[2].f = e.v[1];
    args[3].f = s.Column() > 4 ? -e.v[2] : e.v[2];
    args[4].point = &c->aimDistance;
    return gmsc_camera_set_mode(c, GMSC_CAMERA_FIXED, row, args, keep);
}

int32_t StartLane(GmscCamera* c, const void* table, const Situation& s, int32_t keep) {
    c->rates[kRateEyeXZ] = 0.15f;
    c->rates[kRateEyeY] = 0.15f;
    const int32_t row = gmsc_pick_preset(table, 16, &s.placement);
    if (row < 0) {
        return 0;
    }
    const Row3& e = RowOf<Row3>(table, row);
    int32_t angle = Degrees(e.v[2]);
    float lane = e.v[1];
    // The same mirroring as SideYaw, plus the sign of the lane. Row {50, -450, 35} for side 1 in
    // column 6 gives angle 32767 - 6371 = 26396 and lane 450.
    if (s.Column() > 4) {
        angle = c->attackSide == 1 ? 32767 - angle : angle + 32767;
        lane = -lane;
    } else if (c->attackSide != 1) {
        angle = -angle;
    }
    GmscCameraArg args[7];
    BaseArgs(c, args);
    args[2].f = e.v[0];
    args[3].f = lane;
    args[4].point = &c->aimDistance;
    // This argument is a plain angle, not a packed pair, so it is wrapped to 16 bits here.
    args[5].i = static_cast<int16_t>(angle);
    const int32_t done = gmsc_camera_set_mode(c, GMSC_CAMERA_LANE, row, args, keep);
    // The mode change snaps the rates; the lane keeps its slow eye.
    c->rates[kRateEyeXZ] = 0.15f;
    c->rates[kRateEyeY] = 0.15f;
    return done;
}

// A goal-relative entry, resolved on the camera's next update.
int32_t StartGoalRelative(GmscCamera* c, int32_t mode, int32_t rowBytes, const void* table,
                          const Situation& s, int32_t keep) {
    const int32_t row = gmsc_pick_preset(table, rowBytes, &s.placement);
    if (row < 0) {
        return 0;
    }
    const float* v = rowBytes == 12 ? RowOf<Row2>(table, row).v : RowOf<Row3>(table, row).v;
    GmscCameraArg args[7];
    BaseArgs(c, args);
    // The distance source sits in argument 4 for FIXED but in argument 1 for CHASE and SWING. The
    // angles or position stay zero until gmsc_camera_resolve_goal_entry fills them in.
    if (mode == GMSC_CAMERA_FIXED) {
        args[4].point = &c->aimDistance;
    } else {
        args[1].point = &c->aimDistance;
    }
    if (gmsc_camera_set_mode(c, mode, row, args, keep) == 0) {
        return 0;
    }
    // Marked as pending only once the mode has started, so a refused start cannot queue values for
    // another mode. 1 means angles and 2 means a position.
    c->goalEntry = rowBytes == 12 ? 1 : 2;
    std::memcpy(c->goalValues, v, (rowBytes == 12 ? 2 : 3) * sizeof(float));
    return 1;
}

// Zone value of the scene's situation; -1 for none.
int32_t ZoneValue(const GmscCamera* c, const Situation& s) {
    auto cell = [](int32_t row, int32_t column) -> int32_t {
        if (row < 0 || row > 12 || column < 0 || column > 8) {
            return -1;
        }
        return row < 4 ? kZoneNear[column] : kZoneFar[column];
    };
    const int32_t kind = s.Kind();
    if (kind == 0 || kind == 15 || kind == 31) {
        return cell(s.Row(), s.Column());
    }
    if (FrontKind(kind)) {
        // Row 1 in column 4 is looked up as row 4 and gives 5 instead of 2. Rows from 10 up leave
        // the grid and give -1.
        return cell(s.Row() + 3, s.Column());
    }
    // Other kinds take the highest value in their box: one spanning rows 3 and 4 in column 4 gives
    // 5. Cells off the grid do not count, and an empty box gives -1.
    int32_t best = -1;
    for (int32_t r = c->cellRow; r < c->cellRow + s.placement.words[6]; ++r) {
        for (int32_t col = c->cellColumn; col < c->cellColumn + s.placement.words[5]; ++col) {
            const int32_t v = cell(r, col);
            best = v > best ? v : best;
        }
    }
    return best;
}

int32_t DrawKind(const GmscCamera* c, const Situation& s) {
    const int32_t zone = ZoneValue(c, s);
    // Without a zone the answer is CHASE and no random number is used.
    if (zone < 0 || zone > 5) {
        return GMSC_CAMERA_CHASE;
    }
    // Relies on the four modes being consecutive in the order of the weight columns. Zones 0 to 2
    // give CHASE no weight, so there it never comes from the draw.
    return GMSC_CAMERA_CHASE + Draw(kKindWeights[zone], 4);
}

void PlayCamera(GmscCamera* c, const Situation& s) {
    const int32_t mode = DrawKind(c, s);
    // The preset must be drawn before PassTargets, which uses it to choose the head point and the
    // projection offset.
    c->distancePreset = static_cast<int8_t>(Draw(kPresetWeights[0], 3));
    const bool front = FrontKind(s.Kind());
    PassTargets(c, s, false);
    ResetHistories(c, true, true);
    switch (mode) {
        case GMSC_CAMERA_CHASE:
            StartAngles(c, mode, front ? static_cast<const void*>(&kPlayChaseFront) : &kPlayChase,
                        s, 1);
            break;
        case GMSC_CAMERA_SWING:
            StartAngles(c, mode, front ? static_cast<const void*>(&kPlaySwingFront) : &kPlaySwing,
                        s, 1);
            break;
        case GMSC_CAMERA_FIXED:
            StartFixed(c, front ? static_cast<const void*>(&kPlayFixedFront) : &kPlayFixed, s, 1);
            break;
        default:
            StartLane(c, front ? static_cast<const void*>(&kPlayLaneFront) : &kPlayLane, s, 1);
            break;
    }
    ArmDefault(c);
}

void Reaim(GmscCamera* c, const Situation& s, int32_t currentMode, bool fromKind31) {
    int32_t mode = DrawKind(c, s);
    // At most four draws in all, so the current mode can still come up again if it keeps winning.
    for (int32_t draws = 1; draws < 4 && mode == currentMode; ++draws) {
        mode = DrawKind(c, s);
    }
    c->distancePreset = static_cast<int8_t>(Draw(kPresetWeights[0], 3));
    PassTargets(c, s, true);
    // The aim history restarts only for kind 31; a re-aim from a cue keeps it.
    ResetHistories(c, fromKind31, true);
    if (mode == GMSC_CAMERA_CHASE || mode == GMSC_CAMERA_SWING) {
        if (StartGoalRelative(c, mode, 12, &kReaimChase, s, 1) != 0) {
            // A successful goal-relative start replaces any armed follow-up, whereas the other
            // paths keep one through ArmDefault.
            Arm(c, CentreOutside, 0.0f, AfterPlayFollowUp);
        }
    } else if (mode == GMSC_CAMERA_FIXED) {
        StartFixed(c, &kReaimFixed, s, 1);
    } else {
        StartLane(c, &kReaimLane, s, 1);
    }
    ArmDefault(c);
}

void KickFollowUp(GmscCamera* c, void*, void* data, int32_t) {
    const auto* piece = static_cast<const SetPiece*>(data);
    const Situation s = Current();
    c->distancePreset = static_cast<int8_t>(Draw(kPresetWeights[0], 3));
    ResetHistories(c, false, true);
    KickerTargets(c, s);
    // The data is the SetPiece that SetPieceCamera armed; without it the targets change but the
    // mode does not.
    if (piece != nullptr) {
        StartAngles(c, GMSC_CAMERA_CHASE, piece->follow, s, 1);
    }
    c->fov = kDefaultFov;
    c->projectionOffset = c->distancePreset == GMSC_CAMERA_FAR ? 0.25f : 0.1f;
}

void SetPieceCamera(GmscCamera* c, const Situation& s, const SetPiece& piece) {
    const int32_t setUp = Draw(piece.setUps, 3);
    // Starts on the ball player alone, then after 100 time units KickFollowUp moves to the wider
    // targets and the piece's follow angles. Kind 6 always draws index 0 for the preset here.
    if (setUp == 0) {
        c->distancePreset =
            static_cast<int8_t>(Draw(piece.kind == 6 ? kNearOnly : kPresetWeights[0], 3));
        ResetHistories(c, true, true);
        gmsc_camera_target_player(c, s.CameraHuman(0));
        StartAngles(c, GMSC_CAMERA_CHASE, &kKickStart, s, 0);
        Arm(c, TimeOut, c->time + 100.0f, KickFollowUp, &piece);
        return;
    }
    c->distancePreset = static_cast<int8_t>(Draw(kPresetWeights[0], 3));
    ResetHistories(c, true, true);
    KickerTargets(c, s);
    if (setUp == 1) {
        StartFixed(c, piece.points, s, 1);
    } else {
        StartGoalRelative(c, GMSC_CAMERA_FIXED, 16, piece.behind, s, 1);
    }
    ArmDefault(c);
}

void PlayerFollowUp(GmscCamera* c, const Situation& s, int32_t human) {
    c->distancePreset = static_cast<int8_t>(Draw(kPresetWeights[3], 3));
    ResetHistories(c, true, true);
    // With a human of -1 no player target is set, but the chase still starts around the existing
    // aim point.
    gmsc_camera_target_player(c, human);
    StartAngles(c, GMSC_CAMERA_CHASE, &kFollowPlayer, s, 0);
}

// The human at the actor-table entry of the situation's key actor {side B, member A}.
int32_t KeyActor(const Situation& s) {
    const int32_t h = gmmsg_actor_index(s.record, s.placement.words[12], s.placement.words[13]);
    return h >= 0 ? h : -1;
}

void AfterPlayFollowUp(GmscCamera* c, void*, void*, int32_t) {
    // Runs once until the flag is cleared elsewhere; later triggers of the same action do nothing.
    if (c->afterPlayDone != 0) {
        return;
    }
    c->afterPlayDone = 1;
    const Situation s = Current();
    PlayerFollowUp(c, s, KeyActor(s));
}

void EventPlayerFollowUp(GmscCamera* c, void*, void*, int32_t) {
    const Situation s = Current();
    // A count of zero or less leaves the camera alone. This path neither tests nor sets
    // afterPlayDone.
    if (s.placement.words[4] <= 0) {
        return;
    }
    PlayerFollowUp(c, s, s.CameraHuman(2));
}

// A switch to FLOATING keeping the current mode's target point and distance source; none when
// a CHASE places outright, for a mode without a point and in a situation of kind 15.
void Float(GmscCamera* c, const Situation& s) {
    const GmscCameraArg* a = c->modeArgs;
    // The kept arguments are gathered in a local array because a points into the camera's own
    // modeArgs, which the mode change works on.
    GmscCameraArg args[7] = {};
    switch (c->mode) {
        case GMSC_CAMERA_CHASE:
            if (a[3].i == 1) {
                return;
            }
            [[fallthrough]];
        case GMSC_CAMERA_SWING:
            args[0] = a[0];
            // FLOATING takes its distance source in argument 4, so the CHASE and SWING value moves
            // there from argument 1. KICKOFF supplies none and leaves it null.
            args[4] = a[1];
            break;
        case GMSC_CAMERA_FIXED:
        case GMSC_CAMERA_LANE:
            args[0] = a[0];
            args[4] = a[4];
            break;
        case GMSC_CAMERA_KICKOFF:
            args[0] = a[0];
            break;
        default:
            return;
    }
    if (s.Kind() == 15) {
        return;
    }
    gmsc_camera_set_mode(c, GMSC_CAMERA_FLOATING, -1, args, 0);
}

}  // namespace

int32_t gmsc_camera_draw(const uint8_t* weights, int32_t count) {
    uint16_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        sum = static_cast<uint16_t>(sum + weights[i]);
    }
    // One number is taken from stream 6 on every call, even when all weights are zero, so adding
    // or dropping a draw shifts the later results of that stream.
    const uint32_t next = RandomStreams::Next(6);
    const uint32_t r = sum != 0 ? next % sum : next;
    uint32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        total += weights[i];
        // The strict comparison means an entry of weight 0 is never chosen. With weights 50, 20,
        // 30, r = 49 gives 0, 50 to 69 give 1 and 70 to 99 give 2.
        if (total > r) {
            return i;
        }
    }
    // Reached when the weights sum to zero; the result is then one past the last index, so a
    // caller with such weights must handle it.
    return count;
}

void gmsc_camera_target_players(GmscCamera* c, int32_t a, int32_t b, GmscCameraWeightFn fa,
                                GmscCameraWeightFn fb, GmscCameraHookFn hook) {
    const Situation s = Current();
    gmsc_camera_clear_targets(c);
    const bool eye = c->distancePreset == GMSC_CAMERA_NEAR;
    const bool players =
        c->distancePreset >= GMSC_CAMERA_NEAR && c->distancePreset <= GMSC_CAMERA_FAR;
    // Two players at 0.4 or one at 0.8 both leave 0.2 of the vertical weight for the ball.
    const float vertical = a != -1 && b != -1 ? 0.4f : 0.8f;
    const int32_t humans[2] = {a, b};
    const GmscCameraWeightFn fns[2] = {fa, fb};
    for (int32_t i = 0; i < 2; ++i) {
        // The id is stored even for an empty or skipped slot, because the retarget hooks compare
        // it with the record to decide whether to rebuild.
        c->targets[i].id = humans[i];
        if (humans[i] == -1 || !players) {
            continue;
        }
        const float* p = HeadPoint(s, humans[i], eye);
        if (p == nullptr) {
            continue;
        }
        gmsc_camera_set_target(c, i, humans[i], p);
        gmsc_camera_set_weight_v(c, i, vertical);
        gmsc_camera_set_weight_h_fn(c, i, fns[i]);
    }
    if (const float* ball = s.BallPoint()) {
        gmsc_camera_set_target(c, 2, -1, ball);
        gmsc_camera_set_weight_h_fn(c, 2, BallWeight<&GmscCameraTarget::currentH>);
        gmsc_camera_set_weight_v_fn(c, 2, BallWeight<&GmscCameraTarget::currentV>);
    }
    c->projectionOffset = c->distancePreset == GMSC_CAMERA_FAR ? 0.25f : 0.1f;
    c->frameHook = hook;
}

void gmsc_camera_target_player(GmscCamera* c, int32_t human) {
    const Situation s = Current();
    gmsc_camera_clear_targets(c);
    const bool near = c->distancePreset == GMSC_CAMERA_NEAR;
    if (const float* p = HeadPoint(s, human, near)) {
        gmsc_camera_set_target(c, 0, human, p);
        gmsc_camera_set_weight_h(c, 0, 1.0f);
        gmsc_camera_set_weight_v(c, 0, 1.0f);
        // The same human fills both slots: the first carries all the horizontal weight, and this
        // one can only add height through HeadBelowNine.
        gmsc_camera_set_target(c, 1, -1, HeadPoint(s, human, false));
        gmsc_camera_set_weight_h(c, 1, 0.0f);
        gmsc_camera_set_weight_v_fn(c, 1, HeadBelowNine);
    }
    c->projectionOffset = near ? 0.3f : (c->distancePreset == GMSC_CAMERA_MIDDLE ? 0.1f : 0.0f);
    // Removes any pass or kicker hook, which would otherwise replace this single player with its
    // own targets.
    c->frameHook = nullptr;
}

void gmsc_camera_start_reaim(GmscCamera* c, int32_t currentMode, int32_t fromKind31) {
    Reaim(c, Current(), currentMode, fromKind31 != 0);
}

void gmsc_camera_start_situation(GmscCamera* c, const GmscPlayRecord* record) {
    // A given record decides only this set-up. The hooks, weights and follow-ups call Current
    // without one and read the clock's record.
    const Situation s = Current(record);
    if (s.record == nullptr) {
        return;
    }
    const int32_t kind = s.Kind();
    if (const SetPiece* piece = SetPieceOf(kind)) {
        SetPieceCamera(c, s, *piece);
        return;
    }
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 5:
        case 15:
        case 16:
        case 25:
        case 30:
        case 33:
            PlayCamera(c, s);
            break;
        case 31:
            Reaim(c, s, 0, true);
            // Passes 0 as the current mode and restarts the aim history. Kinds not listed leave
            // the camera unchanged.
            break;
        default:
            break;
    }
}

void gmsc_camera_resolve_goal_entry(GmscCamera* c) {
    if (c->goalEntry == 0) {
        return;
    }
    const int32_t entry = c->goalEntry;
    // Cleared before the ball is looked up, so an entry that finds no ball is dropped and not
    // tried again.
    c->goalEntry = 0;
    const Situation s = Current();
    const float* b = s.BallPoint();
    if (b == nullptr) {
        return;
    }
    const float ux = GoalX(c) - b[0];
    const float uz = -b[2];
    const float len = std::sqrt(ux * ux + uz * uz);
    // A ball exactly on the goal point has no direction, so +z is used to avoid dividing by zero.
    const float u[2] = {len > 0.0f ? ux / len : 0.0f, len > 0.0f ? uz / len : 1.0f};
    // Turns the offset to one side or the other by the quadrant of the goal direction; a ball
    // level with the goal centre, with a product of 0, takes -1.
    const float sign = u[0] * u[1] > 0.0f ? 1.0f : -1.0f;
    const float bearing = std::atan2(u[0], u[1]);
    if (entry == 1) {
        // The half turn places the start on the far side of the ball from the goal. With the goal
        // 100 away in both x and z, the bearing is 8192, and a 10 degree offset gives 42779,
        // packed as -22757.
        const int32_t yaw = static_cast<int32_t>(bearing * kToAngle + 32767.0f +
                                                 c->goalValues[0] * kDegrees * sign);
        c->modeArgs[2].i = PackAngles(yaw, Degrees(c->goalValues[1]));
        return;
    }
    const float a = bearing + c->goalValues[1] * (3.14159265f / 180.0f) * sign;
    // Steps back from the ball along the turned bearing. For a ball at the origin, the goal at x =
    // 527 and values {250, -10, 40}, the angle is 100 degrees and the position about (-246, 40,
    // 43).
    c->modeArgs[1].f = b[0] - std::sin(a) * c->goalValues[0];
    c->modeArgs[2].f = c->goalValues[2];
    c->modeArgs[3].f = b[2] - std::cos(a) * c->goalValues[0];
}

// Returns 1 for a cue that was handled, and 0 for an unknown one or a camera that is not enabled
// and active.
int32_t gmsc_camera_cue(GmscCamera* c, int32_t kind) {
    if (c == nullptr || c->enabled != 1 || c->active == 0) {
        return 0;
    }
    const Situation s = Current();
    switch (kind) {
        case 2:
            c->fov = kDefaultFov;
            Reaim(c, s, c->mode, false);
            return 1;
        case 3:
            c->fov = kDefaultFov;
            // This case replaces whatever is armed with a timed move to the event human; other
            // values keep an armed follow-up.
            if (s.ByteD() == 27) {
                Arm(c, TimeOutOrCentreOutside, c->time + 30.0f, EventPlayerFollowUp);
            } else {
                ArmDefault(c);
            }
            return 1;
        case 4:
        case 8:
            c->fov = kDefaultFov;
            Float(c, s);
            Arm(c, TimeOutOrCentreOutside, c->time + 30.0f, AfterPlayFollowUp);
            return 1;
        case 6:
            c->fov = kDefaultFov;
            // Only the preset changes here. The targets are not rebuilt, so their head points stay
            // as chosen under the previous preset.
            c->distancePreset = static_cast<int8_t>(Draw(kPresetWeights[0], 3));
            ArmDefault(c);
            return 1;
        case 7:
            c->fov = kDefaultFov;
            gmsc_camera_clear_targets(c);
            gmsc_camera_target_players(c, s.CameraHuman(1), s.CameraHuman(3), nullptr, nullptr,
                                       nullptr);
            // Set after the targets, which were given null weight functions. The two shares add up
            // to 1, so the ball gets no horizontal weight when both players have points.
            gmsc_camera_set_weight_h(c, 0, 0.95f);
            gmsc_camera_set_weight_h(c, 1, 0.05f);
            Float(c, s);
            // Disarms the follow-up, so this framing stays until another cue or set-up changes it.
            Arm(c, nullptr, -1.0f, nullptr);
            // Comes after Float, because a mode change snaps the rates and would undo the slow
            // target movement.
            c->rates[kRateTargetXZ] = 0.15f;
            return 1;
        case 10:
            c->fov = kDefaultFov;
            return 1;
        default:
            return 0;
    }
}
