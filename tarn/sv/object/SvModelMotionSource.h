#pragma once
// The motion source of a model object: its frame and motion, its nodes as the locators (a
// selector value is a node id), every matrix from the model data and the motion's keys.
#include "tarn/sv/motion/SvMotionSource.h"

class SvModelObject;

class SvModelMotionSource : public SvMotionSource {
  public:
    explicit SvModelMotionSource(SvModelObject* object) : object_(object) {}

    float GetCurrentTime() const override;
    int GetLocatorCount() const override;
    int GetLocatorMatrix(SvMatrix* out, const SvMatrix* base, int index, float time) const override;
    int FindLocator(int32_t selector) const override;
    void SetFrame(float frame) override;
    float GetFrame() const override;
    float GetFrameCount() const override;
    int GetNodeMatrix(SvMatrix* out, int index) const override;

  private:
    SvModelObject* object_;
};
