#pragma once
// The fixed kick-kind table: per kind its flags, group, distance class, curve, shot flag and
// speed curve, with the readers of it (speed over a distance, curl, distance range and the
// distance variant of a kind); and the two small play-state tables kept beside it.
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

struct PkbKickVec {
    float x, y, z;
};

class PkbKickKind {
  public:
    static constexpr int32_t kKinds = 52;
    // Null for a kind outside 0..51.
    static const PkbKickKindRow* Row(int32_t kind);
    // Column c (0..24) of a kind's row taken as its 25 bytes; 0 outside the table.
    static int32_t Column(int32_t kind, int32_t column);

    // Readers; a kind outside 0..51 gives the neutral value noted.
    static int32_t Group(int32_t kind);             // -1
    static int32_t GetDistanceClass(int32_t kind);  // -1
    static bool IsShot(int32_t kind);               // false
    static int32_t GetFlagA(int32_t kind);          // -1
    static int32_t GetFlagB(int32_t kind);          // -1
    static int32_t GetCountC(int32_t kind);         // -1; a stored -1 reads as 1
    static int32_t GetCodeD(int32_t kind);          // -1
    static bool HasFlagE(int32_t kind);             // false
    static float GetPercentF(int32_t kind);         // percent x 0.01; 0
    static int32_t GetValueG(int32_t kind);         // 0
    static float GetScatter(int32_t kind);          // scatter / 100; 1.0
    static bool CanCurl(int32_t kind);              // false
    static float MinSpeed(int32_t kind);            // minimum / 30; 1/3
    // The kind is valid and the sides differ or the kind has flag H.
    static bool OtherSideOrFlagH(int32_t kind, int32_t sideA, int32_t sideB);

    // Units per frame over distance d with factor c; 0 for an invalid kind.
    static float Speed(int32_t kind, float d, float c);
    // The curl acceleration of a kick from `from` to `to` over the divisor x. Nothing is written
    // (false) for an invalid kind or when the flight time cannot be had (no speed, divisor 0).
    static bool CurveVector(PkbKickVec* out, int32_t kind, const PkbKickVec& from,
                            const PkbKickVec& to, float x);
    // Near 35 for class 0, 10 for classes 1 and 2, 25 for class 3, 1000 otherwise; far = near x
    // 1.2. The factor does not change the result.
    static void DistanceRange(float* outNear, float* outFar, int32_t kind, float factor);
    // The near, middle or far kind of k's group for the distance from `from` to `to` seen from
    // a side; k itself outside 0..51 and for groups outside 2..9.
    static int32_t ByDistance(int32_t kind, int32_t side, const PkbKickVec& from,
                              const PkbKickVec& to, float factor);
    // The curl side and action overrides on top of a distance variant.
    static int32_t ChooseForKind(int32_t kind, int32_t side, int32_t actionCode,
                                 const PkbKickVec& from, const PkbKickVec& to, bool curlRequest,
                                 float factor);

    // These two read the motion table and are defined with it in the outcome judge's library
    // (standard/pkb/judge/PkbKickKindMotion.cpp); the model itself never calls them.
    // The kick kind of a motion's variant (-1 when the motion has no row).
    static int32_t OfMotion(int32_t motion, int32_t variant);
    // -1 when the motion id is above 1147 or the variant above 3.
    static int32_t ChooseForAction(int32_t side, int32_t motion, int32_t variant,
                                   int32_t actionCode, const PkbKickVec& from, const PkbKickVec& to,
                                   bool curlRequest, float factor);
};

// A play state's row: frame count, two flags, its class (a row of the play-class table) and a
// facing.
struct PkbPlayStateRow {
    int32_t zero;
    int32_t frames;
    int32_t zeros[8];
    uint8_t flagA;
    uint8_t flagB;
    int32_t playClass;
    int32_t angle;
};

class PkbPlayStateTable {
  public:
    static constexpr int32_t kRows = 34;
    static const PkbPlayStateRow* Row(int32_t code);  // null outside 0..33
    static int32_t FlagA(int32_t code);               // 0 outside
    static int32_t FlagB(int32_t code);               // 1 outside
};

class PkbPlayClassTable {
  public:
    static constexpr int32_t kRows = 12;
    static const uint8_t* Row(int32_t playClass);  // three flag bytes; null outside 0..11
    static int32_t First(int32_t playClass);       // 0 outside
    static int32_t Second(int32_t playClass);      // 0 outside
};

// Range checks on the low byte of a code, taken unsigned.
struct PkbIndexChecks {
    static bool Below34(int32_t v) { return static_cast<uint8_t>(v) < 34; }
    static bool Below22(int32_t v) { return static_cast<uint8_t>(v) < 22; }
    static bool Below24(int32_t v) { return static_cast<uint8_t>(v) < 24; }
    static bool Below7(int32_t v) { return static_cast<uint8_t>(v) < 7; }
};
