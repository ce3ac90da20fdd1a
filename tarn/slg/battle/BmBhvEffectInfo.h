#pragma once
// The events of a motion set's effect motion: every whole frame of its first effect-motion track
// whose sample (translation, rotation and scale of track 0) holds a value away from zero, with
// the values truncated to integers and the frame's time in ticks. The unit states time sounds
// and effects against the behaviour's time with them.
#include <cstdint>
#include <vector>

class CBmBhvMotUnit;

struct CBmBhvEffectEvent {
    int32_t first[6];
    int32_t second[3];
    float time;
    uint32_t flags;  // bit 1 done, bit 2 a second mark
};

class CBmBhvEffectInfo {
  public:
    CBmBhvEffectInfo(CBmBhvMotUnit* unit, int32_t setId);
    virtual ~CBmBhvEffectInfo() = default;
    virtual const char* GetClassName() const { return "CBmBhvEffectInfo"; }
    void MarkDone(int32_t i);
    int IsDone(int32_t i) const;
    void ResetMarks();
    int32_t GetCount() const { return int32_t(events.size()); }

    CBmBhvMotUnit* unit;
    int32_t setId;
    std::vector<CBmBhvEffectEvent> events;
    int32_t firstPositive = 0;
    int32_t secondPositive = 0;
};
