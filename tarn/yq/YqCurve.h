#pragma once
// The three-component key curve (a Kochanek-Bartels spline with ease in and out) and a
// forward-difference stepper for quadratic Bezier curves.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

// One key, 22 words as the data lays them out.
struct YqCurveKey {
    float time;
    float zero0;
    float value[3];
    float zero1;
    float in[3];
    float zero2;
    float out[3];
    float zero3[4];
    float tension;
    float continuity;
    float bias;
    float easeIn;
    float easeOut;
};
static_assert(sizeof(YqCurveKey) == 22 * 4);
static_assert(offsetof(YqCurveKey, in) == 24 && offsetof(YqCurveKey, out) == 40 &&
              offsetof(YqCurveKey, tension) == 68);

void YqCurveKeySet(YqCurveKey* key, float time, float x, float y, float z, float tension,
                   float continuity, float bias, float easeIn, float easeOut);

class YqCurve {
  public:
    YqCurve();
    YqCurve(const YqCurveKey* keys, int count);
    virtual ~YqCurve();
    YqCurve(const YqCurve&) = delete;
    YqCurve& operator=(const YqCurve&) = delete;

    // Replaces the keys (copied into an array allocation) and computes the tangents; 1 or 0.
    int SetKeys(const YqCurveKey* keys, int count);
    void Evaluate(float* x, float* y, float* z, float time) const;
    void EvaluateVector(SvVector* out, float time) const;

    void SetClosed(int closed) { closed_ = closed; }
    void SetLoop(int loop) { loop_ = loop; }
    int IsValid() const { return valid_; }
    int GetKeyCount() const { return count_; }
    const YqCurveKey* GetKeys() const { return keys_; }

  private:
    void computeTangents();

    uint32_t tag_;
    YqCurveKey* keys_ = nullptr;
    int32_t count_ = 0;
    int32_t last_ = -1;
    int32_t closed_ = 0;
    int32_t loop_ = 0;
    int32_t valid_ = 0;
};

struct YqQuadStepper {
    SvVector point;
    float first[3];
    float second[3];
    SvVector output;
};

void YqQuadStepperSetup(YqQuadStepper* stepper, const SvVector* p0, const SvVector* p1,
                        const SvVector* p2, float start, float step);
// Outputs the current point, then steps the differences.
const SvVector* YqQuadStepperStep(YqQuadStepper* stepper);
