#pragma once
// Event nodes: events raised through the effect context's callback on a timed schedule with
// repeats.
#include "tarn/ferrolin/nodes/FrNodeParams.h"

// Each event fires its delay after the one before (the first after the start); the list runs
// `repeats` more times (-1: for ever). Every event that has come due fires in its update.
class FrTimedEventNode : public FrParamNode {
  public:
    FrTimedEventNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t repeats = 0;
    uint32_t index = 0;
    uint32_t count = 0;
    float next = 0.0f;
    float current = 0.0f;
    float previous = 0.0f;

  private:
    float delay(uint32_t i) const { return FrRecFloat(events_.Record(i), 4); }
    int32_t timeKind(uint32_t i) const { return FrRecInt(events_.Record(i), 28); }
    FrRecordList events_;
};
