#pragma once
// EventHuman: one 3D person of the event and report scenes, as the event-people task drives it:
// loaded on a heap from its descriptor (three work buffers of 163,840, 81,920 and 10,240 bytes
// on that heap), stepped every frame through load states 1 to 8 (one a frame), placed by one
// of the scene placements, given motion and facing commands, faded in and out and drawn.
// The person's body-and-motion set (a member of file 34) is chosen by kind, id, variant and
// season; award variants take a trophy (a member of file 31). The body sets' models are not
// bound yet, so the load states pass without models (logged once) and a loaded person draws
// nothing; its layout (position, scale, turn, head turn, scissor), head turns toward and away
// from the partner, commands and fades run as they will.
// Module of the 3D presentation.
#include <cstdint>
#include <vector>

#include "standard/core/MemoryManager.h"

class CHeap;

// Where a layout puts the person: position, uniform scale, turn and head turn in degrees, and
// the scissor rectangle (centre x, centre y, width, height) when it switches one on.
struct EventHumanLayout {
    float position[3];
    float scale;
    float yaw;
    float headYaw;
    int32_t scissorOn;
    int16_t scissor[4];
};
// Layout n (0-6); null for any other.
const EventHumanLayout* EventHumanLayoutOf(int32_t n);
// The flag the talk-event scripts switch; staff person 0 dresses by it.
void EventHumanSetToggle(int32_t on);
int32_t EventHumanToggle();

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

    // Stores the layout; layouts 0-6 place the person.
    void SetPlacement(int32_t type);
    void SetMotionPair(int32_t n) { Record(kSetMotionPair, n); }
    void SetMotionA(int32_t n) { Record(kSetMotionA, n); }
    void SetMotionB(int32_t n) { Record(kSetMotionB, n); }
    void StartMotionPair(int32_t n) { Record(kStartMotionPair, n); }
    void StartMotionA(int32_t n) { Record(kStartMotionA, n); }
    void StartMotionB(int32_t n) { Record(kStartMotionB, n); }
    void SetGesture0() { Record(kSetGesture0, 0); }
    void SetGesture1() { Record(kSetGesture1, 1); }
    // Turn the head back from / toward the partner over 14 frames (not in layout 0).
    void FaceFront();
    void FacePartner();
    void PlayMotion() { Record(kPlayMotion, 0); }
    void StopMotion() { Record(kStopMotion, 0); }
    // Mode 1 fades over five steps of 0.2; any other non-zero mode stays set and never ends.
    void FadeIn(int32_t mode);
    void FadeOut(int32_t mode);
    bool IsFadeDone() const { return fadeMode_ == 0; }

    // Member of file 34 for a person (the club-colour set, member 35, and a trophy wanted as
    // flags 1 and 2), by the season's month and year and the toggle flag.
    static constexpr int32_t kClubColours = 1;
    static constexpr int32_t kTrophy = 2;
    static int32_t BodySetMember(const EventHumanDescriptor& d, int32_t* flags);
    // Member of file 31 for an award variant (2-8), 0 for others.
    static int32_t TrophyMember(int32_t variant);
    int32_t BodySet() const { return bodySet_; }
    int32_t WantsTrophy() const { return (wants_ & kTrophy) != 0 ? 1 : 0; }
    int32_t WantsClubColours() const { return (wants_ & kClubColours) != 0 ? 1 : 0; }
    int32_t Layout() const { return layout_; }
    float HeadYaw() const { return headYaw_; }
    float Yaw() const { return yaw_; }
    float Scale() const { return scale_; }

    int32_t GetState() const { return state_; }
    float GetAlpha() const { return alpha_; }
    const EventHumanDescriptor& Descriptor() const { return descriptor_; }
    const std::vector<Command>& Commands() const { return commands_; }
    int32_t DrawCount() const { return draws_; }
    void* Buffer(int32_t i) const { return (i >= 0 && i < 3) ? buffers_[i] : nullptr; }

  private:
    void Record(int32_t op, int32_t value) { commands_.push_back({op, value}); }
    void StepHeadTurn();

    CHeap* heap_ = nullptr;
    EventHumanDescriptor descriptor_ = {};
    int32_t state_ = 0;
    void* buffers_[3] = {};
    int32_t fadeMode_ = 0;
    float alpha_ = 1.0f;
    bool fadeIn_ = true;
    std::vector<Command> commands_;
    int32_t draws_ = 0;
    int32_t bodySet_ = -1;
    int32_t wants_ = 0;
    int32_t layout_ = 0;
    float position_[3] = {};
    float scale_ = 1.0f;
    float yaw_ = 0.0f;
    float headYaw_ = 0.0f;
    int32_t turningToward_ = 0;
    int32_t turningBack_ = 0;
    int32_t turnCounter_ = 0;
};
