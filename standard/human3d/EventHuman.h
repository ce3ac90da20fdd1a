#pragma once
// EventHuman: one 3D person of the event and report scenes, as the event-people task drives it:
// loaded on a heap from its descriptor (three work buffers of 163,840, 81,920 and 10,240 bytes
// on that heap), stepped every frame through load states 1 to 8 (one a frame), placed by one
// of the scene placements, given motion and facing commands, faded in and out and drawn.
// The person's body-and-motion set (a member of file 34: body model, body and skin images,
// five body and five head motions) is chosen by kind, id, variant and season; some kinds dress
// in the club's colours (member 35: a clothing palette of two colour strips), award variants
// hold a trophy (a member of file 31). The head comes from the person's appearance. The
// `EventCharacter` draws them.
// Module of the 3D presentation.
#include <cstdint>
#include <vector>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/EventCharacter.h"
#include "standard/human3d/PersonAppearance.h"
#include "standard/sys/TextureManager.h"

class CHeap;
class FileBase;

// The event archives' compiled-in directories (files 31 and 34): the pack header, member
// offsets inline, then one Adler-32 value per member; none for another file.
const void* EventArchiveHeader(int32_t fileId);
const uint32_t* EventArchiveValues(int32_t fileId);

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
    static constexpr int32_t kBodySetFile = 34;
    static constexpr int32_t kTrophyFile = 31;
    static constexpr int32_t kClubColourMember = 35;
    static constexpr int32_t kClothingSlot = 74;
    static constexpr int32_t kSkinSlot = 11;
    static constexpr uint32_t kFileFlags = 16;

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

    EventHuman();
    virtual ~EventHuman() { Release(); }
    EventHuman(const EventHuman&) = delete;
    EventHuman& operator=(const EventHuman&) = delete;

    // Only while idle: takes the three work buffers on the heap and starts loading (state 1);
    // without a heap or descriptor, or when a buffer does not fit, the person stays idle.
    void Load(CHeap* heap, const EventHumanDescriptor* descriptor);
    // One load state a frame; every loading state waits for its files. A file that loads
    // without the content a state reads is logged once and the person stays in that state.
    void Step();
    bool IsLoaded() const { return state_ == kLoaded; }
    // Draws the loaded person unless a fade has left it at alpha 0.
    void Draw();
    // Frees the work buffers, textures, files and the character; the person can be loaded again.
    void Release();

    // Stores the layout; layouts 0-6 place the person.
    void SetPlacement(int32_t type);
    // Motion slots 0-4 (clamped): both, the body's, the head's; blended or at once.
    void SetMotionPair(int32_t n);
    void SetMotionA(int32_t n);
    void SetMotionB(int32_t n);
    void StartMotionPair(int32_t n);
    void StartMotionA(int32_t n);
    void StartMotionB(int32_t n);
    // Head turned straight / held toward the partner at once (layouts 3 and 4).
    void SetGesture0();
    void SetGesture1();
    // Turn the head back from / toward the partner over 14 frames (not in layout 0).
    void FaceFront();
    void FacePartner();
    void PlayMotion();
    void StopMotion();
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
    int32_t Layout() const { return character_.Layout(); }
    float HeadYaw() const { return character_.HeadYaw(); }
    float Yaw() const { return character_.Yaw(); }
    float Scale() const { return character_.Scale(); }
    // Each channel of the 32 16-bit 5-6-5 colours after the 16-byte heads of `a` and `b`:
    // (a / max + b / max) / 2, at most 1, times max, truncated.
    static void BlendColorStrips(uint8_t* out, const uint8_t* a, const uint8_t* b);

    int32_t GetState() const { return state_; }
    float GetAlpha() const { return alpha_; }
    const EventHumanDescriptor& Descriptor() const { return descriptor_; }
    const std::vector<Command>& Commands() const { return commands_; }
    int32_t DrawCount() const { return draws_; }
    void* Buffer(int32_t i) const { return (i >= 0 && i < 3) ? buffers_[i] : nullptr; }
    EventCharacter& Character() { return character_; }
    const PersonAppearance& Person() const { return person_; }
    const TextureTable* BodyTextures() const { return bodyTable_; }
    const TextureTable* TrophyTextures() const { return trophyTable_; }
    int32_t TrophyFileMember() const { return trophyMember_; }
    // The clothing palette (a 16-byte head, then 256 16-bit colours) once built.
    const uint8_t* ClothingPalette() const { return clothingBuilt_ != 0 ? clothing_ : nullptr; }

  private:
    void Record(int32_t op, int32_t value) { commands_.push_back({op, value}); }
    void LoadMember(FileBase** file, int32_t fileId, int32_t member);
    bool BindBodySet();
    void BuildClothing(const uint8_t* colours, uint32_t size);
    bool BindTrophy();
    void SetUpCharacter();
    void Refuse(const char* what);

    CHeap* heap_ = nullptr;
    EventHumanDescriptor descriptor_ = {};
    FileBase* bodyFile_ = nullptr;
    FileBase* colourFile_ = nullptr;
    FileBase* trophyFile_ = nullptr;
    PersonAppearance person_;
    EventMotionSlots motions_;
    const WqObject* trophyModel_ = nullptr;
    TextureTable* trophyTable_ = nullptr;
    Texture trophyTextures_[4];
    void* buffers_[3] = {};
    const WqObject* bodyModel_ = nullptr;
    TextureTable* bodyTable_ = nullptr;
    Texture bodyTextures_[2];
    EventCharacter character_;
    int32_t state_ = 0;
    int32_t fadeMode_ = 0;
    float alpha_ = 1.0f;
    bool fadeIn_ = true;
    std::vector<Command> commands_;
    int32_t draws_ = 0;
    int32_t bodySet_ = -1;
    int32_t wants_ = 0;
    int32_t trophyMember_ = -1;
    int32_t refused_ = 0;
    int32_t clothingBuilt_ = 0;
    alignas(16) uint8_t clothing_[1024] = {};
};
