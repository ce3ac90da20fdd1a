/*
 * Answers questions about kick kinds, play states and play classes from constant tables, so a
 * result depends on the arguments alone. The tables are read through Row functions that give null
 * outside their range, and each caller turns that null into a default of its own, which differs
 * from method to method. Choosing a kick runs in two steps: the distance picks the near, middle or
 * far kind of a group, then the curl request and the action code may swap it. The speed found for
 * a distance also sets the flight time behind the curve vector.
 */
#include "standard/pkb/model/PkbKickKind.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Row() indexes this table by position, so each row must stay at the index given by its first
// value; code that is handed just a row tells the kind from that value.
constexpr PkbKickKindRow kRows[PkbKickKind::kKinds] = {
    {0, 0, 0, 3, 1, -1, 0, 1, 40, 0, {0, 0, -5}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 1},
    {1, 0, 0, 3, 1, -1, 0, 1, 40, 0, {0, 0, -5}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 1},
    {2, 0, 0, 3, 1, -1, 0, 1, 40, 0, {0, 0, -5}, 1, 0, 0, 17, 14, 12, 12, 40, 20, 10, 20, 1},
    {3, 0, 0, 3, 1, -1, 0, 1, 40, 100, {3, 0, -5}, 1, 0, 0, 17, 14, 12, 12, 40, 20, 10, 30, 1},
    {4, 0, 0, 3, 1, -1, 0, 1, 40, 100, {-3, 0, -5}, 1, 0, 0, 17, 14, 12, 12, 40, 20, 10, 30, 1},
    {5, 1, 1, 0, 2, 0, 1, 1, 0, 0, {0, 2, -2}, 1, 0, 0, 22, 17, 14, 14, 40, 20, 10, 25, 1},
    {6, 1, 1, 0, 2, 0, 1, 1, 0, 10, {-5, 2, -2}, 1, 0, 0, 22, 17, 14, 14, 40, 20, 10, 25, 1},
    {7, 1, 1, 0, 2, 0, 1, 1, 0, 50, {-5, 2, -2}, 1, 0, 0, 22, 17, 14, 14, 40, 20, 10, 25, 1},
    {8, 1, 0, 2, 2, 0, 1, 1, 0, 0, {0, 0, 0}, 1, 0, 0, 20, 14, 10, 10, 40, 20, 10, 25, 1},
    {9, 1, 0, 3, 2, 0, 1, 1, 30, 0, {0, 0, -2}, 1, 0, 0, 20, 16, 13, 13, 40, 20, 10, 25, 1},
    {10, 1, 1, 0, 2, 0, 1, 0, 0, 10, {-5, 0, -2}, 1, 0, 0, 23, 19, 16, 16, 40, 20, 10, 25, 1},
    {11, 1, 1, 0, 2, 0, 1, 0, 0, 100, {8, 0, -2}, 1, 0, 0, 23, 19, 16, 16, 40, 20, 10, 40, 1},
    {12, 1, 1, 0, 2, 0, 1, 0, 0, 100, {-8, 0, -2}, 1, 0, 0, 23, 19, 16, 16, 40, 20, 10, 40, 1},
    {13, 1, 1, 0, 3, 1, 1, 1, 0, 0, {0, 0, -5}, 1, 0, 1, 18, 12, 10, 10, 40, 20, 10, 30, 1},
    {14, 1, 0, 2, 3, 1, 1, 1, 0, 0, {0, 0, 0}, 1, 0, 1, 18, 12, 10, 10, 40, 20, 10, 30, 1},
    {15, 1, 0, 3, 3, 1, 1, 1, 30, 0, {0, 0, -2}, 1, 0, 1, 18, 12, 10, 10, 40, 20, 10, 30, 1},
    {16, 1, 1, 0, 2, 0, 1, 0, 0, 100, {-10, -3, -5}, 1, 0, 0, 22, 17, 14, 14, 40, 20, 10, 25, 1},
    {17, 0, 0, 3, 0, -1, 2, 1, 30, 0, {0, 0, -4}, 0, 1, 0, 18, 14, 12, 12, 40, 20, 10, 30, 1},
    {18, 1, 1, 0, 0, -1, 2, 1, 0, 10, {-2, 0, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 30, 1},
    {19, 1, 1, 0, 0, -1, 2, 1, 0, 10, {-2, 0, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 30, 1},
    {20, 1, 1, 0, 0, -1, 2, 1, 0, 80, {-2, 0, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 30, 1},
    {21, 1, 1, 0, 0, -1, 2, 1, 0, 50, {2, 0, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 40, 1},
    {22, 1, 1, 0, 0, -1, 2, 1, 0, 80, {0, -5, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 40, 1},
    {23, 1, 1, 0, 0, -1, 2, 1, 0, 0, {0, 0, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 40, 1},
    {24, 1, 1, 0, 0, -1, 2, 1, 0, 0, {0, 0, 0}, 0, 1, 0, 13, 10, 9, 8, 40, 20, 10, 30, 1},
    {25, 1, 1, 0, 0, -1, 2, 1, 0, 0, {0, 0, -4}, 0, 1, 1, 18, 14, 10, 10, 40, 20, 10, 40, 1},
    {26, 1, 1, 0, 0, -1, 2, 1, 0, 100, {-4, 0, -8}, 0, 1, 0, 24, 24, 24, 24, 40, 20, 10, 40, 1},
    {27, 1, 1, 0, 0, -1, 2, 1, 0, 0, {0, 2, -8}, 0, 1, 0, 26, 26, 26, 26, 40, 20, 10, 50, 1},
    {28, 1, 1, 0, 0, -1, 2, 1, 0, 100, {2, 0, -4}, 0, 1, 0, 20, 20, 20, 20, 40, 20, 10, 30, 1},
    {29, 1, 1, 0, 0, -1, 2, 1, 0, 100, {-2, 0, -4}, 0, 1, 0, 20, 20, 20, 20, 40, 20, 10, 30, 1},
    {30, 1, 1, 0, 4, 0, 1, 1, 0, 0, {0, 0, -2}, 0, 0, 0, 17, 14, 12, 12, 40, 20, 10, 50, 1},
    {31, 1, 0, 2, 4, 0, 1, 1, 0, 0, {0, 0, 0}, 0, 0, 0, 15, 12, 10, 10, 40, 20, 10, 50, 1},
    {32, 1, 0, 3, 4, 0, 1, 1, 30, 0, {0, 0, -2}, 0, 0, 0, 15, 12, 10, 10, 40, 20, 10, 50, 1},
    {33, 1, 1, 0, 5, 1, 1, 1, 0, 0, {0, 0, -5}, 1, 0, 1, 14, 12, 10, 10, 40, 20, 10, 50, 1},
    {34, 1, 0, 2, 5, 1, 1, 1, 0, 0, {0, 0, 0}, 1, 0, 1, 14, 12, 10, 10, 40, 20, 10, 50, 1},
    {35, 1, 0, 3, 5, 1, 1, 1, 30, 0, {0, 0, -2}, 1, 0, 1, 14, 12, 10, 10, 40, 20, 10, 50, 1},
    {36, 1, 1, 0, 7, 2, 4, 1, 0, 0, {0, 0, -2}, 0, 0, 1, 18, 14, 12, 12, 40, 20, 10, 60, 0},
    {37, 1, 0, 2, 7, 2, 4, 1, 0, 0, {0, 0, 0}, 0, 0, 1, 16, 12, 10, 10, 40, 20, 10, 60, 0},
    {38, 1, 0, 3, 7, 2, 4, 1, 30, 0, {0, 0, -2}, 0, 0, 1, 16, 12, 10, 10, 40, 20, 10, 60, 0},
    {39, 1, 1, 0, 8, 2, 4, 1, 0, 0, {0, 0, -5}, 0, 0, 1, 12, 11, 10, 10, 40, 20, 10, 60, 0},
    {40, 1, 0, 2, 8, 2, 4, 1, 0, 0, {0, 0, 0}, 0, 0, 1, 12, 11, 10, 10, 40, 20, 10, 60, 0},
    {41, 1, 0, 3, 8, 2, 4, 1, 30, 0, {0, 0, -2}, 0, 0, 1, 12, 11, 10, 10, 40, 20, 10, 60, 0},
    {42, 1, 0, 3, 0, -1, 4, 1, 30, 0, {0, 0, -2}, 0, 0, 1, 9, 8, 7, 7, 40, 20, 10, 60, 0},
    {43, 1, 0, 3, 0, -1, 4, 1, 30, 0, {0, 0, -2}, 0, 0, 0, 9, 8, 7, 7, 40, 20, 10, 60, 0},
    {44, 1, 1, 0, 6, 1, 4, 1, 0, 0, {0, 0, -5}, 0, 0, 1, 9, 8, 7, 7, 40, 20, 10, 60, 0},
    {45, 1, 0, 2, 6, 1, 4, 1, 0, 0, {0, 0, 0}, 0, 0, 1, 9, 8, 7, 7, 40, 20, 10, 60, 0},
    {46, 1, 0, 3, 6, 1, 4, 1, 30, 0, {0, 0, -2}, 0, 0, 1, 9, 8, 7, 7, 40, 20, 10, 60, 0},
    {47, 1, 0, 3, 0, -1, 6, 1, 40, 0, {0, 0, -2}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 0},
    {48, 1, 0, 3, 0, -1, 7, 1, 40, 0, {0, 0, -2}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 0},
    {49, 1, 1, 0, 9, 3, 7, 1, 0, 0, {0, 0, 0}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 0},
    {50, 1, 0, 2, 9, 3, 7, 1, 0, 0, {0, 0, 0}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 0},
    {51, 1, 0, 3, 9, 3, 7, 1, 40, 0, {0, 0, -2}, 1, 0, 0, 15, 12, 10, 10, 40, 20, 10, 20, 0},
};

// Play-state rows: {frames, flag A, flag B, class, angle}.
struct PlayState {
    int32_t frames;
    uint8_t flagA, flagB;
    int32_t playClass, angle;
};
// Compact rows in order of play-state code. The play class in each lies in 0..11, so it can index
// kPlayClasses.
constexpr PlayState kPlayStates[PkbPlayStateTable::kRows] = {
    {1, 1, 0, 11, 0},  {1, 1, 0, 11, 0},     {1, 1, 0, 11, 0},      {1, 1, 0, 11, 0},
    {1, 1, 0, 11, 0},  {30, 1, 1, 0, 0},     {1, 1, 0, 11, 0},      {20, 0, 0, 8, 0},
    {36, 0, 0, 8, 0},  {30, 1, 1, 0, 0},     {20, 0, 1, 3, 0},      {20, 0, 1, 2, 0},
    {40, 1, 1, 1, 0},  {15, 0, 1, 0, 0},     {24, 1, 1, 0, 0},      {16, 1, 1, 5, 32768},
    {16, 1, 1, 5, 0},  {16, 1, 1, 5, 10922}, {16, 1, 1, 5, -10922}, {10, 0, 1, 6, 32768},
    {10, 0, 1, 6, 0},  {10, 0, 1, 6, 10922}, {10, 0, 1, 6, -10922}, {15, 0, 1, 7, 32768},
    {15, 0, 1, 7, 0},  {15, 0, 1, 7, 10922}, {15, 0, 1, 7, -10922}, {30, 1, 1, 4, 0},
    {30, 1, 1, 4, 0},  {30, 1, 1, 4, 5461},  {30, 1, 1, 4, -5461},  {60, 1, 1, 9, 0},
    {24, 0, 0, 10, 0}, {24, 0, 0, 10, 0},
};

struct PlayStateRows {
    PkbPlayStateRow rows[PkbPlayStateTable::kRows];
    // The rows are value-initialised so that the object can be built in a constant expression, and
    // the loop then fills them at compile time. The fields given as 0 and {} have no source in the
    // compact table.
    constexpr PlayStateRows() : rows() {
        for (int32_t i = 0; i < PkbPlayStateTable::kRows; ++i) {
            const PlayState& s = kPlayStates[i];
            rows[i] = PkbPlayStateRow{0, s.frames, {}, s.flagA, s.flagB, s.playClass, s.angle};
        }
    }
};
constexpr PlayStateRows kPlayStateRows;

// Indexed by play class. First and Second read the first two values; the third, set just for class
// 10, is reached through Row.
constexpr uint8_t kPlayClasses[PkbPlayClassTable::kRows][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0},
    {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0},
};

// The near, middle and far kinds of groups 2..9 (group 2's near kind is the kind itself).
constexpr int8_t kGroupKinds[8][3] = {
    {-1, 8, 9},   {13, 14, 15}, {30, 31, 32}, {33, 34, 35},
    {44, 45, 46}, {36, 37, 38}, {39, 40, 41}, {49, 50, 51},
};

// Mirrors x for side 1, so that comparing two points has the same sense for both sides.
float SideX(const PkbKickVec& p, int32_t side) {
    return side == 1 ? -p.x : p.x;
}

// Height is left out: (0, 0, 0) and (3, 9, 4) are 5 apart.
float GroundDistance(const PkbKickVec& a, const PkbKickVec& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

const PkbKickKindRow* PkbKickKind::Row(int32_t kind) {
    return (kind >= 0 && kind < kKinds) ? &kRows[kind] : nullptr;
}

int32_t PkbKickKind::Column(int32_t kind, int32_t column) {
    const PkbKickKindRow* row = Row(kind);
    if (row == nullptr || column < 0 || column >= static_cast<int32_t>(sizeof(PkbKickKindRow))) {
        return 0;
    }
    // The column number is a byte offset into the row, so it matches a field only while the fields
    // are one byte wide without padding. Copying into int8_t keeps negative entries negative: a
    // stored -1 comes back as -1, not 255.
    int8_t bytes[sizeof(PkbKickKindRow)];
    std::memcpy(bytes, row, sizeof bytes);
    return bytes[column];
}

int32_t PkbKickKind::Group(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? row->group : -1;
}

int32_t PkbKickKind::GetDistanceClass(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? row->distanceClass : -1;
}

bool PkbKickKind::IsShot(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr && row->shot != 0;
}

int32_t PkbKickKind::GetFlagA(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? row->flagA : -1;
}

int32_t PkbKickKind::GetFlagB(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? row->flagB : -1;
}

int32_t PkbKickKind::GetCountC(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    if (row == nullptr) {
        return -1;
    }
    // A stored -1 counts as 1, so a result of -1 can only mean an unknown kind.
    return row->countC == -1 ? 1 : row->countC;
}

int32_t PkbKickKind::GetCodeD(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? row->codeD : -1;
}

bool PkbKickKind::HasFlagE(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr && row->flagE != 0;
}

float PkbKickKind::GetPercentF(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? static_cast<float>(row->percentF) * 0.01f : 0.0f;
}

int32_t PkbKickKind::GetValueG(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? row->valueG : 0;
}

float PkbKickKind::GetScatter(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr ? static_cast<float>(row->scatter) / 100.0f : 1.0f;
}

bool PkbKickKind::CanCurl(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    return row != nullptr && row->curl != 0;
}

float PkbKickKind::MinSpeed(int32_t kind) {
    const PkbKickKindRow* row = Row(kind);
    // Table speeds are divided by 30 here and in Speed, so the two results compare directly. An
    // unknown kind counts as 10 here, about 0.33, while Speed gives 0 for it.
    return static_cast<float>(row != nullptr ? row->speedMin : 10) / 30.0f;
}

bool PkbKickKind::OtherSideOrFlagH(int32_t kind, int32_t sideA, int32_t sideB) {
    const PkbKickKindRow* row = Row(kind);
    // An unknown kind gives false even when the sides differ; for a known one the flag matters
    // just when the sides are equal.
    return row != nullptr && (sideA != sideB || row->flagH != 0);
}

// Interpolates between the kind's three distance points, scales by c and applies the kind's
// minimum. With points 10, 20 and 40 and speeds 10, 12 and 15, d = 30 gives 12 + trunc(3 * 10 /
// 20) = 13; with c = 1 and a minimum of 10 the result is 13 / 30, about 0.43.
float PkbKickKind::Speed(int32_t kind, float d, float c) {
    const PkbKickKindRow* row = Row(kind);
    if (row == nullptr) {
        return 0.0f;
    }
    const float sn = row->speedNear;
    const float sm = row->speedMiddle;
    const float sf = row->speedFar;
    const float pn = row->pointNear;
    const float pm = row->pointMiddle;
    const float pf = row->pointFar;
    float s = sn;
    if (d >= pf) {
        s = sf;
    } else if (d >= pm) {
        // This branch is reached only with d from pm up to just below pf, so the divisor is above
        // 0. Truncating the offset keeps the speed in whole table units.
        s = sm + std::trunc((sf - sm) * (d - pm) / (pf - pm));
    } else if (d >= pn) {
        s = sn + std::trunc((sm - sn) * (d - pn) / (pm - pn));
    }
    // Scaling truncates as well, before the minimum is applied: 13 * 0.9 becomes 11.
    const int32_t scaled = static_cast<int32_t>(s * c);
    return static_cast<float>(std::max<int32_t>(scaled, row->speedMin)) / 30.0f;
}

// When this returns false, out has not been written, so the caller must not read it without
// checking the result.
bool PkbKickKind::CurveVector(PkbKickVec* out, int32_t kind, const PkbKickVec& from,
                              const PkbKickVec& to, float x) {
    const PkbKickKindRow* row = Row(kind);
    if (row == nullptr || out == nullptr) {
        return false;
    }
    const float h = GroundDistance(to, from);
    const float speed = Speed(kind, h, 1.0f);
    // The flight time divides by the speed and the divisor: without either there is no curl.
    if (!(speed > 0.0f) || x == 0.0f) {
        return false;
    }
    // A distance of 30 at speed 0.5 with x = 1 gives t = 60; a curve entry of -5 then yields -300
    // * 0.001 = -0.3. Points with no ground distance between them give t = 0 and a zero vector,
    // still with true.
    const float t = h / x / speed;
    out->x = std::trunc(row->curve[0] * t) * 0.001f;
    out->y = std::trunc(row->curve[1] * t) * 0.001f;
    out->z = std::trunc(row->curve[2] * t) * 0.001f;
    return true;
}

// The far limit is 1.2 times the near one: class 0 gives 35 and about 42, class 3 gives 25 and
// about 30. A class outside 0..3, such as the -1 of an unknown kind, gets 1000 and about 1200.
// Either output may be null.
void PkbKickKind::DistanceRange(float* outNear, float* outFar, int32_t kind, float factor) {
    (void)factor;
    float nearDistance = 1000.0f;
    switch (GetDistanceClass(kind)) {
        case 0:
            nearDistance = 35.0f;
            break;
        case 1:
        case 2:
            nearDistance = 10.0f;
            break;
        case 3:
            nearDistance = 25.0f;
            break;
        default:
            break;
    }
    if (outNear != nullptr)
        *outNear = nearDistance;
    if (outFar != nullptr)
        *outFar = nearDistance * 1.2f;
}

int32_t PkbKickKind::ByDistance(int32_t kind, int32_t side, const PkbKickVec& from,
                                const PkbKickVec& to, float factor) {
    const int32_t group = Group(kind);
    // The other groups have no near, middle and far set. The -1 of an unknown kind leaves here
    // too, which keeps the table index below in range.
    if (group < 2 || group > 9) {
        return kind;
    }
    // Both points in the side's frame: a side's mirror keeps their distance.
    const float m = side == 1 ? -1.0f : 1.0f;
    const PkbKickVec a{from.x * m, from.y, from.z * m};
    const PkbKickVec b{to.x * m, to.y, to.z * m};
    const float o = GroundDistance(a, b);
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    DistanceRange(&nearDistance, &farDistance, kind, factor);
    const int8_t* kinds = kGroupKinds[group - 2];
    if (o > farDistance) {
        return kinds[2];
    }
    if (o <= nearDistance) {
        // Group 2 has -1 as its near entry, so the given kind must be returned instead. With
        // limits 35 and 42, a distance of 30 keeps the kind, 40 gives 8 and 50 gives 9.
        return group == 2 ? kind : kinds[0];
    }
    return kinds[1];
}

// The distance step comes first, and the rest works on the kind it returns, not on the one passed
// in. A kind that cannot curl, or an unknown one, is returned from there unchanged by the request
// or the action code.
int32_t PkbKickKind::ChooseForKind(int32_t kind, int32_t side, int32_t actionCode,
                                   const PkbKickVec& from, const PkbKickVec& to, bool curlRequest,
                                   float factor) {
    int32_t k = ByDistance(kind, side, from, to, factor);
    if (!CanCurl(k)) {
        return k;
    }
    // Equal x counts as 1 for either side. For side 1, going from x = 3 to x = -2 compares -3 with
    // 2 and gives 1.
    const int32_t right = SideX(from, side) <= SideX(to, side) ? 1 : 0;
    const int32_t group = Group(k);
    if (curlRequest) {
        // With right at 1, group 1 becomes kind 4 and kind 5 becomes 12; with 0 they become 3 and
        // 11. Other kinds stay as they are.
        if (group == 1) {
            k = 3 + right;
        } else if (k == 5) {
            k = 11 + right;
        }
    }
    // Codes 43 and 44 take the opposite kind of the pair and override the request: with right at
    // 1, group 1 gives 3 and any other kind that gets this far gives 11.
    if (actionCode == 43 || actionCode == 44) {
        k = group == 1 ? 4 - right : 12 - right;
    } else if (actionCode == 49 && k == 20) {
        k = 21;
    }
    return k;
}

const PkbPlayStateRow* PkbPlayStateTable::Row(int32_t code) {
    return (code >= 0 && code < kRows) ? &kPlayStateRows.rows[code] : nullptr;
}

int32_t PkbPlayStateTable::FlagA(int32_t code) {
    const PkbPlayStateRow* row = Row(code);
    return row != nullptr ? row->flagA : 0;
}

int32_t PkbPlayStateTable::FlagB(int32_t code) {
    const PkbPlayStateRow* row = Row(code);
    // An unknown code answers 1 here but 0 in FlagA, and real rows hold those values too; use Row
    // to tell whether a code exists.
    return row != nullptr ? row->flagB : 1;
}

const uint8_t* PkbPlayClassTable::Row(int32_t playClass) {
    return (playClass >= 0 && playClass < kRows) ? kPlayClasses[playClass] : nullptr;
}

int32_t PkbPlayClassTable::First(int32_t playClass) {
    const uint8_t* row = Row(playClass);
    // Class 6 gives 1 from both First and Second, class 3 only from Second; a class outside the
    // table gives 0.
    return row != nullptr ? row[0] : 0;
}

int32_t PkbPlayClassTable::Second(int32_t playClass) {
    const uint8_t* row = Row(playClass);
    return row != nullptr ? row[1] : 0;
}
