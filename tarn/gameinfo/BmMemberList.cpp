/*
 * Keeps arrays of members paired by index with 52-byte save slices, for the army roster and for
 * the battle players. Bind must come first: it sets the array that the finders, counters and add
 * functions walk, and gives the members their slices. The roster works on slices handed in from
 * outside, while the battle lists own their blocks. LoadFromSquad fills a battle list with copies
 * of roster slices, and CopyStatesFrom carries results between lists by member id.
 */
#include "tarn/gameinfo/BmMemberList.h"

#include <cstring>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"

namespace {

// Slices are 52 bytes apart, so slice 3 starts at byte 156.
BmMemberSave* sliceAt(uint8_t* saves, int32_t i) {
    return reinterpret_cast<BmMemberSave*>(saves + 52 * i);
}

}  // namespace

BmMember* BmMemberList::GetMember(int32_t index) const {
    if (!members_ || index < 0 || index >= GetCapacity())
        return nullptr;
    return &members_[index];
}

BmMember* BmMemberList::FindMemberById(int32_t id) const {
    for (int32_t i = 0; members_ && i < GetCapacity(); ++i)
        if (members_[i].IsInUse() && members_[i].GetMemberId() == id)
            return &members_[i];
    return nullptr;
}

BmMember* BmMemberList::FindMemberByCharId(int32_t id) const {
    for (int32_t i = 0; members_ && i < GetCapacity(); ++i)
        if (members_[i].IsInUse() && members_[i].GetCharId() == id)
            return &members_[i];
    return nullptr;
}

BmMember* BmMemberList::FindMemberByVehicleId(int32_t id) const {
    for (int32_t i = 0; members_ && i < GetCapacity(); ++i)
        if (members_[i].IsInUse() && members_[i].GetVehicleId() == id)
            return &members_[i];
    return nullptr;
}

BmMember* BmMemberList::FindFreeMember() const {
    for (int32_t i = 0; members_ && i < GetCapacity(); ++i)
        if (!members_[i].IsInUse())
            return &members_[i];
    return nullptr;
}

// A creation that fails leaves nothing behind: the slot is bound again (free) and no member
// is returned.
template <typename F>
BmMember* BmMemberList::add(F create) {
    // Returns null when the list is full, unbound or has no save slices, since a member can't be
    // created without a slice to write to.
    BmMember* m = FindFreeMember();
    if (!m || !m->GetSave())
        return nullptr;
    if (create(*m))
        return m;
    m->BindSaveSlice(m->GetSave(), this);
    return nullptr;
}

BmMember* BmMemberList::AddFixedChar(BmFixedCharEntry* entry) {
    return add([entry](BmMember& m) { return m.CreateFromFixedChar(entry); });
}

BmMember* BmMemberList::AddFixedVehicle(BmFixedVehicleEntry* entry) {
    return add([entry](BmMember& m) { return m.CreateFromFixedVehicle(entry); });
}

BmMember* BmMemberList::AddFromUnitRecord(const uint8_t* record) {
    return add([record](BmMember& m) { return m.CreateFromUnitRecord(record); });
}

BmMember* BmMemberList::AddCharacter(int32_t charId) {
    return add([charId](BmMember& m) { return m.CreateCharacter(charId); });
}

BmMember* BmMemberList::AddVehicle(int32_t vehicleId) {
    return add([vehicleId](BmMember& m) { return m.CreateVehicle(vehicleId); });
}

namespace {

// State 1 counts, and state 2 as well with standby; members with no HP or marked retired don't.
// The slice is read last, after IsInUse has ruled out free slots.
bool isActive(const BmMember& m, bool withStandby) {
    const int32_t state = m.GetState();
    return m.IsInUse() && (state == 1 || (withStandby && state == 2)) && m.GetHp() != 0 &&
           !(m.GetSave()->status & kBmStatusRetired);
}

}  // namespace

int32_t BmMemberList::CountActiveCharacters(bool withStandby) const {
    int32_t n = 0;
    for (int32_t i = 0; members_ && i < GetCapacity(); ++i)
        n += members_[i].IsCharacter() && isActive(members_[i], withStandby);
    return n;
}

int32_t BmMemberList::CountActiveMembers(bool withStandby) const {
    int32_t n = 0;
    for (int32_t i = 0; members_ && i < GetCapacity(); ++i)
        n += isActive(members_[i], withStandby);
    return n;
}

// Matches by member id because a member's index can differ between lists: LoadFromSquad packs its
// copies in squad order. Members that this list lacks are skipped, not added.
void BmMemberList::CopyStatesFrom(const BmMemberList& source) {
    for (int32_t i = 0; i < source.GetCapacity(); ++i) {
        const BmMember* s = source.GetMember(i);
        if (!s || !s->IsInUse())
            continue;
        if (BmMember* m = FindMemberById(s->GetMemberId()))
            m->TakeOverResults(*s);
    }
}

// count must not exceed either array and should agree with GetCapacity, which bounds the later
// walks. Without an owner the influence is -1 and the country is entry 0; a country outside 0 to 2
// gives null. Null saves leave the members without slices.
void BmMemberList::Bind(BmMember* members, uint8_t* saves, int32_t count, BmSlgPlayer* owner) {
    members_ = members;
    saves_ = saves;
    owner_ = owner;
    influence_ = owner ? owner->GetInfluence() : -1;
    BmGameInfo* gi = g_pBmGameInfo;
    const int32_t country = owner ? owner->GetCountryId() : 0;
    country_ = gi && country >= 0 && country <= 2 ? &gi->countries[country] : nullptr;
    for (int32_t i = 0; members && i < count; ++i)
        members[i].BindSaveSlice(saves ? sliceAt(saves, i) : nullptr, this);
}

// The finders test members_, so after this they return null. The members themselves aren't
// touched, and influence_ and country_ keep their last values.
void BmMemberList::Unbind() {
    members_ = nullptr;
    saves_ = nullptr;
    owner_ = nullptr;
}

void BmArmyMemberList::Bind(uint8_t* armySave) {
    BmMemberList::Bind(members_, armySave, 111, nullptr);
}

// Stops at the first member that fails, leaving those after it unsaved.
int BmArmyMemberList::Save() {
    for (BmMember& m : members_)
        if (m.IsInUse() && !m.Save())
            return 0;
    return 1;
}

int BmArmyMemberList::Load() {
    uint8_t* saves = GetSaveSlices();
    if (!saves)
        return 0;
    for (int32_t i = 0; i < 111; ++i) {
        BmMember& m = members_[i];
        // Load reads the list and the slice the member is bound to; bind them without clearing.
        m.save_ = sliceAt(saves, i);
        m.list_ = this;
        // Members in use are restored from their slices. Free slots go through BindSaveSlice
        // instead, which is kept away from used ones because it would clear the data about to be
        // loaded.
        if (m.IsInUse()) {
            if (!m.Load())
                return 0;
        } else {
            m.BindSaveSlice(sliceAt(saves, i), this);
        }
    }
    return 1;
}

// States 2, 6 and 8 go back to 1, the state counted as active; other states stay as they are.
void BmArmyMemberList::ResetStates() {
    for (BmMember& m : members_) {
        BmMemberSave* s = m.GetSave();
        if (s && s->inUse == 1 && (s->state == 2 || s->state == 6 || s->state == 8))
            s->state = 1;
    }
}

BmSlgPlayerMemberList::BmSlgPlayerMemberList() {
    std::memset(block_, 0, sizeof(block_));
}

void BmSlgPlayerMemberList::Bind(BmSlgPlayer* player) {
    BmMemberList::Bind(members_, block_, 20, player);
}

void BmSlgPlayerMemberList::ResetAllForBattle() {
    for (BmMember& m : members_)
        if (m.IsInUse())
            m.ResetForBattle();
}

int BmSlgPlayerMemberList::LoadFromSquad(const BmArmyMemberList& roster, const BmSquad& squad) {
    const uint8_t* from = roster.GetSaveSlices();
    if (!from || !squad.save)
        return 0;
    // The squad may come from another handheld's army packet: refuse it whole when it names
    // more than 20 members, an id out of range or a level the roster never holds.
    const BmSquadSave& s = *squad.save;
    // count is just range-checked; both passes walk all 20 positions. The first pass writes
    // nothing, so a refused squad leaves the list as it was.
    if (s.count < 0 || s.count > 20)
        return 0;
    for (int32_t p = 0; p < 20; ++p) {
        const int16_t id = s.members[p];
        if (id < -1)
            return 0;
        if (id < 0)
            continue;
        for (int32_t i = 0; i < roster.GetCapacity(); ++i) {
            const BmMemberSave* r = reinterpret_cast<const BmMemberSave*>(from + 52 * i);
            if (r->memberId == id && r->level > 98)
                return 0;
        }
    }
    int32_t next = 0;
    for (int32_t p = 0; p < 20 && next < 20; ++p) {
        const int16_t id = s.members[p];
        if (id < 0)
            continue;
        for (int32_t i = 0; i < roster.GetCapacity(); ++i) {
            const uint8_t* r = from + 52 * i;
            if (reinterpret_cast<const BmMemberSave*>(r)->memberId != id)
                continue;
            std::memcpy(block_ + 52 * next, r, 52);
            BmMember& m = members_[next];
            m.save_ = sliceAt(block_, next);
            m.list_ = this;
            // next moves on after a successful Load, so a slot that failed is reused by the next
            // member and gaps close up: ids 5, -1, 9 land in slots 0 and 1. An id the roster lacks
            // is skipped without an error.
            if (m.Load())
                ++next;
            break;
        }
    }
    return 1;
}

BmSlgLargePlayerMemberList::BmSlgLargePlayerMemberList() {
    std::memset(block_, 0, sizeof(block_));
}

void BmSlgLargePlayerMemberList::Bind(BmSlgPlayer* player) {
    BmMemberList::Bind(members_, block_, 64, player);
}
