#pragma once
// Graphics object classes of the graphics library; here the draw environment's stack of 4x4
// matrices. Module of tarn_psp's graphics library; it may use tarn/sv and platform/base.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class YqHeap;

class SvMatrixStack {
  public:
    char tag[4];
    uint32_t flags = 0;
    uint32_t reserved = 0;
    uint32_t creator = 0;

    // The matrices come from the heap, the default heap when none is given.
    explicit SvMatrixStack(int capacity, YqHeap* heap = nullptr);
    virtual ~SvMatrixStack();
    SvMatrixStack(const SvMatrixStack&) = delete;
    SvMatrixStack& operator=(const SvMatrixStack&) = delete;

    // The new top, or null (object-layer error 110 at severity 3) when the stack is full.
    SvMatrix* Push();
    // The new top, or null (error 111) at depth 0.
    SvMatrix* Pop();
    SvMatrix* Top() const { return top_; }
    int Depth() const { return depth_; }
    int Capacity() const { return capacity_; }

  private:
    YqHeap* heap_ = nullptr;
    SvMatrix* buffer_ = nullptr;
    SvMatrix* top_ = nullptr;
    int capacity_ = 0;
    int depth_ = 0;
};
