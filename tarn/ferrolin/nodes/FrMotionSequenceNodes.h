#pragma once
// Motion sequences: a list of motion entries played one after another or picked at random, each
// with its repeats, waits and blend from the previous motion, on the element's model (its
// motions, material motions or second motions), its sprite, or on the effect's camera, screen or
// lights (500); and the model's
// own sequence with root motion, whose walking cycles add up in an offset instead of jumping back
// (501).
#include "tarn/ferrolin/nodes/FrNodeParams.h"

class SvObject;
class SvCamera;
class SvScreen;
class FrModelHolder;

// Where the sequence's parameters and entries keep their settings (value offsets; -1: none).
struct FrSequenceLayout {
    int32_t callback, argA, argB;
    // Entry record.
    int32_t resource, speed, start, end, repeats, kind, spriteMotion, timeKind, wrap, repeatWait,
        endWait, restartAtFirst, rootCombine;
};

class FrSequenceNode : public FrParamNode {
  public:
    static constexpr uint32_t kStartedBit = 0x1;
    static constexpr uint32_t kBlending = 0x2;
    static constexpr uint32_t kCreated = 0x4;
    static constexpr uint32_t kBackwards = 0x8;

    FrSequenceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d,
                   const FrSequenceLayout& layout);
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t index = 0;
    int32_t count = 0;
    int32_t loopsLeft = 0;
    uint32_t record = 0;
    float frame = 0.0f;
    float restartFrame = 0.0f;
    float endFrame = 0.0f;
    float speed = 0.0f;
    int32_t repeatsLeft = 0;
    float blendWeight = 0.0f;
    float blendRate = 0.0f;
    float repeatWait = 0.0f;
    float endWait = 0.0f;
    float speedFactor = 1.0f;
    SvObject* resource = nullptr;

  protected:
    // Chooses the next entry (or, when `advance` is false, the current index) and starts it.
    void selectEntry(bool advance);
    void startEntry();
    // The entry's resource of the list the visual kind uses; null when there is none.
    virtual SvObject* lookUp(uint32_t entry) const;
    virtual float lengthOf(const SvObject* resource) const;
    // The entry speed (501: the accumulated input).
    virtual float entrySpeed() const;
    virtual float entryStart() const;
    virtual void drive(SvMatrix* m) = 0;
    // The entry on the element's model: its motion, material motion or second motion.
    void driveModel(SvMatrix* m);
    // A cycle came round (a repeat) or the entry ended.
    virtual void cycleDone(bool) {}
    FrModelHolder* holder() const;
    int32_t entryInt(int32_t at) const { return at < 0 ? 0 : FrRecInt(record, at); }
    float entryFloat(int32_t at) const { return at < 0 ? 0.0f : FrRecFloat(record, at); }
    void notify() const;
    FrRecordList entries_;
    FrSequenceLayout layout_;
};

// Type 500: motions, material motions and second motions of the element's model, scenes and
// motions of its sprite, or camera, screen and light motions of the effect.
class FrMotionSequenceNode : public FrSequenceNode {
  public:
    FrMotionSequenceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                         const FrNodeDef* d);
    ~FrMotionSequenceNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
    // Code 0 selects entry `argument` and starts it, 1 sets the frame, 2 the speed.
    int32_t Command(int32_t code, int32_t argument) override;

    SvObject* created = nullptr;  // a camera, screen or light the node made itself
    int32_t lightSlot = -1;       // the slot of a light it made

  protected:
    void drive(SvMatrix* m) override;

  private:
    void driveSprite();
    void release();
};

// Type 501: the model's motions with root motion.
class FrModelMotionSequenceNode : public FrSequenceNode {
  public:
    FrModelMotionSequenceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                              const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    void AddParameter(int32_t index, float value) override;
    void ClearParameters() override;

    SvMatrix offset{};    // the accumulated root offset
    SvMatrix rootStep{};  // the root pose of the cycle just completed
    int32_t applyStep = 0;
    int32_t started = 0;   // entries started
    float inputs[2] = {};  // start frame, speed

  protected:
    void drive(SvMatrix* m) override;
    float entrySpeed() const override { return inputs[1]; }
    float entryStart() const override;
    void cycleDone(bool ended) override;
};
