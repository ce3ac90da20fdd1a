#pragma once
// What each of an action's eight roles is: role 0 is the ball, roles 1..7 players on the side
// in possession, the other side or (role 3) either, with two further flags the participant
// searches read. Header-only, like the other action tables.
#include <cstdint>

struct PkbRoleFlagRow {
    uint8_t player;
    uint8_t inPossession;  // on the side in possession
    uint8_t otherSide;
    uint8_t flagD;
    uint8_t flagE;
};

class PkbRoleFlags {
  public:
    static constexpr int32_t kRows = 8;
    // Null for a role outside 0..7.
    static const PkbRoleFlagRow* Row(int32_t role) {
        return (role >= 0 && role < kRows) ? &kData[role] : nullptr;
    }

  private:
    static constexpr PkbRoleFlagRow kData[kRows] = {
        {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 0},
        {1, 0, 1, 0, 0}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 0, 0, 1},
    };
};
