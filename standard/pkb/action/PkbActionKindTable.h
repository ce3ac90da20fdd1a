#pragma once
// The 37 action kinds: for each, the roles whose participant a step outcome names, the motion of
// the situation that follows, whether the action is carried into the next step and its clock
// mode, with the bytes the action workers read. Header-only: the outcome judge reads the role
// pairs without linking the action system.
#include <cstdint>

// A role whose participant a step outcome names, and the reference value written with it.
struct PkbRolePair {
    uint8_t role;
    uint8_t value;
};

struct PkbActionKindRow {
    int32_t pairCount;
    const PkbRolePair* pairs;  // null when the kind has none
    int32_t wordA, wordB;      // 0, 1 or -1
    int16_t category;          // 0..3
    int16_t motion;            // 0 none
    uint8_t byteA, byteB;
    uint8_t carry;  // carried into the next step's action in progress
    uint8_t byteC;
    int32_t clockMode;  // 0, 1 or 2
    uint8_t byteD, byteE, byteF, byteG;
    int8_t byteH;  // -1, 15 or 17
    int8_t byteI;  // -1 or a role 1..6
};

class PkbActionKindTable {
  public:
    static constexpr int32_t kRows = 37;
    // Null for a kind outside 0..36.
    static const PkbActionKindRow* Row(int32_t kind) {
        return (kind >= 0 && kind < kRows) ? &kData[kind] : nullptr;
    }

  private:
    static constexpr PkbRolePair kPairs11[1] = {{1, 1}};
    static constexpr PkbRolePair kPairs21[1] = {{2, 1}};
    static constexpr PkbRolePair kPairs21_54[2] = {{2, 1}, {5, 4}};
    static constexpr PkbRolePair kPairs41[1] = {{4, 1}};
    static constexpr PkbRolePair kPairs51[1] = {{5, 1}};
    static constexpr PkbRolePair kPairs22_55_33[3] = {{2, 2}, {5, 5}, {3, 3}};
    static constexpr PkbRolePair kPairs33[1] = {{3, 3}};
    static constexpr PkbRolePair kPairs61[1] = {{6, 1}};
    static constexpr PkbActionKindRow kData[kRows] = {
        {1, kPairs11, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 1},
        {1, kPairs21, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 2},
        {2, kPairs21_54, 0, 0, 0, 318, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 2},
        {2, kPairs21_54, 0, 0, 0, 334, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 2},
        {0, nullptr, 0, 0, 1, 402, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, -1},
        {1, kPairs41, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, -1, 4},
        {1, kPairs41, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 4},
        {1, kPairs41, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, -1, 4},
        {1, kPairs51, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, -1, 5},
        {1, kPairs51, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 5},
        {1, kPairs51, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, -1, 5},
        {3, kPairs22_55_33, 0, 0, 1, 402, 0, 0, 1, 0, 0, 1, 1, 0, 0, -1, 2},
        {3, kPairs22_55_33, 0, 0, 1, 402, 0, 0, 1, 0, 1, 1, 1, 0, 0, -1, -1},
        {0, nullptr, 0, 0, 2, 474, 0, 0, 1, 1, 2, 0, 1, 0, 0, 15, 1},
        {0, nullptr, 0, 0, 2, 474, 0, 0, 1, 1, 0, 0, 1, 0, 0, 15, 1},
        {0, nullptr, 0, 0, 2, 474, 0, 0, 1, 1, 1, 1, 1, 0, 0, -1, 1},
        {1, kPairs33, 1, 1, 0, 40, 1, 0, 1, 0, 0, 1, 1, 0, 0, -1, 3},
        {0, nullptr, 1, 1, 2, 433, 1, 0, 1, 0, 0, 0, 1, 1, 1, -1, 3},
        {0, nullptr, 1, 1, 2, 565, 1, 0, 1, 0, 0, 0, 1, 1, 1, 17, 3},
        {0, nullptr, -1, -1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, -1, -1},
        {0, nullptr, 0, 0, 2, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 15, 1},
        {0, nullptr, 0, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 15, 1},
        {0, nullptr, 0, 1, 2, 433, 0, 0, 1, 1, 2, 0, 0, 0, 1, -1, 3},
        {1, kPairs33, 0, 1, 0, 40, 0, 0, 1, 1, 2, 1, 0, 0, 0, -1, 3},
        {0, nullptr, 0, 1, 1, 433, 0, 0, 1, 0, 0, 0, 0, 0, 1, -1, 3},
        {1, kPairs33, 0, 1, 0, 40, 0, 0, 1, 0, 0, 1, 0, 0, 0, -1, 3},
        {0, nullptr, 1, 1, 3, 433, 1, 0, 1, 0, 0, 0, 0, 0, 0, -1, 3},
        {1, kPairs33, 1, 1, 0, 40, 1, 0, 1, 0, 0, 1, 0, 0, 0, -1, 3},
        {0, nullptr, 1, 1, 3, 402, 1, 0, 1, 0, 0, 0, 1, 1, 1, -1, 6},
        {0, nullptr, 1, 1, 3, 433, 1, 0, 1, 0, 0, 0, 1, 1, 1, -1, 6},
        {1, kPairs61, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, -1, 6},
        {0, nullptr, -1, -1, 1, 402, 0, 1, 0, 0, 0, 0, 0, 1, 1, -1, -1},
        {0, nullptr, 0, 1, 3, 402, 0, 0, 1, 1, 1, 0, 1, 0, 1, -1, 6},
        {0, nullptr, 0, 1, 3, 402, 0, 0, 1, 0, 0, 0, 1, 0, 1, -1, 6},
        {0, nullptr, 1, 1, 3, 402, 1, 0, 1, 0, 0, 0, 0, 0, 1, -1, 6},
        {0, nullptr, 1, 1, 3, 433, 1, 0, 1, 0, 0, 0, 0, 0, 1, -1, 6},
        {0, nullptr, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, -1, -1},
    };
};
