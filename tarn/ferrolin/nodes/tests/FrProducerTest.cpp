// The shared producers (speed, swing, key sequences) run through every family that uses them,
// observed on what each family drives: the element matrix's rotation or scale, or the input a
// controller feeds the probe.
#include <cmath>
#include <functional>
#include <string>

#include "tarn/ferrolin/nodes/FrControllerNodes.h"
#include "tarn/ferrolin/nodes/FrRotationNodes.h"
#include "tarn/ferrolin/nodes/FrScaleNodes.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"

namespace {

constexpr float kPi = 3.14159265f;

// The rotation about Z of a matrix, in angle units.
float zUnits(const SvMatrix& m) {
    return std::round(std::atan2(m.m[0][1], m.m[0][0]) * 65536.0f / (2.0f * kPi));
}

// One family: how its producers are laid out and what its value is, read off the probe.
struct Family {
    std::string name;
    int32_t speed, swing, keys, rateKeys;
    // Cells of a random speed node (minimum = maximum = v, mode 0) with this time kind.
    std::function<std::vector<FxCell>(float v, int32_t timeKind)> speedCells;
    std::function<std::vector<FxCell>(float period, float a, float b)> swingCells;
    std::function<std::vector<FxCell>(FxCell keys, int32_t timeKind)> keyCells;
    // A key record: value, duration, loop, jump (linear easing).
    std::function<std::vector<FxCell>(float v, float d, int32_t loop, int32_t jump)> key;
    // The family's value for an authored amount (degrees turn into truncated units).
    std::function<float(float)> amount;
    float base = 0.0f;  // what speeds add to
    std::function<float(const ProbeRecord&)> read;
};

Family rotation() {
    Family f;
    f.name = "rotation";
    f.speed = 24;
    f.swing = 26;
    f.keys = 28;
    f.rateKeys = 30;
    // z only: minimum (0, 0, v), maximum (0, 0, v), mode 0, time kind.
    f.speedCells = [](float v, int32_t k) {
        return std::vector<FxCell>{fxFloat(0), fxFloat(0), fxFloat(v), fxFloat(0),
                                   fxFloat(0), fxFloat(v), fxInt(0),   fxInt(k)};
    };
    f.swingCells = [](float period, float a, float b) {
        return std::vector<FxCell>{fxFloat(period), fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(0),
                                   fxFloat(a),      fxFloat(b), fxFloat(0), fxInt(0)};
    };
    f.keyCells = [](FxCell keys, int32_t k) { return std::vector<FxCell>{keys, fxInt(k)}; };
    f.key = [](float v, float d, int32_t loop, int32_t jump) {
        return std::vector<FxCell>{fxFloat(0), fxFloat(0), fxFloat(v),  fxInt(0),   fxFloat(d),
                                   fxFloat(1), fxInt(0),   fxInt(loop), fxInt(jump)};
    };
    f.amount = [](float deg) { return float(int32_t(deg * 182.04445f)); };
    f.read = [](const ProbeRecord& r) { return zUnits(r.m); };
    return f;
}

Family scale() {
    Family f = rotation();
    f.name = "scale";
    f.speed = 44;
    f.swing = 46;
    f.keys = 48;
    f.rateKeys = 50;
    f.base = 1.0f;
    // x only, then mode 0, time kind, uniform 0.
    f.speedCells = [](float v, int32_t k) {
        return std::vector<FxCell>{fxFloat(v), fxFloat(0), fxFloat(0), fxFloat(v), fxFloat(0),
                                   fxFloat(0), fxInt(0),   fxInt(k),   fxInt(0)};
    };
    f.swingCells = [](float period, float a, float b) {
        return std::vector<FxCell>{fxFloat(period), fxFloat(a), fxFloat(b), fxFloat(1), fxFloat(1),
                                   fxFloat(1),      fxFloat(1), fxFloat(0), fxInt(0)};
    };
    f.key = [](float v, float d, int32_t loop, int32_t jump) {
        return std::vector<FxCell>{fxFloat(v), fxFloat(v), fxFloat(v),  fxInt(0),   fxFloat(d),
                                   fxFloat(1), fxInt(0),   fxInt(loop), fxInt(jump)};
    };
    f.amount = [](float v) { return v; };
    f.read = [](const ProbeRecord& r) { return r.m.m[0][0]; };
    return f;
}

FxCell inputZero() {
    return fxRecords({{fxInt(0)}});
}

Family controller() {
    Family f = scale();
    f.name = "controller";
    f.speed = 705;
    f.swing = 703;
    f.keys = 708;
    f.rateKeys = 709;
    f.base = 0.0f;
    // Inputs {0}; minimum = maximum = v; mode 0; time kind; limit mode 0.
    f.speedCells = [](float v, int32_t k) {
        return std::vector<FxCell>{inputZero(), fxFloat(v), fxFloat(v), fxInt(0),
                                   fxInt(k),    fxInt(0),   fxFloat(0), fxFloat(0)};
    };
    f.swingCells = [](float period, float a, float b) {
        return std::vector<FxCell>{inputZero(), fxFloat(period), fxFloat(a),
                                   fxFloat(b),  fxFloat(0),      fxInt(0)};
    };
    f.keyCells = [](FxCell keys, int32_t k) {
        return std::vector<FxCell>{inputZero(), keys, fxInt(k)};
    };
    f.key = [](float v, float d, int32_t loop, int32_t jump) {
        return std::vector<FxCell>{fxFloat(v), fxInt(0),    fxFloat(d), fxFloat(1),
                                   fxInt(0),   fxInt(loop), fxInt(jump)};
    };
    f.read = [](const ProbeRecord& r) { return r.inputs[0]; };
    return f;
}

std::vector<Family> families() {
    return {rotation(), scale(), controller()};
}

class FrProducerTest : public FrNodeRig {
  protected:
    void SetUp() override {
        FrNodeRig::SetUp();
        for (const Family& f : families())
            use({f.speed, f.swing, f.keys, f.rateKeys});
    }
    float value(const Family& f, const std::vector<ProbeRecord>& r) {
        EXPECT_EQ(r.size(), 1u) << f.name;
        return r.empty() ? -1e9f : f.read(r[0]);
    }
};

TEST_F(FrProducerTest, SpeedStartsAtSpeedTimesTAndAddsFromTheSecondUpdate) {
    for (const Family& f : families()) {
        // Window from 2; t is the entity clock, 2 at the start.
        play({fxNode(f.speed, f.speedCells(10.0f, 1), 0, 2.0f)});
        update();
        update();
        EXPECT_EQ(value(f, update()), f.base + f.amount(20.0f)) << f.name;
        EXPECT_EQ(value(f, update()), f.base + f.amount(20.0f) + f.amount(10.0f)) << f.name;
        EXPECT_EQ(value(f, update()), f.base + f.amount(20.0f) + 2 * f.amount(10.0f)) << f.name;
    }
}

TEST_F(FrProducerTest, SwingCentresBetweenItsLimits) {
    for (const Family& f : families()) {
        // Limits 10 and 30, period 4: 90 degrees per time unit, so the sine peaks at t = 1.
        play({fxNode(f.swing, f.swingCells(4.0f, 10.0f, 30.0f))});
        EXPECT_NEAR(value(f, update()), f.amount(20.0f), 1e-4f) << f.name;
        EXPECT_NEAR(value(f, update()), f.amount(30.0f), 1e-4f) << f.name;
        EXPECT_NEAR(value(f, update()), f.amount(20.0f), 1e-3f) << f.name;
        EXPECT_NEAR(value(f, update()), f.amount(10.0f), 1e-4f) << f.name;
    }
}

TEST_F(FrProducerTest, LoopingKeysStartedLateWrapIntoTheSecondCycle) {
    for (const Family& f : families()) {
        // Keys of 1 and 2 time units (total 3), all looping; started at t = 7.5 the carry is
        // 1.5 + 3: the update passes one full cycle and lands half way into the second key.
        const FxCell keys = fxRecords({f.key(10.0f, 1.0f, 1, -1), f.key(40.0f, 2.0f, 1, -1)});
        play({fxNode(f.keys, f.keyCells(keys, 1), 0, 7.5f)});
        update(7.5f);
        const float from = f.amount(10.0f), to = f.amount(40.0f);
        const float expect = f.name == "rotation" ? std::trunc(from * 0.75f + to * 0.25f)
                                                  : from * 0.75f + to * 0.25f;
        EXPECT_NEAR(value(f, update(7.5f)), expect, 1e-4f) << f.name;

        // Rate keys started so come back to their first key: the node is over.
        play({fxNode(f.rateKeys, f.keyCells(keys, 1), 0, 7.5f)});
        update(7.5f);
        update(7.5f);
        EXPECT_TRUE(firstNode()->flags & FrNode::kFailed) << f.name;
    }
}

TEST_F(FrProducerTest, AnUntimedKeyHoldsAndABadJumpIsIgnored) {
    for (const Family& f : families()) {
        const FxCell keys = fxRecords({f.key(5.0f, 0.0f, 0, -1), f.key(50.0f, 1.0f, 0, 0)});
        play({fxNode(f.keys, f.keyCells(keys, 0))});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(value(f, update()), f.amount(5.0f)) << f.name;
        // Code 0 takes the key's jump index (-1): nothing; code 1 enters key 1 from here.
        EXPECT_EQ(firstNode()->Command(0, 0), 0) << f.name;
        EXPECT_EQ(value(f, update()), f.amount(5.0f)) << f.name;
        EXPECT_EQ(firstNode()->Command(1, 1), 1) << f.name;
        update();
        EXPECT_EQ(value(f, update()), f.amount(50.0f)) << f.name;
    }
}

}  // namespace
