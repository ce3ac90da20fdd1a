#pragma once
// The base of every AI script node ("ASCE"): its own copy of the command, its step state, and
// the operand evaluation; the factory of the node kinds by command code.
#include <cstddef>
#include <cstdint>

class AIThinkTask;

class AIScriptNode {
  public:
    static constexpr uint32_t kNoWait = 0x1;
    static constexpr uint32_t kComplete = 0x2;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    AIScriptNode(AIThinkTask* owner, const uint8_t* command);
    virtual ~AIScriptNode();
    AIScriptNode(const AIScriptNode&) = delete;
    AIScriptNode& operator=(const AIScriptNode&) = delete;

    // One step; nonzero when finished.
    virtual int Execute() { return 1; }
    virtual void DebugDraw() {}
    int Step();
    int32_t GetOperand(uint32_t i) const;
    // The raw value of an operand (0 beyond the count).
    int32_t RawOperand(uint32_t i) const;
    uint32_t OperandCount() const;
    // An operand's kind (-1 absent, also beyond the count).
    int32_t OperandKind(uint32_t i) const;
    int32_t Code() const;

    uint32_t tag;
    uint32_t flags = 0;
    int32_t stepState = 0;
    int32_t stepCount = 0;
    AIScriptNode* next = nullptr;
    AIThinkTask* owner;
    int32_t subState = 0;
    uint8_t* command = nullptr;
};

// The node of a command, or null for a command that makes none (unknown codes among them).
AIScriptNode* AIScriptCreateNode(AIThinkTask* owner, const uint8_t* command);
// The unit action nodes (Attack, Move, Turn, Repair, Crouch, Stand Up, Occupy, Retreat,
// Katyusha); null for another code.
AIScriptNode* AIScriptCreateActionNode(AIThinkTask* owner, const uint8_t* command);
