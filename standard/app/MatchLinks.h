#pragma once
// What the match missions use of the match interface, which lives above this folder: its
// resource manager (the match heaps by memory type, the loads of a match and their polls) and
// its match task of row 6. The interface installs its resource manager at start-up and binds
// row 6 to a task of the MatchTaskLink kind.
#include <cstdint>

#include "standard/app/TaskBase.h"

class CHeap;
struct MatchDayHeader;
struct SquadRecord;

class MatchResourceLink {
  public:
    // Load groups with a test and a finish of their own.
    enum Group : int32_t { kGroupScene = 0, kGroupSceneSet, kGroupModels, kGroupEffects };

    virtual ~MatchResourceLink() = default;
    virtual void Reset() = 0;
    virtual void ReleaseAll() = 0;
    virtual void CreateHeap(int32_t type) = 0;
    virtual void CreateAllHeaps() = 0;
    virtual void DestroyAllHeaps() = 0;
    // The heap of a memory type once created; null before and outside 0..8.
    virtual CHeap* CreatedHeap(int32_t type) = 0;
    virtual void LoadCommonPack() = 0;
    virtual bool IsCommonPackLoaded() = 0;
    virtual void LoadTeamFiles(int32_t competition, const SquadRecord* side0,
                               const SquadRecord* side1) = 0;
    virtual bool AreTeamFilesLoaded() = 0;
    virtual void LoadMatchLayouts(const MatchDayHeader* setup) = 0;
    virtual bool AreLayoutsLoaded() const = 0;
    virtual void CreateMatchScene(const MatchDayHeader* setup, const SquadRecord* squads) = 0;
    virtual void CreateEffects() = 0;
    virtual void BindTeams(int32_t club0, int32_t club1, const MatchDayHeader* setup) = 0;
    virtual void LoadSceneSet() = 0;
    virtual bool PrepareScene() = 0;
    virtual void SetMatchTeams(const SquadRecord* side0, const SquadRecord* side1,
                               const MatchDayHeader* setup, int32_t option) = 0;
    // The option value of the last SetMatchTeams.
    virtual int32_t GetMatchOption() const = 0;
    virtual bool IsGroupLoaded(int32_t group) = 0;
    virtual void FinishGroup(int32_t group) = 0;
    virtual void ReleaseEffects() = 0;
    virtual void ReleaseScene() = 0;
    virtual void ReleaseSceneSet() = 0;
    virtual void ReleaseModels() = 0;
    virtual void ReleaseTextures() = 0;

    // The end of a match: the effects, the scene, the scene set, the models and the textures
    // released and every heap destroyed, in this order.
    void ReleaseMatch() {
        ReleaseEffects();
        ReleaseScene();
        ReleaseSceneSet();
        ReleaseModels();
        ReleaseTextures();
        DestroyAllHeaps();
    }
};

// The match task (row 6) as the missions see it: its state (2 playing, 8 finished, 9 waiting
// for a versus exchange), its start flag, the result flag of a finished match, and the versus
// exchange: the 1,856 bytes of in-match data and the value word it asks to send, the peer's
// data handed in, the acknowledgement of the send and the pause that holds it at the barrier.
class MatchTaskLink : public TaskBase {
  public:
    static constexpr int32_t kExchangeSize = 1856;

    using TaskBase::TaskBase;
    virtual int32_t GetState() const = 0;
    virtual void AllowStart() = 0;
    virtual int32_t GetResultFlag() const = 0;
    virtual bool WantsExchange() const = 0;
    virtual const uint8_t* GetExchangeData() const = 0;
    virtual int32_t GetExchangeValue() const = 0;
    virtual void SetPeerExchangeData(const uint8_t* data) = 0;
    virtual void AckExchange() = 0;
    virtual void SetPaused(int32_t paused) = 0;
};

// The installed resource manager; null until the match interface installs one.
void SetMatchResourceLink(MatchResourceLink* link);
MatchResourceLink* GetMatchResourceLink();

// The start of a match mission: the installed resource manager reset (returned, null without
// one) and scenes 0, 6 and 1 created. Its end: the scenes destroyed and everything of the
// resource manager released.
MatchResourceLink* MatchMissionOpen();
void MatchMissionClose(MatchResourceLink* resources);
