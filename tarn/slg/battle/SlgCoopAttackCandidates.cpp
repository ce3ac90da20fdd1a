/*
 * Rebuilds a short ranked list of units able to join the acting unit's attack, and starts or stops
 * one effect for it. Refresh walks the units of the acting member's influence through the
 * installed hooks, keeps each unit's test result as two bits in that unit's flag word, and passes
 * the joinable ones to AddCandidate. The entries hold unit ids, which are looked up again when a
 * unit is needed. The hooks must be installed first: without them Refresh builds no new list and
 * ShowCue creates no effect.
 */
#include "tarn/slg/battle/SlgCoopAttackCandidates.h"

#include <cmath>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgCoopAttackCandidates* g_candidates = nullptr;
const SlgCoopHooks* g_hooks = nullptr;
constexpr int32_t kMaxUnits = 80;

SlgDamageUnit* actingUnit() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgSave* slice = slg ? slg->GetSlice() : nullptr;
    return slice ? SlgDamageFindUnit(slice->actingUnitId) : nullptr;
}

// Gives -1 for no unit, no member or a member that is not a character; bondOf then returns 0, so
// such a unit ranks as not bonded.
int32_t charOf(const SlgDamageUnit* u) {
    const BmMember* m = u ? u->GetDamageMember() : nullptr;
    return m && m->IsCharacter() ? m->GetCharId() : -1;
}

int32_t bondOf(const SlgDamageUnit* a, const SlgDamageUnit* b) {
    BmGameInfo* gi = BmGetGameInfo();
    const int32_t ca = charOf(a), cb = charOf(b);
    return gi && ca >= 0 && cb >= 0 ? gi->GetCharacterBond(ca, cb) : 0;
}

// Height is left out: offsets of 3 in x and 4 in z give 5 whatever y is. Both units must be
// non-null.
float horizontal(const SlgDamageUnit* a, const SlgDamageUnit* b) {
    SvVector pa, pb;
    a->GetDamagePosition(&pa);
    b->GetDamagePosition(&pb);
    const float dx = pa.x - pb.x, dz = pa.z - pb.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool joinWeapon(int32_t type) {
    return type == 0 || type == 5 || type == 6 || type == 13 || type == 26;
}

}  // namespace

void SlgSetCoopHooks(const SlgCoopHooks* hooks) {
    // Keeps the pointer, not a copy, so the table must stay alive while it is installed; even the
    // destructor uses it through StopCue.
    g_hooks = hooks;
}

SlgCoopAttackCandidates* SlgCoopAttackCandidates::GetInstance() {
    return g_candidates;
}

SlgCoopAttackCandidates::SlgCoopAttackCandidates() : tag_(YqMakeTag("SITM")) {
    g_candidates = this;
}

SlgCoopAttackCandidates::~SlgCoopAttackCandidates() {
    StopCue();
    // Another instance may have taken the pointer over since, so it is cleared only while it still
    // names this one.
    if (g_candidates == this)
        g_candidates = nullptr;
    tag_ = YqMakeTag("DEAD");
}

SlgDamageUnit* SlgCoopAttackCandidates::GetCandidateUnit(int32_t i) const {
    return i >= 0 && i < kMax && i < count_ ? SlgDamageFindUnit(entries_[i].unitId) : nullptr;
}

int32_t SlgCoopAttackCandidates::GetCandidateKind(int32_t i) const {
    if (i < 0 || i >= kMax || i >= count_)
        return 0;
    return entries_[i].bond ? 2 : 1;
}

void SlgCoopAttackCandidates::AddCandidate(int32_t unitId, float distance, int32_t bond) {
    const bool bonded = bond != 0;
    int32_t at = 0;
    while (at < count_) {
        const Entry& e = entries_[at];
        const bool eb = e.bond != 0;
        // Bonded first, then nearer first; a tie keeps the earlier one in front.
        if ((bonded && !eb) || (bonded == eb && distance < e.distance))
            break;
        ++at;
    }
    if (at >= kMax)
        return;
    // In a full list the last entry drops off: with three entries and at = 1, entry 1 moves to 2,
    // the old entry 2 is lost and count_ stays 3.
    const int32_t last = count_ < kMax ? count_ : kMax - 1;
    for (int32_t i = last; i > at; --i)
        entries_[i] = entries_[i - 1];
    entries_[at] = {unitId, distance, bond};
    if (count_ < kMax)
        ++count_;
}

int SlgCoopAttackCandidates::ShowCue() {
    // Only one handle is kept, so a running cue has to be stopped before its handle is
    // overwritten.
    StopCue();
    SlgDamageUnit* acting = actingUnit();
    SlgDamageUnit* owner = acting ? acting : GetCandidateUnit(0);
    if (!owner || !g_hooks || !g_hooks->createGeneralEffect)
        return 0;
    // Kind 7 needs at least one candidate with a bond to the acting unit. Without an acting unit
    // the loop does not run, and the first candidate owns an effect of kind 8.
    int32_t kind = 8;
    for (int32_t i = 0; i < count_ && acting; ++i)
        if (bondOf(GetCandidateUnit(i), acting))
            kind = 7;
    cue_ = g_hooks->createGeneralEffect(kind, owner->GetUnitId());
    return cue_ >= 0;
}

void SlgCoopAttackCandidates::StopCue() {
    if (cue_ >= 0 && g_hooks && g_hooks->stopEffect)
        g_hooks->stopEffect(cue_, 90);
    cue_ = -1;
}

void SlgCoopAttackCandidates::ClearUnitMarks() {
    if (!g_hooks || !g_hooks->influenceUnits || !g_hooks->unitFlags || !g_hooks->setUnitFlags)
        return;
    int32_t ids[kMaxUnits];
    for (int32_t inf = 0; inf < 2; ++inf) {
        const int32_t n = g_hooks->influenceUnits(inf, ids, kMaxUnits);
        for (int32_t i = 0; i < n; ++i)
            g_hooks->setUnitFlags(ids[i], g_hooks->unitFlags(ids[i]) & ~(kTested | kCanJoin));
    }
}

void SlgCoopAttackCandidates::Refresh() {
    if (hold_) {
        // Only the entries whose units are gone, down or out of the battle go.
        int32_t n = 0;
        for (int32_t i = 0; i < count_; ++i) {
            const int32_t id = entries_[i].unitId;
            const bool usable = SlgDamageFindUnit(id) &&
                                (!g_hooks || !g_hooks->unitUsable || g_hooks->unitUsable(id));
            if (usable)
                entries_[n++] = entries_[i];
        }
        count_ = n;
        return;
    }
    BmGameInfo* gi = BmGetGameInfo();
    // This return comes before the reset below, so the former list stays; the early returns after
    // the reset leave it empty.
    if (!gi || !gi->IsFlagSet(0))
        return;
    count_ = 0;
    SlgDamageUnit* acting = actingUnit();
    const BmMember* am = acting ? acting->GetDamageMember() : nullptr;
    if (!am || !g_hooks || !g_hooks->targetOf || !g_hooks->influenceUnits)
        return;
    const BmWeaponEntry* w = am->GetWeapon(-1);
    if (!joinWeapon(SlgWeaponType(w)))
        return;
    SlgDamageUnit* target = SlgDamageFindUnit(g_hooks->targetOf(acting->GetUnitId()));
    const BmMember* tm = target ? target->GetDamageMember() : nullptr;
    if (!tm || tm->GetListData() == am->GetListData() ||
        horizontal(acting, target) > am->GetProperRange(-1))
        return;
    --countdown_;
    bool testedOne = false;
    int32_t ids[kMaxUnits];
    const int32_t n = g_hooks->influenceUnits(am->GetInfluence(), ids, kMaxUnits);
    bool allTested = true;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = ids[i];
        if (id == acting->GetUnitId())
            continue;
        uint32_t f = g_hooks->unitFlags ? g_hooks->unitFlags(id) : 0;
        const int32_t area = g_hooks->unitArea ? g_hooks->unitArea(id) : am->GetBattleAreaIndex();
        if (area != am->GetBattleAreaIndex()) {
            f = (f | kTested) & ~kCanJoin;
        } else if (!(f & kTested) && countdown_ < 1 && !testedOne && g_hooks->joinTest) {
            // At most one join test runs per call. The other units keep their earlier marks, which
            // spreads a full round over several refreshes.
            testedOne = true;
            const int32_t r = g_hooks->joinTest(id, acting->GetUnitId(), target->GetUnitId());
            f |= kTested;
            f = r == 1 ? (f | kCanJoin) : (f & ~kCanJoin);
            if (r == 2)
                countdown_ = 1;
        }
        if (g_hooks->setUnitFlags)
            g_hooks->setUnitFlags(id, f);
        if (!(f & kTested))
            allTested = false;
        // The list is built from the mark, not from this call's test, so a unit that passed in an
        // earlier refresh is added again.
        if (f & kCanJoin) {
            SlgDamageUnit* u = SlgDamageFindUnit(id);
            if (u)
                AddCandidate(id, horizontal(acting, u), bondOf(u, acting));
        }
    }
    // With no unit left to test, kTested is dropped to begin a new round. kCanJoin stays, so
    // listed units do not vanish while they wait to be tested again.
    if (allTested && g_hooks->setUnitFlags && g_hooks->unitFlags)
        for (int32_t i = 0; i < n; ++i)
            g_hooks->setUnitFlags(ids[i], g_hooks->unitFlags(ids[i]) & ~kTested);
}
