/*
 * Sorts the units and strongholds of one influence's battle into area groups and lets one group
 * think at a time. Groups are reached by key, which is the area number, or by slot index; -1 means
 * the default group in both. ThinkGroup starts a group and marks the list busy, and Update clears
 * the mark once that group reports done.
 */
#include "tarn/slg/ai/AIGroupList.h"

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/slg/ai/AIAreaGroup.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/yq/YqTag.h"

AIGroupList::AIGroupList(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("AUCL"));
    ClearFlags(kSkipPhase2);
    default_ = new AIAreaGroup(this, -1);
}

AIGroupList::~AIGroupList() = default;

AIAreaGroup* AIGroupList::GetGroup(int32_t index) const {
    if (index == -1)
        return default_;
    return index >= 0 && index < count_ ? slots_[index] : nullptr;
}

int32_t AIGroupList::IndexOf(int32_t key) const {
    for (int32_t i = 0; i < count_; ++i)
        if (slots_[i] && slots_[i]->GetKey() == key)
            return i;
    return -1;
}

AIAreaGroup* AIGroupList::Find(int32_t key) const {
    if (key == -1)
        return default_;
    const int32_t i = IndexOf(key);
    return i >= 0 ? slots_[i] : nullptr;
}

AIAreaGroup* AIGroupList::findOrCreate(int32_t key) {
    // Areas outside 0 to 4 have no slot of their own, so their entries go to the default group.
    if (key < 0 || key > 4)
        return default_;
    if (AIAreaGroup* g = Find(key))
        return g;
    if (count_ >= kSlots)
        return default_;
    slots_[count_] = new AIAreaGroup(this, key);
    return slots_[count_++];
}

void AIGroupList::AddEntry(int32_t key, int32_t unitId, int32_t strongholdId) {
    findOrCreate(key)->AddEntry(unitId, strongholdId);
}

void AIGroupList::Build(int32_t influence) {
    for (int32_t i = 0; i < count_; ++i) {
        slots_[i]->Kill();
        slots_[i] = nullptr;
    }
    count_ = 0;
    // Must be set before the walk: the unit callback captures nothing and compares against it
    // through the user pointer.
    influence_ = influence;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    if (h.forEachUnit) {
        h.forEachUnit(
            [](int32_t id, const SvVector*, void* user) {
                auto* list = static_cast<AIGroupList*>(user);
                AISystemUnit u;
                if (AISystemGetUnit(id, &u) && u.influence == list->influence_)
                    list->AddEntry(u.area, id, 0);
            },
            this);
    }
    if (h.forEachStronghold) {
        h.forEachStronghold(
            [](const AISystemStronghold* s, void* user) {
                BmBattleInfo* battle = BmGetBattleInfo();
                if (s->kind == 4 && battle && battle->FindStronghold(s->number))
                    static_cast<AIGroupList*>(user)->AddEntry(s->area, -1, s->instanceId);
            },
            this);
    }
}

int AIGroupList::ThinkGroup(int32_t index, int32_t threshold) {
    AIAreaGroup* g = GetGroup(index);
    if (!g)
        return 0;
    // The order matters: sorting needs fresh scores, and the threshold must be in place before
    // Start picks an entry.
    g->Refresh(1);
    g->SortEntries();
    g->threshold = threshold;
    g->Start();
    current_ = index;
    status_ |= kBusy;
    return 1;
}

void AIGroupList::Update() {
    if (!(status_ & kBusy))
        return;
    AIAreaGroup* g = GetGroup(current_);
    // A missing group also counts as finished, so a caller polling IsIdle does not wait forever.
    if (!g || (g->GetStatus() & AIAreaGroup::kDone))
        status_ &= ~kBusy;
}

void AIGroupList::AbortAll() {
    for (int32_t i = 0; i < count_; ++i)
        slots_[i]->Abort();
    default_->Abort();
    // Cleared here directly, so the list is idle at once without another Update.
    status_ &= ~kBusy;
}
