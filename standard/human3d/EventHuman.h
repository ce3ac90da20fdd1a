#pragma once
// EventHuman: one 3D person of the event and report scenes, as the event-people task drives it:
// loaded on a heap from its descriptor (three work buffers of 163,840, 81,920 and 10,240 bytes
// on that heap), stepped every frame through load states 1 to 8 (one a frame), placed by one
// of the scene placements, given motion and facing commands, faded in and out and drawn.
// The least of the 3D presentation: the body sets, appearances and the event character are
// not built yet, so the load states pass without models (logged once) and a loaded person
// draws nothing; its placement, commands and fades are kept and the fade runs as it will.
// Module of the 3D presentation.
#include <cstdint>
#include <vector>

#include "standard/core/MemoryManager.h"

class CHeap;

// Three words that describe the person (kind, id, variant) and the shared data file's word.
struct EventHumanDescriptor {
    int32_t kind;
    int32_t id;
    int32_t variant;
    int32_t sharedFile;
};
static_assert(sizeof(EventHumanDescriptor) == 16);

class EventHuman {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kLoaded = 8;
    static constexpr uint32_t kBufferSizes[3] = {163840, 81920, 10240};

    // A command the person was given, in order (layouts, motions, facings, gestures).
    struct Command {
        int32_t op;
        int32_t value;
    };
    enum Op : int32_t {
        kSetPlacement = 0,
        kSetMotionPair,
        kSetMotionA,
        kSetMotionB,
        kStartMotionPair,
        kStartMotionA,
        kStartMotionB,
        kSetGesture0,
        kSetGesture1,
        kFaceFront,
        kFacePartner,
        kPlayMotion,
        kStopMotion,
        kFadeIn,
        kFadeOut,
    };

    EventHuman() = default;
    virtual ~EventHuman() { Release(); }
    EventHuman(const EventHuman&) = delete;
    EventHuman& operator=(const EventHuman&) = delete;

    // Only while idle: takes the three work buffers on the heap and starts loading (state 1);
    // without a heap or descriptor, or when a buffer does not fit, the person stays idle.
    void Load(CHeap* heap, const EventHumanDescriptor* descriptor);
    void Step();
    bool IsLoaded() const { return state_ == kLoaded; }
    void Draw();
    // Frees the work buffers; the person can be loaded again.
    void Release();

    void SetPlacement(int32_t type) { Record(kSetPlacement, type); }
    void SetMotionPair(int32_t n) { Record(kSetMotionPair, n); }
    void SetMotionA(int32_t n) { Record(kSetMotionA, n); }
    void SetMotionB(int32_t n) { Record(kSetMotionB, n); }
    void StartMotionPair(int32_t n) { Record(kStartMotionPair, n); }
    void StartMotionA(int32_t n) { Record(kStartMotionA, n); }
    void StartMotionB(int32_t n) { Record(kStartMotionB, n); }
    void SetGesture0() { Record(kSetGesture0, 0); }
    void SetGesture1() { Record(kSetGesture1, 1); }
    void FaceFront() { Record(kFaceFront, 0); }
    void FacePartner() { Record(kFacePartner, 1); }
    void PlayMotion() { Record(kPlayMotion, 0); }
    void StopMotion() { Record(kStopMotion, 0); }
    // Mode 1 fades over five steps of 0.2; any other non-zero mode stays set and never ends.
    void FadeIn(int32_t mode);
    void FadeOut(int32_t mode);
    bool IsFadeDone() const { return fadeMode_ == 0; }

    int32_t GetState() const { return state_; }
    float GetAlpha() const { return alpha_; }
    const EventHumanDescriptor& Descriptor() const { return descriptor_; }
    const std::vector<Command>& Commands() const { return commands_; }
    int32_t DrawCount() const { return draws_; }
    void* Buffer(int32_t i) const { return (i >= 0 && i < 3) ? buffers_[i] : nullptr; }

  private:
    void Record(int32_t op, int32_t value) { commands_.push_back({op, value}); }

    CHeap* heap_ = nullptr;
    EventHumanDescriptor descriptor_ = {};
    int32_t state_ = 0;
    void* buffers_[3] = {};
    int32_t fadeMode_ = 0;
    float alpha_ = 1.0f;
    bool fadeIn_ = true;
    std::vector<Command> commands_;
    int32_t draws_ = 0;
};
