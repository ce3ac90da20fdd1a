/*
 * Keeps a group's members in a dense slot array for walking by index and in hash chains for lookup
 * by id. The chains run through the members' own group links, so adding one allocates nothing.
 * Side, influence and country are read from the owner, while learned orders and the class bonus
 * live in the bound save record; without either, the getters give neutral answers.
 */
#include "tarn/gameinfo/BmUnitGroup.h"

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmOrderBits.h"

void BmUnitGroup::Bind(BmUnitGroupSave* save, BmInfluenceInfo* owner) {
    save_ = save;
    owner_ = owner;
    Reset();
}

void BmUnitGroup::Unbind() {
    // Clear drops the members without writing to the save record; Reset here would wipe its
    // learned orders and class bonus.
    Clear();
    save_ = nullptr;
}

void BmUnitGroup::Reset() {
    count_ = 0;
    for (BmMember*& m : slots_)
        m = nullptr;
    for (BmMember*& m : buckets_)
        m = nullptr;
    if (!save_)
        return;
    save_->learnedOrders = 0;
    ClearClassBonus();
}

void BmUnitGroup::Clear() {
    for (int32_t i = 0; i < count_; ++i)
        slots_[i] = nullptr;
    count_ = 0;
    for (BmMember*& m : buckets_)
        m = nullptr;
}

int BmUnitGroup::Add(BmMember* member) {
    if (!member || count_ >= kSlots)
        return 0;
    slots_[count_++] = member;
    const int32_t id = member->GetMemberId();
    member->SetGroupLink(nullptr);
    // A new member becomes the head of its bucket: with 5 added before 37, both land in bucket 5
    // and the chain runs 37, then 5. A member with a negative id still takes a slot but joins no
    // chain, so only GetAt reaches it.
    if (id >= 0) {
        member->SetGroupLink(buckets_[id % kBuckets]);
        buckets_[id % kBuckets] = member;
    }
    return 1;
}

BmMember* BmUnitGroup::Find(int32_t memberId) const {
    if (memberId <= -1)
        return nullptr;
    for (BmMember* m = buckets_[memberId % kBuckets]; m; m = m->GetGroupLink())
        if (m->GetMemberId() == memberId)
            return m;
    return nullptr;
}

BmMember* BmUnitGroup::GetAt(int32_t index) const {
    return index >= 0 && index < count_ ? slots_[index] : nullptr;
}

int8_t BmUnitGroup::GetSide() const {
    return owner_ ? owner_->side : -1;
}

int8_t BmUnitGroup::GetInfluence() const {
    return owner_ ? static_cast<int8_t>(owner_->phase[22]) : -1;
}

int32_t BmUnitGroup::GetCountryId() const {
    return owner_ ? BmRd32(owner_->phase, 4) : 0;
}

int BmUnitGroup::IsHumanOperated() const {
    return !owner_ || (owner_->phase[34] & 1) ? 1 : 0;
}

int32_t BmUnitGroup::GetRelation(const BmUnitGroup& other) const {
    const BmBattleInfo* b = BmGetBattleInfo();
    return b ? b->GetSideRelation(GetSide(), other.GetSide()) : 0;
}

int BmUnitGroup::IsOrderLearned(int32_t order) const {
    return save_ && (save_->learnedOrders & BmOrderBit(order)) != 0;
}

void BmUnitGroup::LearnOrder(int32_t order) {
    if (save_)
        save_->learnedOrders |= BmOrderBit(order);
}

// The record holds a single bonus, which applies only when both class and parameter match;
// otherwise the answer is 0, so callers can add it unconditionally.
float BmUnitGroup::GetClassBonus(int32_t classKey, int32_t parameter) const {
    if (!save_ || save_->bonusParameter == -1 || save_->classKey != classKey ||
        save_->bonusParameter != parameter)
        return 0.0f;
    return static_cast<float>(save_->bonusValue);
}

void BmUnitGroup::ClearClassBonus() {
    if (!save_)
        return;
    save_->bonusParameter = -1;
    save_->bonusValue = 0;
    save_->classKey = -1;
}

BmMember* BmFindGroupMember(int8_t influence, int32_t memberId) {
    const BmInfluenceInfo* info = BmGetInfluenceInfo(influence);
    return info ? info->group.Find(memberId) : nullptr;
}
