// The kick-kind readers that need the motion table. They belong to PkbKickKind (declared with
// the kick-kind table in the match model) but live here, where the motion table is, because the
// model cannot link the outcome judge.
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbKickKind.h"

int32_t PkbKickKind::OfMotion(int32_t motion, int32_t variant) {
    const PkbMotionRow* row = PkbOutcomeJudge::GetMotion(motion);
    if (row == nullptr || variant < 0 || variant > 3) {
        return -1;
    }
    return row->variants[variant].kickKind;
}

int32_t PkbKickKind::ChooseForAction(int32_t side, int32_t motion, int32_t variant,
                                     int32_t actionCode, const PkbKickVec& from,
                                     const PkbKickVec& to, bool curlRequest, float factor) {
    if (motion < 0 || motion > 1147 || variant < 0 || variant > 3) {
        return -1;
    }
    return ChooseForKind(OfMotion(motion, variant), side, actionCode, from, to, curlRequest,
                         factor);
}
