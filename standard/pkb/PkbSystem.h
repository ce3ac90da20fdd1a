#pragma once
// The match engine root: owns the component registry for the life of a match engine, starts
// and ends a match and steps its game phases.
#include <cstdint>

#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/sim/sim_match_result.h"

class PkbInstructionQueue;
class PkbMatchCore;
struct PkbInstruction;
struct PkbInstructionBlock;
struct PkbMatchInfoRecord;
struct SquadRecord;

// What the match task hands the engine for one match.
struct PkbMatchSetup {
    struct Side {
        int32_t controller;  // 0 for the side the user plays
        int32_t flagB;
        SquadRecord* squad;
    };
    const PkbMatchInfoRecord* matchInfo;
    Side sides[2];
    int32_t level;       // the game's level byte
    int32_t raiseLevel;  // not 0: the match runs without presentation, at level 2
    // Caller-owned; cleared at set-up and written when the match is over. May be null.
    MatchResultBlock* result = nullptr;
    // The application's 20 match view setting bytes (0-6 presentation switches, 7 and 8 the
    // crowd and effect levels, 16 the situation level, which then replaces `level`); the level
    // is written back at the end unless the match runs without presentation. May be null.
    uint8_t* viewSettings = nullptr;
    // Filled at set-up: team state 0, team state 1, team 0, team 1. May be null.
    void** sideLinks = nullptr;
};

class PkbSystem {
  public:
    PkbSystem() = default;
    PkbSystem(const PkbSystem&) = delete;
    PkbSystem& operator=(const PkbSystem&) = delete;
    ~PkbSystem();

    // Puts each component's constructor in the registry's table; Start does it when the table
    // is empty.
    static void InstallComponents();

    // Start mode 0..3 (the match task uses 0); false for any other mode, with nothing started.
    bool Start(int32_t startMode, PkbAllocator* allocator, PkbPad* pad, PkbRandom* random,
               int32_t startOption, int32_t value);
    void End();
    // Fills the match work from the set-up and binds the match core's views to it; false (and
    // nothing written) before a start or when a side has no squad.
    bool SetupMatch(const PkbMatchSetup& setup);
    // One logic update; false once no phase is open (the match is over).
    bool StepPhases();
    void FrameUpdate();
    void FramePassSlot6();
    void FramePassOther();
    void FramePassSlot2();
    void FramePassSlot3();

    // The match task's instructions and the versus exchange, through the instruction queue;
    // nothing (null) before a start.
    void PostInstruction(const PkbInstruction& instruction);
    PkbInstructionBlock* GetOutgoingInstructions();
    void ClearOutgoingInstructions();
    void ReceiveInstructions(const PkbInstructionBlock& block);
    void ExecuteReceivedInstructions();

    // Component id 0..26; null outside, and before a start or after the end.
    PkbComponent* GetComponent(int32_t id) { return registry_.GetComponent(id); }
    PkbMatchCore* GetMatchCore();

    // The newest play serial of the play timeline's main ring; -1 while none or not started.
    int32_t GetNewestPlaySerial();

    PkbComponentRegistry& GetRegistry() { return registry_; }
    bool IsStarted() const { return started_; }

  private:
    void FramePass(int32_t pass);
    PkbInstructionQueue* Queue();
    PkbComponentRegistry registry_;
    int32_t startMode_ = 0;
    int32_t slot_ = 0;
    bool started_ = false;
};
