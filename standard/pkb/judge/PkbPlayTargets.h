#pragma once
// The records of a planned play: a target (where a play goes and what kind of action it is), the
// motion choice that carries it out, and the fixed table of target codes. Header-only: the action
// system and the player decisions keep these records inside their own.
#include <cstdint>
#include <cstring>
#include <type_traits>

// A target written by one row of the target table: row 0..21 and code 0..32 (255 none), the
// target position and the facing (16-bit angle units).
struct PkbTarget {
    uint8_t row;
    uint8_t code;
    float position[3];
    int32_t facing;
};
static_assert(sizeof(PkbTarget) == 5 * 4);
inline constexpr PkbTarget kPkbNoTarget{255, 255, {0, 0, 0}, 0};

// The motion that performs a play: motion id (0xffff none), flags, where the actor starts, where
// the ball goes and where it is received, and the kick speed (largest float by default).
struct PkbMotionChoice {
    int16_t motion;
    uint8_t flags;
    uint8_t spare;
    float start[3];
    int32_t startFacing;
    int32_t anchor;  // byte: the start's anchor role
    float ballTarget[3];
    int32_t direction;
    float receive[3];
    float kickValue;
};
static_assert(sizeof(PkbMotionChoice) == 14 * 4);

// Reads a record out of the words it is kept in.
template <typename T, typename W, int N>
T PkbFromWords(const W (&words)[N]) {
    static_assert(sizeof(T) <= sizeof(W) * N && std::is_trivially_copyable_v<T>);
    T out;
    std::memcpy(&out, words, sizeof(T));
    return out;
}
template <typename T, typename W, int N>
void PkbToWords(W (&words)[N], const T& value) {
    static_assert(sizeof(T) <= sizeof(W) * N && std::is_trivially_copyable_v<T>);
    std::memcpy(words, &value, sizeof(T));
}

// The 33 target codes: each with its group and the kick kind it plays (-1 none).
struct PkbTargetCodeRow {
    int8_t code;
    int8_t group;
    int8_t kickKind;
};

class PkbTargetCodeTable {
  public:
    static constexpr int32_t kCount = 33;
    // Null outside 0..32.
    static const PkbTargetCodeRow* Row(int32_t code) {
        return (code >= 0 && code < kCount) ? &kRows[code] : nullptr;
    }
    static int32_t KickKind(int32_t code) {
        const PkbTargetCodeRow* r = Row(code);
        return r != nullptr ? r->kickKind : -1;
    }

  private:
    static constexpr PkbTargetCodeRow kRows[kCount] = {
        {0, 0, -1},  {1, 0, -1},  {2, 0, -1},  {3, 0, -1},  {4, 0, -1},  {5, 1, 0},   {6, 1, 0},
        {7, 1, 0},   {8, 1, 0},   {9, 1, 0},   {10, 1, 0},  {11, 1, 0},  {12, 2, 5},  {13, 2, 5},
        {14, 2, 5},  {15, 2, 5},  {16, 2, 5},  {17, 2, 5},  {18, 2, 5},  {19, 3, 18}, {20, 3, 18},
        {21, 4, 36}, {22, 4, -1}, {23, 4, -1}, {24, 5, -1}, {25, 5, -1}, {26, 5, -1}, {27, 5, -1},
        {28, 5, -1}, {29, 5, -1}, {30, 6, -1}, {31, 6, 42}, {32, 2, 5}};
};
