/*
 * Collects what happens in a battle and turns it into rewards: per-character counts, six counters
 * and losses go in, and money, experience and items come out. BindResultInfo and BindItemTable
 * copy in the mission's tables, while chances and limits come from the shared common record of the
 * game info. FinishRecords ranks the character records and draws their rewards; ComputeReward
 * fills reward_ from the counters and tables. Apply then pays out from both, so it must run after
 * them. Without a common record most draws and factors fall back to 0 or to no item.
 */
#include "tarn/gameinfo/BmBattleResult.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/sv/SvMath.h"

BmBattleResult* BmGetBattleResult() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg.battleInfo.result : nullptr;
}

const uint8_t* BmGetResultCommonInfo() {
    return g_pBmGameInfo ? g_pBmGameInfo->slg.resultCommon : nullptr;
}

namespace {
// One of `count` int8 weights at common `at`; 0 outside or unbound.
int32_t commonWeight(uint32_t at, int32_t count, int32_t index) {
    const uint8_t* c = BmGetResultCommonInfo();
    // The weight tables adjoin: 49-50, 51-52 and 53-55. This check keeps an index past one table
    // from reading the weights of the next.
    if (!c || index < 0 || index >= count)
        return 0;
    return BmRd8(c, at + static_cast<uint32_t>(index));
}
}  // namespace

int32_t BmGetResultCommonExtraWeight(int32_t index) {
    return commonWeight(49, 2, index);
}

int32_t BmGetResultCommonBestExtraWeight(int32_t index) {
    return commonWeight(51, 2, index);
}

int32_t BmGetResultCommonKindWeight(int32_t index) {
    return commonWeight(53, 3, index);
}

BmBattleReward* BmGetBattleReward() {
    BmBattleResult* r = BmGetBattleResult();
    return r ? &r->GetReward() : nullptr;
}

const uint8_t* BmGetResultItemTable() {
    const BmBattleResult* r = BmGetBattleResult();
    return r ? r->GetItemTable() : nullptr;
}

namespace {
// Items and weights of the three pools in the result info: {items, weights, size}.
constexpr uint32_t kPools[3][3] = {{32, 68, 5}, {52, 73, 2}, {60, 75, 2}};
}  // namespace

int32_t BmBattleResult::GetPoolItem(int32_t pool, int32_t index) const {
    // The size check lets callers loop over five entries for any pool: pools 1 and 2 hold two, and
    // the rest answer -1 here and weight 0 in GetPoolWeight. Pool 1, index 1 reads its item at 52
    // + 4 = 56 and its weight at 73 + 1 = 74.
    if (pool < 0 || pool > 2 || index < 0 || static_cast<uint32_t>(index) >= kPools[pool][2])
        return -1;
    return BmRd32(resultInfo_, kPools[pool][0] + 4 * static_cast<uint32_t>(index));
}

int32_t BmBattleResult::GetPoolWeight(int32_t pool, int32_t index) const {
    if (pool < 0 || pool > 2 || index < 0 || static_cast<uint32_t>(index) >= kPools[pool][2])
        return 0;
    return BmRd8(resultInfo_, kPools[pool][1] + static_cast<uint32_t>(index));
}

void BmBattleReward::Reset() {
    std::memset(this, 0, sizeof(*this));
    // 0 is a valid index or code, so "none" has to be -1. ComputeReward writes just the places it
    // draws and tests the ace fields for being negative, so it relies on these values being set
    // beforehand.
    weaponDevPart = vehicleParts = aceParts = aceBlueprint = aceWeapon = fallbackItem = -1;
    for (int16_t& i : battleItems)
        i = -1;
    for (int16_t& i : counterItems)
        i = -1;
    for (int16_t& i : bonusItems)
        i = -1;
    // 3 is also what rankOf answers when no turn limit is met.
    rank = 3;
}

void BmBattleResult::Reset() {
    reward_.Reset();
    std::memset(resultInfo_, 0, sizeof(resultInfo_));
    std::memset(itemTable_, 0, sizeof(itemTable_));
    for (BmResultRecord& r : records_)
        r = BmResultRecord{};
    itemTableValidated_ = resultInfoValidated_ = 0;
    serial_ = recordCount_ = 0;
    std::fill(std::begin(counters_), std::end(counters_), 0);
    losses_ = 0;
    aceParts_ = aceItem_ = -1;
    aceWeapons_[0] = aceWeapons_[1] = -1;
    bonusFlag_ = 0;
}

// Drops the flags but keeps the data: both tables can then be bound again without the error
// dialog, and the records and counters stay as they are.
void BmBattleResult::ClearLinks() {
    reward_.computed = 0;
    itemTableValidated_ = resultInfoValidated_ = 0;
}

// Null once kMaxRecords are in use. The character is not looked up first, so adding one twice
// makes two records, of which FindRecord reaches the first. The pointer refers to a place in the
// array, and FinishRecords moves records between places.
BmResultRecord* BmBattleResult::AddRecord(int32_t charId) {
    if (recordCount_ >= kMaxRecords)
        return nullptr;
    BmResultRecord& r = records_[recordCount_++];
    r = BmResultRecord{};
    r.charId = charId;
    return &r;
}

BmResultRecord* BmBattleResult::FindRecord(int32_t charId) {
    for (int32_t i = 0; i < recordCount_; ++i)
        if (records_[i].charId == charId)
            return &records_[i];
    return nullptr;
}

// Counts outside 0..4095 are clamped (a count never wraps).
void BmBattleResult::SetCount(int32_t charId, int32_t value) {
    // The stamp stays unchanged here, unlike in AddCount, so setting a count does not alter who
    // wins a tie.
    if (BmResultRecord* r = FindRecord(charId))
        r->count = static_cast<int16_t>(std::clamp(value, 0, kCountLimit));
}

// The sum never passes 4095 and never drops below 0.
void BmBattleResult::AddCount(int32_t charId, int32_t value) {
    BmResultRecord* r = FindRecord(charId);
    if (!r)
        return;
    // Summed in 64 bits so that a large value cannot overflow before the clamp.
    const int64_t sum = static_cast<int64_t>(r->count) + value;
    r->count = static_cast<int16_t>(std::clamp<int64_t>(sum, 0, kCountLimit));
    // The stamp grows with each addition, which lets FinishRecords put the character who scored
    // last first among equal counts.
    r->stamp = serial_++;
}

int32_t BmBattleResult::GetCounter(int32_t counter) const {
    return counter >= 0 && counter < 6 ? counters_[counter] : 0;
}

void BmBattleResult::SetCounter(int32_t counter, int32_t value) {
    if (counter >= 0 && counter < 6)
        counters_[counter] = std::min(value, kCounterLimit);
}

void BmBattleResult::SetLosses(int32_t value) {
    const uint8_t* common = BmGetResultCommonInfo();
    // The cap is the common record's int32 at 44; without that record the value is stored
    // uncapped.
    losses_ = common ? std::min(value, BmRd32(common, 44)) : value;
}

int32_t BmBattleResult::GetAceWeapon(int32_t index) const {
    return index >= 0 && index < 2 ? aceWeapons_[index] : -1;
}

void BmBattleResult::SetAceWeapon(int32_t index, int32_t code) {
    if (index >= 0 && index < 2)
        aceWeapons_[index] = static_cast<int16_t>(code);
}

// Answers the first of the four turn limits (int32 at 16 to 28) that is not below `turns`. With
// limits 5, 8, 12 and 20, 7 turns give rank 1, and 21 turns give 3 like the last limit. The
// comparison is unsigned, so a limit of -1 is met by any turn count.
int32_t BmBattleResult::rankOf(uint32_t turns) const {
    for (int32_t i = 0; i < 4; ++i)
        if (static_cast<uint32_t>(BmRd32(resultInfo_, 16 + 4 * static_cast<uint32_t>(i))) >= turns)
            return i;
    return 3;
}

int32_t BmBattleResult::GetRank() const {
    const BmGameInfo* gi = g_pBmGameInfo;
    return rankOf(static_cast<uint32_t>(gi ? gi->slg.GetTurnNumber() : 0));
}

int32_t BmBattleResult::GetRankFor(int32_t turns) const {
    // Until a result info is bound there are no limits to compare with, so the answer is the last
    // rank.
    return resultInfoValidated_ ? rankOf(static_cast<uint32_t>(turns)) : 3;
}

int32_t BmBattleResult::CountRewards(const BmResultRecord& record) {
    int32_t n = 0;
    for (const auto& slot : record.rewards)
        n += slot.item != -1;
    return n;
}

// Copies the record, so the caller's buffer is not needed afterwards. ClearLinks or Reset must
// come between two binds, otherwise the error dialog is raised.
void BmBattleResult::BindResultInfo(const uint8_t* record) {
    if (resultInfoValidated_)
        ErrorDialogPrintf(10015, "ResultInfo is already validated");
    std::memcpy(resultInfo_, record, sizeof(resultInfo_));
    resultInfoValidated_ = 1;
}

void BmBattleResult::BindItemTable(const uint8_t* record) {
    if (itemTableValidated_)
        ErrorDialogPrintf(10044, "ResultItemTable is already validated");
    std::memcpy(itemTable_, record, sizeof(itemTable_));
    itemTableValidated_ = 1;
}

namespace {

const uint8_t* common() {
    return BmGetResultCommonInfo();
}

int32_t commonByte(uint32_t at) {
    const uint8_t* c = common();
    return c ? BmRd8(c, at) : 0;
}

// A uniform integer in 0..n-1; 0 for n below 1.
int32_t randBelow(int32_t n) {
    return n > 0 ? static_cast<int32_t>(SvRandInt(static_cast<uint32_t>(n))) : 0;
}

// 1 or 2 extra items by the best character's or the others' two weights; 0 when they sum to 0.
int32_t drawNumber(bool best) {
    int32_t (*weight)(int32_t) =
        best ? BmGetResultCommonBestExtraWeight : BmGetResultCommonExtraWeight;
    const int32_t w1 = std::max(0, weight(0));
    const int32_t w2 = std::max(0, weight(1));
    if (w1 + w2 <= 0)
        return 0;
    // With weights 70 and 30 the roll is 0..99: 0..69 gives one item, 70..99 gives two.
    return randBelow(w1 + w2) < w1 ? 1 : 2;
}

}  // namespace

// Picks an entry in proportion to its weight, skipping empty ones. `draw` receives the weight sum
// but may roll over another range: a roll at or above the sum passes every entry and yields -1,
// which is how a draw can miss.
template <typename Draw>
int32_t BmBattleResult::drawFromPool(int32_t pool, Draw draw) const {
    int32_t sum = 0;
    for (int32_t k = 0; k < 5; ++k)
        if (GetPoolItem(pool, k) != -1)
            sum += std::max(0, GetPoolWeight(pool, k));
    if (sum <= 0)
        return -1;
    int32_t r = draw(sum);
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t item = GetPoolItem(pool, k);
        if (item == -1)
            continue;
        const int32_t w = std::max(0, GetPoolWeight(pool, k));
        // With weights 20 and 30, a roll of 25 passes the first entry, becomes 5, and takes the
        // second because 30 > 5.
        if (w > r)
            return item;
        r -= w;
    }
    return -1;
}

// Rolls 0..99 against the three kind weights. With 50, 30 and 10, a roll of 60 gives kind 2 and 85
// gives kind 3; rolls of 90 and up lie beyond the sum and fall back to kind 1.
int32_t BmBattleResult::DrawKind() {
    int32_t r = randBelow(100);
    for (int32_t kind = 1; kind <= 3; ++kind) {
        const int32_t w = BmGetResultCommonKindWeight(kind - 1);
        if (r < w)
            return kind;
        r -= w;
    }
    return 1;
}

void BmBattleResult::FinishRecords() {
    // Insertion sort: highest count first, equal counts by the later stamp.
    for (int32_t i = 1; i < recordCount_; ++i) {
        BmResultRecord r = records_[i];
        int32_t j = i;
        for (; j > 0; --j) {
            const BmResultRecord& p = records_[j - 1];
            if (p.count > r.count || (p.count == r.count && p.stamp >= r.stamp))
                break;
            records_[j] = p;
        }
        records_[j] = r;
    }
    BmArmyInfo* army = BmGetArmyInfo();
    int32_t kept = 0;
    for (int32_t i = 0; army && i < recordCount_; ++i) {
        const BmMember* m = army->GetMemberList().FindMemberByCharId(records_[i].charId);
        if (!m)
            continue;
        const uint8_t* arms = m->IsCharacter() ? m->Char().GetArmsKindRecord() : nullptr;
        // Byte 50 of the arms kind record is the lowest count that earns a reward, 0 without such
        // a record. The records are sorted by count, and the first one below its limit ends the
        // search.
        if (records_[i].count < (arms ? BmRd8(arms, 50) : 0))
            break;
        ++kept;
    }
    // The top record is still rewarded when nobody reached the limit, or when there is no army
    // info, provided its count is above 0.
    if (kept == 0 && recordCount_ > 0 && records_[0].count > 0)
        kept = 1;
    // Must be set before the draws, since DrawRecordRewards rejects positions at or past
    // recordCount_.
    recordCount_ = kept;
    for (int32_t j = 0; j < recordCount_; ++j)
        DrawRecordRewards(j);
}

// `position` is the place after sorting, 0 being the best. One special item and at most two extra
// ones fit the three reward slots.
void BmBattleResult::DrawRecordRewards(int32_t position) {
    if (position < 0 || position >= recordCount_ || !common())
        return;
    BmResultRecord& record = records_[position];
    // The pool-1 or pool-2 item of the best two: one of the two entries by weight.
    const int32_t special = position <= 1 ? drawFromPool(position + 1, randBelow) : -1;
    const int32_t number = drawNumber(position == 0);
    int32_t c = 0;
    for (int32_t k = 0; k < 5; ++k)
        if (GetPoolItem(0, k) != -1)
            c += std::max(0, GetPoolWeight(0, k));
    // The tier is the first whose bound (bytes 56-58) reaches the position. With bounds 0, 2 and
    // 5, position 0 is tier 0, position 1 is tier 1 and position 3 is tier 2; positions past all
    // bounds stay in tier 2.
    int32_t tier = 2;
    for (int32_t i = 0; i < 3; ++i)
        if (commonByte(56 + static_cast<uint32_t>(i)) >= position) {
            tier = i;
            break;
        }
    const int32_t d = commonByte(59 + static_cast<uint32_t>(tier));
    int32_t slot = 0;
    if (special != -1) {
        record.rewards[slot].item = special;
        record.rewards[slot++].kind = static_cast<uint8_t>(DrawKind());
    }
    if (number < 1 || c < 1)
        return;
    // Each extra item: a pool-0 entry by weight against a range the tier's reduction narrows.
    const int32_t range = 100 - c * d / 100;
    for (int32_t n = 0; n < number && slot < 3; ++n) {
        // Ignores the weight sum and rolls below `range`. With c = 60 and d = 50 the range is 100
        // - 30 = 70, so an item comes up in 60 of 70 rolls instead of 60 of 100. A miss uses up
        // the attempt but no slot.
        const int32_t item = drawFromPool(0, [range](int32_t) { return randBelow(range); });
        if (item == -1)
            continue;
        record.rewards[slot].item = item;
        record.rewards[slot++].kind = static_cast<uint8_t>(DrawKind());
    }
}

// Draws one of the item table's 20 entries. `at` is the offset of two common bytes, the lowest and
// highest index to draw from; callers pass 65, 67, 69 or 71 for the different item lists. The
// count stays 0 for an index outside the table or an item outside 0..179.
int16_t BmBattleResult::drawItem(uint32_t at, uint8_t* count) const {
    *count = 0;
    const int32_t low = commonByte(at);
    const int32_t high = commonByte(at + 1);
    const int32_t index = low + randBelow(high - low + 1);
    if (index < 0 || index > 19)
        return -1;
    const int16_t item = BmRd16(itemTable_, 12 + 2 * static_cast<uint32_t>(index));
    if (item < 0 || item > 179)
        return item;
    const uint32_t rank = static_cast<uint32_t>(std::clamp(reward_.rank, 0, 3));
    const bool isCommon = index < commonByte(64);
    // Count bounds are stored per rank, in separate tables for indexes below byte 64 and the rest.
    // At rank 2 a common item takes its bounds from bytes 75 and 79; bounds 3 and 5 give 3 + 0..2.
    const int32_t lowest = commonByte((isCommon ? 73 : 81) + rank);
    const int32_t highest = commonByte((isCommon ? 77 : 85) + rank);
    *count = static_cast<uint8_t>(std::clamp(lowest + randBelow(highest - lowest + 1), 0, 255));
    return item;
}

void BmBattleResult::ComputeReward() {
    BmBattleReward& w = reward_;
    // Set first, because the rank factor in group[1] and the item counts in drawItem both read it.
    w.rank = GetRank();
    const BmGameInfo* gi = g_pBmGameInfo;
    w.turnNumber = static_cast<uint8_t>(gi ? gi->slg.GetTurnNumber() : 0);
    for (int32_t k = 0; k < 4; ++k)
        w.counters[k] = static_cast<uint8_t>(counters_[k + 1]);
    w.losses = static_cast<uint8_t>(losses_);
    const uint8_t* c = common();
    // Group 0 becomes the army's unused experience and group 1 its money in Apply. Each holds the
    // base, the rank bonus, four counter bonuses, the loss term and, in the last place, their sum.
    for (uint32_t g = 0; g < 2; ++g) {
        int32_t* group = w.groups[g];
        const int32_t base = BmRd32(resultInfo_, 8 + 4 * g);
        const auto b = static_cast<float>(base);
        group[0] = base;
        group[1] = c ? ScriptTruncToInt(b * BmRdF(c, 4 * static_cast<uint32_t>(w.rank))) : 0;
        for (uint32_t k = 1; k <= 4; ++k)
            group[1 + k] = c ? ScriptTruncToInt(b * BmRdF(c, 20 + 4 * (k - 1)) *
                                                static_cast<float>(counters_[k]))
                             : 0;
        // Scaled by losses_ - 1: exactly one loss makes this term 0, and no loss applies the
        // factor times -1.
        group[6] = c ? ScriptTruncToInt(b * BmRdF(c, 40) * static_cast<float>(losses_ - 1)) : 0;
        // Added in 64 bits and clamped, so large terms cannot wrap the total.
        int64_t total = 0;
        for (int32_t i = 0; i < 7; ++i)
            total += group[i];
        group[7] = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    }
    const int16_t part = BmRd16(itemTable_, 6);
    const int16_t partsNumber = BmRd16(itemTable_, 8);
    w.weaponDevPart = part >= 0 && part <= 376 ? part : -1;
    w.vehicleParts = -1;
    // Vehicle parts are considered when there is no weapon development part. The code packs the
    // level above bit 11: level 2 of number 100 is 4096 + 100 = 4196, which Apply splits again.
    // The mask clears the sign bit, keeping the code apart from -1.
    if (w.weaponDevPart < 0 && partsNumber >= 0 && partsNumber <= 390)
        w.vehicleParts =
            static_cast<int16_t>(((BmRd16(itemTable_, 10) << 11) | partsNumber) & 0x7FFF);
    // Battle items: never more than their four places.
    const int32_t low = commonByte(62);
    const int32_t n = std::min(4, low + randBelow(commonByte(63) - low + 1));
    for (int32_t i = 0; i < n; ++i)
        w.battleItems[i] = drawItem(65, &w.battleItemCounts[i]);
    if (counters_[2] > 0) {
        // Rolls 0 and 1 choose an ace weapon, 2 the blueprint and 3 the parts; 3 can come up just
        // when parts are set. A prize is dropped if the weapon stock is at 99 or the blueprint or
        // parts are already obtained, and a fallback item is drawn instead.
        const int32_t r = randBelow(aceParts_ < 0 ? 3 : 4);
        if (r <= 1) {
            const int16_t code = aceWeapons_[r];
            const BmWeaponEntry* e = code >= 0 ? BmGetWeaponEntry(code & 0x7FF) : nullptr;
            if (e && e->record && e->GetStock((code >> 11) & 0xF) < 99)
                w.aceWeapon = code;
        } else if (r == 2) {
            const BmSavedSlot* b =
                aceItem_ >= 0 && aceItem_ <= 109 ? BmGetBlueprint(aceItem_) : nullptr;
            if (b && b->record && !(b->save && (b->save[0] & 1)))
                w.aceBlueprint = aceItem_;
        } else {
            const BmVehicleParts* p = BmGetVehicleParts(aceParts_ & 0x7FF);
            if (p && p->record && !p->IsObtained((aceParts_ >> 11) & 0xF))
                w.aceParts = aceParts_;
        }
        if (w.aceWeapon < 0 && w.aceBlueprint < 0 && w.aceParts < 0)
            w.fallbackItem = drawItem(71, &w.fallbackCount);
    }
    // Counter 5 gives one item per point, up to the three places: a value of 7 still draws 3.
    const int32_t counterItems = std::min(counters_[5], 3);
    for (int32_t i = 0; i < counterItems; ++i)
        w.counterItems[i] = drawItem(67, &w.counterItemCounts[i]);
    if (bonusFlag_)
        for (int32_t i = 0; i < 3; ++i)
            w.bonusItems[i] = drawItem(69, &w.bonusItemCounts[i]);
    w.computed = 1;
}

namespace {
void addMaterial(int16_t item, uint8_t count) {
    // Empty places hold -1 and end here, so Apply can pass every place without testing it.
    if (item < 0 || item > 179)
        return;
    if (BmCountEntry* m = BmGetDevMaterial(item))
        m->AddCount(count);
}
}  // namespace

// The reward may come from the match leader's packet: every index is checked before use.
void BmBattleResult::Apply() {
    const BmBattleReward& w = reward_;
    BmGameInfo* gi = g_pBmGameInfo;
    if (!gi)
        return;
    gi->army.AddMoney(w.groups[1][7]);
    gi->army.AddUnusedExp(w.groups[0][7]);
    for (int32_t i = 0; i < recordCount_; ++i) {
        BmCharacterEntry* ch = BmGetCharacter(records_[i].charId);
        for (const auto& slot : records_[i].rewards)
            if (ch && slot.item != -1)
                ch->AddCounter(slot.item, slot.kind);
    }
    if (w.weaponDevPart >= 0) {
        if (BmCountEntry* p = BmGetWeaponDevParts(w.weaponDevPart))
            p->AddCount(1);
    } else if (w.vehicleParts >= 0) {
        const int32_t level = (w.vehicleParts >> 11) & 0xF;
        BmVehicleParts* p = BmGetVehicleParts(w.vehicleParts & 0x7FF);
        // The level field can hold 0..15, so it is checked against 9 before it is used.
        if (p && level <= 9 && !p->IsObtained(level)) {
            p->SetObtained(level);
            p->SetNew(level);
        }
    }
    for (int32_t i = 0; i < 4; ++i)
        addMaterial(w.battleItems[i], w.battleItemCounts[i]);
    for (int32_t i = 0; i < 3; ++i)
        addMaterial(w.counterItems[i], w.counterItemCounts[i]);
    for (int32_t i = 0; i < 3; ++i)
        addMaterial(w.bonusItems[i], w.bonusItemCounts[i]);
    if (w.aceBlueprint >= 0 && w.aceBlueprint <= 109) {
        BmSavedSlot* b = BmGetBlueprint(w.aceBlueprint);
        if (b && b->save)
            b->save[0] |= 3;  // obtained, new
    } else if (w.aceWeapon >= 0) {
        const int32_t level = (w.aceWeapon >> 11) & 0xF;
        BmWeaponEntry* e = BmGetWeaponEntry(w.aceWeapon & 0x7FF);
        if (e && e->record) {
            if (!e->IsObtained(level))
                e->SetObtained(level);
            e->AddStock(1, level);
        }
    }
    BmArmySave* army = gi->army.GetArmySave();
    if (!army)
        return;
    const int32_t perTicket = commonByte(48);
    const bool ticketKindValid = w.ticketKind >= 0 && w.ticketKind <= 2;
    // A reference into the army save, so partners left over carry on to later battles. With 5 per
    // ticket, 3 carried and 4 new make 7: one ticket, and 2 remain.
    uint32_t& carried = army->word7856;
    carried += w.partnerCount;
    // A rate of 0 would divide by zero; the partners then just accumulate.
    if (perTicket > 0) {
        if (ticketKindValid)
            if (BmCountEntry* t = BmGetDevTicket(w.ticketKind))
                t->AddCount(static_cast<int32_t>(carried / static_cast<uint32_t>(perTicket)));
        carried %= static_cast<uint32_t>(perTicket);
    }
    // The number of ticket kinds in rotation. With 3 the next kind runs 0, 1, 2, 0; with 2 it
    // alternates between 0 and 1; with 1 it stays 0.
    const int32_t modulo = gi->GetWord(kBmSaveClear) != 0  ? 3
                           : gi->GetWord(kBmSaveMonth) > 7 ? 2
                                                           : 1;
    army->word7852 = static_cast<uint32_t>(((ticketKindValid ? w.ticketKind : 0) + 1) % modulo);
}
