// Facings, facing filters, placement geometry and keeping a pose inside the pitch.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/action/PkbRoleFlags.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbComponent9.h"
#include "standard/pkb/model/PkbPitch.h"

namespace {

// Angle units per radian, 32768 / pi: a full turn is 65536 units, so angles wrap like 16-bit
// integers. The next constant is the inverse.
constexpr float kAngleUnits = 10430.378f;
constexpr float kRadians = 9.58738e-5f;

// Wraps an angle into -32768..32767, so a difference of two facings becomes the shorter turn
// between them: 40000 becomes -25536.
int32_t S16(int32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xffffu));
}

// Direction of (dx, dz), or the base facing 0 for a vector too short to have one.
int32_t DirectionOr0(float dx, float dz) {
    return dx * dx + dz * dz < 0.0025f ? 0 : PkbActionSystem::AngleOf(dx, dz);
}

// The offset turned by a facing (0 = +z, 16384 = +x).
void Rotate(float out[3], const float in[3], int32_t facing) {
    const float a = static_cast<float>(facing) * kRadians;
    const float c = std::cos(a), s = std::sin(a);
    // The input is copied before any output is written, so out and in may be the same array. As a
    // check, (0, 0, 1) at facing 16384 gives (1, 0, 0).
    const float x = in[0], y = in[1], z = in[2];
    out[0] = x * c + z * s;
    out[1] = y;
    out[2] = z * c - x * s;
}

// Tests the arc running upwards from lo to hi, both ends included, across the wrap. From 60000 to
// 5000 is 10536 units wide; 1000 lies 6536 along it and is inside, 10000 lies 15536 along and is
// not. Swapping lo and hi selects the other part of the circle.
bool InArc(int32_t v, int32_t lo, int32_t hi) {
    return ((static_cast<uint32_t>(v) - static_cast<uint32_t>(lo)) & 0xffffu) <=
           ((static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo)) & 0xffffu);
}

}  // namespace

// ---- Facings ----

int32_t PkbActionSystem::GetPresetFacing(int32_t* facing, int32_t preset, const float position[3],
                                         int32_t side, const PkbSnapshot& snapshot) const {
    if (facing == nullptr || position == nullptr || preset < 0 || preset > 5)
        return 0;
    // Side 1 sees the pitch turned by half: k adds the half turn to a facing and m mirrors
    // coordinates. Results are not wrapped here, so a caller comparing them must go through S16.
    const int32_t k = side == 1 ? 0x8000 : 0;
    const float m = side == 1 ? -1.0f : 1.0f;
    const PkbPitch* pitch = views_.pitch;
    switch (preset) {
        case 0:
            *facing = k;
            break;
        // Towards the x = 0 line, with preset 2 pointing away from it. On the line itself this one
        // gives -16384 and preset 2 gives 16384.
        case 1:
            *facing = position[0] < 0.0f ? 16384 : -16384;
            break;
        case 2:
            *facing = position[0] >= 0.0f ? 16384 : -16384;
            break;
        // The reverse of preset 0; 0x10000 is a full turn and equals facing 0 after wrapping.
        case 3:
            *facing = side == 1 ? 0x10000 : 0x8000;
            break;
        // The direction is found in the side's mirrored frame, where the goal attacked is the
        // positive one, and k turns it back. Without a pitch the target is the origin.
        case 4: {
            const float gx = pitch != nullptr ? pitch->goalCentrePos.x : 0.0f;
            const float gz = pitch != nullptr ? pitch->goalCentrePos.z : 0.0f;
            *facing = k + DirectionOr0(gx - position[0] * m, gz - position[2] * m);
            break;
        }
        // Preset 5 looks from the side's own goal centre along the line to the action's ball
        // start, so the given position has no effect.
        default: {
            const float gx = pitch != nullptr ? pitch->goalCentreNeg.x : 0.0f;
            const float gz = pitch != nullptr ? pitch->goalCentreNeg.z : 0.0f;
            const float* b = snapshot.action.ballStart;
            *facing = k + DirectionOr0(b[0] * m - gx, b[2] * m - gz);
            break;
        }
    }
    return 1;
}

// Signed turn from the facing to the ball, positive towards increasing angles. With the ball
// straight along +x and a facing of 8192 the result is about 8192. It uses the ball start of the
// action, not the ball's current position.
int32_t PkbActionSystem::FacingToBall(int32_t facing, const float position[3],
                                      const PkbSnapshot& snapshot) {
    const float* b = snapshot.action.ballStart;
    const float a = std::atan2(b[0] - position[0], b[2] - position[2]) * kAngleUnits;
    return S16(static_cast<int32_t>(a) - facing);
}

// Returns 1 with a facing written, or 0 with *facing left untouched, so a caller can try one
// filter after another on the same variable. Some filters only accept or refuse the pose's facing;
// others turn it just far enough to meet their limit.
int32_t PkbActionSystem::ApplyFilter(Filter filter, int32_t* facing, int32_t preset,
                                     const PkbPlacement& placement, const PkbRoleRef& player,
                                     const PkbSnapshot& snapshot) const {
    if (facing == nullptr)
        return 0;
    const int32_t f = placement.facing;
    const int32_t rc = FacingToBall(f, placement.position, snapshot);
    // Turns f so that rc comes to `limit`.
    auto turnTo = [&](int32_t limit) { *facing = f + rc - limit; };
    auto accept = [&](bool ok) {
        if (ok)
            *facing = f;
        return ok ? 1 : 0;
    };
    switch (filter) {
        case Filter::kKeepFacing:
            return accept(true);
        case Filter::kPresetFacing:
            return GetPresetFacing(facing, preset, placement.position, player.pair.side, snapshot);
        case Filter::kFacingWithinThird:
        case Filter::kFacingWithinSixth: {
            // A third and a sixth of a full turn. With f = 0 and rc = 30000 the wider limit gives
            // facing 8155, from which the ball is 21845 away.
            const int32_t limit = filter == Filter::kFacingWithinThird ? 21845 : 10922;
            *facing = f;
            if (rc > limit)
                turnTo(limit);
            else if (rc < -limit)
                turnTo(-limit);
            return 1;
        }
        case Filter::kBallAhead:
            // The shift sorts rc into sectors of 8192 units, rounding down, so -1 and 0 cover
            // -8192..8191. This filter, the two side filters and the two behind filters divide the
            // whole circle without overlap.
            return accept((rc >> 13) == -1 || (rc >> 13) == 0);
        case Filter::kBallOnPositiveSide:
            // Sectors 1 and 2 are 8192..24575.
            return accept((rc >> 13) == 1 || (rc >> 13) == 2);
        case Filter::kBallOnNegativeSide:
            // Sectors -3 and -2 are -24576..-8193, which is why the behind filter for negative
            // turns starts at -24577.
            return accept((rc >> 13) == -3 || (rc >> 13) == -2);
        case Filter::kBallBehindPositive:
            if (rc < 24576)
                return 0;
            *facing = f;
            // A ball further round than 27306 is met by turning: rc = 30000 moves the facing up by
            // 2694.
            if (rc > 27306)
                turnTo(27306);
            return 1;
        case Filter::kBallBehindNegative:
            if (rc > -24577)
                return 0;
            *facing = f;
            if (rc < -27306)
                turnTo(-27306);
            return 1;
        case Filter::kBallNotNegative:
            // A ball dead ahead, rc = 0, passes both this filter and the next.
            return accept(rc >= 0);
        case Filter::kBallNotPositive:
            return accept(rc <= 0);
        // Unlike kBallOnPositiveSide this turns the pose instead of refusing it: rc = 0 is
        // accepted and the facing drops by 8192 to put the ball on the side.
        case Filter::kBallSidePositive:
            if (rc < 0)
                return 0;
            *facing = f;
            if (rc < 8192)
                turnTo(8192);
            else if (rc > 24576)
                turnTo(24576);
            return 1;
        case Filter::kBallSideNegative:
            if (rc > 0)
                return 0;
            *facing = f;
            if (rc > -8192)
                turnTo(-8192);
            else if (rc < -24576)
                turnTo(-24576);
            return 1;
        case Filter::kPresetBallNotNegative:
        case Filter::kPresetBallNotPositive: {
            int32_t p = 0;
            if (GetPresetFacing(&p, preset, placement.position, player.pair.side, snapshot) == 0)
                return 0;
            // The ball is measured from the preset facing, not from the pose's own, since the
            // preset is what gets written on success.
            const int32_t r = FacingToBall(p, placement.position, snapshot);
            const bool ok = filter == Filter::kPresetBallNotNegative ? r >= 0 : r <= 0;
            if (ok)
                *facing = p;
            return ok ? 1 : 0;
        }
    }
    return 0;
}

// Bit i is set when preset i lies within an eighth of a turn of the angle. Several bits may be set
// at once: for side 0 with x below 0, angle 8192 is exactly 8192 from both preset 0 and preset 1.
uint32_t PkbActionSystem::FacingSectors(int32_t angle, const PkbPlacement& placement,
                                        const PkbRoleRef& player,
                                        const PkbSnapshot& snapshot) const {
    uint32_t bits = 0;
    for (int32_t i = 0; i < 6; ++i) {
        int32_t p = 0;
        if (GetPresetFacing(&p, i, placement.position, player.pair.side, snapshot) != 0 &&
            std::abs(S16(p - angle)) <= 8192)
            bits |= 1u << i;
    }
    return bits;
}

// ---- Placement geometry ----

void PkbActionSystem::Reanchor(PkbPlacement* out, const PkbPlacement& in, const PkbMotionInfo& info,
                               int32_t point) {
    // A reference of 0..7 says that the position is that motion point; a higher one says it is the
    // root. The move goes through the root: take off the turned offset of the old point, then add
    // that of the new one. The facing and y stay.
    if (out == nullptr)
        return;
    float root[3] = {in.position[0], in.position[1], in.position[2]};
    if (in.reference <= 7) {
        float o[3];
        Rotate(o, info.points[in.reference].offset1, in.facing);
        root[0] -= o[0];
        root[2] -= o[2];
    }
    // Any point outside 0..7 leaves the position at the root; callers pass 255. With facing 16384
    // and offset (0, 0, 1), point position (10, 0, 5) has its root at (9, 0, 5). The result is
    // stored last, so out may be the input itself.
    PkbPlacement r{{root[0], root[1], root[2]}, in.facing, static_cast<uint8_t>(point)};
    if (point >= 0 && point <= 7) {
        float o[3];
        Rotate(o, info.points[point].offset1, in.facing);
        r.position[0] += o[0];
        r.position[2] += o[2];
    }
    *out = r;
}

namespace {

// Gives where motion point a stands and faces at the start or end of the motion. Offsets count
// from the root, so a placement held at another point is reanchored first. Here y takes part,
// unlike in Reanchor, and the facing comes back wrapped.
int32_t RolePlacement(float p[3], int32_t* f, const PkbPlacement& placement,
                      const PkbMotionInfo& info, int32_t a, bool end) {
    if (p == nullptr || f == nullptr || a < 0 || a > 7)
        return 0;
    PkbPlacement root = placement;
    if (placement.reference <= 7)
        PkbActionSystem::Reanchor(&root, placement, info, 255);
    const PkbMotionPoint& pt = info.points[a];
    *f = S16(root.facing + (end ? pt.angle2 : pt.angle1));
    float o[3];
    Rotate(o, end ? pt.offset2 : pt.offset1, root.facing);
    for (int32_t i = 0; i < 3; ++i)
        p[i] = root.position[i] + o[i];
    return 1;
}

}  // namespace

int32_t PkbActionSystem::RoleStartPlacement(float position[3], int32_t* facing,
                                            const PkbPlacement& placement,
                                            const PkbMotionInfo& info, int32_t role) {
    return RolePlacement(position, facing, placement, info, role, false);
}

int32_t PkbActionSystem::RoleEndPlacement(float position[3], int32_t* facing,
                                          const PkbPlacement& placement, const PkbMotionInfo& info,
                                          int32_t role) {
    return RolePlacement(position, facing, placement, info, role, true);
}

int32_t PkbActionSystem::GetRolePairValues(int32_t* value1, int32_t* value2,
                                           const PkbMotionInfo& info, int32_t role) {
    if (value1 == nullptr || value2 == nullptr || role < 0 || role > 7)
        return 0;
    *value1 = info.entries[role].pair1;
    *value2 = info.entries[role].pair2;
    return 1;
}

float PkbActionSystem::GetPlayWeight(int32_t play) {
    const PkbPlayRow* row = PkbPlayTable::Row(play);
    // Weights are stored in percent, so 150 gives 1.5; an unknown play counts as a neutral 1.
    return row != nullptr ? static_cast<float>(row->weight) / 100.0f : 1.0f;
}

// Grades how far a player is past the line in its own attacking direction: 0 not ahead, 1 or 2
// ahead. The excluded player and active participants whose role row has flagE at 0 score 0
// wherever they stand.
int32_t PkbActionSystem::AheadLevel(const float q[3], const float line[3], const PkbPair& player,
                                    const PkbActionChoice* participants, const PkbPair& excluded,
                                    bool tight) {
    if (player == excluded)
        return 0;
    if (participants != nullptr) {
        for (int32_t i = 0; i < 8; ++i) {
            if (participants->roleFlags[i] != 0 && PkbRoleFlags::Row(i)->flagE == 0 &&
                participants->roles[i] == player)
                return 0;
        }
    }
    const float g = player.side == 1 ? -1.0f : 1.0f;
    // With tight set both margins vanish and level 1 cannot occur: being level with the line
    // already gives 2. Otherwise, for a line at 30, 30.5 gives 0, 31.5 gives 1 and 32 gives 2.
    const float m2 = tight ? 0.0f : 2.0f, m1 = tight ? 0.0f : 1.0f;
    if (q[2] * g >= line[2] * g + m2)
        return 2;
    if (q[2] * g >= line[2] * g + m1)
        return 1;
    return 0;
}

// ---- Keep a pose inside the pitch ----

int32_t PkbActionSystem::KeepPoseInPitch(PkbPlacement* pose, int32_t motion, int32_t variant,
                                         int32_t mode, int32_t turnUp, int32_t turnDown,
                                         float c) const {
    // Keeps the root at least c inside the pitch edges, turning about the reference point where
    // the mode allows it. Returns 1 even if nothing had to change, and 0 with the pose untouched
    // for a null pose or a margin that leaves no room.
    if (pose == nullptr)
        return 0;
    const float W = PitchValue(5) * 0.5f, L = PitchValue(4) * 0.5f;
    // The reference point's offset from the root at facing 0.
    PkbMotionInfo info;
    std::memset(&info, 0, sizeof info);
    // Without a valid reference point, motion and variant the position itself is treated as the
    // root and the offset is zero.
    const bool hasOffset =
        pose->reference <= 7 && motion >= 0 && motion < kMotions && variant >= 0 && variant <= 3;
    float ox = 0.0f, oz = 0.0f;
    if (hasOffset) {
        PkbOutcomeJudge::BuildMotionInfo(&info, motion, variant);
        // Placing the motion at the origin with facing 0 makes the returned point equal to the
        // offset itself.
        const PkbPlacement origin{{0, 0, 0}, 0, 255};
        float p[3];
        int32_t f = 0;
        RoleStartPlacement(p, &f, origin, info, pose->reference);
        ox = p[0];
        oz = p[2];
    }
    const float u = std::sqrt(ox * ox + oz * oz);
    // In the pitch frame the offset points along phi + facing, so phi must come off again wherever
    // a wanted direction is made into a facing.
    const int32_t phi = u * u < 0.0025f ? 0 : AngleOf(ox, oz);
    PkbPlacement root = *pose;
    if (hasOffset)
        Reanchor(&root, *pose, info, 255);
    else
        root.reference = 255;
    // With c this large the permitted area would be empty and the limits W - c or L - c would be
    // zero or negative.
    if (c >= std::min(W, L))
        return 0;
    // The work is done on the root; finish() converts back, so the caller's position still refers
    // to the same motion point as on entry.
    const int32_t entryRef = pose->reference;
    auto finish = [&]() {
        if (hasOffset)
            Reanchor(pose, root, info, entryRef);
        else
            *pose = PkbPlacement{{root.position[0], root.position[1], root.position[2]},
                                 root.facing,
                                 static_cast<uint8_t>(entryRef)};
        return 1;
    };

    // Shifts without turning. The reach c along phi + facing is split into its x and z parts, and
    // the root moves by the overlap: with W = 34, x = 33 and sx = 2 it goes to 32.
    if (mode == 2) {
        const float a = static_cast<float>(phi + root.facing) * kRadians;
        const float sx = std::fabs(c * std::sin(a)), sz = std::fabs(c * std::cos(a));
        float& x = root.position[0];
        float& z = root.position[2];
        if (x + sx > W)
            x -= x + sx - W;
        else if (x - sx < -W)
            x += -W - (x - sx);
        if (z + sz > L)
            z -= z + sz - L;
        else if (z - sz < -L)
            z += -L - (z - sz);
        return finish();
    }

    // What each axis allows while the reference point stays put: any facing, none, or those on the
    // arc from lo up to hi. Only the edge on the reference point's side is examined.
    enum Answer { kFree, kBlocked, kArc };
    struct Axis {
        Answer answer;
        int32_t lo, hi;
    };
    const float* P = pose->position;
    auto asinUnits = [](float s) { return S16(static_cast<int32_t>(std::asin(s) * kAngleUnits)); };
    auto acosUnits = [](float s) {
        return static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<int32_t>(std::acos(s) * kAngleUnits)) & 0xffffu);
    };
    Axis ax{kFree, 0, 0}, az{kFree, 0, 0};
    // With almost no offset a turn cannot move the root, so the distance to the edge alone decides
    // and no arc can arise.
    if (u < 0.05f) {
        ax.answer = (P[0] < 0 ? P[0] + W : W - P[0]) >= c ? kFree : kBlocked;
        az.answer = (P[2] < 0 ? P[2] + L : L - P[2]) >= c ? kFree : kBlocked;
    } else {
        // The root's x is P[0] minus u times the sine of phi + facing, so the edge limit becomes a
        // bound on that sine. Beyond -1 or 1 the bound is met by all facings or by none.
        if (P[0] < 0) {
            const float s = (c - (P[0] + W)) / u;
            if (s <= -1.0f)
                ax.answer = kFree;
            else if (s > 1.0f)
                ax.answer = kBlocked;
            else {
                const int32_t a = asinUnits(s);
                ax = {kArc, a - phi - 32768, -a - phi};
            }
        } else {
            // Worked case: W = 34, P[0] = 33, c = 2, u = 2 and phi = 0 give s = -0.5 and a =
            // -5461. The arc runs from 5461 to -38229, the same as 27307, about 30 to 150 degrees.
            // At 30 degrees the root is at 33 - 1 = 32, exactly the limit.
            const float s = ((W - P[0]) - c) / u;
            if (s >= 1.0f)
                ax.answer = kFree;
            else if (s < -1.0f)
                ax.answer = kBlocked;
            else {
                const int32_t a = asinUnits(s);
                ax = {kArc, -a - phi, a - phi - 32768};
            }
        }
        // Along z the cosine takes the place of the sine, so the arcs are centred on a facing that
        // points the offset straight along z.
        if (P[2] < 0) {
            const float s = (c - (P[2] + L)) / u;
            if (s <= -1.0f)
                az.answer = kFree;
            else if (s > 1.0f)
                az.answer = kBlocked;
            else {
                const int32_t a = acosUnits(s);
                az = {kArc, -a - phi - 32768, a - phi - 32768};
            }
        } else {
            const float s = ((L - P[2]) - c) / u;
            if (s >= 1.0f)
                az.answer = kFree;
            else if (s < -1.0f)
                az.answer = kBlocked;
            else {
                const int32_t a = acosUnits(s);
                az = {kArc, a - phi - 32768, 32768 - a - phi};
            }
        }
    }
    // No facing brings the root too near an edge, so the pose is returned as it came.
    if (ax.answer == kFree && az.answer == kFree)
        return 1;
    // The limiting coordinates on the reference point's side of the pitch.
    const float Xc = P[0] < 0 ? -(W - c) : (W - c);
    const float Zc = P[2] < 0 ? -(L - c) : (L - c);
    // Mode 1 keeps the facing and only pulls the root back to the limits; the reference point
    // follows in finish().
    if (mode == 1) {
        root.position[0] = std::min(std::fabs(root.position[0]), W - c) * (P[0] < 0 ? -1.0f : 1.0f);
        root.position[2] = std::min(std::fabs(root.position[2]), L - c) * (P[2] < 0 ? -1.0f : 1.0f);
        return finish();
    }

    const int32_t B = pose->facing;
    // The facing that aims the offset straight at the nearer side edge and so puts the root as far
    // infield as turning can. For P[0] below 0 and phi = 0 it is -16384. Bz does the same for the
    // end edge.
    const int32_t Bx = (P[0] < 0 ? 16384 : -16384) - phi - 32768;
    const int32_t Bz = (P[2] < 0 ? 0 : 32768) - phi - 32768;
    const int32_t Cx = ax.lo, Dx = ax.hi, Hz = az.lo, Gz = az.hi;
    // Limits the turn away from the entry facing, taken the shorter way round: B = 0, a = 20000
    // and turnUp = 8192 give 8192. std::clamp requires -turnDown not to exceed turnUp.
    auto clampFacing = [&](int32_t a) { return B + std::clamp(S16(a - B), -turnDown, turnUp); };
    // b unless a is strictly nearer to the reference.
    auto nearer = [](int32_t a, int32_t b, int32_t ref) {
        return std::abs(S16(a - ref)) < std::abs(S16(b - ref)) ? a : b;
    };
    // Pivots about the reference point: the root is recomputed so that this point stays at P.
    // Since the turn may have been cut short, the root can still lie outside, and callers limit it
    // afterwards.
    auto turnTo = [&](int32_t a) {
        root.facing = clampFacing(a);
        float o[3];
        const float off[3] = {ox, 0.0f, oz};
        Rotate(o, off, root.facing);
        root.position[0] = P[0] - o[0];
        root.position[2] = P[2] - o[2];
    };
    // Takes off what the turn could not. Moving the root here also moves the reference point.
    auto limitRoot = [&]() {
        if (std::fabs(root.position[0]) > W - c)
            root.position[0] = Xc;
        if (std::fabs(root.position[2]) > L - c)
            root.position[2] = Zc;
    };
    auto corner = [&]() {
        // Diagonal facings towards the middle of the pitch: 8192 from the corner with both
        // coordinates negative, 40960 from the one with both positive.
        const int32_t cf = P[0] < 0 ? (P[2] < 0 ? 8192 : 24576) : (P[2] < 0 ? 57344 : 40960);
        root.facing = clampFacing(cf);
        root.position[0] = Xc;
        root.position[2] = Zc;
    };
    auto xBlockedOnly = [&]() {
        root.facing = clampFacing(Bx);
        root.position[0] = Xc;
        // The wanted facing lays the offset along x, so root and reference point share the same z.
        root.position[2] = P[2];
    };
    auto zBlockedOnly = [&]() {
        root.facing = clampFacing(Bz);
        root.position[0] = P[0];
        root.position[2] = Zc;
    };
    if (ax.answer == kBlocked && az.answer == kBlocked) {
        corner();
    } else if (ax.answer == kBlocked && az.answer == kFree) {
        xBlockedOnly();
    } else if (ax.answer == kBlocked) {
        // Turning fully away from the side edge is acceptable only if the end edge permits that
        // facing. Otherwise the nearer end of the z arc is taken, and x is set to its limit
        // because no facing could satisfy it.
        if (InArc(Bx, Hz, Gz)) {
            xBlockedOnly();
        } else {
            turnTo(nearer(Gz, Hz, Bx));
            if (std::fabs(root.position[2]) > L - c)
                root.position[2] = Zc;
            root.position[0] = Xc;
        }
    } else if (az.answer == kBlocked && ax.answer == kFree) {
        zBlockedOnly();
    } else if (az.answer == kBlocked) {
        // The same choice with the axes exchanged.
        if (InArc(Bz, Cx, Dx)) {
            zBlockedOnly();
        } else {
            turnTo(nearer(Dx, Cx, Bz));
            if (std::fabs(root.position[0]) > W - c)
                root.position[0] = Xc;
            root.position[2] = Zc;
        }
    } else if (ax.answer == kFree) {
        // Only the z arc restricts the facing. If the entry facing is on it nothing changes;
        // otherwise the end needing the smaller turn is used.
        if (InArc(B, Hz, Gz))
            return 1;
        turnTo(nearer(Gz, Hz, B));
        limitRoot();
    } else if (az.answer == kFree) {
        if (InArc(B, Cx, Dx))
            return 1;
        turnTo(nearer(Dx, Cx, B));
        limitRoot();
    } else {
        // Both arcs restrict the facing, so it has to lie on each of them to be kept.
        if (InArc(B, Cx, Dx) && InArc(B, Hz, Gz))
            return 1;
        bool have = false;
        int32_t pick = 0;
        // Candidates are the ends of the stretches common to both arcs. Two arcs on a circle can
        // overlap in two pieces, Cx to Gz and Hz to Dx, so both are tried and the pick with the
        // smaller turn from B wins.
        if (InArc(Cx, Hz, Gz)) {
            if (InArc(Gz, Cx, Dx)) {
                pick = nearer(Gz, Cx, B);
                have = true;
            }
            if (InArc(Hz, Cx, Dx)) {
                const int32_t n = nearer(Dx, Hz, B);
                if (!have || std::abs(S16(n - B)) < std::abs(S16(pick - B))) {
                    pick = n;
                    have = true;
                }
            }
        } else if (InArc(Hz, Cx, Dx)) {
            // The overlap begins at Hz and runs to whichever arc ends first: Gz if it is on the x
            // arc, else Dx.
            pick = nearer(InArc(Gz, Cx, Dx) ? Gz : Dx, Hz, B);
            have = true;
        }
        if (have) {
            turnTo(pick);
            limitRoot();
        } else {
            corner();
        }
    }
    return finish();
}

// ---- Ball points ----

int32_t PkbActionSystem::GetBallStartPoint(PkbScheduleGroup* out, const PkbScheduleGroup* entry,
                                           const float* time, const PkbSnapshot& snapshot) const {
    if (out == nullptr)
        return 0;
    // Both pointers are needed to continue a scheduled point; if either is null the ball starts at
    // the restart spot with time 0.
    if (entry != nullptr && time != nullptr) {
        *out = *entry;
        // Time already elapsed comes off, and an overdue point is due at once rather than at a
        // negative time.
        out->time = std::max(entry->time - *time, 0.0f);
    } else {
        const float* spot = snapshot.restart.spot;
        *out = {0.0f, {spot[0], spot[1], spot[2]}, 0, 255};
    }
    out->position[1] = std::max(out->position[1], PitchValue(18));
    return 1;
}

// The path is partly input: unless the choice has its first role set, path[0] is kept from the
// caller and must be filled beforehand. A dead ball code of 0..13 then ends the path at the
// outcome's ball, due after the first step time; otherwise the ball stays where path[0] has it.
int32_t PkbActionSystem::GetBallPath(PkbScheduleGroup path[2], const PkbSnapshot& snapshot,
                                     const PkbActionChoice& choice) const {
    if (path == nullptr)
        return 0;
    if (choice.roleFlags[0] != 0) {
        path[0] = choice.schedule[0].first;
        path[1] = choice.schedule[0].second;
    } else if (snapshot.deadBall.code >= 0 && snapshot.deadBall.code <= 13) {
        const float* p = snapshot.outcome.ball.position;
        path[1] = {snapshot.stepTimes[0], {p[0], p[1], p[2]}, snapshot.outcome.ball.facing, 255};
    } else {
        path[1] = path[0];
    }
    const float radius = PitchValue(18);
    path[0].position[1] = std::max(path[0].position[1], radius);
    path[1].position[1] = std::max(path[1].position[1], radius);
    return 1;
}

// Puts up to two points on the line from the target towards `from`: the far one at (a + b) * c and
// the near one at b * c. With the target at the origin, `from` at z = 10, a = 3, b = 2 and c = 1
// they lie at z = 5 and z = 2.
int32_t PkbActionSystem::ComputeApproachPoints(ApproachPoints* out, int32_t* reached,
                                               const float from[3], int32_t facing,
                                               const float target[3], const float lookAt[3],
                                               float value, float a, float b, float c,
                                               bool useLookAt) {
    if (out == nullptr || reached == nullptr || from == nullptr || target == nullptr ||
        (useLookAt && lookAt == nullptr))
        return 0;
    const float dx = from[0] - target[0], dz = from[2] - target[2];
    const float dist = std::sqrt(dx * dx + dz * dz);
    out->value = value;
    // The point at distance d from the target towards `from`, and whether `from` is closer.
    auto place = [&](float point[3], int32_t* pointFacing, float d) {
        // If `from` is already closer, it is used as the point, so there is no walking backwards.
        // The second test also avoids dividing by a zero distance.
        const bool inside = dist <= d || !(dist > 0.0f);
        if (inside) {
            point[0] = from[0];
            point[2] = from[2];
        } else {
            point[0] = target[0] + dx / dist * d;
            point[2] = target[2] + dz / dist * d;
        }
        point[1] = 0.0f;
        *pointFacing = useLookAt ? AngleOf(lookAt[0] - point[0], lookAt[2] - point[2]) : facing;
        return inside;
    };
    *reached = place(out->far, &out->farFacing, (a + b) * c) ? 1 : 0;
    // Without a positive b the near point and `first` keep what the caller stored in them.
    // `reached` refers to the far point alone.
    if (b > 0.0f) {
        out->first = 0;
        place(out->near, &out->nearFacing, b * c);
    }
    return 1;
}

// Accepts the window when the exit is far enough from the ball start compared with the kick point.
// Both output points are written only on success.
int32_t PkbActionSystem::CheckKickWindow(float entryOut[3], float exitOut[3], const float entry[3],
                                         const float exit[3], const PkbActionState& state,
                                         const PkbSnapshot& snapshot) const {
    if (entryOut == nullptr || exitOut == nullptr || entry == nullptr || exit == nullptr)
        return 0;
    const int32_t kind = state.tail.actionKind;
    const PkbActionKindRow* row = PkbActionKindTable::Row(kind);
    // Motion 0 in the kind table means none and is turned into -1, which skips the motion lookup
    // and leaves the kick point at the outcome's ball.
    const int32_t motion = (row != nullptr && row->motion != 0) ? row->motion : -1;
    int32_t variant = ChooseMotionVariant(motion, 0);
    if (variant < 0 || variant > 3)
        variant = 1;
    float p[3] = {snapshot.outcome.ball.position[0], snapshot.outcome.ball.position[1],
                  snapshot.outcome.ball.position[2]};
    if (motion >= 0) {
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, motion, variant);
        int32_t f = 0;
        RoleStartPlacement(p, &f, snapshot.outcome.ball, info, 0);
    }
    const auto* ball = dynamic_cast<const PkbComponent9*>(GetComponent(PkbComponent9::kId));
    // Without the component the factor is 0, and then any exit passes the ratio test as long as
    // the kick point is off the ball start.
    const float m = ball != nullptr ? ball->GetKickFactor(state.params.kickKind) : 0.0f;
    const float* s = state.ballStart;
    // Length and unit direction from the ball start in the ground plane; a point on the start
    // gives a zero direction instead of a division by zero.
    auto flat = [s](const float q[3], float* ux, float* uz) {
        const float x = q[0] - s[0], z = q[2] - s[2];
        const float len = std::sqrt(x * x + z * z);
        *ux = len > 0.0f ? x / len : 0.0f;
        *uz = len > 0.0f ? z / len : 0.0f;
        return len;
    };
    float ux = 0, uz = 0;
    const float K = flat(p, &ux, &uz);
    float ex = 0, ez = 0, xx = 0, xz = 0;
    const float r = flat(entry, &ex, &ez);
    const float v = flat(exit, &xx, &xz);
    // K is checked first because it divides. With K = 2 and a factor of 1.5 an exit at distance
    // 2.5 fails with 1.25, while one at 3 just passes.
    if (!(K > 0.0f) || v / K < m)
        return 0;
    // Direction times length leads back to the entry point, now flattened to y = 0; the exit is
    // treated alike.
    entryOut[0] = s[0] + ex * r;
    entryOut[1] = 0.0f;
    entryOut[2] = s[2] + ez * r;
    exitOut[0] = s[0] + xx * v;
    exitOut[1] = 0.0f;
    exitOut[2] = s[2] + xz * v;
    return 1;
}
