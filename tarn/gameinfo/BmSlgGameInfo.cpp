/*
 * Holds the battle state between Init and Term: a slice of the save area that it points to but
 * does not own, parameter records bound by pointer, and placement arrays that it allocates for
 * each battle. Init attaches the slice and resets most of the state, StartBattle rewrites the
 * per-battle words and allocates empty arrays, the Add methods hand out entries from them, and
 * EndBattle frees them again. The mission id lives in the slice and outlasts EndBattle until
 * ResetBattleData clears it. The free functions at the end reach this state through g_pBmGameInfo
 * and give null or -1 when it is missing.
 */
#include "tarn/gameinfo/BmSlgGameInfo.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/yq/YqLog.h"

namespace {

// The collision server's debug drawing shows the group the battle settings name.
int32_t battleCollisionDebugGroup() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->collisionDebugGroup : -1;
}

// The words a battle start writes: reserved 0 and 28 (-1), turn 0, no active phase, no acting
// unit, reserved 24 (0), no player influence, member scale 1.
void writeBattleStart(BmSlgSave& s) {
    // missionId, lastMissionId and reserved8 are left out on purpose of the caller's state: a
    // mission id set before StartBattle survives it, and Init sets these three itself.
    s.reserved0 = -1;
    s.turnNumber = 0;
    s.activePhase = -1;
    s.actingUnitId = -1;
    s.reserved24 = 0;
    s.reserved28 = -1;
    s.playerInfluence = -1;
    s.memberScale = 1.0f;
}

}  // namespace

void BmSlgCameraInfo::Reset() {
    for (auto& o : offsets) {
        o[0] = 0.0f;
        o[1] = 200.0f;
        o[2] = 200.0f;
        o[3] = 1.0f;
    }
    record = nullptr;
    // These equal 50, 50, 30 and 100 degrees in the units of BmDegreesToAngle: 50 * 182.04445 is
    // 9102.2, truncated to 9102.
    angles[0] = 9102;
    angles[1] = 9102;
    angles[2] = 5461;
    angles[3] = 18204;
}

void BmSlgCameraInfo::Bind(const uint8_t* r) {
    record = r;
    // Each pair holds the byte offsets of the second and third components for rows 1 to 3; rows 0
    // and 4 keep their earlier values.
    const uint32_t from[3][2] = {{32, 36}, {40, 44}, {52, 56}};
    for (int i = 0; i < 3; ++i) {
        float* o = offsets[i + 1];
        o[0] = 0.0f;
        o[1] = BmRdF(r, from[i][0]);
        o[2] = BmRdF(r, from[i][1]);
        o[3] = 1.0f;
    }
    angles[0] = BmDegreesToAngle(BmRdF(r, 8));
    angles[1] = BmDegreesToAngle(BmRdF(r, 12));
    angles[2] = BmDegreesToAngle(BmRdF(r, 16));
    angles[3] = BmDegreesToAngle(BmRdF(r, 88));
}

BmSlgGameInfo::BmSlgGameInfo() {
    camera.Reset();
    // The first pass through FreePlacements relies on the member initialisers having set both
    // array pointers to null and the counts to 0.
    reset();
}

BmSlgGameInfo::~BmSlgGameInfo() {
    FreePlacements();
}

void BmSlgGameInfo::resetAIParams() {
    for (BmAIUnitParam& p : aiUnitParams)
        p.Clear();
}

void BmSlgGameInfo::releaseAIParams() {
    for (BmAIUnitParam& p : aiUnitParams)
        p.Release();
}

// Releases the players and forgets them; nothing is deleted, because the table only refers to
// objects held elsewhere.
void BmSlgGameInfo::releasePlayers() {
    for (BmSlgPlayer*& p : activePlayers) {
        if (p)
            p->Release();
        p = nullptr;
    }
}

void BmSlgGameInfo::reset() {
    slgRecord = nullptr;
    slice_ = nullptr;
    FreePlacements();
    battleFlags = 0;
    currentBattleArea = 0;
    openingRule = 0;
    openingInfluence = 0;
    detailedInfoByte = 0;
    influenceGauges[0] = influenceGauges[1] = 0;
    laidMines[0] = laidMines[1] = 0;
    // The pointers are dropped without calling Release, unlike in releasePlayers; Init resets the
    // player objects themselves right after.
    for (BmSlgPlayer*& p : activePlayers)
        p = nullptr;
    words[0] = words[1] = 0;
    resetAIParams();
}

void BmSlgGameInfo::Init(uint8_t* slice) {
    KdCollisionServer::SetDebugGroupSource(&battleCollisionDebugGroup);
    reset();
    // This has to follow reset(), which sets slice_ to null.
    slice_ = reinterpret_cast<BmSlgSave*>(slice);
    battleInfo.Reset();
    resultCommon = unitCommon = parameterConvert = nullptr;
    camera.Reset();
    for (const uint8_t*& l : landforms)
        l = nullptr;
    for (const uint8_t*& t : placementUnitTypes)
        t = nullptr;
    strongholdCommon = nullptr;
    for (auto& entry : gaze)
        for (float* v : entry) {
            v[0] = v[1] = v[2] = 0.0f;
            v[3] = 1.0f;
        }
    for (auto& pair : buddyPairs)
        pair[0] = pair[1] = 0.0f;
    for (BmSlgArmyPlayer& p : players)
        p.Reset();
    largePlayer.Reset();
    // Without a slice the rest of the object is still initialised, and the slice getters return
    // their fallback values.
    if (!slice_)
        return;
    std::memset(slice_, 0, kBmSlgSaveSize);
    writeBattleStart(*slice_);
    slice_->reserved8 = -1;
    slice_->missionId = -1;
    slice_->lastMissionId = -1;
}

void BmSlgGameInfo::StartBattle() {
    battleFlags = 0;
    releasePlayers();
    if (slice_)
        writeBattleStart(*slice_);
    battleInfo.OnStartBattle();
    // Frees the arrays of an earlier battle before the pointers are overwritten below, and sets
    // the counts to 0 so that the Add methods start from the first entry.
    FreePlacements();
    resetAIParams();
    placedGimmicks = new BmPlacedGimmick[kMaxPlacedGimmicks];
    placedUnits = new BmPlacedUnit[kMaxPlacedUnits];
    // new[] leaves the fields of these plain structs uninitialised, so every entry is reset,
    // including those that are never handed out.
    for (int32_t i = 0; i < kMaxPlacedGimmicks; ++i)
        placedGimmicks[i].Reset();
    for (int32_t i = 0; i < kMaxPlacedUnits; ++i)
        placedUnits[i].Reset();
    words[0] = words[1] = 0;
}

void BmSlgGameInfo::EndBattle() {
    // Only a copy is taken: missionId itself stays set, so the finished mission can still be
    // queried after the battle.
    if (slice_)
        slice_->lastMissionId = slice_->missionId;
    battleInfo.OnEndBattle();
    releaseAIParams();
    FreePlacements();
    words[0] = words[1] = 0;
}

void BmSlgGameInfo::ResetBattleData() {
    if (slice_)
        slice_->missionId = -1;
    battleInfo.UnbindDetailedInfo();
    battleInfo.Clear();
}

void BmSlgGameInfo::SetMissionId(int32_t id) {
    if (id == -1) {
        ResetBattleData();
        return;
    }
    // The slice stores 16 bits, so an id must fit in -32768..32767 to be read back unchanged.
    if (slice_)
        slice_->missionId = static_cast<int16_t>(id);
}

// Can be called repeatedly: null arrays skip the loops, and delete[] accepts null. Pointers
// obtained from the Add methods are invalid afterwards. The AI parameters are members of this
// object, so units only drop their links to them.
void BmSlgGameInfo::FreePlacements() {
    for (int32_t i = 0; placedGimmicks && i < placedGimmickCount; ++i)
        placedGimmicks[i].flags &= ~1u;
    for (int32_t i = 0; placedUnits && i < placedUnitCount; ++i) {
        placedUnits[i].flags &= ~1u;
        placedUnits[i].ai = nullptr;
    }
    delete[] placedGimmicks;
    delete[] placedUnits;
    placedGimmicks = nullptr;
    placedUnits = nullptr;
    placedGimmickCount = placedUnitCount = 0;
    for (BmSortieRecord& r : sortieRecords)
        r.Reset();
    sortieCount = 0;
}

void BmSlgGameInfo::Term() {
    // The collision server is detached first, so it no longer holds the callback while the state
    // is taken down.
    KdCollisionServer::SetDebugGroupSource(nullptr);
    for (const uint8_t*& l : landforms)
        l = nullptr;
    camera.record = nullptr;
    strongholdCommon = parameterConvert = unitCommon = nullptr;
    // Must run while slice_ is still set, since it writes -1 to the mission id there.
    ResetBattleData();
    releaseAIParams();
    FreePlacements();
    for (const uint8_t*& t : placementUnitTypes)
        t = nullptr;
    releasePlayers();
    resultCommon = nullptr;
    slice_ = nullptr;
    slgRecord = nullptr;
}

int BmSlgGameInfo::Save(BmSaveStream*) {
    return slice_ ? 1 : 0;
}

int BmSlgGameInfo::Load(BmSaveStream*) {
    return slice_ ? 1 : 0;
}

void BmSlgGameInfo::NotifyPlayersA() {
    for (BmSlgPlayer* p : activePlayers)
        if (p && p->IsInUse())
            p->OnNotifyA();
}

void BmSlgGameInfo::NotifyPlayersB() {
    for (BmSlgPlayer* p : activePlayers)
        if (p && p->IsInUse())
            p->OnNotifyB();
}

void BmSlgGameInfo::NotifyPlayersC() {
    for (BmSlgPlayer* p : activePlayers)
        if (p && p->IsInUse())
            p->OnNotifyC();
}

BmSlgPlayer* BmSlgGameInfo::GetPlayerEntry(int32_t index) {
    return index >= 0 && index < 4 ? &players[index] : nullptr;
}

BmSlgPlayer* BmSlgGameInfo::GetLargePlayerEntry(int32_t index) {
    return index == 0 ? &largePlayer : nullptr;
}

// The previous occupant is replaced without being released, and null empties the slot. The pointer
// is not owned, so the player must outlive its entry.
void BmSlgGameInfo::SetPlayer(int32_t slot, BmSlgPlayer* player) {
    if (slot >= 0 && slot < 5)
        activePlayers[slot] = player;
}

BmSlgPlayer* BmSlgGameInfo::GetPlayerAt(int32_t slot) const {
    return slot >= 0 && slot < 5 ? activePlayers[slot] : nullptr;
}

BmSlgPlayer* BmSlgGameInfo::FindPlayerByMemberId(int32_t memberId) {
    for (BmSlgArmyPlayer& p : players)
        if (p.IsInUse() && p.memberId == memberId)
            return &p;
    return nullptr;
}

int32_t BmSlgGameInfo::CountPlayers() const {
    int32_t n = 0;
    for (const BmSlgArmyPlayer& p : players)
        n += p.IsInUse();
    return n;
}

BmSlgPlayer* BmSlgGameInfo::GetNthPlayer(int32_t n) {
    const int32_t count = CountPlayers();
    for (int32_t i = 0; i < count; ++i)
        if (players[i].IsInUse() && n-- == 0)
            return &players[i];
    return nullptr;
}

BmSlgPlayer* BmSlgGameInfo::FindPlayerByInfluence(int8_t influence, int8_t n) const {
    if (n < 0 || n > 4)
        return nullptr;
    // n is only decremented on a match, since && stops earlier otherwise. With matches in slots 1
    // and 3 and n = 1, slot 1 lowers n to 0 and slot 3 is returned.
    for (BmSlgPlayer* p : activePlayers)
        if (p && p->IsInUse() && p->GetInfluence() == influence && n-- == 0)
            return p;
    return nullptr;
}

int32_t BmSlgGameInfo::CountFlaggedMembers(int8_t side) const {
    int32_t n = 0;
    for (const BmSlgArmyPlayer& p : players) {
        if (!p.IsInUse() || p.GetSide() != side)
            continue;
        const BmMemberList& list = p.GetMemberList();
        for (int32_t i = 0; i < list.GetCapacity(); ++i) {
            const BmMember* m = list.GetMember(i);
            // Adds 1 for a member in use whose status has bit 17 set; empty entries add 0. The
            // large player's members are not counted.
            n += m && m->IsInUse() && (m->GetSave()->status & (1u << 17)) != 0;
        }
    }
    return n;
}

int32_t BmSlgGameInfo::GetInfluenceGaugeLevel(int32_t influence) const {
    // Integer division drops the remainder, so a gauge of 59 gives level 2 and 60 gives level 3.
    return influence >= 0 && influence < 2 ? influenceGauges[influence] / 20 : -1;
}

int32_t BmSlgGameInfo::levelValue(uint32_t at, int32_t level) const {
    if (!slgRecord || level < 1 || level > 4)
        return 0;
    // Levels count from 1, and each value set is four consecutive bytes: GetLevelValueB(3) reads
    // byte 25 + 2 = 27.
    return BmRd8(slgRecord, at + static_cast<uint32_t>(level - 1));
}

BmPlacedGimmick* BmSlgGameInfo::AddPlacedGimmick() {
    if (!placedGimmicks || placedGimmickCount >= kMaxPlacedGimmicks)
        return nullptr;
    // The entry counts as used from here on, even if Set then rejects the record; flag bit 0 tells
    // whether it was filled.
    return &placedGimmicks[placedGimmickCount++];
}

BmPlacedUnit* BmSlgGameInfo::AddPlacedUnit() {
    if (!placedUnits || placedUnitCount >= kMaxPlacedUnits)
        return nullptr;
    return &placedUnits[placedUnitCount++];
}

BmSortieRecord* BmSlgGameInfo::AddSortieRecord() {
    // The array has 13 records but only the first 12 are handed out here.
    if (sortieCount >= kMaxUserSortieRecords)
        return nullptr;
    BmSortieRecord* r = &sortieRecords[sortieCount++];
    r->Reset();
    return r;
}

void BmSortieRecord::Reset() {
    // Clearing the raw bytes requires this to remain a plain struct, without virtual methods or
    // members that manage resources.
    std::memset(this, 0, sizeof *this);
    memberId = -1;
    playerNo = -1;
    leaderMemberId = -1;
    placementValue = -1;
    area = -1;
    influence = -1;
}

int32_t BmSlgGameInfo::FindPlacedUnit(int32_t placementId) const {
    for (int32_t i = 0; placedUnits && i < placedUnitCount; ++i)
        if (placedUnits[i].GetPlacementId() == placementId)
            return i;
    return -1;
}

int BmSlgGameInfo::IsPlacedUnit(int32_t id) const {
    for (int32_t i = 0; placedUnits && i < placedUnitCount; ++i)
        if ((placedUnits[i].flags & 1) && BmRd32(placedUnits[i].data, 0) == id)
            return 1;
    return 0;
}

int32_t BmSlgGameInfo::GetRuleByte(int32_t index) const {
    const BmMissionEntry* m = BmGetMissionEntry(-1);
    if (!slgRecord || !m || !m->record || index < 0 || index > 13)
        return 0;
    // The two sets of 14 bytes adjoin, 62..75 and 76..89. Index 3 reads byte 79 when the mission
    // record's first word is 4, and byte 65 otherwise.
    const uint32_t set = BmRd32(m->record, 0) == 4 ? 76 : 62;
    return BmRd8(slgRecord, set + static_cast<uint32_t>(index));
}

void BmSlgGameInfo::SetGazeEntry(const uint8_t* r) {
    const int32_t index = BmRd32(r, 0);
    if (index < 0 || index > 28)
        return;
    for (uint32_t p = 0; p < 4; ++p) {
        // The points are packed as three floats each after the index word, so point 2, component 1
        // comes from byte 4 + 24 + 4 = 32.
        for (uint32_t c = 0; c < 3; ++c)
            gaze[index][p][c] = BmRdF(r, 4 + 12 * p + 4 * c);
        gaze[index][p][3] = 1.0f;
    }
}

void BmSlgGameInfo::SetBuddyEffect(const uint8_t* r) {
    const int32_t index = BmRd32(r, 0);
    if (index < 0 || index > 10)
        return;
    buddyPairs[index][0] = BmRdF(r, 4);
    buddyPairs[index][1] = BmRdF(r, 8);
}

// Keeps the pointer rather than a copy, so the record must stay in memory while bound. A later
// record of the same type replaces the earlier one; types outside 0..10 other than -1 are ignored
// silently.
void BmSlgGameInfo::BindLandform(const uint8_t* r) {
    const int32_t type = BmRd32(r, 0);
    if (type == -1)
        YqPrintError("[ERROR][GameInfo] SlgLandformInfo: Invalid landform type.\n");
    else if (type >= 0 && type <= 10)
        landforms[type] = r;
}

void BmSlgGameInfo::UnbindLandform(const uint8_t* r) {
    const int32_t type = BmRd32(r, 0);
    if (type >= 0 && type <= 10 && landforms[type])
        landforms[type] = nullptr;
}

BmSlgGameInfo* BmGetSlgGameInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg : nullptr;
}

int32_t BmGetMissionId() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s && s->GetSlice() ? s->GetSlice()->missionId : -1;
}

int32_t BmGetActiveBattlePhase() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s && s->GetSlice() ? s->GetSlice()->activePhase : -1;
}

int32_t BmGetPlayerInfluence() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s && s->GetSlice() ? s->GetSlice()->playerInfluence : -1;
}

int32_t BmGetCurrentBattleArea() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s ? s->currentBattleArea : -1;
}

BmSlgCameraInfo* BmGetSlgCameraInfo() {
    BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s ? &s->camera : nullptr;
}
