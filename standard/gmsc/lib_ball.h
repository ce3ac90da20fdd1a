#pragma once
// The ball of the match scenes: a flight is planned once, frame by frame, into a path of up to
// 768 points (to a target in a number of frames, bounces, then free rolling until it rests);
// the ball then replays the path at the scene's time or follows a human while attached. It
// keeps a history ring, a spin angle and heading for drawing, the frame at which it leaves the
// pitch and the first goal-line result along the path.
#include <cstdint>

#include "standard/wq/wqMath.h"

constexpr int32_t kGmscBallPathPoints = 768;

struct GmscBallPhysics {
    float drag;  // per second
    float restitution;
    float gravity;
    float ground;
    float radius;
    float friction;  // on a bounce
    float spare;
    float factor;
};

// One path point or position block: position, velocity and the drawn height value.
struct GmscBallPoint {
    float x, y, z;
    float vx, vy, vz;
    float height;
};

struct GmscBallFlight {
    float start[3];
    float end[3];
    float frames;
    int32_t next;  // next-request word of the ball commands; the plan ignores it
    float curve;   // side curve
    float timeScale;
    int16_t bounceOffset;
    uint8_t bounceCount;
    uint8_t flag;
    uint8_t sourceGroup;  // 2 none
    uint8_t spare;
    int16_t targetGroup;
    int16_t sourceHuman;  // -1 none
    int16_t targetHuman;  // -1 none
};
static_assert(sizeof(GmscBallFlight) == 52);

struct GmscBallState {
    float waitLength;
    float waitElapsed;
    float replayTime;
    GmscBallPoint position;
    GmscBallPoint previous;
    WqVector draw;       // the point that the ball gaze follows
    WqVector camera;     // x, height value, z: one frame ahead
    WqVector lookAhead;  // at the look-ahead time
    float lookAheadTime;
    int32_t mode;  // 0 replay, 1 plan pending, 2 attached
    GmscBallFlight request;
    const WqVector* attachTarget;  // a human task's ball point
    const int32_t* attachCondition[2];
    int32_t history;  // 1: record positions in the history ring
    uint8_t kind;
    float spinFactor;
    float spinAngle;  // radians
    float spinSpeed;
    float heading;     // radians
    int32_t kickCode;  // the upper half of the kick word of the last BALLP2P
};

struct GmscBall {
    enum Mode : int32_t { kReplay = 0, kPlanPending = 1, kAttached = 2 };

    const GmscBallPhysics* physics;
    GmscBallState state;
    int32_t pathCount;
    int32_t historyPosition;
    GmscBallPoint path[kGmscBallPathPoints];
    GmscBallPoint historyRing[kGmscBallPathPoints];
    int32_t goal;           // 0 none, 1 the goal at -x, 2 the goal at +x
    int32_t goalCounter;    // goal tests run on this path
    int32_t goalHitPoint;   // -1 none
    int32_t goalHitResult;  // -1 none; else the area (1 goal, 2 out)
    float outTime;          // -1.0 none

    static GmscBall* Create();
    static void Destroy(GmscBall* ball);
    static const GmscBallPhysics* PhysicsSet(int32_t kind);
    void SetKind(int32_t kind);
    void Step();
    int32_t PlanFlight(const GmscBallFlight* request, int32_t kind);
    const GmscBallPoint* GetPathPoint(int32_t n) const;
    const GmscBallPoint* GetPathPointAt(int32_t n) const { return &path[n]; }
    const GmscBallPoint* GetGoalHitPoint() const;
    int32_t GetGoalHit(int32_t* outGoal) const;
    void ClearPath();
    void ClearGoalTest();
    void ClearOutTime();
    void StopHistory();
    // The velocity that a net handed back.
    void TakeVelocity(const WqVector& velocity);
    static float HeightValue(int32_t kind, float y);
    static float BounceFactor(int32_t count, float restitution);
    static WqVector VelocityStep(const WqVector& velocity, const GmscBallPhysics* set);

  private:
    void Replay(float t);
    void GoalAndOut(int32_t j);
    int32_t FreeFlight(int32_t from, float timeScale, float height);
};
