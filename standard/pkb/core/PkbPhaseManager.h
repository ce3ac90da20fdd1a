#pragma once
// Component 2: ten game-phase slots, their change requests, the logic step and frame passes.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/core/PkbPhase.h"

struct PkbPhaseSlot {
    uint8_t inUse = 0;
    uint8_t active = 0;
    uint8_t changePending = 0;
    uint8_t openedByStep = 0;
    int32_t kind = 0;
    int32_t previousKind = 0;
    int32_t requestedKind = 0;
    PkbPhase* phase = nullptr;
    int32_t parent = 0;
    int32_t children[5] = {};
    uint8_t logicEnabled = 0;
    uint8_t passesEnabled = 0;
    int32_t requestParameter = 0;
};

// Makes the phase object of a kind (null for a kind it does not know). The phase kinds live
// above this folder; the engine root installs their constructor.
using PkbPhaseFactory = PkbPhase* (*)(int32_t kind);

class PkbPhaseManager : public PkbComponent {
  public:
    static constexpr int32_t kId = 2;
    static constexpr int32_t kSlots = 10;

    PkbPhaseManager() = default;
    ~PkbPhaseManager() override;

    // The first free slot from max(1, lowest) up to 9, now in use; 0 when none is free.
    int32_t AllocSlot(int32_t lowest);
    void SetStartOption(int32_t value) { startOption_ = value; }
    int32_t GetStartOption() const { return startOption_; }
    // The first request for a slot wins until it is carried out; a phase cannot request its own
    // kind, and kind 0 is no request.
    void RequestChange(int32_t slot, int32_t kind, int32_t parameter);
    // Update pass, then change pass; true while some phase is open.
    bool Step();
    // Frame passes 1..5: OnFrameUpdate, OnPassSlot6, OnPassOther, OnPassSlot2, OnPassSlot3.
    void RunFramePass(int32_t pass);
    void CloseSlot(int32_t slot);
    void FinishPhase(int32_t parent, int32_t slot);
    int32_t GetPreviousKind(int32_t slot) const;
    int32_t GetRequestedKind(int32_t slot) const;
    const PkbPhaseSlot* GetSlot(int32_t slot) const;

    static void Install();
    static void SetPhaseFactory(PkbPhaseFactory factory);

  private:
    static PkbPhase* CreatePhase(int32_t kind);
    static bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }
    void Open(int32_t slot, int32_t parent, int32_t depth);
    void ClosePhase(int32_t slot);

    PkbPhaseSlot slots_[kSlots];
    int32_t startOption_ = 0;
};
