#pragma once
// A unit group: up to 80 members hashed into 32 buckets by member id, with the optional save
// record of the learned orders and the class bonus. Influences, battle players and the army
// each embed one.
#include <cstddef>
#include <cstdint>

class BmMember;
struct BmInfluenceInfo;

// Save record of a unit group: 12 bytes and a spare word.
struct BmUnitGroupSave {
    uint64_t learnedOrders;
    int16_t bonusParameter;  // -1 none
    int8_t bonusValue;
    int8_t classKey;  // -1 none
    int32_t spare;
};
static_assert(sizeof(BmUnitGroupSave) == 16);
static_assert(offsetof(BmUnitGroupSave, bonusParameter) == 8 &&
              offsetof(BmUnitGroupSave, bonusValue) == 10 &&
              offsetof(BmUnitGroupSave, classKey) == 11);

class BmUnitGroup {
  public:
    static constexpr int32_t kSlots = 80;
    static constexpr int32_t kBuckets = 32;

    BmUnitGroup() { Reset(); }
    virtual ~BmUnitGroup() = default;
    virtual int IsValid() const { return 1; }
    virtual int IsReady() const { return 1; }
    BmUnitGroup(const BmUnitGroup&) = delete;
    BmUnitGroup& operator=(const BmUnitGroup&) = delete;

    void Bind(BmUnitGroupSave* save, BmInfluenceInfo* owner);
    void Unbind();
    void Reset();
    // Empties the slots and buckets; the save record stays bound.
    void Clear();
    // Puts a member into the next slot and its id's bucket; 0 when the group is full.
    int Add(BmMember* member);
    BmMember* Find(int32_t memberId) const;
    int32_t GetCount() const { return count_; }
    BmMember* GetAt(int32_t index) const;

    BmUnitGroupSave* GetSave() const { return save_; }
    BmInfluenceInfo* GetOwner() const { return owner_; }
    int8_t GetSide() const;
    int8_t GetInfluence() const;
    int32_t GetCountryId() const;
    int IsHumanOperated() const;
    int32_t GetRelation(const BmUnitGroup& other) const;
    int IsOrderLearned(int32_t order) const;
    void LearnOrder(int32_t order);
    uint64_t GetOrderMask() const { return save_ ? save_->learnedOrders : 0; }
    float GetClassBonus(int32_t classKey, int32_t parameter) const;
    void ClearClassBonus();
    int HasClassBonus() const { return save_ && save_->classKey != -1; }

  private:
    BmUnitGroupSave* save_ = nullptr;
    BmInfluenceInfo* owner_ = nullptr;
    BmMember* slots_[kSlots];
    BmMember* buckets_[kBuckets];
    int32_t count_ = 0;
};

// The member of that id in an influence's group; null when the influence has no entry.
BmMember* BmFindGroupMember(int8_t influence, int32_t memberId);
