#pragma once
// A motion source: what plays the motion an effect entity follows. Effect nodes ask it for its
// time, its frame and frame count, the matrices of its nodes and of its locators (the points
// that effects attach to), and the locator a selector value names.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SvMotionSource {
  public:
    SvMotionSource() = default;
    SvMotionSource(const SvMotionSource&) = delete;
    SvMotionSource& operator=(const SvMotionSource&) = delete;
    virtual ~SvMotionSource() = default;

    // The time the source's motion stands at.
    virtual float GetCurrentTime() const = 0;
    virtual int GetLocatorCount() const = 0;
    // Locator `index` at `time`, then `base` when given, into `out`; 0 (out untouched) for a
    // locator the source does not have.
    virtual int GetLocatorMatrix(SvMatrix* out, const SvMatrix* base, int index,
                                 float time) const = 0;
    // The locator a selector value names; -1 for none.
    virtual int FindLocator(int32_t selector) const = 0;
    virtual void SetFrame(float frame) = 0;
    virtual float GetFrame() const = 0;
    virtual float GetFrameCount() const = 0;
    // Node `index` at the current frame; 0 (out untouched) without such a node.
    virtual int GetNodeMatrix(SvMatrix* out, int index) const = 0;
};
