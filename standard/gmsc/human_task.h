#pragma once
// Per-human task records of the match scene, the look-at record a scene view builds from a
// camera, and the segment-against-plane test of the ball's goal test.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct GmscHumanMotion {
    float frame;  // current frame
    int32_t word1;
    int32_t word2;  // -1 after reset
    int32_t word3;
    int32_t mirror;
    int32_t motion;  // -1 after reset
    int32_t loop;
    int32_t pingPong;
};

struct GmscMotionTiming {
    float length;
    float elapsed;
    float start;
    float end;
};

struct GmscWait {
    float length;
    float elapsed;
};

// Where a motion plays: position, start frame copy, facing (degrees) and motion id.
struct GmscMotionPlace {
    float position[3];
    float startFrame;
    float facing;
    int32_t motionId;
};

struct GmscHumanTask {
    int32_t poseMode;  // the main motion advances in modes 2 and 4; 1 after PLAYERINIT
    GmscMotionPlace mainPlace;
    GmscHumanMotion main;
    GmscMotionPlace blendPlace;
    GmscHumanMotion blend;
    GmscMotionTiming mainTiming;
    GmscMotionTiming blendTiming;
    float blendRate;
    int32_t blendFlag;
    float blendWeight;
    GmscWait handWait;
    GmscWait faceWait;
    GmscWait gazeWait;
    int32_t gazeOn;
    float gazeBlend;
    const WqVector* gazePoint;
    int32_t gazeHuman;  // -1 none
    float gazeTime;
    float gazeFade;
    WqVector gazePosition;
    uint8_t poseBytes[7];  // two pose bytes, the two hand shapes among them
    uint8_t spareByte;
    float scale;
    int32_t spare1;
    WqVector points[5];  // look and head points kept by the scene controller
    int32_t attach[2];   // both non-zero: the held ball follows the ball point exactly
    int32_t spare2[2];
    WqVector ballPoint;

    static GmscHumanTask* Create();
    static void Destroy(GmscHumanTask* task);
    void Reset();
    void AdvanceMotion(float dt);
};

struct GmscViewLookAt {
    WqVector eye;
    WqVector target;
    WqVector ground;      // the target at height 0
    WqVector headTarget;  // the target with its height eased toward 9
    WqVector headEye;     // the eye with its height eased toward 12

    void Set(const WqVector* base, const WqVector* eye, const WqVector* target);
};

// A plane {nx, ny, nz, d}: points p with n.p + d = 0. The fraction along from -> to at which a
// sphere of the radius touches the plane; -1 without a hit, -2 for a segment parallel to it.
float GmscSegmentPlaneHit(WqVector* point, WqVector* contact, const WqVector* from,
                          const WqVector* to, const WqVector* plane, float radius);
