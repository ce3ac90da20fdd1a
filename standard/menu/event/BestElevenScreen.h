#pragma once
// BestElevenScreen: a league's best eleven on a pitch diagram (pack 96, "besteleven_layout"
// and "besteleven_parts"): the base and parts instances, then the players revealed one by one,
// each the parts item of his position line placed at his formation point with his short name
// and his club's emblem (file 20, on item 4 of the common pack's "team_emblem_form").
// Mode 1 reveals under its controller's command (Advance) and is decided as soon as the
// eleventh player shows; mode 0 reveals by itself and waits for enter (0) or cancel (1).
// Status: 0 loading, 1 ready, the phase 2..6 while started (2 opening, 3 revealing, 4 decided,
// 5 closing, 6 closed), 7 gone.
// Module of the event and report menus; it uses the layout pack, the formation templates, the
// position lines and the person names.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/BestElevenPlayerSlot.h"
#include "standard/sim/sim_best_eleven.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;
class FileBase;

// One player of the parameters: his squad member and his club.
struct BestElevenParamEntry {
    SquadMember member;
    int32_t club;
};

// Built in a scratch buffer and handed to the screen before its creation: the entries hold
// only players with a valid id, packed from the front; the rest stay zero.
struct BestElevenParams {
    int32_t mode;
    int32_t leagueKind;
    int32_t formation;
    BestElevenParamEntry entries[11];
};

// The parameters of a block: each slot with a valid player id, in order, gets the member record
// (the own squad's for the own club, else built from the club's roster entry) with its club.
// The number of entries filled.
int32_t BuildBestElevenParams(BestElevenParams* out, const BestElevenBlock& block, int32_t mode,
                              int32_t leagueKind);

class BestElevenScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 96;
    static constexpr int32_t kPlayers = 11;
    static constexpr int32_t kEmblemFile = 20;

    BestElevenScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~BestElevenScreen() override { ReleaseResources(); }

    // Before the creation.
    void SetParams(const BestElevenParams* params);
    // The pattern group of a league kind: 1 for kind 1, 2 for kinds 7-9, else 0.
    static int32_t PatternGroup(int32_t leagueKind);

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decision_; }
    int32_t GetDecisionFlag() override { return decision_ >= 0 ? 1 : 0; }
    int32_t GetCursor() override { return reveal_; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    // The controller's step: the next player; true when it was the last (the eleventh).
    bool Advance();
    int32_t Phase() const { return phase_; }
    int32_t RevealIndex() const { return reveal_; }
    int32_t Mode() const { return params_.mode; }
    int32_t PlayerCount() const { return players_; }
    // The screen point of player i (after the start).
    const float* Point(int32_t i) const { return points_[i < 0 || i >= kPlayers ? 0 : i]; }
    int32_t PlayerLine(int32_t i) const { return lines_[i < 0 || i >= kPlayers ? 0 : i]; }
    // Whether player i's club emblem is made and drawn with him.
    bool HasEmblem(int32_t i) const {
        return i >= 0 && i < kPlayers && slots_[i].emblem != nullptr;
    }

  private:
    void EnterPhase(int32_t phase);
    void PlacePoints();

    ScreenLayoutPack pack_;
    FileBase* emblems_ = nullptr;
    BestElevenParams params_{};
    int32_t players_ = 0;
    DrawObjectQlvBase* base_ = nullptr;
    DrawObjectQlvBase* parts_ = nullptr;
    BestElevenPlayerSlot slots_[kPlayers];
    int32_t lines_[kPlayers] = {};
    float points_[kPlayers][2] = {};
    int32_t shownPlayed_[kPlayers] = {};
    QlvPartPatternModifier pattern_;
    int32_t phase_ = 1;
    int32_t reveal_ = -1;
    int32_t decision_ = -1;
    int32_t layer_ = 0;
    float offset_[2] = {};
    bool built_ = false;
};
