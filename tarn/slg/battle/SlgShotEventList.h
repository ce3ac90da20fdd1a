#pragma once
// The shot events of one motion of a behaviour: each entry counts its shots (six kinds) and its
// other events (three kinds), holds the frame it fires at and a done mark.
#include <cstdint>
#include <vector>

class SlgBehaviour;

struct SlgShotEvent {
    int16_t shots[6] = {};
    int16_t others[3] = {};
    float frame = 0.0f;
    uint32_t done = 0;

    int32_t ShotCount() const;
    int32_t OtherCount() const;
};

class SlgShotEventList {
  public:
    // The events the behaviour gives for `motionId` (an empty list without a behaviour).
    SlgShotEventList(const SlgBehaviour* behaviour, int32_t motionId);

    int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
    // Entry i, null past the end.
    const SlgShotEvent* Get(int32_t i) const;
    int32_t CountShotEntries() const;
    int32_t CountOtherEntries() const;
    void MarkDone(int32_t i);
    int IsDone(int32_t i) const;
    void ResetAll();

  private:
    std::vector<SlgShotEvent> entries_;
};
