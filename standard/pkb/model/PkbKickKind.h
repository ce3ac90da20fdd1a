#pragma once
// The fixed kick-kind table: per kind its flags, group, distance class, curve, shot flag and
// speed curve; and the distance range a kind's class gives.
#include <cstdint>

struct PkbKickKindRow {
    int8_t kind;
    int8_t flagA, flagB;
    int8_t countC;
    int8_t group;
    int8_t distanceClass;  // -1, 0..3
    int8_t codeD;
    int8_t flagE;
    int8_t percentF;
    int8_t valueG;
    int8_t curve[3];  // per mille
    int8_t reserved;
    int8_t shot;
    int8_t flagH;
    int8_t speedFar, speedMiddle, speedNear, speedMin;
    int8_t pointFar, pointMiddle, pointNear;
    int8_t scatter;
    int8_t curl;
};
static_assert(sizeof(PkbKickKindRow) == 25);

class PkbKickKind {
  public:
    static constexpr int32_t kKinds = 52;
    // Null for a kind outside 0..51.
    static const PkbKickKindRow* Row(int32_t kind);
    static int32_t GetDistanceClass(int32_t kind);
    // Near 35 for class 0, 10 for classes 1 and 2, 25 for class 3, 1000 otherwise; far = near x
    // 1.2. The factor does not change the result.
    static void DistanceRange(float* outNear, float* outFar, int32_t kind, float factor);
};
