/*
 * Chooses which placement records enter the battle and what fills them, and writes the answer into
 * one packet. The constructor does all the work in a set series of passes, with fixed records
 * first and the random fill of the areas last. The passes share two pieces of state: the packet,
 * whose present marks say which records are taken, and the per-area counters, which say how much
 * room is left. A pass puts a character, vehicle or member into a slot, asks CanDeploy for room,
 * then calls deploy to mark and count it. SlgApplyMemberTable is the receiving end and copies the
 * marked slots back into the records.
 */
#include "tarn/slg/unit/SlgUnitInitialPlacement.h"

#include <algorithm>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint8_t kFixed = 0x1;         // record byte 124
constexpr uint8_t kEnabled = 0x2;       // flag byte 160
constexpr uint8_t kStanceHidden = 0x8;  // flag byte 160
constexpr int32_t kMaxList = 150;
constexpr int32_t kMembersApplied = 80;

// Callers use the result as an index below n. For n of 0 or less it gives 0 without drawing, so an
// empty count needs no check of its own.
int32_t drawRandom(int32_t n) {
    return n > 0 ? static_cast<int32_t>(SvRandInt(static_cast<uint32_t>(n))) : 0;
}

}  // namespace

// A list of record indices to draw from: an entry becomes -1 once tried.
struct SlgUnitInitialPlacement::List {
    // Tried entries stay in their place as -1, so size is the extent to scan while left is the
    // number that can still be drawn.
    int32_t items[kMaxList];
    int32_t size = 0;
    int32_t left = 0;
    int32_t wanted = 0;
    void Add(int32_t i) {
        if (size < kMaxList) {
            items[size++] = i;
            ++left;
        }
    }
    // The (r+1)-th untried entry for r = SvRandInt(left), marked tried.
    int32_t Draw() {
        // With items {4, -1, 9, 12} and left 3, a draw of 1 passes over 4, ignores the -1 and
        // returns 9.
        int32_t r = drawRandom(left);
        for (int32_t k = 0; k < size; ++k) {
            if (items[k] == -1)
                continue;
            if (r-- == 0) {
                const int32_t i = items[k];
                items[k] = -1;
                --left;
                return i;
            }
        }
        return -1;
    }
};

SlgUnitInitialPlacement::SlgUnitInitialPlacement() : tag_(YqMakeTag("BASE")) {
    // The passes read the packet through isPlaced and GetSlotUnitType, so it has to be initialised
    // before the first of them runs.
    packet_.Init();
    tag_ = YqMakeTag("SUIP");
    // The area list comes before the counters: initCounters walks it, and CanDeploy refuses an
    // area that is not in it.
    collectAreas();
    initCounters();
    // The order of the passes decides who gets scarce room. What an earlier pass deploys is
    // already in the counters when a later pass asks CanDeploy.
    placeFixedRecords();
    placeByAreaTurns();
    placeFeatured();
    placeStrongholdGarrisons();
    placeRandomCount();
    // The per-type targets are met first; the second loop then spends whatever side total is left
    // on types picked at random.
    for (int32_t a = 0; a < areaCount_; ++a)
        fillAreaKindTargets(areas_[a]);
    for (int32_t a = 0; a < areaCount_; ++a)
        fillAreaRandomKinds(areas_[a]);
}

SlgUnitInitialPlacement::~SlgUnitInitialPlacement() {
    tag_ = kYqTagDead;
}

void SlgUnitInitialPlacement::Send() {
    NetworkSendPacket(&packet_.header);
}

// ---- Records ----

int32_t SlgUnitInitialPlacement::recordCount() const {
    // Gives 0 when there is no battle data or no record array, so the loops over the records
    // simply do not run.
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg && slg->placedUnits ? std::min(slg->placedUnitCount, kMaxRecords) : 0;
}

BmPlacedUnit* SlgUnitInitialPlacement::record(int32_t i) const {
    // An index out of range, -1 included, gives null, and the accessors below turn that into -1.
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return i >= 0 && i < recordCount() ? &slg->placedUnits[i] : nullptr;
}

// Open means still free for the later passes: not yet marked in the packet and not fixed. A fixed
// record that found no room therefore stays out for good.
int SlgUnitInitialPlacement::isOpen(int32_t i) const {
    const BmPlacedUnit* r = record(i);
    return r && !isPlaced(i) && !(r->data[124] & kFixed);
}

int32_t SlgUnitInitialPlacement::areaOf(int32_t i) const {
    const BmPlacedUnit* r = record(i);
    return r ? r->kind : -1;
}

int32_t SlgUnitInitialPlacement::sideOf(int32_t i) const {
    const BmPlacedUnit* r = record(i);
    return r ? r->GetSide() : -1;
}

int32_t SlgUnitInitialPlacement::typeOf(int32_t i) const {
    const BmPlacedUnit* r = record(i);
    return r ? BmRd32(r->data, 16) : -1;
}

int32_t SlgUnitInitialPlacement::stanceOf(int32_t i) const {
    const BmPlacedUnit* r = record(i);
    return r ? r->GetValue() : -1;
}

int32_t SlgUnitInitialPlacement::missionByte(uint32_t at) const {
    // Without mission data the result is 0, which makes the passes that read their counts here
    // place nothing.
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const uint8_t* m = slg ? slg->battleInfo.detailedInfo : nullptr;
    return m ? BmRd8(m, at) : 0;
}

// ---- Counters ----

void SlgUnitInitialPlacement::collectAreas() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    areaCount_ = 0;
    // Packs the areas in use to the front: with records for areas 0, 2 and 4 the list becomes {0,
    // 2, 4, -1, -1}. Clearing entry a cannot wipe a packed one, because areaCount_ is never above
    // a at that point.
    for (int32_t a = 0; a < kAreas; ++a) {
        areas_[a] = -1;
        if (slg && slg->battleInfo.areas[a].record)
            areas_[areaCount_++] = static_cast<int8_t>(a);
    }
}

void SlgUnitInitialPlacement::initCounters() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // slg needs no null check here, since collectAreas leaves areaCount_ at 0 without it. The
    // counters are indexed by area number, not by position in areas_.
    for (int32_t k = 0; k < areaCount_; ++k) {
        const int32_t a = areas_[k];
        const uint8_t* r = slg->battleInfo.areas[a].record;
        for (int32_t s = 0; s < 2; ++s) {
            Counter& c = counters_[a][s];
            c.maxTotal = BmRd8(r, 40 + static_cast<uint32_t>(s));
            c.usedTotal = 0;
            for (int32_t t = 0; t < kTypes; ++t) {
                const int32_t limit = BmRd8(r, 30 + static_cast<uint32_t>(t));
                // A negative type limit means no limit of its own, so the side total applies: a
                // limit of -1 with a total of 6 becomes 6. A limit of 0 bars the type.
                c.limit[t] = limit < 0 ? c.maxTotal : limit;
                c.used[t] = 0;
            }
        }
    }
}

// Both limits need room: the side's total in the area and the type's share of it. This only asks;
// the counters change in deploy.
int SlgUnitInitialPlacement::CanDeploy(int32_t area, int32_t side, int32_t type) const {
    if (side < 0 || side > 1 || type < 0 || type >= kTypes)
        return 0;
    // An area outside 0..4 or not in use has no room.
    if (area < 0 || area >= kAreas ||
        std::find(areas_, areas_ + areaCount_, area) == areas_ + areaCount_)
        return 0;
    const Counter& c = counters_[area][side];
    return c.usedTotal < c.maxTotal && c.used[type] < c.limit[type];
}

void SlgUnitInitialPlacement::deploy(int32_t i) {
    // The type may come from what the packet holds for the slot, so a caller must fill the slot
    // before it calls deploy. A slot with no valid type is left unmarked.
    const int32_t t = GetSlotUnitType(i);
    if (t < 0 || t >= kTypes)
        return;
    packet_.SetPresent(i);
    packet_.SetC(i, stanceOf(i));
    const int32_t area = areaOf(i), side = sideOf(i);
    // Guards the counter index; such a record is marked but counted nowhere.
    if (area < 0 || area >= kAreas || side < 0 || side > 1)
        return;
    ++counters_[area][side].used[t];
    ++counters_[area][side].usedTotal;
}

// ---- NPC and member types ----

int32_t SlgUnitInitialPlacement::npcTypeOf(int32_t charValue, int32_t vehicleId) const {
    const BmNpcTable* npc = BmGetNpcEquipTable();
    if (!npc)
        return -1;
    // Compares characters when charValue is given and vehicles otherwise, so callers pass -1 for
    // the one they do not mean. The first of the six entries that matches decides the type.
    for (int32_t s = 0; s < 6; ++s)
        if (charValue != -1 ? npc->GetCharValue(s) == charValue : npc->GetVehicleId(s) == vehicleId)
            return npc->GetKind(s);
    return -1;
}

int SlgUnitInitialPlacement::isNpcCharValue(int32_t v) const {
    const BmNpcTable* npc = BmGetNpcEquipTable();
    for (int32_t s = 0; npc && s < 6; ++s)
        if (npc->GetCharValue(s) == v)
            return 1;
    return 0;
}

int SlgUnitInitialPlacement::isNpcVehicleId(int32_t v) const {
    const BmNpcTable* npc = BmGetNpcEquipTable();
    for (int32_t s = 0; npc && s < 6; ++s)
        if (npc->GetVehicleId(s) == v)
            return 1;
    return 0;
}

// Looks for the member in the influence's group first, then among the fixed characters, then the
// fixed vehicles. What it finds is reduced to one character value or one vehicle id, which
// npcTypeOf maps to a type. The result is -1 when the member is unknown or has no match in the NPC
// table.
int32_t SlgUnitInitialPlacement::GetMemberUnitType(int32_t memberId, int32_t influence) const {
    int32_t charValue = -1, vehicleId = -1;
    const BmUnitGroup* group = BmGetInfluenceGroup(static_cast<int8_t>(influence));
    if (const BmMember* m = group ? group->Find(memberId) : nullptr) {
        // A character's value is its arms kind (the first word of its arms-kind record).
        const uint8_t* arms = m->IsCharacter() ? m->Char().GetArmsKindRecord() : nullptr;
        if (arms)
            charValue = BmRd32(arms, 0);
        else if (m->IsVehicle())
            vehicleId = m->GetVehicleId();
    } else if (g_pBmGameInfo) {
        const BmFixedCharEntry* c = g_pBmGameInfo->FindFixedChar(memberId);
        const BmFixedVehicleEntry* v = c ? nullptr : g_pBmGameInfo->FindFixedVehicle(memberId);
        if (c && c->fixed)
            charValue = BmRd32(c->fixed, 16);
        else if (v && v->fixed)
            vehicleId = BmRd32(v->fixed, 4);
    }
    if (charValue == -1 && vehicleId == -1)
        return -1;
    return npcTypeOf(charValue, vehicleId);
}

int32_t SlgUnitInitialPlacement::GetSlotUnitType(int32_t i) const {
    const BmPlacedUnit* r = record(i);
    if (!r)
        return -1;
    // The record's own type wins. Only a record without one is judged by what fills its slot: a
    // character, then a vehicle, then a member, whose influence is read from byte 125.
    if (const int32_t t = typeOf(i); t != -1)
        return t;
    if (const int32_t a = packet_.GetA(i); a != -1)
        return npcTypeOf(a, -1);
    if (const int32_t b = packet_.GetB(i); b != -1)
        return npcTypeOf(-1, b);
    if (const int32_t d = packet_.GetD(i); d >= 0)
        return GetMemberUnitType(d, static_cast<int8_t>(r->data[125]));
    ErrorDialogPrintf(1506, "%s", "");
    return -1;
}

// Draws an NPC of the type and stores it as a character or a vehicle, depending on the kind
// returned; with another kind the slot stays as it was. Filling a slot does not place it:
// SlgApplyMemberTable ignores slots without the present mark, so callers may fill first and ask
// for room afterwards.
void SlgUnitInitialPlacement::assignNpc(int32_t i, int32_t type) {
    const BmNpcTable* npc = BmGetNpcEquipTable();
    if (type == -1 || !npc)
        return;
    int32_t charValue = -1, vehicleId = -1;
    const int32_t kind = npc->DrawByKind(type, &charValue, &vehicleId);
    if (kind == 0)
        packet_.SetA(i, charValue);
    else if (kind == 1)
        packet_.SetB(i, vehicleId);
}

// ---- Passes ----

void SlgUnitInitialPlacement::placeFixedRecords() {
    for (int32_t i = 0; i < recordCount(); ++i) {
        const BmPlacedUnit* r = record(i);
        if (isPlaced(i) || !(r->data[124] & kFixed))
            continue;
        const int32_t stance = stanceOf(i);
        const int32_t memberId = BmRd32(r->data, 0);
        const int32_t charValue = BmRd32(r->data, 4);
        const int32_t vehicleId = BmRd32(r->data, 8);
        // Stances 3 and 4 are filled by an army member, the others by an NPC character or, failing
        // that, a vehicle. NPC values have to appear in the NPC table, because that is where the
        // slot's type is looked up when the record names none.
        if (stance == 3 || stance == 4) {
            if (memberId < 0) {
                ErrorDialogPrintf(1500, "%s", "");
                continue;
            }
            packet_.SetD(i, static_cast<int16_t>(memberId));
        } else if (charValue != -1) {
            if (!isNpcCharValue(charValue)) {
                ErrorDialogPrintf(1501, "%d", static_cast<int>(charValue));
                continue;
            }
            packet_.SetA(i, charValue);
        } else if (vehicleId != -1) {
            if (!isNpcVehicleId(vehicleId)) {
                ErrorDialogPrintf(1502, "%d", static_cast<int>(vehicleId));
                continue;
            }
            packet_.SetB(i, vehicleId);
        } else {
            ErrorDialogPrintf(1503, "%s", "");
            continue;
        }
        if (CanDeploy(areaOf(i), sideOf(i), GetSlotUnitType(i)))
            deploy(i);
    }
}

// Sets the flag in the placement records themselves, not in the packet. It has to run after the
// draw for that stance, while the records passed over are still open.
void SlgUnitInitialPlacement::hideUndrawn(int32_t stance) {
    for (int32_t i = 0; i < recordCount(); ++i)
        if (isOpen(i) && stanceOf(i) == stance)
            record(i)->flags |= kStanceHidden;
}

// Spreads the mission's number of stance-1 units over the areas. Each round starts at a random
// area and places at most one unit per area, so no area gets a second before the others have had a
// turn.
void SlgUnitInitialPlacement::placeByAreaTurns() {
    int32_t count[kAreas] = {};
    for (int32_t i = 0; i < recordCount(); ++i)
        if (isOpen(i) && stanceOf(i) == 1 && areaOf(i) >= 0 && areaOf(i) < kAreas)
            ++count[areaOf(i)];
    int32_t n = missionByte(448);
    while (areaCount_ > 0 && n > 0) {
        bool placedAny = false;
        const int32_t start = drawRandom(areaCount_);
        for (int32_t j = 0; j < areaCount_ && n > 0; ++j) {
            // With areas_ {0, 2, 4} and start 1 the turn order is 2, 4, 0.
            const int32_t area = areas_[(start + j) % areaCount_];
            if (count[area] <= 0)
                continue;
            // With 4 open records and a draw of 2 the third one is tried first. If it has no type
            // or no room the scan moves on to the fourth, but does not go back to the first two.
            int32_t skip = drawRandom(count[area]);
            bool placed = false;
            for (int32_t i = 0; i < recordCount() && !placed; ++i) {
                if (!isOpen(i) || stanceOf(i) != 1 || areaOf(i) != area)
                    continue;
                if (skip > 0) {
                    --skip;
                    continue;
                }
                const int32_t type = typeOf(i);
                if (type == -1) {
                    ErrorDialogPrintf(1507, "%s", "");
                    continue;
                }
                assignNpc(i, type);
                if (CanDeploy(area, sideOf(i), type)) {
                    deploy(i);
                    placed = true;
                }
            }
            if (placed) {
                --count[area];
                --n;
                placedAny = true;
            }
        }
        // A round that places nothing ends the pass even when n is not used up; otherwise full
        // areas would keep the loop running forever.
        if (!placedAny)
            break;
    }
    hideUndrawn(1);
}

int SlgUnitInitialPlacement::tryPlaceFeatured(int strict) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const uint8_t* m = slg ? slg->battleInfo.detailedInfo : nullptr;
    const int32_t id = m ? BmRd32(m, 432) : -1;
    // No featured member counts as success, which keeps placeFeatured from trying again.
    if (id < 0)
        return 1;
    auto featuredPlace = [this](int32_t i) {
        const int32_t s = stanceOf(i);
        return isOpen(i) && (s == 3 || s == 4);
    };
    int32_t candidates = 0;
    for (int32_t i = 0; i < recordCount(); ++i) {
        if (!featuredPlace(i))
            continue;
        // The type is worked out anew for each record, because the influence in byte 125 can
        // differ and with it the group that is searched.
        const int32_t t = GetMemberUnitType(id, static_cast<int8_t>(record(i)->data[125]));
        if (t != -1 && (!strict || typeOf(i) == t) && CanDeploy(areaOf(i), sideOf(i), t))
            ++candidates;
    }
    if (candidates == 0) {
        // Only the second, looser try reports an error; a failed strict try is expected and leads
        // on to it.
        if (!strict)
            ErrorDialogPrintf(1504, "%s", "");
        return 0;
    }
    int32_t skip = drawRandom(candidates);
    for (int32_t i = 0; i < recordCount(); ++i) {
        if (!featuredPlace(i))
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        packet_.SetD(i, static_cast<int16_t>(id));
        if (CanDeploy(areaOf(i), sideOf(i), GetSlotUnitType(i))) {
            deploy(i);
            break;
        }
    }
    return 1;
}

void SlgUnitInitialPlacement::placeFeatured() {
    // Prefers a record whose own type matches the member's, and drops that condition only when no
    // such record has room.
    if (!tryPlaceFeatured(1))
        tryPlaceFeatured(0);
}

void SlgUnitInitialPlacement::placeStrongholdGarrisons() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg)
        return;
    const BmBattleInfo& battle = slg->battleInfo;
    for (int32_t k = 0; k < battle.strongholdCount && k < 24; ++k) {
        const uint8_t* s = battle.strongholds[k].stronghold;
        if (!s)
            continue;
        // A stronghold has two garrison places: record links at 124 and 128, with their unit types
        // at 132 and 136. The type drawn comes from the stronghold, not from the placement record.
        for (uint32_t j = 0; j < 2; ++j) {
            const int32_t link = BmRd32(s, 124 + 4 * j);
            if (link < 0)
                continue;
            const int32_t i = slg->FindPlacedUnit(link);
            const BmPlacedUnit* r = record(i);
            if (!r || (r->data[124] & kFixed))
                continue;
            const int32_t type = BmRd32(s, 132 + 4 * j);
            if (type == -1) {
                ErrorDialogPrintf(1507, "%s", "");
                continue;
            }
            assignNpc(i, type);
            if (CanDeploy(areaOf(i), sideOf(i), type))
                deploy(i);
        }
    }
}

void SlgUnitInitialPlacement::placeRandomCount() {
    List list;
    for (int32_t i = 0; i < recordCount(); ++i)
        if (isOpen(i) && stanceOf(i) == 2)
            list.Add(i);
    const int32_t lo = missionByte(449), hi = missionByte(450);
    // With lo 2 and hi 5 the count is 3 plus a draw below 3, so 3 to 5. When hi is not above lo
    // the count is exactly lo.
    int32_t n = hi > lo ? lo + 1 + drawRandom(hi - lo) : lo;
    // Every turn uses up one entry, placed or not, so the loop ends even if no area has room.
    while (n >= 1 && list.left >= 1) {
        const int32_t i = list.Draw();
        const int32_t type = typeOf(i);
        if (type == -1) {
            ErrorDialogPrintf(1507, "%s", "");
            break;
        }
        assignNpc(i, type);
        if (CanDeploy(areaOf(i), sideOf(i), type)) {
            deploy(i);
            --n;
        }
    }
    hideUndrawn(2);
}

void SlgUnitInitialPlacement::collectCandidates(int32_t area, List* lists) const {
    for (int32_t i = 0; i < recordCount(); ++i) {
        // Lists are laid out by side, then type: side 1, type 3 is list 13. Records without a
        // valid type are left out, as they would have no list.
        const int32_t s = sideOf(i), t = typeOf(i);
        if (isOpen(i) && areaOf(i) == area && stanceOf(i) == 0 && s >= 0 && s < 2 && t >= 0 &&
            t < kTypes)
            lists[s * kTypes + t].Add(i);
    }
}

void SlgUnitInitialPlacement::fillAreaKindTargets(int32_t area) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Twenty lists of 150 entries take about 12 KB, here held on the heap and freed at the end.
    List* lists = new List[2 * kTypes];
    const uint8_t* r = slg->battleInfo.areas[area].record;
    // Units already deployed count towards the target: a target of 3 with 1 used leaves 2 wanted.
    // A result of 0 or less skips the type.
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t t = 0; t < kTypes; ++t)
            lists[s * kTypes + t].wanted =
                BmRd8(r, 20 + static_cast<uint32_t>(t)) - counters_[area][s].used[t];
    collectCandidates(area, lists);
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t t = 0; t < kTypes; ++t) {
            List& l = lists[s * kTypes + t];
            while (l.wanted >= 1 && l.left >= 1) {
                const int32_t i = l.Draw();
                assignNpc(i, t);
                // Room depends only on area, side and type, which are the same for the whole list,
                // so another draw could not succeed either.
                if (!CanDeploy(area, s, t))
                    break;
                deploy(i);
                --l.wanted;
            }
        }
    delete[] lists;
}

void SlgUnitInitialPlacement::fillAreaRandomKinds(int32_t area) {
    List* lists = new List[2 * kTypes];
    collectCandidates(area, lists);
    for (int32_t s = 0; s < 2; ++s) {
        List* side = lists + s * kTypes;
        // This is the room left under the side's total after all earlier passes.
        int32_t rest = counters_[area][s].maxTotal - counters_[area][s].usedTotal;
        int32_t kinds = 0;
        for (int32_t t = 0; t < kTypes; ++t)
            kinds += side[t].size > 0;
        while (rest >= 1 && kinds >= 1) {
            // Picks among the types that still have untried records: if those are 2, 5 and 7, a
            // draw of 1 gives type 5.
            int32_t k = drawRandom(kinds);
            int32_t t = 0;
            for (; t < kTypes; ++t)
                if (side[t].left > 0 && k-- == 0)
                    break;
            if (t >= kTypes)
                break;
            while (rest >= 1 && side[t].left >= 1) {
                const int32_t i = side[t].Draw();
                assignNpc(i, t);
                const int fits = CanDeploy(area, s, t);
                if (fits) {
                    deploy(i);
                    --rest;
                }
                // kinds has to match the number of types with entries left, or the next draw could
                // point past the last one. That is why it is lowered before the exit for a type
                // without room.
                if (side[t].left == 0)
                    --kinds;
                // A type at its limit gives way to a new draw of type. The failed try has used up
                // an entry, so the outer loop still comes to an end.
                if (!fits)
                    break;
            }
        }
    }
    delete[] lists;
}

// ---- The member side of 2/7 ----

void SlgApplyMemberTable(const SlgNetCmdMemberTable* packet) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!packet || !slg)
        return;
    const int32_t count = slg->placedUnits ? std::min(slg->placedUnitCount, kMembersApplied) : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!packet->GetPresent(i))
            continue;
        BmPlacedUnit& r = slg->placedUnits[i];
        // The stance value sent in the slot is not copied here. The enabled bit is added to the
        // flags, so a hidden bit already set stays.
        r.assign[0] = packet->GetA(i);
        r.assign[1] = packet->GetB(i);
        r.assign[2] = packet->GetD(i);
        r.flags |= kEnabled;
    }
    // Set even when no slot was marked: it says that the table has arrived, not that units were
    // placed.
    slg->battleFlags |= BmSlgGameInfo::kUnitsAssigned;
}
