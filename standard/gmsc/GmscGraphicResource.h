#pragma once
// GmscGraphicResource: the graphic resources of a match scene, owned by the scene scripts: the
// match human set (on the human heap, its heads on the head heap once given), the stadium model
// (on the stadium heap) and the match effect resource (on the motion and tactics heap), loaded
// in two stages and reported by stage flags; the scene data file and the cut-in request.
// Module of the match scene scripts; it uses the 3D presentation's resource holders.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/human3d/StadiumModel.h"

class CHeap;
class FileBase;
class MatchEffectResource;

// What the scene scripts know of the match's people and ground: the two line-ups, the two
// appearance records, the referee kind and the no-referee flag, and the stadium record (null:
// a plain ground, every field 0).
struct GmscGraphicDescription {
    const MatchLineup* lineup[2] = {nullptr, nullptr};
    const TeamAppearance* appearance[2] = {nullptr, nullptr};
    int32_t refereeKind = 0;
    int32_t noReferee = 0;
    const StadiumRecord* stadium = nullptr;
};

// The cut-in request of the match task: its two words and four words of its record.
struct GmscCutInRequest {
    int32_t a = 0;
    int32_t b = 0;
    int32_t data[4] = {};
};
static_assert(sizeof(GmscCutInRequest) == 24);

class GmscGraphicResource {
  public:
    DECLARE_HEAP_ALLOCATED
    // Stage flags.
    static constexpr uint32_t kModels = 1;
    static constexpr uint32_t kTextures = 2;
    static constexpr uint32_t kHumans = 4;
    static constexpr uint32_t kCutIn = 8;
    static constexpr uint32_t kSceneData = 16;

    GmscGraphicResource(CHeap* motionHeap, CHeap* humanHeap, CHeap* stadiumHeap, CHeap* heap2D);
    // Releases everything it loaded.
    virtual ~GmscGraphicResource();
    GmscGraphicResource(const GmscGraphicResource&) = delete;
    GmscGraphicResource& operator=(const GmscGraphicResource&) = delete;

    void Start();
    // Venue, home club, away club; the description is copied (null: none but the clubs).
    void RequestSet(const int32_t set[3], const GmscGraphicDescription* d = nullptr);
    // Stage 1 creates and sets up the three holders; stage 2 steps them until each is ready.
    void StartStages();
    void Step();
    uint32_t StageFlags() const { return flags_; }
    int32_t Stage() const { return stage_; }

    void SetSceneFile(FileBase* file) { sceneFile_ = file; }
    // Cut-in stage: 0 none, 1 requested, 2 ready.
    void RequestCutIn(const GmscCutInRequest* record);
    int32_t CutInStage() const { return cutInStage_; }
    const GmscCutInRequest& CutIn() const { return cutIn_; }
    // Gives the heads their memory on the head heap (once); 1 once every head is in.
    int32_t RequestHeads(CHeap* headHeap);
    int32_t AreHeadsReady() const { return headsReady_; }

    const int32_t* Set() const { return set_; }
    CHeap* Heap2D() const { return heap2D_; }
    MatchHumanSet* Humans() { return humans_; }
    StadiumModel* Stadium() { return stadium_; }
    MatchEffectResource* Effects() { return effects_; }

  private:
    void CreateHolders();
    void StepHolders();

    CHeap* motionHeap_;
    CHeap* humanHeap_;
    CHeap* stadiumHeap_;
    CHeap* heap2D_;
    int32_t set_[3] = {0, 0, 0};
    GmscGraphicDescription description_;
    StadiumRecord record_{};
    MatchHumanSet* humans_ = nullptr;
    StadiumModel* stadium_ = nullptr;
    MatchEffectResource* effects_ = nullptr;
    uint8_t* headWork_ = nullptr;
    CHeap* headHeap_ = nullptr;
    FileBase* sceneFile_ = nullptr;
    GmscCutInRequest cutIn_;
    int32_t started_ = 0;
    int32_t stage_ = 0;
    uint32_t flags_ = 0;
    int32_t cutInStage_ = 0;
    int32_t headsReady_ = 0;
};
