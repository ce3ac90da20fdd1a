#pragma once
// Component 26, the instruction queue: the one entry point for instructions from outside the
// simulation (the match interface, the team order executor, a versus peer). Each instruction
// is carried out at once on the match core and its neighbours; in a versus match the local ones
// that are to be sent collect in the outgoing block, and the peer's block is carried out when
// it arrives.
#include <cstddef>
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

struct PkbInstruction {
    int32_t side;
    int32_t kind;  // 0, 8, 11, 12, 13 or 14
    uint8_t send;
    uint8_t reserved[3];
    // Kind 0: the command 0-27; kind 8: the number of pairs; kind 12, 13: the value; kind 11:
    // its first byte is the catalogue entry; kind 14: the first of 20 view-setting bytes.
    int32_t value;
    // Kind 8: pairs {starter position, bench entry}; kind 11: the line-up position, then the
    // player's squad slot.
    int32_t words[6];
};
static_assert(sizeof(PkbInstruction) == 40);
static_assert(offsetof(PkbInstruction, value) == 12);
static_assert(offsetof(PkbInstruction, words) == 16);

// The block two handhelds exchange: up to 10 instructions and the sender's line-up set.
struct PkbInstructionBlock {
    static constexpr int32_t kInstructions = 10;
    static constexpr int32_t kSettingsBytes = 1448;
    int32_t count;
    PkbInstruction instructions[kInstructions];
    uint8_t settingsPresent;
    uint8_t reserved[3];
    uint8_t settings[kSettingsBytes];
};
static_assert(sizeof(PkbInstructionBlock) == 1856);
static_assert(offsetof(PkbInstructionBlock, settingsPresent) == 404);
static_assert(offsetof(PkbInstructionBlock, settings) == 408);

class PkbMatchCore;

class PkbInstructionQueue : public PkbComponent {
  public:
    static constexpr int32_t kId = 26;
    // From this match time on (75 minutes) a substitute counts as a late entry.
    static constexpr float kLateEntryFrames = 75.0f * 1800.0f;
    // The byte of the player's match flags that marks a late entry.
    static constexpr int32_t kLateEntryFlag = 0;

    // Carries the instruction out and, in a versus match, queues it for the peer; dropped
    // altogether while the outgoing block is full.
    virtual void Post(const PkbInstruction& instruction);
    PkbInstructionBlock* GetOutgoing() { return &outgoing_; }
    void ClearOutgoing();
    void SetIncoming(const PkbInstructionBlock& block);
    // The peer's whole block before it runs: a count of 0-10, every record put on the peer's
    // side, of kind 0, 8 or 11-14 with its command, pairs (at most 3, line-up slots 0-10,
    // bench entries 0-6), slots and catalogue ids in range, and a line-up image whose slots,
    // tactic and formations are in range. Null when the block may run, else why not.
    static const char* CheckIncomingBlock(PkbInstructionBlock& block, int32_t peerSide);
    // Carries out the peer's block (a toggle not while the local toggle is on), applies its
    // line-up set to the side other than the user's, and clears it; its view settings apply
    // for this match without reaching the local ones. A block that fails the check is dropped
    // whole, the first such block of the match with one log line.
    void ExecuteIncoming();
    virtual void Execute(const PkbInstruction& instruction);

    int32_t GetPostedCount() const { return posted_; }
    const PkbInstruction& GetLastPosted() const { return last_; }

  private:
    PkbMatchCore* Core();
    void ExecuteCommand(PkbMatchCore& core, const PkbInstruction& instruction);
    void Substitute(PkbMatchCore& core, const PkbInstruction& instruction);
    void AddPlayerInstruction(PkbMatchCore& core, const PkbInstruction& instruction);
    void ApplyPeerView(const PkbInstruction& instruction);
    static void MarkInstructed(PkbMatchCore& core, int32_t side);

    PkbInstructionBlock outgoing_{};
    PkbInstructionBlock incoming_{};
    PkbInstruction last_{};
    int32_t posted_ = 0;
    bool refusalLogged_ = false;
};
