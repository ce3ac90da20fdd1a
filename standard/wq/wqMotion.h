#pragma once
// Motions ("WUMO" records used in place): tracks of keys that drive one channel of one node,
// the mapping of the playing time onto a track, the key evaluators and the samplers that turn a
// motion at a time into one pose per node. Node records and the matrix builders that consume
// the poses live in wqNode.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct WqMotion {
    uint32_t flags;  // 0x1 node motion, 0x10 material motion, 0x1F0040 time mode
    float start;
    float end;
    int32_t trackCount;
    uint32_t tracks;  // guest address of WqMotionTrack x trackCount
};
static_assert(sizeof(WqMotion) == 20);

struct WqMotionTrack {
    uint32_t kind;
    uint32_t keyType;  // key type 0xE77, time mode 0x1F0040
    int32_t target;
    float first;
    float last;
    float loopStart;
    float loopEnd;
    int32_t keyCount;
    uint32_t unused20;
    uint32_t keys;  // guest address
};
static_assert(sizeof(WqMotionTrack) == 40);

struct WqPose {
    WqVector translation;
    WqQuat rotation;
    WqVector scale;
};

constexpr uint32_t kWqMotionNodes = 0x1;
constexpr uint32_t kWqMotionMaterials = 0x10;
constexpr uint32_t kWqTimeModeMask = 0x1F0040;
constexpr uint32_t kWqTimeWindow = 0x40;
constexpr uint32_t kWqTimeOnce = 0x10000;
constexpr uint32_t kWqTimeClamp = 0x20000;
constexpr uint32_t kWqTimeLoop = 0x40000;
constexpr uint32_t kWqTimePingPong = 0x80000;

constexpr uint32_t kWqKeyLinear = 2;
constexpr uint32_t kWqKeyStep = 4;
constexpr uint32_t kWqKeyBezier = 16;
constexpr uint32_t kWqKeyHermite = 32;
constexpr uint32_t kWqKeyNlerp = 512;
constexpr uint32_t kWqKeySlerp = 1024;
constexpr uint32_t kWqKeySquad = 2048;

struct WqNodeSet;
struct WqNode;
struct WqObject;
struct WqTreeNode;

// Tracks of a motion in host memory (null when it has none).
const WqMotionTrack* wqMotionTracks(const WqMotion* motion);

int wqMotionMapTime(float* out, uint32_t mode, float start, float end, float t);
// Cubic time curve t0 .. t1 with handle times h1 (out of key 0) and h2 (into key 1): the curve
// parameter whose time is x.
float wqBezierSolve(float t0, float h1, float t1, float h2, float x);

void wqNodeRestPose(WqPose* pose, const WqNodeSet* set, int32_t index);
void wqNodeRestPoseAll(WqPose* poses, const WqNodeSet* set);
void wqMotionSampleNode(WqPose* pose, const WqNodeSet* set, int32_t index, const WqMotion* motion,
                        float t);
void wqMotionSampleAll(WqPose* poses, const WqNodeSet* set, const WqMotion* motion, float t);
void wqPoseBlend(WqPose* out, const WqPose* a, const WqPose* b, int32_t count, float f);

// Linked form: draw nodes reached through a draw object's node pointer array.
void wqDrawNodeRestPose(WqPose* pose, const WqTreeNode* node);
void wqDrawNodeRestPoseAt(WqPose* pose, const WqObject* object, int32_t index);
void wqDrawNodeRestPoseAll(WqPose* poses, const WqObject* object);
void wqMotionSampleDrawNode(WqPose* pose, const WqObject* object, int32_t index,
                            const WqMotion* motion, float t);

// The node fields the samplers read, taken from either node form.
struct WqNodeRest {
    uint32_t flags;
    int32_t index;
    float translation[3];
    int32_t angles[3];
    float scale[3];
};
WqNodeRest wqNodeRestOf(const WqNode* node, int32_t index);
WqNodeRest wqNodeRestOf(const WqTreeNode* node);

// How a track walk evaluates: the library's own rules or the skeleton sampler's (time modes
// without the 0x40 window, linear keys weighted from the first key, squad keys not evaluated).
enum class WqSampleRules { Library, Skeleton };

// Channel values a per-node track walk produced, with what it marked.
struct WqNodeChannels {
    int32_t angles[3];
    bool anglesChanged = false;
    bool quatWritten = false;
    bool translated = false;
    bool scaled = false;
    bool rotationTrackRan = false;
};

// Walks the tracks of node `rest.index` from track `first` at motion-mapped time x, writing
// the pose's channels. Returns the index of the first track of a later node; when the tracks run
// out, the track count (library rules) or `first` (skeleton rules).
int32_t wqMotionEvalNode(WqPose* pose, WqNodeChannels* channels, const WqNodeRest& rest,
                         const WqMotion* motion, int32_t first, float x, WqSampleRules rules,
                         bool clampAtLast = false);
// Key evaluators for other track users: one float (F32, Bezier or Hermite keys), n floats
// (step or linear keys of 4 + 4 n bytes), one int32 of step keys.
bool wqTrackEvalFloat(float* out, const WqMotionTrack* track, float x);
bool wqTrackEvalVector(float* out, int n, const WqMotionTrack* track, float x);
bool wqTrackEvalStepInt(int32_t* out, const WqMotionTrack* track, float x);

// Rest values of the walk: pose translation, scale, rotation from the rest angles.
void wqMotionStartNode(WqPose* pose, WqNodeChannels* channels, const WqNodeRest& rest,
                       bool chainAnglesZero = false);
