/*
 * Moves the match ball by replaying timed entries from a short queue in the ball's record.
 * PostEntry adds entries; Update steps the ball to each entry's time, lets Apply change its
 * motion, then steps on to the present. A kick runs through ApplyKick, where CurveVector and a
 * solver pick a launch velocity that StepPhysics integrates frame by frame, asking HitNet about
 * the goals. The solvers invert the order of additions in StepPhysics, so the two must change
 * together. Lasting state, including the time last reached, is in PkbBallRecord.
 */
#include "standard/pkb/PkbBallMotion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/model/PkbCommandQueue.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPitch.h"

namespace {

PkbVec3 Load(const float* f) {
    return {f[0], f[1], f[2]};
}
void Store(float* f, const PkbVec3& v) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
PkbVec3 Add(const PkbVec3& a, const PkbVec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
PkbVec3 Sub(const PkbVec3& a, const PkbVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
PkbVec3 Scale(const PkbVec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Flat(const PkbVec3& a, const PkbVec3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}
// Copies the floats' bit patterns, so nothing is rounded on the way through the queue; GetVec is
// the exact reverse.
void PutWords(int32_t* words, const PkbVec3& v) {
    std::memcpy(words, static_cast<const void*>(&v), sizeof v);
}
PkbVec3 GetVec(const int32_t* words) {
    PkbVec3 v;
    std::memcpy(static_cast<void*>(&v), words, sizeof v);
    return v;
}

// For these kinds Update moves ballTime to the entry's time first, so the ball steps zero frames.
// Before a kick the ball must fly up to the kick's frame, since it is struck from wherever it then
// is.
bool Resyncs(int32_t kind) {
    return kind != PkbBallEntry::kKick;
}
bool Replaces(int32_t kind) {
    return kind == PkbBallEntry::kPlace || kind == PkbBallEntry::kRollTo;
}

// 2-D segment intersection of p0-p1 with q0-q1 in (u, v); touching counts, parallel misses.
bool Cross2(float p0u, float p0v, float p1u, float p1v, float q0u, float q0v, float q1u, float q1v,
            float* outU, float* outV) {
    const float ru = p1u - p0u;
    const float rv = p1v - p0v;
    const float su = q1u - q0u;
    const float sv = q1v - q0v;
    // A positive product means both ends of one segment lie on the same side of the other's line,
    // hence no crossing; an end on the line gives 0 and passes. For p (0,0)-(2,0) and q
    // (1,-1)-(1,1), a0 and a1 are -2 and 2, b0 and b1 are 2 and -2, t is 2/4 and the point (1,0).
    const float a0 = ru * (q0v - p0v) - rv * (q0u - p0u);
    const float a1 = ru * (q1v - p0v) - rv * (q1u - p0u);
    const float b0 = su * (p0v - q0v) - sv * (p0u - q0u);
    const float b1 = su * (p1v - q0v) - sv * (p1u - q0u);
    if (a0 * a1 > 0.0f || b0 * b1 > 0.0f) {
        return false;
    }
    const float den = ru * sv - rv * su;
    if (den == 0.0f) {
        return false;
    }
    const float t = ((q0u - p0u) * sv - (q0v - p0v) * su) / den;
    *outU = p0u + ru * t;
    *outV = p0v + rv * t;
    return true;
}

// Steps from b toward the hit by the horizontal distance less the radius: with 1.0 to go along x
// and radius 0.15 the ball stops at 0.85. A hit nearer than the radius makes the factor negative
// and puts the ball behind b.
PkbVec3 PullBack(const PkbVec3& b, const PkbVec3& hit, float radius) {
    const PkbVec3 d = Sub(hit, b);
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(len > 0.0f)) {
        return b;
    }
    return Add(b, Scale(d, (Flat(b, hit) - radius) / len));
}

}  // namespace

PkbBallEntry PkbBallEntry::Place(int32_t time, const PkbVec3& position) {
    PkbBallEntry e{time, -1, 0, 0, kPlace, {}};
    PutWords(e.payload, position);
    return e;
}

// Payload words: 0 side, 1 slot, 2 action kind, 3 flight frames as float bits, 4-6 target, 7 curve
// roll. Apply reads them back by the same numbers.
PkbBallEntry PkbBallEntry::Kick(int32_t time, int32_t serial, int32_t line, int32_t side,
                                int32_t slot, int32_t actionKind, float flightFrames,
                                const PkbVec3& target, int32_t curveRoll) {
    PkbBallEntry e{time, serial, 0, line, kKick, {}};
    e.payload[0] = side;
    e.payload[1] = slot;
    e.payload[2] = actionKind & 0xff;
    e.payload[3] = PkbFloatWord(flightFrames);
    PutWords(&e.payload[4], target);
    e.payload[7] = curveRoll;
    return e;
}

PkbBallEntry PkbBallEntry::SetState(int32_t time, const PkbVec3& velocity,
                                    const PkbVec3& acceleration, const PkbVec3& position) {
    PkbBallEntry e{time, -1, 0, 0, kSetState, {}};
    PutWords(&e.payload[0], velocity);
    PutWords(&e.payload[3], acceleration);
    PutWords(&e.payload[6], position);
    return e;
}

PkbBallEntry PkbBallEntry::SetMotion(int32_t time, const PkbVec3& velocity,
                                     const PkbVec3& acceleration) {
    PkbBallEntry e{time, -1, 0, 0, kSetMotion, {}};
    PutWords(&e.payload[0], velocity);
    PutWords(&e.payload[3], acceleration);
    return e;
}

PkbBallEntry PkbBallEntry::RollTo(int32_t time, const PkbVec3& position, const PkbVec3& destination,
                                  float frames) {
    PkbBallEntry e{time, -1, 0, 0, kRollTo, {}};
    PutWords(&e.payload[0], position);
    PutWords(&e.payload[3], destination);
    e.payload[6] = PkbFloatWord(frames);
    return e;
}

PkbBallPitch PkbBallPitch::Of(const PkbPitch& pitch) {
    PkbBallPitch p;
    if (pitch.GetRecord() == nullptr) {
        return p;
    }
    p.radius = pitch.Value(18);
    p.gravity = pitch.Value(19);
    p.crossbar = pitch.Value(11);
    p.length = pitch.GetLength();
    p.fieldMin = pitch.pitchMin;
    p.fieldMax = pitch.pitchMax;
    for (int32_t i = 0; i < 2; ++i) {
        p.mouth[0][i] = pitch.postsNeg[i];
        p.mouth[1][i] = pitch.postsPos[i];
        p.back[0][i] = pitch.netNeg[i];
        p.back[1][i] = pitch.netPos[i];
    }
    return p;
}

void PkbBallMotion::PostEntry(PkbBall& ball, const PkbBallEntry& entry) {
    PkbBallRecord* r = ball.GetRecord();
    if (r == nullptr || entry.kind < 0 || entry.kind > 4) {
        return;
    }
    int32_t words[PkbBallRecord::kCommandWords];
    std::memcpy(words, &entry, sizeof words);
    PkbQueuePost(ball, r->commands, r->commandCount, words, Replaces(entry.kind));
}

void PkbBallMotion::Place(PkbBall& ball, int32_t time, const PkbVec3& position) {
    PkbBallRecord* r = ball.GetRecord();
    if (r == nullptr) {
        return;
    }
    ball.Init({time, {position.x, position.y, position.z}});
    // A restart puts the ball at rest: a kick's curve left behind would bend the next roll.
    Store(r->acceleration, {});
}

void PkbBallMotion::Update(int32_t viewMode, int32_t now) {
    (void)viewMode;
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr) {
        return;
    }
    const PkbSituationRecord* s = core->GetSituation()->GetRecord();
    // -1 means the situation is unknown; the other Update then keeps the ball's current mode.
    const int32_t mode = s != nullptr ? s->slotPairs[0][0] : -1;
    Update(*core->GetBall(), PkbBallPitch::Of(*core->GetPitch()), mode, now);
}

void PkbBallMotion::Update(PkbBall& ball, const PkbBallPitch& pitch, int32_t mode, int32_t now) {
    PkbBallRecord* r = ball.GetRecord();
    if (r == nullptr) {
        return;
    }
    if (mode >= 0 && mode != r->ballMode) {
        if (mode == 1) {
            Store(r->velocity, {});
            Store(r->acceleration, {});
            r->spinRate = 0;
        }
        r->framesSinceKick = 0.0f;
    }
    if (mode >= 0) {
        r->ballMode = mode;
    }
    // Each pass handles one entry; the first that finds the queue empty carries the ball to now
    // and ends the loop. If four entries use up the passes, the next call makes up the remaining
    // frames from ballTime. Entry times are not compared with now, so entries are to be posted
    // once due.
    for (int32_t pass = 0; pass < 4; ++pass) {
        const bool has = r->commandCount > 0;
        PkbBallEntry entry{};
        if (has) {
            std::memcpy(&entry, r->commands[0], sizeof entry);
            if (entry.kind < 0 || entry.kind > 4) {
                ball.RemoveCommand(0);
                continue;
            }
            if (Resyncs(entry.kind)) {
                r->ballTime = entry.time;
            }
        }
        const int32_t target = has ? entry.time : now;
        // Negative for a late kick, and both steppers then do nothing. With ballTime 120 and a
        // kick at 117, ballTime drops back to 117, the kick leaves from the ball's present
        // position, and the next pass flies it 3 frames to reach a now of 120.
        const int32_t frames = target - r->ballTime;
        if (r->ballMode != 0) {
            StepLinear(*r, frames);
        } else {
            StepPhysics(*r, pitch, frames);
        }
        r->ballTime = target;
        if (!has) {
            break;
        }
        Apply(ball, pitch, entry);
        ball.RemoveCommand(0);
    }
    ball.ClearCommands();
}

void PkbBallMotion::Apply(PkbBall& ball, const PkbBallPitch& pitch, const PkbBallEntry& e) {
    PkbBallRecord& r = *ball.GetRecord();
    switch (e.kind) {
        case PkbBallEntry::kPlace:
            Store(r.position, GetVec(e.payload));
            Store(r.velocity, {});
            Store(r.acceleration, {});
            r.spinRate = 0;
            break;
        case PkbBallEntry::kKick: {
            const int32_t side = e.payload[0];
            const int32_t slot = e.payload[1];
            if (side < 0 || side > 1 || slot < 0 || slot > 10) {
                return;
            }
            auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
            // Looked up when the kick is applied: if the timeline does not hold its play, the kick
            // is dropped and the ball keeps its course.
            if (timeline == nullptr || timeline->FindBySerial(e.serial, e.line) == nullptr) {
                return;
            }
            PkbKickDecision decision{};
            decision.actionKind = static_cast<uint8_t>(e.payload[2]);
            decision.side = side;
            decision.slot = slot;
            decision.flightFrames = PkbWordFloat(&e.payload[3]);
            std::memcpy(decision.target, &e.payload[4], sizeof decision.target);
            decision.curveRoll = e.payload[7];
            PkbKickRequest request{};
            if (auto* builder = dynamic_cast<PkbKickBuilder*>(GetComponent(PkbKickBuilder::kId))) {
                builder->Build(decision, request);
            }
            PkbBallKick kick{};
            kick.side = side;
            kick.slot = slot;
            kick.actionKind = decision.actionKind;
            kick.target = Load(decision.target);
            kick.flightFrames = decision.flightFrames;
            kick.curveRoll = decision.curveRoll;
            ApplyKick(r, pitch, kick);
            break;
        }
        // Spin and axis are left alone here and in kSetMotion, so a turning ball keeps turning.
        case PkbBallEntry::kSetState:
            std::memcpy(r.velocity, &e.payload[0], sizeof r.velocity);
            std::memcpy(r.acceleration, &e.payload[3], sizeof r.acceleration);
            std::memcpy(r.position, &e.payload[6], sizeof r.position);
            break;
        case PkbBallEntry::kSetMotion:
            std::memcpy(r.velocity, &e.payload[0], sizeof r.velocity);
            std::memcpy(r.acceleration, &e.payload[3], sizeof r.acceleration);
            break;
        case PkbBallEntry::kRollTo: {
            const PkbVec3 p = GetVec(&e.payload[0]);
            const PkbVec3 d = GetVec(&e.payload[3]);
            const float frames = PkbWordFloat(&e.payload[6]);
            // From the roll's own start, not from where the ball stood: a special action takes
            // the ball over mid-flight, and the roll must still end on its destination.
            const bool timed = frames != 0.0f;
            // 10 units in 20 frames give 0.5 a frame; a frame count of 0 leaves the ball at rest
            // at the roll's start.
            Store(r.velocity,
                  {timed ? (d.x - p.x) / frames : 0.0f, 0.0f, timed ? (d.z - p.z) / frames : 0.0f});
            Store(r.position, p);
            break;
        }
        default:
            break;
    }
}

void PkbBallMotion::StepLinear(PkbBallRecord& r, int32_t frames) {
    PkbVec3 p = Load(r.position);
    const PkbVec3 v = Load(r.velocity);
    for (int32_t k = 0; k < frames; ++k) {
        p = Add(p, v);
    }
    Store(r.position, p);
}

// Each frame moves the ball by its old velocity and changes the velocity afterwards, so in free
// flight t frames cover v*t + (a+g)*t*(t-1)/2, for t = 3 that is 3v + 3(a+g). SolveStraight relies
// on this sum, so the order must stay.
void PkbBallMotion::StepPhysics(PkbBallRecord& r, const PkbBallPitch& pitch, int32_t frames) {
    if (frames <= 0) {
        return;
    }
    PkbVec3 p = Load(r.position);
    PkbVec3 v = Load(r.velocity);
    PkbVec3 a = Load(r.acceleration);
    const float g = pitch.gravity;
    for (int32_t k = 0; k < frames; ++k) {
        PkbVec3 q = Add(p, v);
        bool ground = false;
        if (q.y < pitch.radius) {
            q.y = pitch.radius;
            ground = true;
        }
        PkbVec3 w = Add(v, a);
        bool rolls = false;
        if (ground) {
            const float rebound = kBounce * w.y;
            // kBounce is negative, so a fall turns into a rise. If one frame of gravity would use
            // up that rise the ball rolls: with gravity -0.0144 a fall of 0.02 rebounds at 0.012
            // and rolls, one of 0.1 rebounds at 0.06 and bounces.
            rolls = g + rebound + a.y <= 0.0f;
            if (rolls) {
                w.y = 0.0f;
                if (!(std::sqrt(w.x * w.x + w.z * w.z) > 0.0f)) {
                    w.x = 0.0f;
                    w.z = 0.0f;
                }
            } else {
                w.y = rebound;
            }
        }
        // After a rolling frame the ball is at exactly the radius, not below it, so the next frame
        // adds gravity and the one after rolls again. With no vertical curve the height stays at
        // the radius throughout.
        if (!rolls) {
            w.y += g;
        }
        const NetHit hit = HitNet(pitch, p, q);
        if (hit.netClass != 0) {
            // Factors for back, side and roof, in that order. The negative one reverses the speed
            // across the net: the back returns 3% of vz, a side 10% of vx, the roof 30% of vy.
            static constexpr PkbVec3 kDamp[3] = {
                {0.3f, 0.3f, -0.03f}, {-0.1f, 0.3f, 0.3f}, {0.7f, -0.3f, 0.7f}};
            const PkbVec3& d = kDamp[hit.netClass - 1];
            w = {w.x * d.x, w.y * d.y, w.z * d.z};
            q = hit.contact;
            a = {};
        }
        p = q;
        v = w;
        r.framesSinceKick += 1.0f;
    }
    Store(r.position, p);
    Store(r.velocity, v);
    Store(r.acceleration, a);
    PkbVec3 axis = Load(r.axis);
    const float sq = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    axis = sq <= 0.0025f ? PkbVec3{1.0f, 0.0f, 0.0f} : Scale(axis, 1.0f / std::sqrt(sq));
    Store(r.axis, axis);
    PkbMatrix3 turn;
    // The axis is constant over the step, so one turn covers all its frames; the 64-bit product
    // avoids signed overflow after a long gap.
    PkbAxisRotation(&turn, &axis, static_cast<int32_t>(static_cast<int64_t>(r.spinRate) * frames));
    PkbMatrix3 m;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int32_t k = 0; k < 3; ++k) {
                sum += turn.m[i * 3 + k] * r.orientation[k][j];
            }
            m.m[i * 3 + j] = sum;
        }
    }
    PkbMatrix3 n;
    PkbNormalizeRows(&n, &m);
    std::memcpy(r.orientation, n.m, sizeof r.orientation);
}

PkbBallMotion::NetHit PkbBallMotion::HitNet(const PkbBallPitch& pitch, const PkbVec3& b,
                                            const PkbVec3& c) {
    NetHit none{0, c, false};
    // Only the end of the step counts here: a ball that finishes inside the field hits no net,
    // whatever it passed on the way.
    if (c.x >= pitch.fieldMin.x && c.x <= pitch.fieldMax.x && c.z >= pitch.fieldMin.z &&
        c.z <= pitch.fieldMax.z) {
        return none;
    }
    if (b.y > pitch.crossbar && c.y > pitch.crossbar) {
        return none;
    }
    struct Candidate {
        bool hit = false;
        // Distance cut to a whole number, so hits at 0.4 and 0.9 are equal and the lower test
        // index wins.
        int32_t key = 0;
        PkbVec3 point{};
    };
    Candidate cands[8];
    auto ground = [&](int32_t test, const PkbVec3& q0, const PkbVec3& q1) {
        float u, v;
        if (Cross2(b.x, b.z, c.x, c.z, q0.x, q0.z, q1.x, q1.z, &u, &v)) {
            const PkbVec3 h{u, b.y, v};
            cands[test] = {true, static_cast<int32_t>(Flat(b, h)), h};
        }
    };
    PkbVec3 roofXY[2]{}, roofYZ[2]{};
    for (int32_t goal = 0; goal < 2; ++goal) {
        const PkbVec3& A = pitch.mouth[goal][0];
        const PkbVec3& B = pitch.mouth[goal][1];
        const PkbVec3& C = pitch.back[goal][0];
        const PkbVec3& D = pitch.back[goal][1];
        ground(goal * 3, C, D);
        ground(goal * 3 + 1, A, C);
        ground(goal * 3 + 2, B, D);
        // The roof at crossbar height: across C-D seen in x-y, along A-C seen in y-z.
        const float h = pitch.crossbar;
        float x, y, y2, z;
        // Both side views must cross the roof line. Each yields two coordinates and borrows the
        // third from b; the contact is put together from the two further down.
        if (Cross2(b.x, b.y, c.x, c.y, C.x, h, D.x, h, &x, &y) &&
            Cross2(b.z, b.y, c.z, c.y, A.z, h, C.z, h, &z, &y2)) {
            roofXY[goal] = {x, y, b.z};
            roofYZ[goal] = {b.x, y2, z};
            cands[6 + goal] = {true, static_cast<int32_t>(Flat(b, roofXY[goal])), roofXY[goal]};
        }
    }
    int32_t best = -1;
    for (int32_t i = 0; i < 8; ++i) {
        if (cands[i].hit && (best < 0 || cands[i].key < cands[best].key)) {
            best = i;
        }
    }
    if (best < 0) {
        return none;
    }
    // Tests 0 and 3 are the back nets, 1, 2, 4 and 5 the sides, 6 and 7 the roofs.
    NetHit out{best < 6 ? (best % 3 == 0 ? 1 : 2) : 3, {}, c.y < b.y};
    if (best < 6) {
        out.contact = PullBack(b, cands[best].point, pitch.radius);
    } else {
        // Goal 0's roof when both roofs were crossed.
        const int32_t goal = cands[6].hit ? 0 : 1;
        const PkbVec3 xy = PullBack(b, roofXY[goal], pitch.radius);
        const PkbVec3 yz = PullBack(b, roofYZ[goal], pitch.radius);
        out.contact = {xy.x, xy.y, yz.z};
    }
    return out;
}

// Returns the acceleration the kick adds each frame. The kind's curve is relative to the flight
// line and is turned into pitch axes at the end. No random draw is made: the roll comes with the
// kick, so the same inputs bend the same way again.
PkbVec3 PkbBallMotion::CurveVector(const PkbBallPitch& pitch, int32_t kind, int32_t side,
                                   int32_t curveRoll, const PkbVec3& start, const PkbVec3& target,
                                   float frames) {
    PkbKickVec spin{0.0f, 0.0f, 0.0f};
    if (!PkbKickKind::CurveVector(&spin, kind, {start.x, start.y, start.z},
                                  {target.x, target.y, target.z}, frames)) {
        spin = {0.0f, 0.0f, 0.0f};
    }
    // Side 1 is mirrored so the tests below need just one direction of play; the result is
    // mirrored back on return.
    const float m = side == 1 ? -1.0f : 1.0f;
    const PkbVec3 s{start.x * m, start.y, start.z * m};
    const PkbVec3 t{target.x * m, target.y, target.z * m};
    float cx = spin.x;
    const float cz = spin.z;
    // For a roll of zero or more the kind's value acts as a percentage: at 30, remainders 0 to 30
    // keep the sideways curve and 31 to 99 lose it.
    if (PkbKickKind::GetValueG(kind) < curveRoll % 100) {
        cx = 0.0f;
    }
    if (s.z > 0.45f * pitch.length && (s.x <= t.x ? cx < 0.0f : cx > 0.0f)) {
        cx = 0.0f;
    }
    const float dx = t.x - s.x;
    const float dz = t.z - s.z;
    const float v = std::sqrt(cx * cx + cz * cz);
    const float w = std::sqrt(dx * dx + dz * dz);
    // Without a horizontal curve or a horizontal distance there is nothing to turn, and the
    // divisions below would be by zero.
    if (v * w == 0.0f) {
        return {0.0f, spin.y, 0.0f};
    }
    // For a kick of 10 straight along z, cx 0.01 and cz 0 give x = -0.01 and z = 0: cx acts across
    // the flight, cz along it.
    const float x = v * (dx * cz - dz * cx) / (v * w);
    const float z = v * (dx * cx + dz * cz) / (v * w);
    return {x * m, spin.y, z * m};
}

// The share of the flight SolveLob uses for its vertical speed. Past 35 it is 0.5 up to distance
// 70 and then shrinks, to 0.35 at 100, so longer kicks come down sooner in their flight.
float PkbBallMotion::LiftRatio(int32_t kind, float distance) {
    if (distance <= 35.0f) {
        return PkbKickKind::GetPercentF(kind);
    }
    return std::min(35.0f / distance, 0.5f);
}

// Inverts the sum made by StepPhysics. With termFrames equal to t the ball meets the target at
// frame t: for equal heights, no curve, t = 21 and gravity -0.0144, k is 10 and the vertical speed
// 0.144. A larger termFrames launches higher, a smaller one flatter. t must not be 0.
PkbVec3 PkbBallMotion::SolveStraight(const PkbVec3& start, const PkbVec3& target, float t,
                                     const PkbVec3& curve, float gravity, float termFrames) {
    const float k = (termFrames - 1.0f) / 2.0f;
    return {(target.x - start.x) / t - curve.x * k,
            (target.y - start.y) / t - (curve.y + gravity) * k,
            (target.z - start.z) / t - curve.z * k};
}

// Counts at least 9 frames of gravity, so a short kick is lifted: at t = 5, k is 4 instead of 2.
PkbVec3 PkbBallMotion::SolveLow(const PkbVec3& start, const PkbVec3& target, float t,
                                const PkbVec3& curve, float gravity) {
    return SolveStraight(start, target, t, curve, gravity, std::max(t, 9.0f));
}

// Horizontal speed fits the full flight, vertical speed a part of it. With t = 40 and lift 0.5 a
// level kick without curve is back at its starting height at frame 20 and covers the rest
// bouncing; the floor of 12 gives short lobs some height.
PkbVec3 PkbBallMotion::SolveLob(const PkbVec3& start, const PkbVec3& target, float t,
                                const PkbVec3& curve, float gravity, float lift) {
    PkbVec3 v = SolveStraight(start, target, t, curve, gravity, t);
    v.y = SolveStraight(start, target, t, curve, gravity, std::max(lift * t, 12.0f)).y;
    return v;
}

// Looks for a launch that lands once and rebounds to the target. From resting height with t = 33
// and gravity -0.0144, vy is 0.144: the first arc takes 20 frames, the rebound at 0.6 of the speed
// 12, together t - 1. On failure out is left untouched.
bool PkbBallMotion::SolveBounce(PkbVec3* out, const PkbVec3& start, const PkbVec3& target, float t,
                                float gravity, float radius) {
    const float e = kBounce;
    const float g = gravity;
    const float c = start.y - radius;
    const float q = g * (t - 1.0f);
    const float D =
        q * q + 4.0f * e * (e - 1.0f) * g *
                    (g * (t - 1.0f) * (t - 1.0f) - 2.0f * c + 8.0f * e * c - 8.0f * e * e * c);
    if (!(D > 0.0f)) {
        return false;
    }
    const float roots[2] = {q + std::sqrt(D), q - std::sqrt(D)};
    for (const float root : roots) {
        const float vy = root / (4.0f * e * (e - 1.0f));
        const float under = vy * vy + 2.0f * g * c;
        if (!(under > 0.0f)) {
            continue;
        }
        const float T1 = (std::sqrt(under) - vy) / g;
        const float T2 = (-vy - std::sqrt(under)) / g;
        const bool inside = (T1 >= 0.0f && T1 <= t) || (T2 >= 0.0f && T2 <= t);
        const bool low = 0.5f * g * T1 * T1 + T1 * vy < 0.5f && 0.5f * g * T2 * T2 + T2 * vy < 0.5f;
        if (inside && vy > 0.0f && low) {
            *out = {(target.x - start.x) / t, vy, (target.z - start.z) / t};
            return true;
        }
    }
    return false;
}

void PkbBallMotion::ApplyKick(PkbBallRecord& r, const PkbBallPitch& pitch, PkbBallKick kick) {
    kick.start = Load(r.position);
    // Keeps t away from 0, by which the solvers divide.
    kick.flightFrames = std::max(kick.flightFrames, PkbKickBuilder::kMinFlightFrames);
    const int32_t kind = kick.actionKind;
    const float t = kick.flightFrames;
    PkbVec3 curve = CurveVector(pitch, kind, kick.side, kick.curveRoll, kick.start, kick.target, t);
    kick.lift = LiftRatio(kind, Flat(kick.start, kick.target));
    const int32_t solver = PkbKickKind::GetCountC(kind);
    // SolveBounce aims in a straight line, so no sideways curve may act during the flight; the lob
    // that replaces a failed bounce goes without it too.
    if (solver == 2) {
        curve.x = 0.0f;
        curve.z = 0.0f;
    }
    PkbVec3 v{};
    switch (solver) {
        case 0:
            v = SolveStraight(kick.start, kick.target, t, curve, pitch.gravity, t);
            break;
        case 2:
            if (SolveBounce(&v, kick.start, kick.target, t, pitch.gravity, pitch.radius)) {
                break;
            }
            v = SolveLob(kick.start, kick.target, t, curve, pitch.gravity, kick.lift);
            break;
        case 3:
            v = SolveLob(kick.start, kick.target, t, curve, pitch.gravity, kick.lift);
            break;
        default:
            v = SolveLow(kick.start, kick.target, t, curve, pitch.gravity);
            break;
    }
    // Horizontal and at right angles to the flight: a kick along z turns about the x axis. One
    // slower than 0.05 a frame horizontally spins about the upright axis.
    PkbVec3 axis{v.z, 0.0f, -v.x};
    const float sq = axis.x * axis.x + axis.z * axis.z;
    axis = sq <= 0.0025f ? PkbVec3{0.0f, 1.0f, 0.0f} : Scale(axis, 1.0f / std::sqrt(sq));
    kick.velocity = v;
    kick.acceleration = curve;
    kick.axis = axis;
    kick.spinRate = kKickSpin;
    Store(r.position, kick.start);
    Store(r.velocity, v);
    Store(r.acceleration, curve);
    Store(r.axis, axis);
    r.spinRate = kKickSpin;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            r.orientation[i][j] = i == j ? 1.0f : 0.0f;
        }
    }
    // Must follow the assignments above, as the whole struct is copied, results included; the
    // header's static_assert makes sure it fits.
    std::memcpy(r.ballBlock, static_cast<const void*>(&kick), sizeof kick);
    r.framesSinceKick = 0.0f;
}
