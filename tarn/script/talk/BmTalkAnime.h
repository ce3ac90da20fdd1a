#pragma once
// The talk animation base: an anime drives one value of one item (by id) from where it stands
// to a target over a duration along a curve, between a start delay and an end delay, and may
// have a successor in its chain. The manager steps it once a frame through `Step`.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class BmTalkItem;

class BmTalkAnime {
  public:
    static constexpr uint32_t kChained = 0x80000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kWaiting = 0x20000000u;
    static constexpr uint32_t kRunning = 0x10000000u;
    static constexpr uint32_t kFinished = 0x08000000u;
    static constexpr uint32_t kEnding = 0x04000000u;
    static constexpr uint32_t kPhases = kWaiting | kRunning | kEnding;

    // Modify kinds.
    static constexpr int kModifyNone = 0;
    static constexpr int kModifyTranslate = 1;
    static constexpr int kModifyScale = 2;
    static constexpr int kModifyColour = 3;
    static constexpr int kModifyRotate = 4;
    static constexpr int kModifyTone = 5;
    static constexpr int kModifyOther = 6;

    BmTalkAnime();
    virtual ~BmTalkAnime();
    BmTalkAnime(const BmTalkAnime&) = delete;
    BmTalkAnime& operator=(const BmTalkAnime&) = delete;

    virtual int Start() { return 1; }
    virtual int Update() { return 0; }
    virtual int End() { return 1; }
    virtual int IsRunning() { return time < duration; }
    virtual int ModifyType() { return kModifyOther; }
    // The difference from the start value at the current time, into `out` (by kind: three
    // translation or scale values, four colour channels, seven tone values, three angles).
    virtual int CalcModifyValue(float* out);

    // The manager's step of one frame; nonzero while a phase ran and the anime goes on.
    int Step();
    // Appends the anime `id` to the end of this chain.
    int AddAnime(uint8_t id);
    // Counts the start delay down; starts the run when it falls below 0.
    void StepWaiting(float step);

    // The curve's fraction of the difference at the current time (1 once not running); false
    // for an unknown curve (logged with "CalcModifyValue").
    bool CurveFraction(float* out);

    uint32_t GetTag() const { return tag_; }
    const uint32_t* TagWord() const { return &tag_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    void SetFlagWord(uint32_t word) { flags_ = word; }
    // The target item (null when it is gone).
    BmTalkItem* Item() const;
    void SetTiming(uint8_t item, int32_t durationMs, int32_t curveNumber) {
        target = item;
        duration = float(durationMs);
        curve = curveNumber;
    }

    uint8_t target = 0;
    float time = 0.0f;
    float duration = 0.0f;
    int32_t curve = 0;
    uint8_t id = 0;
    float startDelay = 0.0f;
    float endDelay = 0.0f;
    uint8_t next = 0;

  protected:
    void SetTag(const char (&tag)[5]);
    // (goal - start) x the curve's fraction for x, y and z into `out`; 0 (logged) without
    // `out` or for an unknown curve.
    int calcVectorChange(const SvVector& start, const SvVector& goal, float* out);
    bool checkContaineId(uint8_t candidate);

  private:
    uint32_t tag_;
    uint32_t flags_ = 0;
};
