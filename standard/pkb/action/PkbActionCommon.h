#pragma once
// Small rules the action system's files share.
#include <cstdint>

#include "standard/pkb/action/PkbActionKindTable.h"

namespace pkb_action {

inline constexpr float kAngleUnits = 10430.378f;
inline constexpr float kRadiansPerUnit = 9.58738e-5f;

inline bool ValidMotion(int32_t m) {
    return m >= 0 && m < 1148;
}
inline bool ValidVariant(int32_t v) {
    return v >= 0 && v <= 3;
}
// The motion of a kind's row; -1 outside the table or for a row without one.
inline int32_t KindMotion(int32_t kind) {
    const PkbActionKindRow* row = PkbActionKindTable::Row(kind);
    return (row != nullptr && row->motion != 0) ? row->motion : -1;
}
inline int32_t OtherSide(int32_t side) {
    return side == 0 ? 1 : (side == 1 ? 0 : -1);
}

}  // namespace pkb_action
