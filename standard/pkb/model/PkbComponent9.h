#pragma once
// Component 9, the ball's motion: how long a kick's flight runs before the ball can first be
// reached. It keeps no state; the action workers reach it through the registry. Header-only so
// that every folder of the engine that holds the registry can ask it without linking the
// engine root.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbKickKind.h"

class PkbComponent9 : public PkbComponent {
  public:
    static constexpr int32_t kId = 9;

    // The fraction of a kick kind's flight time before the earliest interception: 1.0 when
    // column 2 of its row is 1, 0.0 for any other nonzero value; with column 2 at 0, 0.6 for
    // kinds 8, 14 and 31 and column 8 / 100 for the others. A kind outside 0..51 gives 0.
    virtual float GetKickFactor(int32_t kind) const {
        const PkbKickKindRow* row = PkbKickKind::Row(kind);
        return row != nullptr ? KickFactorOfRow(*row) : 0.0f;
    }
    static float KickFactorOfRow(const PkbKickKindRow& row) {
        const int32_t kind = row.kind;
        const int32_t flag = row.flagB;
        if (flag == 1) {
            return 1.0f;
        }
        if (flag != 0) {
            return 0.0f;
        }
        if (kind == 8 || kind == 14 || kind == 31) {
            return 0.6f;
        }
        return static_cast<float>(row.percentF) / 100.0f;
    }
};
