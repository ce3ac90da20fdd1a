/*
 * Drives one AI unit: it gathers the hostile units it could fight, hands the script its parameters
 * and targets, and waits for the script and any move to finish. Start refreshes those inputs and
 * sets the think task going; Update then polls that task each frame and moves thinkStep_ on until
 * the unit is free again. BuildTargets asks SelectWeapon about each candidate, and SelectWeapon
 * reads splash counts back from the list still installed in targets_, so the order of build and
 * install matters. GetScore is a separate path that rates the unit without starting it, but it
 * replaces the think task and clears the variables on the way.
 */
#include "tarn/slg/ai/AIUnit.h"

#include <cmath>

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIWeaponTable.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

float distance3(const float a[3], const AISystemUnit& b) {
    const float dx = b.x - a[0], dy = b.y - a[1], dz = b.z - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float distance3(const AISystemUnit& a, const AISystemUnit& b) {
    const float p[3] = {a.x, a.y, a.z};
    return distance3(p, b);
}

// Height is left out here, so a friend directly above or below a target still counts as near it.
float distance2(const AISystemUnit& a, const AISystemUnit& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Without a relation hook nobody is hostile, which leaves the target list empty.
int hostileTo(const AISystemUnit& a, const AISystemUnit& b) {
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    return h.relation && h.relation(a.influence, b.influence) == 1;
}

// The classes whose splash counts are kept: the listed 9, 18, 19 and 25 (only 9 occurs) and
// the burst classes 6, 11 and 13 the weapon choice reads them for.
int isSplashClass(int32_t c) {
    return c == 9 || c == 18 || c == 19 || c == 25 || c == 6 || c == 11 || c == 13;
}

int burstType(int32_t type) {
    return type == 1 || type == 2;
}

// The influence a player commands (the unit's own without game information).
int32_t playerInfluence(const AISystemUnit& u) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* p = slg && u.player >= 0 ? slg->GetPlayerAt(u.player) : nullptr;
    return p ? p->GetInfluence() : u.influence;
}

}  // namespace

// When the unit cannot be read, only the tag, the id and kFailed are set: think_ stays null and
// the score entries stay disabled. Start makes up for the absent think if the unit can be read
// later.
AIUnit::AIUnit(Task* parent, int32_t unitId) : Task(parent), unitId_(unitId) {
    SetTag(YqMakeTag("ASUN"));
    AISystemUnit u;
    if (!AISystemGetUnit(unitId, &u)) {
        YqPrintWarning("[AI] error: cannot make AI Unit id = %d. ( SlgUnit is not exist )\n",
                       static_cast<int>(unitId));
        status_ |= kFailed;
        return;
    }
    saved_[0] = first_[0] = u.x;
    saved_[1] = first_[1] = u.y;
    saved_[2] = first_[2] = u.z;
    saved_[3] = first_[3] = 1.0f;
    installScript(u);
    fillScoreTable(u.evaluation);
}

AIUnit::~AIUnit() {
    freeTargets(targets_);
}

// The next link is read before the entry goes, as it lies inside the freed memory.
void AIUnit::freeTargets(AIUnitTarget* list) {
    while (list) {
        AIUnitTarget* n = list->next;
        delete list;
        list = n;
    }
}

// Turns an evaluation row into the score table that GetScore walks. A null row leaves each entry
// disabled; otherwise the row must have at least 16 words, since word 15 is read. Kind 4, for
// example, uses {7, 0, 8}: points come from row[7], b from row[8], and a is 0.
void AIUnit::fillScoreTable(const int32_t* row) {
    // Points, a and b of each kind by row word (0: none).
    static constexpr int8_t kWords[kScoreEntries][3] = {
        {1, 0, 0}, {2, 3, 4},  {5, 0, 0},   {6, 0, 0},    {7, 0, 8},
        {9, 0, 0}, {10, 0, 0}, {11, 0, 12}, {13, 14, 15},
    };
    for (int32_t k = 0; k < kScoreEntries; ++k) {
        AIUnitScoreEntry& e = scoreTable_[k];
        e = {};
        e.kind = k;
        if (!row)
            continue;
        e.points = row[kWords[k][0]];
        e.a = kWords[k][1] ? row[kWords[k][1]] : 0;
        e.b = kWords[k][2] ? row[kWords[k][2]] : 0;
        // Zero points switch the condition off, so GetScore adds nothing for it.
        e.enabled = e.points != 0;
    }
}

// Picks the script by the force's parameter 2007, or slot 0 without a force. A slot with no image
// falls back to the common script, and if that is null too the unit still gets a think, only one
// with no script bound.
void AIUnit::installScript(const AISystemUnit& u) {
    AISystem* ai = AISystem::GetInstance();
    AIForce* force = ai ? ai->GetForce(u.influence) : nullptr;
    int32_t mode = force ? force->GetParam(2007) : 0;
    // A mode without a script slot takes the first.
    if (mode < 0 || mode > 3)
        mode = 0;
    uint8_t* image = u.scripts[mode];
    uint32_t size = u.scriptSizes[mode];
    if (!image && ai) {
        image = ai->GetCommonScript();
        size = ai->GetCommonScriptSize();
    }
    SetScript(image, size);
}

// Each call replaces the think task, so flags, frame count and score start anew and a pointer from
// an earlier GetThink is out of date.
void AIUnit::SetScript(uint8_t* image, uint32_t size) {
    if (think_)
        think_->Kill();
    think_ = new AIThinkTask(this, unitId_, 0);
    // The new think works on the unit's own variable block, so values outlive the replacement
    // until Start or GetScore clears them.
    think_->SetVariables(variables_);
    if (image)
        think_->SetScript(image, size);
}

// Needs a living unit with a player, and a canSelect hook that answers exactly 1 for the influence
// that player commands. Without the hook no unit starts.
int AIUnit::CanStart() {
    AISystemUnit u;
    if (!AISystemGetUnit(unitId_, &u) || u.player < 0 || u.hp <= 0)
        return 0;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    return h.canSelect && h.canSelect(unitId_, playerInfluence(u)) == 1;
}

int AIUnit::Start() {
    if (!CanStart())
        return 0;
    AISystem* ai = AISystem::GetInstance();
    if (ai) {
        ai->currentTarget = -1;
        ai->RefreshOccupancy(unitId_, 0);
        ai->ResetGrid(unitId_, 0, 0);
        ai->SetCurrentUnit(unitId_);
    }
    RefreshParams();
    for (int32_t& v : variables_)
        v = 0;
    // Built a second time on purpose of order: RefreshParams has just installed a list, so
    // SelectWeapon can now see its splash counts. The new entries are unscored, with score 0 and
    // in build order, until ScoreTargets runs.
    SetTargets(BuildTargets(0));
    YqPrintWarning("[SLG][AI] <unit = %d> **** Unit AI Start. ****\n", static_cast<int>(unitId_));
    SavePosition();
    // Happens when the constructor could not read the unit; CanStart has just read it, so the
    // script can be installed now.
    if (!think_) {
        AISystemUnit u;
        AISystemGetUnit(unitId_, &u);
        installScript(u);
    }
    think_->Start();
    // Clearing kActionStarted makes HasActed answer for this run and not for the one before.
    status_ = (status_ | kRunning | kBusy) & ~kActionStarted;
    thinkStep_ = 1;
    // Update sets this flag when a run leaves by step 3; it is taken back here so that the new run
    // is stepped again.
    ClearFlags(kSkipPhase2);
    return 1;
}

// Drops kRunning only. kBusy stays set until Update finds the system ready, so a unit can be idle
// and still busy.
void AIUnit::end(int aborted) {
    if (aborted)
        YqPrintWarning("[SLG][AI] <unit = %d> **** Unit AI Abort. ****\n\n",
                       static_cast<int>(unitId_));
    if (AISystem* ai = AISystem::GetInstance())
        ai->SetCurrentUnit(-1);
    status_ &= ~kRunning;
}

// Does nothing unless a run is on, so think_ is set by then. Unlike the two endings in Update,
// this one does not raise runCount.
void AIUnit::Abort() {
    if (!(status_ & kRunning))
        return;
    end(1);
    thinkStep_ = 3;
    think_->Abort();
}

// Steps: 0 at rest, 1 script running, 2 ended while a move was still running, 3 ended with none
// running or aborted. Steps 2 and 3 both wait for IsReadyForAction before they release the unit,
// and only step 3 then sets kSkipPhase2.
void AIUnit::Update() {
    AISystem* ai = AISystem::GetInstance();
    switch (thinkStep_) {
        case 1: {
            AISystemUnit u;
            // Tested before the unit's health, so a script that finishes in the frame its unit
            // falls counts as a normal end.
            if (think_->GetFlags32() & AIThinkTask::kFinished) {
                YqPrintWarning("[SLG][AI] <unit = %d> **** Unit AI End. ****\n\n",
                               static_cast<int>(unitId_));
                end(0);
                thinkStep_ = ai && ai->IsMoveRunning() ? 2 : 3;
                ++runCount;
            } else if (!AISystemGetUnit(unitId_, &u) || u.hp == 0) {
                end(1);
                thinkStep_ = 3;
                ++runCount;
                think_->Abort();
            } else if (ai && SlgScoutIsUnitDiscovered(unitId_, -1, u.side)) {
                ai->SetStatusBits(AISystem::kActingDiscovered);
            }
            break;
        }
        case 2:
        case 3:
            if (ai && ai->IsReadyForAction()) {
                status_ &= ~kBusy;
                if (thinkStep_ == 3)
                    SetFlags(kSkipPhase2);
                thinkStep_ = 0;
            }
            break;
        default:
            break;
    }
}

// Answers from the values stored by the last RefreshParams; nothing is computed here. An unknown
// index is logged and reads 0.
int32_t AIUnit::GetParam(int32_t index) {
    if (index >= 0 && index < 12)
        return params_[index];
    if (index == 4000 || index == 4001)
        return params4000_[index - 4000];
    YqPrintWarning("[AI] error: Illegal AI Unit parameter index %d.\n", static_cast<int>(index));
    return 0;
}

// Both best powers and the burst bit are reset before the unit is read, so a failed lookup leaves
// no values of an earlier refresh.
void AIUnit::RefreshWeapons() {
    AISystemUnit u;
    bestVsPerson_ = bestVsArmor_ = 0.0f;
    status_ &= ~kHasBurstWeapon;
    if (!AISystemGetUnit(unitId_, &u))
        return;
    for (const AISystemWeapon& w : u.weapons) {
        // A slot with count 0 or -1 adds neither power nor the burst bit.
        if (!w.exists || w.count == 0 || w.count == -1)
            continue;
        bestVsPerson_ = std::fmax(bestVsPerson_, w.powerVsPerson);
        bestVsArmor_ = std::fmax(bestVsArmor_, w.powerVsArmor);
        if (burstType(w.type))
            status_ |= kHasBurstWeapon;
    }
}

void AIUnit::RefreshParams() {
    // Targets and weapons come first: parameter 2 is measured over the target list, and 8 and 9
    // are read from what RefreshWeapons leaves.
    RebuildTargets(0);
    RefreshWeapons();
    AISystemUnit u;
    for (int32_t& p : params_)
        p = 0;
    params4000_[0] = params4000_[1] = 0;
    if (!AISystemGetUnit(unitId_, &u))
        return;
    // Rounded down, so 45 of 120 gives 37 and a living unit with 1 of 200 gives 0. Negative hp or
    // no maximum reads as 100.
    params_[0] = u.hp < 0 || u.maxHp <= 0
                     ? 100
                     : static_cast<int32_t>(std::floor(static_cast<float>(u.hp) * 100.0f /
                                                       static_cast<float>(u.maxHp)));
    // The negative test comes first: a counter of -1 gives 100 even when the maximum is 0.
    params_[1] =
        u.actionCounter < 0 ? 100
        : u.actionCounterMax <= 0
            ? 0
            : static_cast<int32_t>(std::floor(static_cast<float>(u.actionCounter) * 100.0f /
                                              static_cast<float>(u.actionCounterMax)));
    // The nearest target; a running minimum of exactly 0 gives way to the next distance.
    float nearest = 0.0f;
    int first = 1;
    for (AIUnitTarget* t = targets_; t; t = t->next) {
        AISystemUnit tu;
        if (!AISystemGetUnit(t->unitId, &tu))
            continue;
        const float d = distance3(u, tu);
        if (first || d < nearest || nearest == 0.0f)
            nearest = d;
        first = 0;
    }
    // 0 stands both for no target and for one less than 1 away.
    params_[2] = static_cast<int32_t>(std::floor(nearest));
    params_[3] = (u.memberStatus >> 3) & 1;
    params_[4] = (u.memberStatus >> 5) & 1;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    const int32_t fort = h.strongholdAt ? h.strongholdAt(unitId_) : -1;
    AISystemStronghold s;
    // 1 only when the unit is at a stronghold that can be found and its own side owns it.
    params_[5] =
        fort >= 0 && h.findStronghold && h.findStronghold(fort, &s) && s.ownerSide == u.side;
    AISystem* ai = AISystem::GetInstance();
    // Uses 80 percent of the range of weapon slot 0, whatever the other slots reach: a range of 50
    // counts hostiles within 40.
    params_[7] = ai ? ai->CountHostilesInRange(unitId_, 0.8f * u.weapons[0].properRange) : 0;
    params_[8] = bestVsArmor_ > 0.0f;
    params_[9] = (status_ & kHasBurstWeapon) != 0;
    params_[10] = SlgScoutIsUnitDiscovered(unitId_, -1, u.side);
}

// Returns a new list that the caller owns, normally by passing it to SetTargets; targets_ is not
// changed here. A unit enters if it is hostile, alive, in the same area and discovered, and
// SelectWeapon finds a slot for it. With lineTest the weapon must also be loaded and in range, and
// the line between the two must pass TestLine.
AIUnitTarget* AIUnit::BuildTargets(int lineTest) {
    AISystemUnit me;
    if (!AISystemGetUnit(unitId_, &me))
        return nullptr;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    if (!h.forEachUnit)
        return nullptr;
    struct Pass {
        AIUnit* self;
        const AISystemUnit* me;
        int line;
        AIUnitTarget* head;
    } pass{this, &me, lineTest, nullptr};
    h.forEachUnit(
        [](int32_t id, const SvVector*, void* user) {
            auto* p = static_cast<Pass*>(user);
            AISystemUnit t;
            if (!AISystemGetUnit(id, &t) || !hostileTo(*p->me, t) || t.hp <= 0 ||
                t.area != p->me->area)
                return;
            // The choice rests on the splash counts of the list installed before this build; a
            // unit missing from that list counts as having none.
            const int32_t weapon = p->self->SelectWeapon(id, p->line);
            if (weapon == -1 || !SlgScoutIsUnitDiscovered(id, p->me->side))
                return;
            if (p->line) {
                AISystem* ai = AISystem::GetInstance();
                const SvVector a{p->me->x, p->me->y, p->me->z, 1.0f};
                const SvVector b{t.x, t.y, t.z, 1.0f};
                if (!ai || !ai->TestLine(p->me->area, 1, &a, &b))
                    return;
            }
            auto* e = new AIUnitTarget;
            e->unitId = id;
            e->weapon = weapon;
            // Entries go in at the head, so the list runs against the order of the visit: 4, 7, 9
            // becomes 9, 7, 4.
            e->next = p->head;
            if (p->head)
                p->head->prev = e;
            p->head = e;
        },
        &pass);
    // Splash counts of the burst weapons against each character target.
    for (AIUnitTarget* e = pass.head; e; e = e->next) {
        AISystemUnit target;
        if (!AISystemGetUnit(e->unitId, &target) || !target.character)
            continue;
        for (int32_t i = 0; i < 5; ++i) {
            const AISystemWeapon& w = me.weapons[i];
            if (!w.exists || w.count == 0 || !isSplashClass(AIWeaponTypeClass(w.kind)) ||
                !burstType(w.type))
                continue;
            // Only other characters already in this list count, and the target itself does not: a
            // value of 1 means two would be hit.
            for (AIUnitTarget* o = pass.head; o; o = o->next) {
                AISystemUnit other;
                if (o != e && AISystemGetUnit(o->unitId, &other) && other.character &&
                    distance3(other, target) <= w.splashRadius)
                    ++e->splashVictims[i];
            }
            struct Near {
                const AISystemUnit* me;
                const AISystemUnit* target;
                float splash;
                uint8_t* count;
            } near{&me, &target, w.splashRadius, &e->friendsNear[i]};
            h.forEachUnit(
                [](int32_t id, const SvVector*, void* user) {
                    // Everyone alive on the unit's side counts, the unit itself included. Both
                    // body radii widen the reach: with splash 5 and radii of 1, a friend 6.5 away
                    // is counted, one 7 away is not.
                    auto* n = static_cast<Near*>(user);
                    AISystemUnit f;
                    if (AISystemGetUnit(id, &f) && f.hp > 0 && f.side == n->me->side &&
                        distance2(f, *n->target) < f.radius + n->splash + n->target->radius)
                        ++*n->count;
                },
                &near);
        }
    }
    return pass.head;
}

// Takes ownership of the list and frees the old one, so it must not be given targets_ or a part of
// it. validCount_ keeps its old value until ScoreTargets runs.
void AIUnit::SetTargets(AIUnitTarget* list) {
    freeTargets(targets_);
    targets_ = list;
    targetCount_ = 0;
    for (AIUnitTarget* t = list; t; t = t->next)
        ++targetCount_;
}

int AIUnit::RebuildTargets(int lineTest) {
    SetTargets(BuildTargets(lineTest));
    return ScoreTargets(0, 0.0f);
}

// Lower scores are better. The base is priority plus whole distance: priority 10 at 30.7 gives 40.
// Mode 1 keeps targets whose health share is below ratio and favours the weakest; mode 2 keeps
// those above it and favours the healthiest. At half health, mode 1 with ratio 0.6 gives 20, while
// mode 2 gives -1. Returns 1 if any target is eligible.
int AIUnit::ScoreTargets(int32_t mode, float ratio) {
    validCount_ = 0;
    AISystemUnit me;
    const int haveMe = AISystemGetUnit(unitId_, &me);
    for (AIUnitTarget* e = targets_; e; e = e->next) {
        AISystemUnit t;
        const int8_t priority = 0;
        // A negative priority rules a whole kind of target out; slot 10 serves vehicles and slot 3
        // the rest.
        if (!haveMe || !AISystemGetUnit(e->unitId, &t) ||
            (priorities[t.vehicle ? 10 : 3] < priority)) {
            e->score = -1;
            continue;
        }
        const float r = t.hp < 0 || t.maxHp <= 0
                            ? 1.0f
                            : static_cast<float>(t.hp) / static_cast<float>(t.maxHp);
        const float base =
            static_cast<float>(priorities[t.vehicle ? 10 : 3]) + std::floor(distance3(me, t));
        e->score = static_cast<int32_t>(base);
        if (mode == 1) {
            e->score = r < ratio ? static_cast<int32_t>(std::ceil(base * r)) : -1;
        } else if (mode == 2) {
            e->score = ratio < r ? static_cast<int32_t>(std::ceil(base * (1.0f - r))) : -1;
        }
        if (e->score != -1 || (mode != 1 && mode != 2))
            ++validCount_;
    }
    // Bubble sort ascending, the ineligible behind all others: the payloads move, the links
    // stay.
    auto after = [](const AIUnitTarget* a, const AIUnitTarget* b) {
        // Equal scores, and two ineligible entries, are not swapped, which lets the sort come to
        // an end.
        if (a->score == -1)
            return b->score != -1;
        return b->score != -1 && a->score > b->score;
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (AIUnitTarget* e = targets_; e && e->next; e = e->next) {
            if (!after(e, e->next))
                continue;
            // Whole entries are copied, links included, so prev and next must be put back
            // afterwards. A pointer to an entry held across the sort may then describe another
            // unit.
            AIUnitTarget tmp = *e;
            AIUnitTarget* n = e->next;
            *e = *n;
            e->prev = tmp.prev;
            e->next = n;
            AIUnitTarget* nn = n->next;
            *n = tmp;
            n->prev = e;
            n->next = nn;
            swapped = true;
        }
    }
    return validCount_ != 0;
}

// After ScoreTargets, 0 is the best target. Ineligible ones are still returned from index
// validCount_ on; a negative n or one past the end gives -1.
int32_t AIUnit::GetTargetId(int32_t n) const {
    AIUnitTarget* t = targets_;
    for (int32_t i = 0; t && i < n; ++i)
        t = t->next;
    return n >= 0 && t ? t->unitId : -1;
}

AIUnitTarget* AIUnit::FindTarget(int32_t unitId) const {
    for (AIUnitTarget* t = targets_; t; t = t->next)
        if (t->unitId == unitId)
            return t;
    return nullptr;
}

// Returns the weapon slot to use on the target, or -1. A marked weapon wins at once; the others
// compete by suitability and power. The chance roll for splash weapons means that two equal calls
// can differ.
int32_t AIUnit::SelectWeapon(int32_t targetId, int check) {
    AISystemUnit me, target;
    if (!AISystemGetUnit(unitId_, &me) || !AISystemGetUnit(targetId, &target))
        return -1;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    const float distance = distance3(me.weaponPoint, target);
    const AIUnitTarget* entry = FindTarget(targetId);
    int32_t choice = -1, choiceRating = 0;
    float choicePower = 0.0f;
    for (int32_t i = me.character && me.skipsFirstSlots ? 2 : 0; i < 5; ++i) {
        const AISystemWeapon& w = me.weapons[i];
        if (!w.exists)
            continue;
        const int32_t c = AIWeaponTypeClass(w.kind);
        int marked = 0;
        if ((c == 6 || c == 11 || c == 13) && burstType(w.type)) {
            const int32_t friends = entry ? entry->friendsNear[i] : 0;
            const int32_t victims = entry ? entry->splashVictims[i] : 0;
            // With the default limit of 1, a single friend near the target rules the weapon out.
            if (friends >= maxSplashFriends)
                continue;
            if (me.vehicle && target.character)
                marked = 1;
            else if (victims >= 2)
                marked = 1;
            else if (victims == 1)
                marked = static_cast<int32_t>(SvRandInt(100)) < splashChance;
            else
                continue;
        } else if (c == 7) {
            marked = (target.memberStatus & 0x18) != 0;
        }
        // Placed before the mark is honoured, so that a marked weapon must also be loaded and in
        // range when check is set.
        if (check && (w.count == 0 || w.properRange < distance))
            continue;
        // Ends the search even if an earlier slot was rated well, and skips the defence test.
        if (marked)
            return i;
        float power;
        int32_t rating;
        if (target.character) {
            power = w.powerVsPerson;
            rating = AIWeaponClassSuitability(c, 0);
        } else {
            power = w.powerVsArmor;
            rating = AIWeaponClassSuitability(c, target.armourKind == 1 ? 11 : 10);
        }
        const float defence = h.defence ? h.defence(targetId, power) : 0.0f;
        // Power must exceed the defence, not just equal it; without a defence hook anything above
        // 0 passes.
        if (rating <= 0 || !(power > defence))
            continue;
        // The lowest positive rating wins, then the higher power; a full tie keeps the earlier
        // slot. Ratings 2, 1, 1 with powers 30, 10, 20 move the choice from the first to the
        // second to the third.
        if (choice == -1 || rating < choiceRating ||
            (rating == choiceRating && power > choicePower)) {
            choice = i;
            choiceRating = rating;
            choicePower = power;
        }
    }
    return choice;
}

void AIUnit::SavePosition() {
    AISystemUnit u;
    if (!AISystemGetUnit(unitId_, &u))
        return;
    saved_[0] = u.x;
    saved_[1] = u.y;
    saved_[2] = u.z;
    saved_[3] = 1.0f;
}

// Adds the points of the conditions that hold to the script's own score; an unreadable unit gives
// -255. It must not be called during a run, because installing the script kills the think in
// progress.
int32_t AIUnit::GetScore() {
    AISystemUnit u;
    if (!AISystemGetUnit(unitId_, &u))
        return -255;
    // The strict build is used, so kind 0 holds only if some target can be hit from where the unit
    // stands.
    RebuildTargets(1);
    int32_t score = 0;
    int lastHeld = 0;
    for (int32_t k = 0; k < kScoreEntries; ++k) {
        const AIUnitScoreEntry& e = scoreTable_[k];
        int held = 0;
        int32_t times = 1;
        switch (e.kind) {
            case 0:
                held = validCount_ > 0;
                break;
            case 4:
                held = runCount >= e.b;
                // Pays once more for each run past the threshold: with b = 3 and runCount = 5 the
                // points count 3 times.
                times = runCount - e.b + 1;
                break;
            case 5:
                held = (u.memberStatus & 0x28) == 0;
                break;
            case 8: {
                ScriptValue v;
                ScriptGetFlag(&v, 1, e.a);
                // A flag that is no number is compared as 0, so it matches b = 0, except for a
                // string, which does not match at all.
                const int32_t value =
                    v.Kind() == ScriptValue::kInt || v.Kind() == ScriptValue::kFloat ? v.GetInt()
                                                                                     : 0;
                held = v.Kind() != ScriptValue::kString && value == e.b;
                break;
            }
            default:
                break;
        }
        if (k == kScoreEntries - 1)
            lastHeld = e.enabled && held;
        if (e.enabled && held)
            score += e.points * times;
    }
    if (lastHeld)
        YqPrintWarning("[AI] Score condition satisfied once or over.\n");
    // A fresh think and cleared variables keep the result free of what an earlier run left behind.
    installScript(u);
    for (int32_t& v : variables_)
        v = 0;
    return score + think_->RunScore();
}
