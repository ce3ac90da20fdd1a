#pragma once
// MissionVersusMatch (kind 13, request 21): a match between two handhelds over the ad hoc link
// (task row 8). It connects the two machines (name entry, lobby, side choice, regulation, club
// choice), exchanges the two side images and a common set of seeds so that both build the same
// match, prepares and plays it with the match task while sync barriers keep both machines in
// step at every in-match exchange, shows the result and the continue screen, and plays again,
// changes opponent or clubs, or returns to the title hub.
// Module of the application frame; the match interface comes through MatchLinks.h.
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/human3d/EditFaceMaker.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/LoadedGameImages.h"
#include "standard/sim/sim_competition.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/ImageSetTexture.h"

class CTaskAdhoc;
class MatchResourceLink;
class MatchTaskLink;

class MissionVersusMatch : public MissionBase {
  public:
    static constexpr int32_t kRegulationSize = 132;

    MissionVersusMatch();
    void Init() override;
    void Term() override;
    void Update() override;

    void SetContinueChoice(int32_t choice) { continueChoice = choice; }
    // The regulation screen's side choice and 132-byte regulation (first word -1: none).
    void SetRegulation(int32_t side, const uint8_t* regulation);
    void GetRegulation(int32_t* side, uint8_t* regulation) const;
    void SetCancelled(int32_t value) { cancelled = value; }
    void Abort();

    int32_t phase = 0;
    int32_t setupStep = 0;
    int32_t nextPhase = 0;
    MatchTaskLink* matchTask = nullptr;
    int32_t syncCount = 0;
    int32_t imageStep = 0;
    int32_t linkState = 0;
    int32_t lossDelay = 0;
    EditEmblemMaker emblemMaker;
    EmblemImageBuild emblemBuild;
    TeamEmblemTextureS emblemTexture;
    EditFaceMaker faceMaker;
    LoadedGameImages images{emblemMaker, emblemBuild, emblemTexture, faceMaker};
    int32_t exchangeState = 0;
    int32_t resumeState = 0;
    // The day's match table entry 0 names it: the two versus clubs as home and away.
    FixtureRecord matchRecord = {};
    int32_t afterStep = 0;
    int32_t continueChoice = 0;
    int32_t sideChoice = 0;
    uint8_t regulation[kRegulationSize] = {};
    int32_t cancelled = 0;
    int32_t peerLineupReceived = 0;

  private:
    // False when the phase must not run this frame.
    bool SuperviseLink(CTaskAdhoc* link);
    void UpdateSetup(CTaskAdhoc* link);
    void UpdateExchange(CTaskAdhoc* link);
    void UpdatePreparation();
    void UpdateInMatch(CTaskAdhoc* link);
    void UpdateBarrier(CTaskAdhoc* link);
    void UpdateAfter(CTaskAdhoc* link);
    bool SendBlock(CTaskAdhoc* link);
    void WaitForPeerBlocks(int32_t resume);
    void BuildMatch();
    // One step of the two clubs' emblem and face rebuild; true once both are stored.
    bool RebuildImages();
    bool InClubChoice() const { return phase == 0 && (setupStep == 14 || setupStep == 15); }

    MatchResourceLink* resources_ = nullptr;
    int32_t prepStep_ = 0;
    int32_t imageSide_ = 0;  // the side whose images imageStep builds
};
