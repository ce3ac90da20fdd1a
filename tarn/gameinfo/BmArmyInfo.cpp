/*
 * Works directly on the army's save slice: money, unused experience, members and sixteen squads.
 * Init wipes the slice and points the member list, the unit group and the squads into it, so later
 * edits change the save bytes at once, and Term lets go of it. Squads find members through the
 * global army and its member list, not through a pointer of their own. Without a slice, the money,
 * experience and squad selection calls do nothing or return 0 or null.
 */
#include "tarn/gameinfo/BmArmyInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"

// ---- Squads ----

void BmSquad::Init(BmSquadSave* slice, int32_t n) {
    // The build shares the squad's 128 bytes, whose first fields are the part codes and the build
    // name.
    build.Init(slice ? reinterpret_cast<uint8_t*>(slice) : nullptr);
    save = slice;
    number = static_cast<uint8_t>(n);
    if (!save)
        return;
    std::snprintf(save->name, sizeof(save->name), "Group %d", static_cast<int>(n));
    save->name[31] = 0;
    save->count = 0;
    ClearMembers();
}

void BmSquad::ClearMembers() {
    if (!save)
        return;
    // -1 marks a free slot. The zeros left by the army's memset would not do, since 0 counts as an
    // id and AddLeader looks for a negative slot.
    for (int16_t& id : save->members)
        id = -1;
    for (int16_t& id : save->leaders)
        id = -1;
    save->count = 0;
}

int32_t BmSquad::GetMemberId(int32_t index) const {
    // Checked against the 20 slots, not the count; RemoveAt and ClearMembers leave -1 in the slots
    // they free.
    return save && index >= 0 && index < 20 ? save->members[index] : -1;
}

// Keeps members in ascending sort key order and refuses a full squad, an id the army does not have
// and a duplicate.
int BmSquad::AddMember(int32_t id) {
    BmArmyInfo* army = BmGetArmyInfo();
    if (!save || !army || save->count >= 20 || save->count < 0)
        return 0;
    BmArmyMemberList& list = army->GetMemberList();
    BmMember* added = list.FindMemberById(id);
    if (!added)
        return 0;
    for (int32_t i = 0; i < save->count; ++i)
        if (save->members[i] == id)
            return 0;
    const int32_t key = added->GetSortKey();
    int32_t at = 0;
    for (; at < save->count; ++at) {
        const BmMember* m = list.FindMemberById(save->members[at]);
        // Stops only at a larger key, so equal keys stay in order of arrival: with keys 10, 20,
        // 30, a new 20 goes to index 2. Ids no longer found in the army are passed over.
        if (m && m->GetSortKey() > key)
            break;
    }
    // Moves from the end down, as going up would overwrite entries not yet moved.
    for (int32_t i = save->count; i > at; --i)
        save->members[i] = save->members[i - 1];
    save->members[at] = static_cast<int16_t>(id);
    ++save->count;
    return 1;
}

int BmSquad::RemoveAt(int32_t index) {
    if (!save || index < 0 || index >= save->count || save->count > 20)
        return 0;
    // Closes the gap: removing index 1 from 4, 7, 9 leaves 4, 9 and a -1 in the freed slot.
    for (int32_t i = index; i + 1 < save->count; ++i)
        save->members[i] = save->members[i + 1];
    --save->count;
    save->members[save->count] = -1;
    return 1;
}

int BmSquad::RemoveMember(int32_t id) {
    // The leader slot is cleared first, and also when the id turns out not to be a member.
    ClearLeader(id);
    if (!save)
        return 0;
    for (int32_t i = 0; i < save->count && i < 20; ++i)
        if (save->members[i] == id)
            return RemoveAt(i);
    return 0;
}

int BmSquad::IsLeader(int32_t id) const {
    if (!save)
        return 0;
    for (int16_t l : save->leaders)
        if (l == id)
            return 1;
    return 0;
}

void BmSquad::AddLeader(int32_t id) {
    if (!save)
        return;
    // Takes the first free slot; with all three in use the id is dropped without notice.
    for (int16_t& l : save->leaders)
        if (l < 0) {
            l = static_cast<int16_t>(id);
            return;
        }
}

void BmSquad::ClearLeader(int32_t id) {
    if (!save)
        return;
    for (int16_t& l : save->leaders)
        if (l == id) {
            l = -1;
            return;
        }
}

int BmSquad::CopyOut(uint8_t* buffer) const {
    if (!save || !buffer)
        return 0;
    // The buffer must have room for the 128 bytes of the slice, vehicle build included.
    std::memcpy(buffer, save, sizeof(BmSquadSave));
    return 1;
}

void BmSquad::CopyIn(const uint8_t* buffer) {
    if (save && buffer)
        std::memcpy(save, buffer, sizeof(BmSquadSave));
}

// ---- Army ----

void BmArmyInfo::Init(uint8_t* slice) {
    save_ = slice;
    classRecord_ = nullptr;
    if (!save_) {
        group_.Bind(nullptr, nullptr);
        return;
    }
    // Init starts an empty army, so saved bytes have to be placed in the slice after it and before
    // Load.
    std::memset(save_, 0, kBmArmySaveSize);
    BmArmySave* a = GetArmySave();
    a->money = 0;
    a->unusedExperience = 0;
    a->currentSquad = 0;
    a->byte7849 = 1;
    a->word7852 = 0;
    a->word7856 = 0;
    members_.Bind(save_);
    group_.Bind(reinterpret_cast<BmUnitGroupSave*>(save_ + kBmArmyUnitGroup), nullptr);
    for (int32_t n = 0; n < 16; ++n)
        squads_[n].Init(&a->squads[n], n);
    // Comes last because it reads both the bound members and the squads set up above.
    SelectSquad(0);
}

void BmArmyInfo::Term() {
    group_.Unbind();
    members_.Unbind();
    classRecord_ = nullptr;
    save_ = nullptr;
}

int BmArmyInfo::Save(BmSaveStream*) {
    // The stream is not used: the slice already holds the data, and the member list only has to
    // bring its part up to date.
    return save_ && members_.Save() ? 1 : 0;
}

int BmArmyInfo::Load(BmSaveStream*) {
    if (!save_ || !members_.Load())
        return 0;
    for (BmSquad& s : squads_) {
        s.build.Load();
        // The name comes from the save and may lack its end mark.
        s.save->name[31] = 0;
    }
    return 1;
}

void BmArmyInfo::SetClassRecord(const uint8_t* record) {
    classRecord_ = record;
    if (record) {
        int32_t money;
        // The record's first word is the starting money, capped at the maximum. A null record
        // leaves the money as it is.
        std::memcpy(&money, record, 4);
        SetMoney(std::min(money, kBmMoneyMax));
    }
}

BmSquad* BmArmyInfo::GetSquad(int32_t n) {
    // Cut to a signed byte before the range check, so 255 becomes -1 and gives null.
    const int8_t i = static_cast<int8_t>(n);
    return save_ && i >= 0 && i < 16 ? &squads_[i] : nullptr;
}

BmSquad* BmArmyInfo::GetCurrentSquad() {
    return save_ ? GetSquad(GetArmySave()->currentSquad) : nullptr;
}

// The squad number may come from the save: only 0..15 select a squad.
void BmArmyInfo::SelectSquad(int32_t n) {
    if (!save_ || n < 0 || n >= 16)
        return;
    // Marks sit on the members, not on the squad, so those of the squad selected before must go
    // before the new leaders are marked.
    for (int32_t i = 0; i < 111; ++i)
        if (BmMember* m = members_.GetMember(i))
            m->SetLeaderMark(false);
    GetArmySave()->currentSquad = static_cast<int8_t>(n);
    BmSquad& squad = squads_[n];
    for (int16_t id : squad.save->leaders)
        if (id >= 0)
            if (BmMember* m = members_.FindMemberById(id))
                m->SetLeaderMark(true);
    for (int32_t i = 0; i < 111; ++i) {
        BmMember* m = members_.GetMember(i);
        if (!m || !m->IsInUse())
            continue;
        if (m->IsCharacter()) {
            BmCharacterEntry* c = m->Char().GetCharacter();
            if (c && c->IsShared()) {
                squad.AddLeader(1);
                m->SetLeaderMark(true);
            }
        } else if (m->IsVehicle() && m->Vehicle().GetCustom()) {
            m->Vehicle().ApplyCustomWeapons();
        }
    }
}

int32_t BmArmyInfo::GetMoney() const {
    int32_t v = 0;
    if (save_)
        std::memcpy(&v, save_ + kBmArmyMoney, 4);
    return v;
}

void BmArmyInfo::SetMoney(int32_t value) {
    if (save_)
        std::memcpy(save_ + kBmArmyMoney, &value, 4);
}

void BmArmyInfo::AddMoney(int32_t amount) {
    if (!save_)
        return;
    const int32_t money = GetMoney();
    // Worked out in 64 bits so that the sums cannot overflow. With 99999000 held, the room is 999,
    // so adding 5000 ends at 99999999; a negative amount subtracts.
    const int64_t room = static_cast<int64_t>(kBmMoneyMax) - money;
    const int64_t add = std::min<int64_t>(amount, room);
    SetMoney(static_cast<int32_t>(std::min<int64_t>(money + add, kBmMoneyMax)));
}

uint32_t BmArmyInfo::GetUnusedExp() const {
    return save_ ? GetArmySave()->unusedExperience : 0;
}

void BmArmyInfo::AddUnusedExp(int32_t amount) {
    if (!save_)
        return;
    const uint32_t exp = GetUnusedExp();
    const uint32_t max = static_cast<uint32_t>(kBmMoneyMax);
    // Zero once the maximum is reached or passed, since the unsigned subtraction would otherwise
    // wrap to a huge room.
    const uint32_t room = exp <= max ? max - exp : 0;
    uint32_t add = static_cast<uint32_t>(amount);
    add = std::min(add, room);
    GetArmySave()->unusedExperience = std::min(exp + add, max);
}

BmSquad* BmGetSquad(int32_t n) {
    BmArmyInfo* a = BmGetArmyInfo();
    return a ? a->GetSquad(n) : nullptr;
}

BmSquad* BmGetCurrentSquad() {
    BmArmyInfo* a = BmGetArmyInfo();
    return a ? a->GetCurrentSquad() : nullptr;
}

void BmArmyAddToSquads(BmMember* member) {
    if (!member || member->GetCategory() != 0)
        return;
    const int32_t state = member->GetState();
    if (state != 1 && state != 2)
        return;
    // May run again for the same member, because AddMember turns down duplicates and full squads.
    for (int32_t n = 0; n < 16; ++n)
        if (BmSquad* s = BmGetSquad(n))
            s->AddMember(member->GetMemberId());
}

void BmArmyInfo::BindArmyData(int32_t base, uint8_t* data, float x, float y) {
    boundBase_ = base;
    // Keeps the pointer and no copy, so the buffer must stay alive while it is bound.
    boundData_ = data;
    boundX_ = x;
    boundY_ = y;
}
