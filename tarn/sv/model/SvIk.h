#pragma once
// Inverse kinematics of the graphics library: chains of joints turned by cyclic coordinate
// descent so that their end reaches a target, each joint angle clamped to per-axis limits, the
// result blended back into the pose by a weight. Angles are in 16-bit units (65536 a turn).
// Chain data lies in guest memory (pointer words are guest addresses) and is checked once
// against its block and the model's node count before it is run.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/model/SvModelData.h"

struct SvIkLimit {
    int32_t centre, min, max;
};

struct SvIkJoint {
    int32_t node;
    uint32_t reserved[2];
    SvIkLimit limits[3];  // X, Y, Z
};
static_assert(sizeof(SvIkJoint) == 48 && offsetof(SvIkJoint, limits) == 12);

struct SvIkChain {
    int32_t jointCount;                       // 0: the chain does nothing
    guest::GuestPtr<const SvIkJoint> joints;  // joint 0 the root, the last the end effector
    int32_t pathLength;
    guest::GuestPtr<const uint16_t> path;  // node indices from the model root to joint 0's node
};
static_assert(sizeof(SvIkChain) == 16);

struct SvIkData {
    uint32_t reserved[2];
    int32_t chainCount;
    guest::GuestPtr<const SvIkChain> chains;
};
static_assert(sizeof(SvIkData) == 16 && offsetof(SvIkData, chainCount) == 8);

// Per chain, owned by the model instance.
struct SvIkRequest {
    SvVector target;
    uint32_t reserved[4];
    int32_t enabled;
    uint32_t reserved2;
    float weight;
    int32_t iterations;
};
static_assert(sizeof(SvIkRequest) == 48 && offsetof(SvIkRequest, enabled) == 32 &&
              offsetof(SvIkRequest, weight) == 40 && offsetof(SvIkRequest, iterations) == 44);

// Working joint of the solver (scratch memory).
struct SvIkSolverJoint {
    SvMatrix world;
    SvVector local;
    SvQuat rotation;
    SvQuat extra;
};
static_assert(sizeof(SvIkSolverJoint) == 112);

struct SvIkDebugPointRecord {
    SvVector position;
    float size;
    uint32_t colour;
    uint32_t reserved[2];
};

// 1 when the data's chain table, joints and paths lie inside [data, data + bytes) and every
// node index they name is below nodeCount; else 0 (the chains must not be run).
int SvIkDataCheck(const SvIkData* data, uint32_t bytes, int nodeCount);
// Every enabled chain below the chain count, on checked data. Returns 1.
int SvModelRunIk(const SvIkData* data, const SvIkRequest* requests, SvJointPose* pose);
// One chain; 0 when the scratch stack cannot hold its joints.
int SvIkRun(SvJointPose* pose, const SvIkData* data, int chain, const SvVector* target,
            int iterations, float weight);
int32_t SvIkClampAngle(int32_t angle, const SvIkLimit* limits);
void SvIkUpdateJoints(SvIkSolverJoint* joints, int first, int n);
int SvIkReached(const SvVector* target, const SvIkSolverJoint* joints, int n);
// At most 32 points are kept between resets; later ones are dropped.
void SvIkDebugPoint(const SvVector* position, uint32_t colour, float size);
void SvIkDebugReset();
int SvIkDebugCount();
const SvIkDebugPointRecord* SvIkDebugGet(int index);
