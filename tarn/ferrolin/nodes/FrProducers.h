#pragma once
// The value producers of the channel, controller and motion classes: the seeded random draw,
// the swing between two limits, and the key sequence (values or rates with easing, looping,
// jumps), written once over the number of components.
#include <cmath>
#include <cstdint>

#include "tarn/ferrolin/nodes/FrNodeParams.h"

// One randomisation: the seed is picked once by the random mode (0 local time + the element's
// seed, 1 entity clock + that seed, other 0); each value takes its ordinal. Modes other than 0
// and 1 draw from the graphics library's shared generator.
struct FrRandomDraw {
    int32_t mode = 0;
    uint32_t seed = 0;
    void Begin(const FrNode* node, int32_t randomMode);
    float Range(int32_t ordinal, float lo, float hi) const;
};

// A swing between two limits per component: centre, half-range and 360 / period.
template <int N>
struct FrSwing {
    float frequency = 0.0f;
    float centre[N] = {};
    float half[N] = {};
    float phase = 0.0f;
    void Prepare(float period, const float* first, const float* second) {
        frequency = 360.0f / period;
        for (int c = 0; c < N; ++c) {
            centre[c] = (first[c] + second[c]) / 2.0f;
            const float d = first[c] - second[c];
            half[c] = (d < 0.0f ? -d : d) / 2.0f;
        }
    }
    float Sine(float t) const { return FrSinDegrees(phase + frequency * t); }
    float At(int c, float s) const { return centre[c] + half[c] * s; }
};

// Where a key record keeps its settings (value offsets). Random keys hold each value, the
// duration and the ease parameter as a pair {minimum, maximum 8 bytes further}.
struct FrKeyLayout {
    int32_t value[3];
    int32_t kind;
    int32_t duration;
    int32_t ease;
    int32_t easeFlag;
    int32_t loop;  // non-zero: continue with the next key
    int32_t jump;
    bool random;
};

// What a key sequence's update asks of its owner.
enum class FrKeyResult {
    Hold,    // the value is the target
    Ease,    // the value eases from `previous` to `target` by `g`
    Broken,  // the sequence is over: the owner stops
};

template <int N>
class FrKeySequence {
  public:
    // Reads the key list; false when it is empty.
    bool Open(uint32_t listAddress, const FrKeyLayout* keyLayout) {
        layout = keyLayout;
        keys = FrRecordList::At(listAddress);
        return keys.count > 0;
    }
    // Enters key `index`: previous = target (unless only redrawn), the key's duration and
    // values, each turned by `conv`. True when the key is timed.
    template <class Conv>
    bool Load(const FrNode* node, int32_t randomMode, bool redraw, bool uniform, Conv conv,
              bool timedByMaximum = true) {
        record = keys.Record(uint32_t(index));
        if (!redraw)
            for (int c = 0; c < N; ++c)
                previous[c] = target[c];
        const FrKeyLayout& l = *layout;
        if (!l.random) {
            duration = remaining = FrRecFloat(record, l.duration);
            for (int c = 0; c < N; ++c)
                target[c] = conv(FrRecFloat(record, l.value[c]));
            easeParam = FrRecFloat(record, l.ease);
            return duration != 0.0f;
        }
        FrRandomDraw draw;
        draw.Begin(node, randomMode);
        if (!redraw) {
            duration = remaining =
                draw.Range(0, FrRecFloat(record, l.duration), FrRecFloat(record, l.duration + 8));
        }
        for (int c = 0; c < N; ++c) {
            const int32_t at = uniform ? l.value[0] : l.value[c];
            if (uniform && c > 0)
                target[c] = target[0];
            else
                target[c] =
                    conv(draw.Range(1 + c, FrRecFloat(record, at), FrRecFloat(record, at + 8)));
        }
        easeParam =
            draw.Range(N == 1 ? 2 : 4, FrRecFloat(record, l.ease), FrRecFloat(record, l.ease + 8));
        return timedByMaximum ? FrRecFloat(record, l.duration + 8) != 0.0f : remaining != 0.0f;
    }
    // The start: carry = t, or for keys that all loop and a t beyond their total (at least
    // `least`), t wrapped into the second cycle.
    void Begin(float t, float least = 1e-4f) {
        carry = t;
        float total = 0.0f;
        bool allLoop = true;
        for (uint32_t i = 0; i < keys.count; ++i) {
            const uint32_t r = keys.Record(i);
            total += FrRecFloat(r, layout->random ? layout->duration + 8 : layout->duration);
            allLoop = allLoop && FrRecInt(r, layout->loop) != 0;
        }
        if (allLoop && t > total && total >= least)
            carry = std::fmod(t, total) + total;
    }
    // One update of `step`: walks the keys the carried time passes (`load` enters the key at
    // `index` and answers whether it is timed). Rate sequences end whenever they come back to
    // the key they started from; value sequences only when no key on the way was timed.
    template <class LoadFn>
    FrKeyResult Advance(float step, bool endOnReturn, LoadFn load, float* g) {
        const int32_t startIndex = index;
        bool anyTimed = false;
        for (int32_t walked = 0; walked < kMaxWalk; ++walked) {
            if (carry < remaining) {
                remaining -= carry;
                carry = step;
                if (duration == 0.0f)
                    return FrKeyResult::Hold;
                *g = FrEase(FrRecInt(record, layout->kind), FrRecInt(record, layout->easeFlag),
                            duration - remaining, duration, easeParam);
                return FrKeyResult::Ease;
            }
            if (FrRecInt(record, layout->loop) == 0)
                return FrKeyResult::Hold;
            carry -= remaining;
            index = uint32_t(index + 1) >= keys.count ? 0 : index + 1;
            const bool timed = load();
            if (index == startIndex && (endOnReturn || (!timed && !anyTimed)))
                return FrKeyResult::Broken;
            anyTimed = anyTimed || timed;
        }
        // Keys too short for the time carried: the rest of it is dropped.
        carry = 0.0f;
        return FrKeyResult::Hold;
    }
    // The key a jump command names (code 0 the current key's jump index, 1 the argument), or
    // -1 when the command names none.
    int32_t JumpIndex(int32_t code, int32_t argument) const {
        const int32_t i = code == 0 ? FrRecInt(record, layout->jump) : code == 1 ? argument : -1;
        return i >= 0 && uint32_t(i) < keys.count ? i : -1;
    }
    // Easing between previous and target in the two forms the families use.
    float Lerp(int c, float g) const { return previous[c] * (1.0f - g) + target[c] * g; }
    float Toward(int c, float g) const { return previous[c] + (target[c] - previous[c]) * g; }

    static constexpr int32_t kMaxWalk = 65536;

    const FrKeyLayout* layout = nullptr;
    FrRecordList keys;
    int32_t index = 0;
    uint32_t record = 0;
    float previous[N] = {};
    float target[N] = {};
    float remaining = 0.0f;
    float carry = 0.0f;
    float duration = 0.0f;
    float easeParam = 0.0f;
};

// a += b; angle units wrap (a turn is 65536 of them, so wrapping keeps the angle).
inline void FrAccumulate(int32_t& a, int32_t b) {
    a = int32_t(uint32_t(a) + uint32_t(b));
}
inline void FrAccumulate(float& a, float b) {
    a += b;
}

// Parameter offsets of the producers of one family (value offsets; -1: absent). Random
// pairs hold {minimum, maximum}; the random oscillation's pairs sit 8 bytes apart.
struct FrProducerLayout {
    // Random step, speed and acceleration.
    int32_t minimum[3];
    int32_t maximum[3];
    int32_t randomMode;
    int32_t timeKind;
    int32_t uniform;
    // Swing.
    int32_t period;
    int32_t first[3];
    int32_t second[3];
    int32_t phase;
    int32_t swingTime;
    // Random swing.
    int32_t rPeriod;
    int32_t rFirst[3];
    int32_t rSecond[3];
    int32_t rPhase;
    int32_t rMode;
    int32_t rTime;
    int32_t rUniform;
};

// The producers below are mixins over a family base B that offers: `T` (the value type) and
// `N` (components), `Conv` (an authored amount to a value), `Quant` (an eased float to a
// value), `kBase` (what speed and acceleration add to), `Step` (the value of a rate over a
// step), `prestart()` (false when the node cannot start) and `out[N]`.

// Draws `count` values from the pairs at `lo`/`hi` with ordinals first, first + 1, ...; with
// `uniform`, one value from the first pair for all.
template <int N>
void FrDrawValues(const FrRandomDraw& draw, uint32_t params, const int32_t* lo, const int32_t* hi,
                  int32_t firstOrdinal, bool uniform, float* out) {
    for (int c = 0; c < N; ++c) {
        if (uniform && c > 0) {
            out[c] = out[0];
            continue;
        }
        out[c] = draw.Range(firstOrdinal + c, FrRecFloat(params, lo[c]), FrRecFloat(params, hi[c]));
    }
}

// A rate drawn at the start (and again at each non-zero step in mode 3), giving Step(rate,
// step) every update.
template <class B, const FrProducerLayout& L>
class FrRandomStepOf : public B {
  public:
    using B::B;
    int32_t OnStart(SvMatrix*, float) override {
        if (!this->prestart())
            return 0;
        randomise();
        this->setRunning();
        return 0;
    }
    int32_t OnUpdate(SvMatrix*, float step) override {
        if (this->broken())
            return 0;
        if (mode() == 3 && step != 0.0f && this->marked())
            randomise();
        for (int c = 0; c < B::N; ++c)
            this->out[c] = B::Step(rate[c], step);
        this->mark();
        return 0;
    }

  protected:
    int32_t mode() const { return this->pInt(L.randomMode); }
    void randomise() {
        FrRandomDraw d;
        d.Begin(this, mode());
        if (B::kKeepOnOtherModes && (d.mode < 0 || d.mode > 3))
            return;
        FrDrawValues<B::N>(d, this->params, L.minimum, L.maximum, 0,
                           L.uniform >= 0 && this->pInt(L.uniform) != 0, rate);
    }
    float rate[B::N] = {};
};

// A speed drawn at the start; the value starts at kBase + speed x t and grows by speed x step
// from the second update.
template <class B, const FrProducerLayout& L>
class FrRandomVelocityOf : public FrRandomStepOf<B, L> {
  public:
    using FrRandomStepOf<B, L>::FrRandomStepOf;
    int32_t OnStart(SvMatrix*, float) override {
        if (!this->prestart())
            return 0;
        this->randomise();
        const float t = this->GetTimeByKind(this->pInt(L.timeKind));
        for (int c = 0; c < B::N; ++c)
            this->out[c] = typename B::T(B::kBase) + B::Conv(this->rate[c] * t);
        this->setRunning();
        return 0;
    }
    int32_t OnUpdate(SvMatrix*, float step) override {
        if (this->broken())
            return 0;
        if (this->marked()) {
            if (this->mode() == 3 && step != 0.0f)
                this->randomise();
            for (int c = 0; c < B::N; ++c)
                FrAccumulate(this->out[c], B::Conv(this->rate[c] * step));
        }
        this->mark();
        return 0;
    }
};

// An acceleration drawn at the start; the value follows kBase + a t^2 / 2, each update adding
// the increment of the update before.
template <class B, const FrProducerLayout& L>
class FrRandomAccelerationOf : public FrRandomStepOf<B, L> {
  public:
    using FrRandomStepOf<B, L>::FrRandomStepOf;
    int32_t OnStart(SvMatrix*, float) override {
        if (!this->prestart())
            return 0;
        this->randomise();
        const int32_t kind = this->pInt(L.timeKind);
        if (kind != 0) {
            const float t = this->GetTimeByKind(kind);
            for (int c = 0; c < B::N; ++c)
                this->out[c] = typename B::T(B::kBase) + B::Conv(this->rate[c] * 0.5f * t * t);
        }
        this->setRunning();
        return 0;
    }
    int32_t OnUpdate(SvMatrix*, float step) override {
        if (this->broken())
            return 0;
        const bool redraw = this->mode() == 3 && step != 0.0f;
        if (B::kDrawBeforeMark && redraw)
            this->randomise();
        if (this->marked() || B::kDrawBeforeMark) {
            if (!B::kDrawBeforeMark && redraw)
                this->randomise();
            for (int c = 0; c < B::N; ++c)
                FrAccumulate(this->out[c], B::Conv(increment[c]));
        }
        const float t = this->GetTimeByKind(this->pInt(L.timeKind));
        for (int c = 0; c < B::N; ++c)
            increment[c] = this->rate[c] * ((t + step) * (t + step) - t * t) / 2.0f;
        this->mark();
        return 0;
    }

  protected:
    float increment[B::N] = {};
};

// A swing between two limits: Conv(centre + half-range x sin(phase + 360 / period x t)).
template <class B, const FrProducerLayout& L>
class FrOscillateOf : public B {
  public:
    using B::B;
    int32_t OnStart(SvMatrix*, float) override {
        if (!this->prestart())
            return 0;
        float first[B::N], second[B::N];
        for (int c = 0; c < B::N; ++c) {
            first[c] = this->pFloat(L.first[c]);
            second[c] = this->pFloat(L.second[c]);
        }
        swing.Prepare(this->pFloat(L.period), first, second);
        swing.phase = this->pFloat(L.phase);
        this->setRunning();
        return 0;
    }
    int32_t OnUpdate(SvMatrix*, float) override {
        if (this->broken())
            return 0;
        const float s = swing.Sine(this->GetTimeByKind(this->pInt(L.swingTime)));
        for (int c = 0; c < B::N; ++c)
            this->out[c] = B::Conv(swing.At(c, s));
        return 0;
    }
    FrSwing<B::N> swing;
};

// A swing whose period, limits and phase are drawn: period [0], second limits [1..N], first
// limits [N+1..2N], phase [2N+1] (one draw for all components when uniform).
template <class B, const FrProducerLayout& L>
class FrRandomOscillateOf : public B {
  public:
    using B::B;
    int32_t OnStart(SvMatrix*, float) override {
        if (!this->prestart())
            return 0;
        randomise();
        evaluate();
        this->setRunning();
        return 0;
    }
    int32_t OnUpdate(SvMatrix*, float step) override {
        if (this->broken())
            return 0;
        if (this->marked()) {
            if (this->pInt(L.rMode) == 3 && step != 0.0f)
                randomise();
            evaluate();
        }
        this->mark();
        return 0;
    }
    FrSwing<B::N> swing;

  private:
    void randomise() {
        FrRandomDraw d;
        d.Begin(this, this->pInt(L.rMode));
        const bool uniform = L.rUniform >= 0 && this->pInt(L.rUniform) != 0;
        const int32_t n = uniform ? 1 : B::N;
        const float period = d.Range(0, this->pFloat(L.rPeriod), this->pFloat(L.rPeriod + 8));
        float first[B::N], second[B::N];
        for (int c = 0; c < B::N; ++c) {
            const int k = uniform ? 0 : c;
            second[c] = d.Range(1 + k, this->pFloat(L.rSecond[k]), this->pFloat(L.rSecond[k] + 8));
            first[c] = d.Range(1 + n + k, this->pFloat(L.rFirst[k]), this->pFloat(L.rFirst[k] + 8));
        }
        swing.Prepare(period, first, second);
        swing.phase = d.Range(1 + 2 * n, this->pFloat(L.rPhase), this->pFloat(L.rPhase + 8));
    }
    void evaluate() {
        const float s = swing.Sine(this->GetTimeByKind(this->pInt(L.rTime)));
        for (int c = 0; c < B::N; ++c)
            this->out[c] = B::Conv(swing.At(c, s));
    }
};

// Where a key family keeps its list, random mode, time kind and uniform flag (-1: absent).
struct FrKeyParams {
    int32_t list;
    int32_t randomMode;
    int32_t timeKind;
    int32_t uniform;
    FrKeyLayout key;
};

// What both key sequences share: the list opened at construction (an empty one breaks the
// node) and the start.
template <class B, const FrKeyParams& P>
class FrKeysBase : public B {
  public:
    FrKeysBase(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : B(c, e, b, d) {
        if (this->broken() || !seq.Open(FrRecWord(this->params, P.list), &P.key))
            this->setBroken();
        for (int i = 0; i < B::N; ++i)
            seq.target[i] = B::kKeyStart;
    }
    int32_t OnStart(SvMatrix*, float) override {
        if (!this->prestart())
            return 0;
        seq.Begin(this->GetTimeByKind(this->pInt(P.timeKind)));
        this->setRunning();
        return 0;
    }
    FrKeySequence<B::N> seq;
};

// The value key sequence: the value eases from key to key (held at a key that does not loop).
template <class B, const FrKeyParams& P>
class FrValueKeysOf : public FrKeysBase<B, P> {
  public:
    FrValueKeysOf(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrKeysBase<B, P>(c, e, b, d) {
        if (!this->broken())
            enter(false);
    }
    int32_t OnUpdate(SvMatrix*, float step) override {
        if (this->broken())
            return 0;
        if (P.key.random) {
            if (randomMode() == 3 && step != 0.0f && this->marked())
                load(true);
            this->mark();
        }
        float g = 0.0f;
        switch (seq.Advance(
            step, false, [this] { return enter(false); }, &g)) {
            case FrKeyResult::Hold:
                hold();
                break;
            case FrKeyResult::Ease:
                for (int c = 0; c < B::N; ++c)
                    this->out[c] = B::Quant(B::kToward ? seq.Toward(c, g) : seq.Lerp(c, g));
                break;
            case FrKeyResult::Broken:
                this->setBroken();
                break;
        }
        return 0;
    }
    int32_t Command(int32_t code, int32_t argument) override {
        if (this->broken())
            return 0;
        const int32_t i = seq.JumpIndex(code, argument);
        if (i < 0)
            return 0;
        for (int c = 0; c < B::N; ++c)
            seq.target[c] = float(this->out[c]);
        seq.index = i;
        enter(false);
        return 1;
    }
    using FrKeysBase<B, P>::seq;

  private:
    int32_t randomMode() const { return P.randomMode >= 0 ? this->pInt(P.randomMode) : 0; }
    bool load(bool redraw) {
        const bool uniform = P.uniform >= 0 && this->pInt(P.uniform) != 0;
        return seq.Load(
            this, randomMode(), redraw, uniform, [](float v) { return float(B::Conv(v)); },
            B::kTimedByMaximum);
    }
    // Enters the key at the index; an untimed key sets the value at once.
    bool enter(bool redraw) {
        const bool timed = load(redraw);
        if (!timed)
            hold();
        return timed;
    }
    void hold() {
        for (int c = 0; c < B::N; ++c)
            this->out[c] = B::Quant(seq.target[c]);
    }
};

// The rate key sequence: a velocity eases from key rate to key rate and the value grows by
// Conv(velocity x step) every update.
template <class B, const FrKeyParams& P>
class FrRateKeysOf : public FrKeysBase<B, P> {
  public:
    FrRateKeysOf(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrKeysBase<B, P>(c, e, b, d) {
        if (this->broken())
            return;
        for (int i = 0; i < B::N; ++i)
            this->out[i] = typename B::T(0);
        enter();
    }
    int32_t OnUpdate(SvMatrix*, float step) override {
        if (this->broken())
            return 0;
        float g = 0.0f;
        switch (seq.Advance(
            step, true, [this] { return enter(); }, &g)) {
            case FrKeyResult::Hold:
                for (int c = 0; c < B::N; ++c)
                    velocity[c] = seq.target[c];
                break;
            case FrKeyResult::Ease:
                for (int c = 0; c < B::N; ++c)
                    velocity[c] = seq.Toward(c, g);
                break;
            case FrKeyResult::Broken:
                this->setBroken();
                return 0;
        }
        for (int c = 0; c < B::N; ++c)
            FrAccumulate(this->out[c], B::Conv(velocity[c] * step));
        return 0;
    }
    int32_t Command(int32_t code, int32_t argument) override {
        if (this->broken())
            return 0;
        const int32_t i = seq.JumpIndex(code, argument);
        if (i < 0)
            return 0;
        for (int c = 0; c < B::N; ++c)
            seq.target[c] = velocity[c];
        seq.index = i;
        enter();
        return 1;
    }
    using FrKeysBase<B, P>::seq;
    float velocity[B::N] = {};

  private:
    bool enter() {
        const bool timed = seq.Load(this, 0, false, false, [](float v) { return v; });
        if (seq.duration == 0.0f)
            for (int c = 0; c < B::N; ++c)
                velocity[c] = seq.target[c];
        return timed;
    }
};
