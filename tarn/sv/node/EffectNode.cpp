/*
 * Animates effect elements from parameter cells held in guest memory. Key-framed and random-draw
 * nodes read their first values when constructed or started, and most start methods turn the time
 * already elapsed into an initial state, so a node that starts late joins mid-motion. After that
 * OnUpdate advances the node's own state and OnUpdateCommon applies it to the owner's matrix,
 * colour or texture coordinates; the billboard writes the matrix in OnUpdate itself. The kRunning
 * and kFailed flags gate this: applying needs the first set and the second clear. A table at the
 * end maps type numbers to factories.
 */
#include "tarn/sv/node/EffectNode.h"

#include "tarn/sv/node/EffectNodeParticles.h"
#include "tarn/sv/node/EffectNodeScreenQuad.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/sv/object/SvCamera.h"

namespace {

// A full turn is 65536 units, so this is 65536 / 360: 90 degrees give 16384.
constexpr float kDegreesToUnits = 182.04445f;
// Keys one update may walk through: beyond it the keys are too short for the time given.
constexpr int32_t kMaxKeyWalk = 65536;

// The 32-bit word at a guest address (0 outside guest memory).
uint32_t guestWord(uint32_t address) {
    // Key lists come from node data, so a bad address yields 0 here and later reads as an empty
    // list instead of faulting on the host.
    if (address == 0 || !guest::isValid(address, 4))
        return 0;
    uint32_t v;
    // Copied bytewise because the address need not be aligned for a direct 32-bit read.
    std::memcpy(&v, guest::toHost(address), 4);
    return v;
}

// A missing definition or a negative start counts as 0, so a start can delay a node but not move
// it ahead.
float startOf(const FrNodeDef* d) {
    return d && d->start > 0.0f ? d->start : 0.0f;
}

}  // namespace

// ---- Shared frame ----

int32_t EffectNodeBase::OnUpdateAfterEnd(SvMatrix*, float) {
    const int32_t hold = def && (def->flags & 0x2) ? 1 : 0;
    if (!hold)
        flags &= ~kRunning;
    return hold;
}

// With clock 10, element start 4 and definition start 1, mode 1 gives 10, mode 2 gives 6 and mode
// 3 gives 5. Any other mode falls back to the node's own time. The result is negative while the
// clock is still before the start.
float EffectNodeBase::timeBase(int32_t mode) const {
    const float second = entityBlock ? entityBlock->clock : 0.0f;
    switch (mode) {
        case 1:
            return second;
        case 2:
            return second - (elementDef ? elementDef->start : 0.0f);
        case 3:
            return second - (elementDef ? elementDef->start : 0.0f) - startOf(def);
        default:
            return time - startOf(def);
    }
}

FrEntity* EffectNodeBase::modelEntity() const {
    FrEntity* e = entityBlock ? entityBlock->entity : nullptr;
    return e && e->Model() ? e : nullptr;
}

int32_t EffectNodeBase::attachedNode() const {
    const FrEntityDef* d = entityBlock ? entityBlock->def : nullptr;
    FrEntity* e = modelEntity();
    if (!d || !e)
        return -1;
    if (d->byte58 == 0)
        return d->attachNode;
    return d->byte58 == 1 ? e->Model()->FindNodeIndex(uint32_t(d->attachNode)) : -1;
}

// Modes 0 and 1 derive the first index from the time cut to a whole number plus the element's
// spawn number, so the same pair repeats the same values while elements with different spawn
// numbers get different ones. Other modes leave the index alone, as random() does not use it for
// them.
void EffectNodeBase::beginDraw(int32_t mode) {
    randomMode_ = mode;
    const int32_t seed = elementBlock ? elementBlock->spawnNumber : 0;
    if (mode == 0)
        randomIndex_ = int32_t(timeBase(0)) + seed;
    else if (mode == 1)
        randomIndex_ = int32_t(entityBlock ? entityBlock->clock : 0.0f) + seed;
}

// In modes 0 and 1 each call uses up one index, so the order and number of calls decide which
// value gets which number; adding or swapping a call changes the look of an effect. With lo 2, hi
// 6 and r 0.25 the result is 3.
float EffectNodeBase::random(float lo, float hi) {
    float r;
    if (randomMode_ == 0 || randomMode_ == 1)
        r = FrRandomUnitAt(uint32_t(randomIndex_++));
    else
        r = SvRandFloat(1.0f);
    return lo + r * (hi - lo);
}

// ---- Key player ----

bool EffectKeyPlayer::Open(uint32_t listAddress) {
    // guestWord gives 0 for an address it cannot read, so a bad list ends with count 0. The keys
    // word is checked as well, since a count without keys would let Record follow a null address.
    list = listAddress;
    count = guestWord(listAddress);
    keys = guestWord(listAddress + 4);
    if (listAddress == 0 || keys == 0)
        count = 0;
    return count > 0;
}

// Goes through two levels: cell i of the key array holds an address, and the first word there is
// the address of the record. An index out of range gives 0.
uint32_t EffectKeyPlayer::Record(int32_t i) const {
    if (i < 0 || uint32_t(i) >= count)
        return 0;
    return FrCellWord(FrCellWord(keys, i), 0);
}

// Mode 0 is linear, mode 1 follows a quarter sine wave and the rest use a power curve. The ease
// flag picks the slow start, its absence the slow end. Halfway, mode 1 gives about 0.29 with the
// flag and 0.71 without; power 2 gives 0.25 and 0.75. The duration must not be 0, which callers
// check first.
float EffectKeyWeight(float e, float d, float p, int32_t m, int32_t f) {
    const float x = e / d;
    if (m == 0)
        return x;
    if (m == 1) {
        // A whole key spans 16384 units, a quarter turn, so the angle runs from 0 to pi/2 and the
        // weight from 0 to 1.
        const int32_t units = int32_t(x * 16384.0f);
        const float angle = float(units) * (2.0f * kSvPi / 65536.0f);
        return f ? 1.0f - std::cos(angle) : std::sin(angle);
    }
    return f ? std::pow(x, p) : 1.0f - std::pow((d - e) / d, p);
}

// ---- Scale and move keys ----

EffectNodeKeys::EffectNodeKeys(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                               const FrNodeDef* nd, Kind kind)
    : EffectNodeBase(ctx, ent, elem, nd), kind_(kind) {
    // The first load copies `to` into `from`, so scale nodes blend from 1 into their first key
    // while move nodes blend from 0.
    if (kind_ == Kind::Scale || kind_ == Kind::ScaleRandom)
        player_.to[0] = player_.to[1] = player_.to[2] = 1.0f;
    if (!player_.Open(cellWord(0))) {
        flags |= kFailed;
        return;
    }
    // The draw must be set up before load, which takes its random values from it.
    if (randomKeys())
        beginDraw(cellInt(1));
    load(0, false);
}

// A redraw rolls a new target and power for the key in progress but keeps `from`, the duration and
// the time left, so the key carries on from where it was. A normal load makes the old target the
// new starting value and restarts the time.
int32_t EffectNodeKeys::load(int32_t i, bool redraw) {
    EffectKeyPlayer& p = player_;
    const uint32_t r = p.Record(i);
    p.index = i;
    p.record = r;
    if (!redraw)
        for (int c = 0; c < 3; ++c)
            p.from[c] = p.to[c];
    if (!randomKeys()) {
        for (int c = 0; c < 3; ++c)
            p.to[c] = FrCellFloat(r, c);
        p.mode = int32_t(FrCellWord(r, 3));
        p.duration = FrCellFloat(r, 4);
        p.power = FrCellFloat(r, 5);
        p.ease = int32_t(FrCellWord(r, 6));
        p.cont = int32_t(FrCellWord(r, 7));
    } else {
        // With cell 3 set, y and z copy x, and only one random number is used for the three axes
        // instead of three.
        const bool uniform = kind_ == Kind::ScaleRandom && cellWord(3) != 0;
        for (int c = 0; c < 3; ++c)
            p.to[c] = uniform && c > 0 ? p.to[0]
                                       : random(FrCellFloat(r, 2 * c), FrCellFloat(r, 2 * c + 1));
        // Random records store low and high bounds as pairs, so their mode, ease and continue
        // cells lie further on than in plain records.
        p.mode = int32_t(FrCellWord(r, 6));
        if (!redraw)
            p.duration = random(FrCellFloat(r, 7), FrCellFloat(r, 8));
        p.power = random(FrCellFloat(r, 9), FrCellFloat(r, 10));
        p.ease = int32_t(FrCellWord(r, 11));
        p.cont = int32_t(FrCellWord(r, 12));
    }
    if (redraw)
        return 1;
    p.remaining = p.duration;
    // Random keys go by the upper bound of the duration, the same cell OnStart adds up, not by the
    // value drawn.
    const bool zero = randomKeys() ? FrCellFloat(r, 8) == 0.0f : p.duration == 0.0f;
    if (zero) {
        for (int c = 0; c < 3; ++c)
            p.output[c] = p.to[c];
        return 0;
    }
    return 1;
}

int32_t EffectNodeKeys::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    EffectKeyPlayer& p = player_;
    // The random kinds keep their random mode in cell 1, which moves the time-base mode to cell 2.
    const int32_t baseCell = kind_ == Kind::Scale || kind_ == Kind::Move ? 1 : 2;
    p.pending = timeBase(cellInt(baseCell));
    float length = 0.0f;
    bool loops = true;
    // Adds up durations until a key that does not continue. `loops` stays true only if every key
    // continues, and only then may the start time be reduced by whole cycles.
    for (uint32_t i = 0; i < p.count && loops; ++i) {
        const uint32_t r = p.Record(int32_t(i));
        loops = FrCellWord(r, randomKeys() ? 12 : 7) != 0;
        length += FrCellFloat(r, randomKeys() ? 8 : 4);
    }
    if (loops) {
        // Keeps the divisor of fmod above 0 when all keys have duration 0.
        const float least = kind_ == Kind::MoveRandom ? 0.00001f : 0.0001f;
        if (length < least)
            length = least;
        // Drops whole cycles but leaves one in: with length 4, a start of 11 becomes 3 + 4 = 7.
        // The walk then passes the full list once, so key 0 blends from the last key as it does in
        // a running loop, not from the initial value.
        if (p.pending > length)
            p.pending = std::fmod(p.pending, length) + length;
    }
    flags |= kRunning;
    return 1;
}

int32_t EffectNodeKeys::OnUpdate(SvMatrix*, float dt) {
    if (flags & kFailed)
        return 0;
    EffectKeyPlayer& p = player_;
    // Random mode 3 rolls new values on every step except the first and except when no time
    // passes, so a paused effect stays still.
    if (randomKeys() && randomMode_ == 3 && dt != 0.0f && (flags & kSteppedOnce))
        load(p.index, true);
    flags |= kSteppedOnce;
    // Remembers the starting key, so that coming back to it with only zero-duration keys loaded is
    // recognised as a loop that uses up no time.
    const int32_t first = p.index;
    int32_t loaded = 0;
    for (int32_t walked = 0;; ++walked) {
        // Times that are no numbers, or keys too short to walk, end the node.
        if (!std::isfinite(p.pending) || !std::isfinite(p.remaining) || walked > kMaxKeyWalk) {
            flags |= kFailed;
            return 0;
        }
        // The time spent here is the pending one; this call's dt is stored for the next update.
        // With a key of 1.0, a start of 0.3 and dt 0.1, the first update shows the key at 0.3 and
        // the second at 0.4.
        if (p.pending < p.remaining) {
            p.remaining -= p.pending;
            p.pending = dt;
            // A negative start time can bring a zero-duration key here, and its weight would
            // divide by 0.
            if (p.duration == 0.0f) {
                for (int c = 0; c < 3; ++c)
                    p.output[c] = p.to[c];
            } else {
                const float w =
                    EffectKeyWeight(p.duration - p.remaining, p.duration, p.power, p.mode, p.ease);
                for (int c = 0; c < 3; ++c)
                    p.output[c] = p.from[c] + (p.to[c] - p.from[c]) * w;
            }
            return 1;
        }
        // The last key of a list that does not loop holds its value. The pending time is left as
        // it is, so later updates end here again until Command loads another key.
        if (!p.cont) {
            for (int c = 0; c < 3; ++c)
                p.output[c] = p.to[c];
            return 1;
        }
        // Time beyond the key's end carries over: with 0.5 left and 0.7 pending, the next key
        // starts with 0.2 already to spend.
        p.pending -= p.remaining;
        const int32_t next = uint32_t(p.index + 1) >= p.count ? 0 : p.index + 1;
        loaded |= load(next, false);
        if (p.index == first && !loaded) {
            flags |= kFailed;
            return 0;
        }
    }
}

int32_t EffectNodeKeys::OnUpdateCommon(SvMatrix* world, float) {
    if (!running() || !world)
        return 0;
    const float* o = player_.output;
    if (kind_ == Kind::Scale || kind_ == Kind::ScaleRandom) {
        // Scales the three axis rows and leaves row 3, the translation, so the owner changes size
        // without moving.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 4; ++c)
                world->m[row][c] *= o[row];
        return 1;
    }
    const SvVector offset = {o[0], o[1], o[2], 0.0f};
    SvMtxTranslate(world, world, &offset);
    return 1;
}

// Code 1 jumps to the key given by the argument. The current output becomes `to`, which load then
// copies into `from`, so the blend starts from what is shown now and does not jump.
int32_t EffectNodeKeys::Command(int32_t code, int32_t argument) {
    if (code != 1 || argument < 0 || uint32_t(argument) >= player_.count || (flags & kFailed))
        return 0;
    for (int c = 0; c < 3; ++c)
        player_.to[c] = player_.output[c];
    load(argument, false);
    return 1;
}

// ---- Colour keys ----

EffectNodeColorKeys::EffectNodeColorKeys(FrEffectContext* ctx, FrEntityBlock* ent,
                                         FrElementBlock* elem, const FrNodeDef* nd)
    : EffectNodeBase(ctx, ent, elem, nd) {
    for (int ch = 0; ch < 4; ++ch) {
        EffectKeyPlayer& p = channels_[ch];
        // 1 is neutral for the multiplication in OnUpdateCommon, and it is also the value the
        // first key blends from.
        p.to[0] = 1.0f;
        p.output[0] = 1.0f;
        if (!p.Open(cellWord(ch)))
            flags |= kFailed;
    }
    // Needs all four lists: one that is missing or empty fails the whole node, and no channel is
    // loaded.
    if (flags & kFailed)
        return;
    for (int ch = 0; ch < 4; ++ch)
        load(ch, 0);
}

// Colour records have three cells: value, duration and continue flag. A zero-duration key sets the
// output at once, as the walk may pass it without blending.
int32_t EffectNodeColorKeys::load(int channel, int32_t i) {
    EffectKeyPlayer& p = channels_[channel];
    const uint32_t r = p.Record(i);
    p.index = i;
    p.record = r;
    p.from[0] = p.to[0];
    p.to[0] = FrCellFloat(r, 0);
    p.duration = FrCellFloat(r, 1);
    p.cont = int32_t(FrCellWord(r, 2));
    p.remaining = p.duration;
    if (p.duration == 0.0f) {
        p.output[0] = p.to[0];
        return 0;
    }
    return 1;
}

int32_t EffectNodeColorKeys::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    const float offset = timeBase(cellInt(4));
    // Channels share the start time but wrap by their own lengths: a start of 7 becomes 1 + 2 = 3
    // for a cycle of 2 and 1 + 3 = 4 for a cycle of 3.
    for (EffectKeyPlayer& p : channels_) {
        p.pending = offset;
        float length = 0.0f;
        bool loops = true;
        for (uint32_t i = 0; i < p.count && loops; ++i) {
            const uint32_t r = p.Record(int32_t(i));
            loops = FrCellWord(r, 2) != 0;
            length += FrCellFloat(r, 1);
        }
        if (loops) {
            if (length < 0.0001f)
                length = 0.0001f;
            if (p.pending > length)
                p.pending = std::fmod(p.pending, length) + length;
        }
    }
    flags |= kRunning;
    return 1;
}

// The same walk as in EffectNodeKeys::OnUpdate for one value with linear weight. A failure stops
// this channel only; its last output still multiplies the colour while the others go on.
void EffectNodeColorKeys::step(int channel, float dt) {
    EffectKeyPlayer& p = channels_[channel];
    const int32_t first = p.index;
    int32_t loaded = 0;
    for (int32_t walked = 0;; ++walked) {
        if (!std::isfinite(p.pending) || !std::isfinite(p.remaining) || walked > kMaxKeyWalk) {
            stopped_[channel] = true;
            return;
        }
        if (p.pending < p.remaining) {
            p.remaining -= p.pending;
            p.pending = dt;
            p.output[0] =
                p.duration == 0.0f
                    ? p.to[0]
                    : p.from[0] + (p.to[0] - p.from[0]) * EffectKeyWeight(p.duration - p.remaining,
                                                                          p.duration, 1.0f, 0, 0);
            return;
        }
        if (!p.cont) {
            p.output[0] = p.to[0];
            return;
        }
        p.pending -= p.remaining;
        loaded |= load(channel, uint32_t(p.index + 1) >= p.count ? 0 : p.index + 1);
        if (p.index == first && !loaded) {
            stopped_[channel] = true;
            return;
        }
    }
}

int32_t EffectNodeColorKeys::OnUpdate(SvMatrix*, float dt) {
    if (flags & kFailed)
        return 0;
    for (int ch = 0; ch < 4; ++ch)
        if (!stopped_[ch])
            step(ch, dt);
    return 1;
}

int32_t EffectNodeColorKeys::OnUpdateCommon(SvMatrix*, float) {
    if (!running() || !elementBlock)
        return 0;
    const bool second = cellWord(5) != 0;
    float* colour = second ? elementBlock->colour2 : elementBlock->colour;
    // Multiplies instead of assigning, so several colour nodes on one element combine.
    for (int ch = 0; ch < 4; ++ch)
        colour[ch] *= channels_[ch].output[0];
    if (!second && elementBlock)
        elementBlock->flags |= 0x2;
    return 1;
}

int32_t EffectNodeColorKeys::Command(int32_t code, int32_t argument) {
    if (code != 1 || (flags & kFailed))
        return 0;
    // The low four bits select channels and the upper half is the key: 0x00020005 sends channels 0
    // and 2 to key 2. Channels without that key are skipped, and a stopped channel that gets one
    // runs again.
    const uint32_t mask = uint32_t(argument) & 0xF;
    const uint32_t k = uint32_t(argument) >> 16;
    int32_t done = 0;
    for (int ch = 0; ch < 4; ++ch) {
        EffectKeyPlayer& p = channels_[ch];
        if (!(mask & (1u << ch)) || p.count <= k)
            continue;
        p.to[0] = p.output[0];
        load(ch, int32_t(k));
        stopped_[ch] = false;
        done = 1;
    }
    return done;
}

// ---- Spin ----

void EffectNodeSpin::draw() {
    // Cells 0 to 2 are the low bounds and 3 to 5 the high bounds of the speeds, in degrees per
    // time unit.
    beginDraw(cellInt(6));
    for (int a = 0; a < 3; ++a)
        speed_[a] = random(cellFloat(a), cellFloat(a + 3));
}

int32_t EffectNodeSpin::OnStart(SvMatrix*, float) {
    draw();
    // Sets the angles to where the spin would be by now: 90 degrees per unit after 0.5 units is 45
    // degrees, or 8192 units.
    const float t = timeBase(0);
    for (int a = 0; a < 3; ++a)
        angles_[a] = int32_t(speed_[a] * t * kDegreesToUnits);
    flags |= kRunning;
    return 1;
}

int32_t EffectNodeSpin::OnUpdate(SvMatrix*, float dt) {
    // OnStart has already counted the elapsed time, so the first update adds nothing.
    if (!(flags & kSteppedOnce)) {
        flags |= kSteppedOnce;
        return 1;
    }
    if (randomMode_ == 3 && dt != 0.0f)
        draw();
    for (int a = 0; a < 3; ++a)
        angles_[a] += int32_t(speed_[a] * dt * kDegreesToUnits);
    return 1;
}

int32_t EffectNodeSpin::OnUpdateCommon(SvMatrix* world, float) {
    if (!running() || !world)
        return 0;
    // Rotations do not commute, so the order Z, Y, X is part of the result.
    SvMtxRotateZ(world, world, angles_[2]);
    SvMtxRotateY(world, world, angles_[1]);
    SvMtxRotateX(world, world, angles_[0]);
    return 1;
}

// ---- Moves ----

void EffectNodeMove::draw() {
    beginDraw(cellInt(6));
    speed_.x = random(cellFloat(0), cellFloat(3));
    speed_.y = random(cellFloat(1), cellFloat(4));
    speed_.z = random(cellFloat(2), cellFloat(5));
}

int32_t EffectNodeMove::OnStart(SvMatrix*, float) {
    switch (kind_) {
        case Kind::Accel:
        case Kind::Velocity:
        case Kind::Drift:
            speed_ = {cellFloat(0), cellFloat(1), cellFloat(2), 0.0f};
            break;
        case Kind::RandomVelocity: {
            // The speed must be drawn before the offset, which makes up for the time already
            // elapsed.
            draw();
            const float t = timeBase(cellInt(7));
            offset_ = {speed_.x * t, speed_.y * t, speed_.z * t, 0.0f};
            break;
        }
        case Kind::RandomDrift:
            draw();
            break;
    }
    flags |= kRunning;
    return 1;
}

int32_t EffectNodeMove::OnUpdate(SvMatrix*, float dt) {
    switch (kind_) {
        // Worked out afresh from the absolute time as half a t squared, without dt: acceleration 4
        // at time 3 gives 4 * 4.5 = 18. No error builds up over the steps.
        case Kind::Accel: {
            const float t = timeBase(cellInt(3));
            const float k = t * t * 0.5f;
            offset_ = {speed_.x * k, speed_.y * k, speed_.z * k, 0.0f};
            break;
        }
        case Kind::Velocity: {
            const float t = timeBase(cellInt(3));
            offset_ = {speed_.x * t, speed_.y * t, speed_.z * t, 0.0f};
            break;
        }
        case Kind::Drift:
            break;
        // Summed step by step, because mode 3 may change the speed at each step and a product with
        // the total time would then jump. The first update adds nothing, as OnStart set the
        // offset.
        case Kind::RandomVelocity:
            if (flags & kSteppedOnce) {
                if (randomMode_ == 3 && dt != 0.0f)
                    draw();
                offset_.x += speed_.x * dt;
                offset_.y += speed_.y * dt;
                offset_.z += speed_.z * dt;
            }
            flags |= kSteppedOnce;
            break;
        case Kind::RandomDrift:
            if ((flags & kSteppedOnce) && randomMode_ == 3 && dt != 0.0f)
                draw();
            flags |= kSteppedOnce;
            // Holds this step's move alone, not a sum.
            offset_ = {speed_.x * dt, speed_.y * dt, speed_.z * dt, 0.0f};
            break;
    }
    return 1;
}

int32_t EffectNodeMove::OnUpdateCommon(SvMatrix* world, float dt) {
    if (!running() || !world)
        return 0;
    const bool random = kind_ == Kind::RandomVelocity || kind_ == Kind::RandomDrift;
    // The random kinds set kSteppedOnce in their first update, so testing that bit would silence
    // them from then on; they are switched off by kFlagBit1 instead.
    if (flags & (random ? kFlagBit1 : kSteppedOnce))
        return 0;
    const SvVector v = kind_ == Kind::Drift
                           ? SvVector{speed_.x * dt, speed_.y * dt, speed_.z * dt, 0.0f}
                           : offset_;
    SvMtxTranslate(world, world, &v);
    return 1;
}

// ---- UV scroll ----

int32_t EffectNodeUvScroll::OnUpdate(SvMatrix*, float dt) {
    const float su = cellFloat(0);
    const float sv = cellFloat(1);
    // There is no OnStart here, so the first update also sets kRunning, without which
    // OnUpdateCommon would do nothing. It places the scroll by elapsed time: speed 0.3 at time 4
    // gives 1.2, kept as 0.2.
    if (!(flags & kSteppedOnce)) {
        flags |= kSteppedOnce | kRunning;
        const float t = timeBase(0);
        u_ = std::fmod(su * t, 1.0f);
        v_ = std::fmod(sv * t, 1.0f);
        return 1;
    }
    u_ += su * dt;
    v_ += sv * dt;
    // Takes off or adds one whole texture width per step, so 1.05 becomes 0.05 and the values do
    // not grow with time.
    u_ = u_ < 0.0f ? u_ + 1.0f : (u_ > 1.0f ? u_ - 1.0f : u_);
    v_ = v_ < 0.0f ? v_ + 1.0f : (v_ > 1.0f ? v_ - 1.0f : v_);
    return 1;
}

int32_t EffectNodeUvScroll::OnUpdateCommon(SvMatrix*, float) {
    if (!running() || !elementBlock)
        return 0;
    // For kind 8 both u values and both v values shift alike, so the size of the texture area is
    // kept.
    if (elementBlock->kind == 8) {
        elementBlock->uv[0] += u_;
        elementBlock->uv[2] += u_;
        elementBlock->uv[1] += v_;
        elementBlock->uv[3] += v_;
    } else {
        elementBlock->texOffset[0] += u_;
        elementBlock->texOffset[1] += v_;
    }
    return 1;
}

// ---- Billboard ----

namespace {

// A zero-length input gives a zero vector instead of a division by 0.
SvVector normalised(float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    return len > 0.0f ? SvVector{x / len, y / len, z / len, 0.0f} : SvVector{0, 0, 0, 0};
}

}  // namespace

EffectNodeBillboard::EffectNodeBillboard(FrEffectContext* ctx, FrEntityBlock* ent,
                                         FrElementBlock* elem, const FrNodeDef* nd)
    : EffectNodeBase(ctx, ent, elem, nd) {
    matrix_ = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

int32_t EffectNodeBillboard::OnStart(SvMatrix*, float) {
    flags |= kRunning;
    return 1;
}

int32_t EffectNodeBillboard::OnUpdate(SvMatrix* world, float) {
    SvCamera* camera = context ? context->camera : nullptr;
    if (!running() || !world || !camera)
        return 0;
    SvVector e, g;
    camera->GetPosition(&e);
    camera->GetTarget(&g);
    const float distance = cellFloat(0);
    const SvVector dir = normalised(g.x - e.x, g.y - e.y, g.z - e.z);
    // The point lies `distance` along the view direction, shifted by the incoming translation in
    // world axes. With the eye at (0, 0, 10), the target at the origin, distance 4 and translation
    // (1, 0, 0), it is (1, 0, 6).
    const SvVector at = {e.x + dir.x * distance + world->m[3][0],
                         e.y + dir.y * distance + world->m[3][1],
                         e.z + dir.z * distance + world->m[3][2], 1.0f};
    const SvMatrix* view = camera->GetViewMatrix();
    // Column 1 of the view matrix is the camera's up axis in world space, since the rotation part
    // of a view matrix is the transpose of the camera's axes.
    const SvVector up = normalised(view->m[0][1], view->m[1][1], view->m[2][1]);
    const SvVector back = normalised(e.x - at.x, e.y - at.y, e.z - at.z);
    const SvVector right = normalised(up.y * back.z - up.z * back.y, up.z * back.x - up.x * back.z,
                                      up.x * back.y - up.y * back.x);
    // The whole matrix is replaced, so rotation and scale from earlier nodes are lost and only
    // their translation survives, through `at`.
    matrix_ = {{{right.x, right.y, right.z, 0.0f},
                {up.x, up.y, up.z, 0.0f},
                {back.x, back.y, back.z, 0.0f},
                {at.x, at.y, at.z, 1.0f}}};
    *world = matrix_;
    return 1;
}

// ---- Registration ----

namespace {

// The descriptor holds a plain function pointer for the type number, so each class needs a static
// function of its own that returns it.
template <class T, int32_t Type>
struct ClassOf {
    static int32_t type() { return Type; }
    static FrNodeClassDesc entry() {
        return {&FrNodeCreate<T>, &FrNodeDestroy<T>, &ClassOf::type, uint32_t(sizeof(T))};
    }
};

// A class can be found by its number only if it is listed here, under a number no other entry
// uses, as the search stops at the first match.
const FrNodeClassDesc g_classes[] = {
    ClassOf<EffectNodeColorKeys, kEffectNodeColorKeys>::entry(),
    ClassOf<EffectNodeSpin, kEffectNodeSpin>::entry(),
    ClassOf<EffectNodeScaleKeys, kEffectNodeScaleKeys>::entry(),
    ClassOf<EffectNodeScaleKeysRandom, kEffectNodeScaleKeysRandom>::entry(),
    ClassOf<EffectNodeAccelMove, kEffectNodeAccelMove>::entry(),
    ClassOf<EffectNodeVelocityMove, kEffectNodeVelocityMove>::entry(),
    ClassOf<EffectNodeMoveKeys, kEffectNodeMoveKeys>::entry(),
    ClassOf<EffectNodeDrift, kEffectNodeDrift>::entry(),
    ClassOf<EffectNodeRandomVelocityMove, kEffectNodeRandomVelocityMove>::entry(),
    ClassOf<EffectNodeMoveKeysRandom, kEffectNodeMoveKeysRandom>::entry(),
    ClassOf<EffectNodeRandomDrift, kEffectNodeRandomDrift>::entry(),
    ClassOf<EffectNodeUvScroll, kEffectNodeUvScroll>::entry(),
    ClassOf<EffectNodeBillboard, kEffectNodeBillboard>::entry(),
    ClassOf<EffectNodeParticles, kEffectNodeParticles>::entry(),
    ClassOf<EffectNodeTrailParticles, kEffectNodeTrailParticles>::entry(),
    ClassOf<EffectNodeScreenQuad, kEffectNodeScreenQuad>::entry(),
};

}  // namespace

// The result points into the static table, so callers may keep it and must not free it.
const FrNodeClassDesc* EffectNodeFindClass(int32_t type) {
    for (const FrNodeClassDesc& c : g_classes)
        if (c.typeFn() == type)
            return &c;
    return nullptr;
}
