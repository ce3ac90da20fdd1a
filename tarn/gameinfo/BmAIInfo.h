#pragma once
// The AI tables of the computer side: the common AI record, the unit AI types and the unit AI
// evaluation records (newest first), and the unit AI parameters that load a unit's AI scripts.
#include <cstdint>

struct BmAIListNode {
    const uint8_t* record;
    BmAIListNode* next;
};

class BmAIInfo {
  public:
    BmAIInfo() = default;
    ~BmAIInfo() { Clear(); }
    BmAIInfo(const BmAIInfo&) = delete;
    BmAIInfo& operator=(const BmAIInfo&) = delete;

    // The first record whose first word is the id; null when none.
    const uint8_t* FindUnitAIType(int32_t id) const;
    const uint8_t* FindEvalParam(int32_t id) const;
    void Clear();
    // A later record of one id hides an earlier one.
    void AddUnitAIType(const uint8_t* record) { push(unitTypes_, record); }
    void AddEvalParam(const uint8_t* record) { push(evalParams_, record); }

    const uint8_t* common = nullptr;

  private:
    static void push(BmAIListNode*& head, const uint8_t* record);
    static const uint8_t* find(const BmAIListNode* head, int32_t id);
    static void freeList(BmAIListNode*& head);

    BmAIListNode* unitTypes_ = nullptr;
    BmAIListNode* evalParams_ = nullptr;
};

BmAIInfo* BmGetAIInfo();

// The AI scripts of one computer unit: four script resources and a value word.
class BmAIUnitParam {
  public:
    void Clear();
    // From an AI block {int32 AI type id, int32 value, four int16 script numbers at 8}; a
    // script number 0 takes the AI type's. Null only clears.
    void Create(const uint8_t* block);
    void Release();
    uint64_t GetScript(int32_t slot) const { return slot >= 0 && slot < 4 ? scripts_[slot] : 0; }
    int32_t GetValue() const { return value_; }

  private:
    uint64_t scripts_[4] = {};
    int32_t value_ = 0;
};

// "ai_unit_%02d_%03d.nad" of a script number (number / 1000, number % 1000).
void BmBuildAIScriptName(int32_t number, char* out, uint32_t size);
