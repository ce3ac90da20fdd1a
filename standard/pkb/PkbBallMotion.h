#pragma once
// Component 9, the ball's motion: plays back the timed ball entries the match logic makes of
// each simulated play. Per frame it takes the entries that fell due, carries the ball up to each
// entry's time, applies it, and carries it on to the present frame: flight under gravity and a
// per-kick curve, bounces and rolls, the goal nets, and the spin. It never writes play records.
#include <cstdint>

#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/model/PkbBall.h"
#include "standard/pkb/model/PkbComponent9.h"

class PkbPitch;

// One ball entry: the 14 words of a queued ball command.
struct PkbBallEntry {
    enum Kind : int32_t { kPlace = 0, kKick = 1, kSetState = 2, kSetMotion = 3, kRollTo = 4 };
    int32_t time;    // play-clock frame it takes effect
    int32_t serial;  // the play record it was made from
    int32_t late;    // set by the producer, not read here
    int32_t line;    // 0 main line, 1 side line
    int32_t kind;
    int32_t payload[9];

    // Payload builders by kind.
    static PkbBallEntry Place(int32_t time, const PkbVec3& position);
    static PkbBallEntry Kick(int32_t time, int32_t serial, int32_t line, int32_t side, int32_t slot,
                             int32_t actionKind, float flightFrames, const PkbVec3& target,
                             int32_t curveRoll);
    static PkbBallEntry SetState(int32_t time, const PkbVec3& velocity, const PkbVec3& acceleration,
                                 const PkbVec3& position);
    static PkbBallEntry SetMotion(int32_t time, const PkbVec3& velocity,
                                  const PkbVec3& acceleration);
    static PkbBallEntry RollTo(int32_t time, const PkbVec3& position, const PkbVec3& destination,
                               float frames);
};
static_assert(sizeof(PkbBallEntry) == PkbBallRecord::kCommandWords * 4);

// The pitch values the ball physics reads: ball radius (its resting height), gravity a frame,
// crossbar height, pitch length, the field of play, and per goal the two mouth points (A, B)
// and the two back points (C, D) of its net on the ground.
struct PkbBallPitch {
    float radius = 0.15f;
    float gravity = -13.0f / 900.0f;
    float crossbar = 2.4f;
    float length = 63.6f;
    PkbVec3 fieldMin{}, fieldMax{};
    PkbVec3 mouth[2][2]{}, back[2][2]{};

    static PkbBallPitch Of(const PkbPitch& pitch);
};

// A kick as the ball flies it, kept in the ball record's kick block (words 0-12 the request,
// then velocity, acceleration, spin axis, spin rate and lift ratio).
struct PkbBallKick {
    int32_t side, slot, actionKind;
    int32_t spare[2];
    PkbVec3 start, target;
    float flightFrames;
    int32_t curveRoll;
    PkbVec3 velocity, acceleration, axis;
    int32_t spinRate;
    float lift;
};
static_assert(sizeof(PkbBallKick) <= PkbBallRecord::kBlockWords * 4);

class PkbBallMotion : public PkbComponent9 {
  public:
    static constexpr float kBounce = -0.6f;
    static constexpr int32_t kKickSpin = 546;

    // Appends an entry; a bad kind or a missing record is ignored, an entry earlier than a
    // queued one is refused, a place or roll-to removes the queued entries of its kind, and a
    // fifth is dropped.
    static void PostEntry(PkbBall& ball, const PkbBallEntry& entry);
    // The per-frame step with the ball's presentation mode (0 animates, 1 follows directly).
    void Update(PkbBall& ball, const PkbBallPitch& pitch, int32_t mode, int32_t now);
    // The same over the match core's ball, pitch and the situation's ball pair.
    void Update(int32_t viewMode, int32_t now);
    static void Begin(PkbBall& ball) { ball.StartHook(); }
    static void End(PkbBall& ball) { ball.EndHook(); }
    // The restart placement: at rest at the position, the queue empty, last update = time.
    static void Place(PkbBall& ball, int32_t time, const PkbVec3& position);
    float KickHeightFactor(int32_t kind) const { return GetKickFactor(kind); }

    // The pieces, open to the tests.
    static void StepLinear(PkbBallRecord& r, int32_t frames);
    static void StepPhysics(PkbBallRecord& r, const PkbBallPitch& pitch, int32_t frames);
    struct NetHit {
        int32_t netClass;  // 0 none, 1 back, 2 side, 3 roof
        PkbVec3 contact;
        bool descending;
    };
    static NetHit HitNet(const PkbBallPitch& pitch, const PkbVec3& b, const PkbVec3& c);
    // Flies a built kick request from the ball's position (a flight of at least 2 frames).
    static void ApplyKick(PkbBallRecord& r, const PkbBallPitch& pitch, PkbBallKick kick);
    static PkbVec3 CurveVector(const PkbBallPitch& pitch, int32_t kind, int32_t side,
                               int32_t curveRoll, const PkbVec3& start, const PkbVec3& target,
                               float frames);
    static float LiftRatio(int32_t kind, float distance);
    static PkbVec3 SolveStraight(const PkbVec3& start, const PkbVec3& target, float t,
                                 const PkbVec3& curve, float gravity, float termFrames);
    static PkbVec3 SolveLow(const PkbVec3& start, const PkbVec3& target, float t,
                            const PkbVec3& curve, float gravity);
    static PkbVec3 SolveLob(const PkbVec3& start, const PkbVec3& target, float t,
                            const PkbVec3& curve, float gravity, float lift);
    // False when no root fits; then the lob is used.
    static bool SolveBounce(PkbVec3* out, const PkbVec3& start, const PkbVec3& target, float t,
                            float gravity, float radius);

  private:
    void Apply(PkbBall& ball, const PkbBallPitch& pitch, const PkbBallEntry& entry);
};
