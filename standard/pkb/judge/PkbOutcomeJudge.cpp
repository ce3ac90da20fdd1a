#include "standard/pkb/judge/PkbOutcomeJudge.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

// Motion value 35 of a player: the scale of his stamina drain.
constexpr int32_t kStaminaDrainValue = 35;

PkbMotionTables& Tables() {
    static PkbMotionTables tables;
    return tables;
}

int32_t SignExtend(uint32_t bits, int32_t width) {
    const uint32_t sign = 1u << (width - 1);
    bits &= (1u << width) - 1u;
    return static_cast<int32_t>(bits ^ sign) - static_cast<int32_t>(sign);
}

void UnpackOffset(uint32_t packed, float out[3]) {
    out[0] = static_cast<float>(SignExtend(packed, 11)) / 128.0f;
    out[1] = static_cast<float>(SignExtend(packed >> 11, 10)) / 64.0f;
    out[2] = static_cast<float>(SignExtend(packed >> 21, 11)) / 128.0f;
}

void UnpackPoint(const PkbAnimPoint& in, bool mirror, PkbMotionPoint* out) {
    out->startFrame = in.startFrame;
    out->endFrame = in.endFrame;
    UnpackOffset(in.offset1, out->offset1);
    UnpackOffset(in.offset2, out->offset2);
    int32_t a1 = in.angle1 * 256;
    int32_t a2 = in.angle2 * 256;
    if (mirror) {
        out->offset1[0] = -out->offset1[0];
        out->offset2[0] = -out->offset2[0];
        a1 = -a1;
        a2 = -a2;
    }
    out->angle1 = static_cast<int16_t>(a1);
    out->angle2 = static_cast<int16_t>(a2);
}

const PkbAnimPoint* AnimPoints(int32_t animation) {
    const PkbMotionTables& t = Tables();
    if (t.points == nullptr || animation < 0 || animation >= t.animationCount) {
        return nullptr;
    }
    return t.points[animation];
}

const PkbAnimRow* AnimRow(int32_t animation) {
    const PkbMotionTables& t = Tables();
    if (t.animations == nullptr || animation < 0 || animation >= t.animationCount) {
        return nullptr;
    }
    return &t.animations[animation];
}

bool IsRole(int32_t role) {
    return role >= 0 && role < PkbOutcomeJudge::kRoles;
}

void FillInfo(const PkbMotionRow& row, int32_t variant, PkbMotionInfo* out) {
    std::memset(out, 0, sizeof *out);
    const PkbMotionRow::Variant& v = row.variants[variant & 3];
    out->ballFlag = v.ballFlag != 0 ? 1 : 0;
    out->actionKind = static_cast<uint8_t>(v.actionKind);
    out->animation = v.animation;
    out->mirror = static_cast<uint8_t>(v.mirror);
    for (PkbMotionInfo::Entry& e : out->entries) {
        e = {255, 255, 0};
    }
    const PkbAnimPoint* points = AnimPoints(v.animation);
    const PkbAnimRow* anim = AnimRow(v.animation);
    const bool mirror = v.mirror == 1;
    if (points != nullptr) {
        UnpackPoint(points[0], mirror, &out->points[0]);
    }
    auto role = [&](int32_t r, const int8_t* pair, uint8_t time, int32_t point) {
        if (!IsRole(r)) {
            return;
        }
        out->entries[r] = {anim != nullptr ? static_cast<uint8_t>(pair[0]) : uint8_t{255},
                           anim != nullptr ? static_cast<uint8_t>(pair[1]) : uint8_t{255}, time};
        if (points != nullptr) {
            UnpackPoint(points[point], mirror, &out->points[r]);
        }
    };
    static const int8_t kNoPair[2] = {-1, -1};
    role(row.roleA, anim != nullptr ? anim->pairA : kNoPair, v.timeA, 1);
    role(row.roleB, anim != nullptr ? anim->pairB : kNoPair, v.timeB, 2);
}

}  // namespace

void PkbOutcomeJudge::SetTables(const PkbMotionTables& tables) {
    PkbMotionTables t = tables;
    if (t.motionCount > PkbMotionTables::kMotions) {
        t.motionCount = PkbMotionTables::kMotions;
    }
    if (t.animationCount > PkbMotionTables::kAnimations) {
        t.animationCount = PkbMotionTables::kAnimations;
    }
    Tables() = t;
}

const PkbMotionTables& PkbOutcomeJudge::GetTables() {
    return Tables();
}

const PkbMotionRow* PkbOutcomeJudge::GetMotion(int32_t motion) {
    const PkbMotionTables& t = Tables();
    if (t.motions == nullptr || motion < 0 || motion >= t.motionCount) {
        return nullptr;
    }
    return &t.motions[motion];
}

bool PkbOutcomeJudge::BuildPlanFromRow(const PkbMotionRow& row, PkbMotionPlan* out) {
    std::memset(out->takesPart, 0, sizeof out->takesPart);
    std::memset(out->tags, 255, sizeof out->tags);
    out->contestRule = row.contestRule;
    if (IsRole(row.roleA)) {
        out->takesPart[row.roleA] = 1;
        out->tags[row.roleA] = static_cast<uint8_t>(row.tagA);
    }
    if (IsRole(row.roleB)) {
        out->takesPart[row.roleB] = 1;
        out->tags[row.roleB] = static_cast<uint8_t>(row.tagB);
    }
    bool mismatch = false;
    for (int32_t v = 0; v < 4; ++v) {
        FillInfo(row, v, &out->infos[v]);
        const PkbAnimPoint* points = AnimPoints(row.variants[v].animation);
        if (points == nullptr) {
            continue;
        }
        const bool ball = row.variants[v].ballFlag != 0;
        mismatch |= ball != (points[0].endFrame != 0);
        mismatch |= (row.roleA != -1) != (points[1].endFrame != 0);
        mismatch |= (row.roleB != -1) != (points[2].endFrame != 0);
    }
    return mismatch;
}

bool PkbOutcomeJudge::BuildPlan(int32_t motion, PkbMotionPlan* out) {
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        std::memset(out, 0, sizeof *out);
        std::memset(out->tags, 255, sizeof out->tags);
        return false;
    }
    return BuildPlanFromRow(*row, out);
}

void PkbOutcomeJudge::BuildMotionInfo(PkbMotionInfo* out, int32_t motion, int32_t variant) {
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        std::memset(out, 0, sizeof *out);
        return;
    }
    FillInfo(*row, variant, out);
}

int32_t PkbOutcomeJudge::GetRoleTag(int32_t motion, int32_t role) {
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        return -1;
    }
    if (role == row->roleA) {
        return row->tagA;
    }
    if (role == row->roleB) {
        return row->tagB;
    }
    return -1;
}

bool PkbOutcomeJudge::IsTakingPart(int32_t motion, int32_t variant, int32_t role) {
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    if (role == 0) {
        return plan.infos[variant & 3].ballFlag != 0;
    }
    return IsRole(role) && plan.takesPart[role] != 0;
}

int32_t PkbOutcomeJudge::GetDuration(int32_t motion, int32_t variant) {
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    int32_t longest = 0;
    for (int32_t r = 1; r < kRoles; ++r) {
        if (plan.takesPart[r] != 0 && plan.infos[variant & 3].points[r].endFrame > longest) {
            longest = plan.infos[variant & 3].points[r].endFrame;
        }
    }
    return longest;
}

PkbPlayer* PkbOutcomeJudge::PlayerOf(const int32_t entry[2]) const {
    const bool valid = (entry[0] == 0 || entry[0] == 1) && entry[1] >= 0 && entry[1] <= 10;
    PkbTeam* team = teams_[valid ? entry[0] : 0];
    if (team == nullptr || !team->IsBound()) {
        return nullptr;
    }
    PkbPlayer* player = valid ? team->GetPlayerBySlot(entry[1]) : nullptr;
    return player != nullptr ? player : team->GetAnyPlayer();
}

void PkbOutcomeJudge::ChargeStamina(int32_t motion, int32_t variant,
                                    const int32_t list[kRoles][2]) {
    static bool warned = false;
    if (GetMotion(motion) == nullptr && !warned) {
        warned = true;
        std::fprintf(stderr, "[host] match: motion %d has no row in the motion table\n",
                     static_cast<int>(motion));
    }
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    const PkbMotionInfo& info = plan.infos[variant & 3];
    for (int32_t r = 0; r < kRoles; ++r) {
        if (plan.takesPart[r] == 0) {
            continue;
        }
        PkbPlayer* player = PlayerOf(list[r]);
        if (player == nullptr) {
            continue;
        }
        const float cost = player->GetMotion(kStaminaDrainValue) *
                           std::fabs(static_cast<float>(info.entries[r].time));
        player->ChargeAction(cost);
    }
}
