/*
 * Carries damage from request to effect in two stages. A task places a line-of-fire request, polls
 * for its hits, feeds them to the calculator and sends the result; queued messages change the
 * points, conditions and status of the units hit. Phase1Begin drives both, due messages first and
 * tasks after, while Phase4Begin counts the delays down. Messages without the delay flag wait for
 * ApplyAll. Applying a message can call back into the manager, so depth counters keep queue
 * entries and task nodes in place until the outermost walk ends.
 */
#include "tarn/slg/battle/SlgDamageManager.h"

#include "tarn/slg/battle/SlgPotentialManager.h"

#include <cstring>
#include <new>

#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The newest manager takes this over; an older one that ends later leaves it alone, since it
// clears the pointer only while it points to itself.
SlgDamageManager* g_manager = nullptr;

constexpr uint32_t kOutOfBattle = 0x8000;
constexpr uint32_t kClearedOnDefeat = 0x100000;
constexpr uint32_t kMaskDirectHit = 0x100030;

// Counter numbers of the character common record (bytes +66 character kill, +67 vehicle kill,
// +68 friendly kill, +69 attack hit).
int32_t commonCounter(uint32_t offset) {
    const BmCharacterCommon* c = BmGetCharacterCommonInfo();
    return c && c->record ? BmRd8(c->record, offset) : 0;
}

// Side 255 means no side and gives 0. countResult takes 1 as an enemy and 2 as a friendly unit.
int32_t relationOf(uint8_t a, uint8_t b) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg || a == 255 || b == 255)
        return 0;
    return slg->battleInfo.GetSideRelation(static_cast<int8_t>(a), static_cast<int8_t>(b));
}

// Points into the member's save, so a write through it changes the saved status; null without a
// unit, member or save.
uint32_t* battleFlags(SlgDamageUnit* u) {
    BmMember* m = u ? u->GetDamageMember() : nullptr;
    return m && m->GetSave() ? &m->GetSave()->status : nullptr;
}

// The frame in seconds: its display ticks over the refresh rate.
float frameSeconds() {
    // A rate of 0 or less counts as 60: an interval of 2 then gives 2 / 60, about 0.033 seconds.
    const float rate = SvGetRefreshRate();
    return SvGetFrameInterval() / (rate > 0.0f ? rate : 60.0f);
}

}  // namespace

// ---- Task ----

SlgDamageTask::~SlgDamageTask() {
    // A task deleted while it waits for hits must give its request back. Step zeroes requestId
    // after its own release, so nothing is released twice.
    if (requestId != 0)
        if (const SlgLineOfFireHooks* h = SlgGetLineOfFireHooks())
            h->releaseResult(requestId);
    tag = YqMakeTag("DEAD");
}

void SlgDamageTask::Step() {
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    switch (state) {
        case 0: {
            // Without a collision server the hit list stays empty: the damage is 0.
            if (!lof) {
                calc.CalcDamage(nullptr);
                state = 2;
                flags |= kDone;
                state = 3;
                return;
            }
            SvVector dir;
            SvVec3Diff(&dir, &calc.hitPoint, &calc.origin);
            dir.w = 1.0f;
            // The ray reaches 10 past the aimed point: a point 50 away is searched to 60.
            const float length = SvVec3GetLength(&dir) + 10.0f;
            requestId = lof->addRequest(&calc.origin, &dir, calc.area, kMaskDirectHit,
                                        calc.interception ? 1 : 0, 0, length);
            if (requestId == 0) {
                // The state stays 0, so a refused request is placed again at the next Step.
                flags |= kRefused;
                return;
            }
            flags &= ~kRefused;
            // The attacker goes on the request's ignore list, so the ray does not report the unit
            // that fired.
            if (calc.hitRangeType == 0 && calc.attackerUnitId >= 0) {
                SlgCollisionHitListItem skip;
                skip.ignoreUnitId = calc.attackerUnitId;
                skip.ignoreInstanceId = calc.attackerInstanceId;
                lof->setHitList(requestId, &skip);
            }
            state = 1;
            return;
        }
        case 1: {
            const SlgCollisionHitRecord* hits = lof ? lof->getResult(requestId) : nullptr;
            // No result yet, so the next Step asks again. If the server has gone meanwhile, the
            // calculation runs as with an empty list.
            if (lof && !hits)
                return;
            // Must come before releaseResult, which gives up the records that hits points to.
            calc.CalcDamage(hits);
            if (lof)
                lof->releaseResult(requestId);
            requestId = 0;
            state = 2;
            [[fallthrough]];
        }
        case 2:
            flags |= kDone;
            state = 3;
            return;
        default:
            return;
    }
}

// ---- Manager ----

SlgDamageManager* SlgDamageManager::GetInstance() {
    return g_manager;
}

SlgDamageManager::SlgDamageManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SDMM"));
    if (g_manager)
        YqPrintWarning("[WRR] multi create SlgDamageManager");
    g_manager = this;
    ClearFlags(kSkipPhase1 | kSkipPhase4);
}

SlgDamageManager::~SlgDamageManager() {
    while (SlgDamageTask* t = tasks_) {
        tasks_ = t->next;
        delete t;
    }
    if (g_manager == this)
        g_manager = nullptr;
}

void SlgDamageManager::Kill() {
    if (GetFlags() & kKilled)
        return;
    while (SlgDamageTask* t = tasks_) {
        tasks_ = t->next;
        delete t;
    }
    if (g_manager == this)
        g_manager = nullptr;
    KdUnit::Kill();
}

// The manager owns the task. The caller keeps only the serial, for which FindDamageTask answers
// null once the task is removed.
int32_t SlgDamageManager::AddDamageTask(const SlgDamageRequest& request) {
    if (!request.IsValid())
        return 0;
    auto* t = new (std::nothrow) SlgDamageTask(request);
    if (!t)
        return 0;
    // Counted without sign: past 2147483647 the serials run negative, pass -1 and go on at 1.
    if (++serial_ == 0)
        serial_ = 1;
    t->serial = static_cast<int32_t>(serial_);
    // New tasks go in front, so one added while stepTasks walks the list is first stepped in the
    // next walk.
    t->next = tasks_;
    if (tasks_)
        tasks_->prev = t;
    tasks_ = t;
    return t->serial;
}

SlgDamageTask* SlgDamageManager::FindDamageTask(int32_t serial) const {
    for (SlgDamageTask* t = tasks_; t; t = t->next)
        if (t->serial == serial && !(t->flags & SlgDamageTask::kRemoved))
            return t;
    return nullptr;
}

// Deletes the task, so a caller walking the list has to read next beforehand.
void SlgDamageManager::unlinkTask(SlgDamageTask* t) {
    if (t->prev)
        t->prev->next = t->next;
    else
        tasks_ = t->next;
    if (t->next)
        t->next->prev = t->prev;
    delete t;
}

void SlgDamageManager::RemoveDamageTask(int32_t serial) {
    SlgDamageTask* t = serial != 0 ? FindDamageTask(serial) : nullptr;
    if (!t)
        return;
    // During the walk of the tasks the task is only marked; the walk unlinks it.
    if (walkingTasks_ > 0)
        t->flags |= SlgDamageTask::kRemoved;
    else
        unlinkTask(t);
}

// A delayed message whose time is already up is applied at once from a copy and needs no queue
// place. Others are queued, and one that finds 44 entries is dropped.
void SlgDamageManager::PostDamageMessage(const SlgDamageMessage& message) {
    if ((message.flags & SlgDamageMessage::kDelayed) && message.delay <= 0.0f) {
        SlgDamageMessage copy = message;
        copy.flags &= ~SlgDamageMessage::kApplied;
        ++walking_;
        apply(&copy);
        --walking_;
        if (walking_ == 0)
            compact();
        return;
    }
    if (count_ >= kQueueSize)
        return;
    queue_[count_] = message;
    // The mark is local to the queue; a bit left set by the caller would make apply ignore the
    // message.
    queue_[count_].flags &= ~SlgDamageMessage::kApplied;
    ++count_;
}

// Closes gaps and keeps the order: of four messages with the first and third applied, the others
// move to places 0 and 1 and count_ becomes 2.
void SlgDamageManager::compact() {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i)
        if (!(queue_[i].flags & SlgDamageMessage::kApplied)) {
            if (n != i)
                queue_[n] = queue_[i];
            ++n;
        }
    count_ = n;
}

// Compares the unit named in the message, not the receiver that may take the damage for it.
void SlgDamageManager::RemoveMessagesFor(int32_t unitId) {
    bool any = false;
    for (int32_t i = 0; i < count_; ++i)
        if (queue_[i].targetId == unitId && !(queue_[i].flags & SlgDamageMessage::kApplied)) {
            queue_[i].flags |= SlgDamageMessage::kApplied;
            any = true;
        }
    // During a walk of the queue the dropped messages are only marked; they go at its end.
    if (any && walking_ == 0)
        compact();
}

// Disregards delays. The count is read anew on each pass, so messages queued by a callback are
// applied too.
void SlgDamageManager::ApplyAll() {
    ++walking_;
    for (int32_t i = 0; i < count_; ++i)
        apply(&queue_[i]);
    --walking_;
    if (walking_ == 0) {
        // apply leaves a message unmarked when its target is missing or an event is running;
        // marking everything here empties the queue.
        for (int32_t i = 0; i < count_; ++i)
            queue_[i].flags |= SlgDamageMessage::kApplied;
        compact();
    }
}

// One callback is held and a new one replaces it. apply passes the damage negated: 30 points
// arrive as -30.
void SlgDamageManager::SetDamageCallback(DamageCallback callback, void* user) {
    callback_ = callback;
    user_ = user;
}

void SlgDamageManager::ClearDamageCallback() {
    callback_ = nullptr;
    user_ = nullptr;
}

void SlgDamageManager::stepTasks() {
    ++walkingTasks_;
    for (SlgDamageTask* t = tasks_; t; t = t->next) {
        if (t->flags & SlgDamageTask::kRemoved)
            continue;
        t->Step();
        // A finished task without kSend stays in the list with its result until RemoveDamageTask
        // gets its serial.
        if ((t->flags & SlgDamageTask::kDone) && (t->calc.flags & SlgDamageCalc::kSend)) {
            t->calc.SendDamage(1, 0.0f);
            t->flags |= SlgDamageTask::kRemoved;
        }
    }
    --walkingTasks_;
    if (walkingTasks_ > 0)
        return;
    for (SlgDamageTask* t = tasks_; t;) {
        SlgDamageTask* next = t->next;
        if (t->flags & SlgDamageTask::kRemoved)
            unlinkTask(t);
        t = next;
    }
}

// Due messages are applied before the tasks step, so a calculation finished here sees the points
// they left.
void SlgDamageManager::Phase1Begin() {
    ProcessMessages();
    ++walking_;
    for (int32_t i = 0; i < count_; ++i) {
        SlgDamageMessage& m = queue_[i];
        if ((m.flags & SlgDamageMessage::kDelayed) && m.delay <= 0.0f)
            apply(&m);
    }
    --walking_;
    if (walking_ == 0)
        compact();
    stepTasks();
}

void SlgDamageManager::Phase4Begin() {
    compact();
    const float dt = frameSeconds();
    // A delay of 0.04 at 1/60 second a frame falls to about 0.023, 0.007 and -0.01, so the message
    // is due in the Phase1Begin after the third step.
    for (int32_t i = 0; i < count_; ++i)
        if (queue_[i].flags & SlgDamageMessage::kDelayed)
            queue_[i].delay -= dt;
}

void SlgDamageManager::apply(SlgDamageMessage* m) {
    const SlgDamageHooks& hooks = SlgGetDamageHooks();
    SlgDamageUnit* target = m->targetKind == 1 ? SlgDamageFindUnit(m->targetId) : nullptr;
    if (!target)
        return;
    // During an event the message stays unmarked, so a due one in the queue is tried again in the
    // next Phase1Begin.
    if ((hooks.eventActive && hooks.eventActive()) || (m->flags & SlgDamageMessage::kApplied))
        return;
    // Marked before the unit, hooks and callback are called, so a nested walk cannot deal the same
    // message twice.
    m->flags |= SlgDamageMessage::kApplied;
    SlgDamageUnit* taker = target->GetDamageReceiver();
    const uint32_t* takerFlags = battleFlags(taker);
    // The message is already marked, so a receiver at 0 points or out of battle uses it up without
    // effect.
    if (!taker || taker->GetHp() == 0 || (takerFlags && (*takerFlags & kOutOfBattle)))
        return;
    const int32_t damage = m->damage;
    if (damage != 0) {
        // The difference may be negative: 30 points less 50 passes -20. The checks below look for
        // exactly 0 or IsDown and rely on the unit to limit the value.
        taker->SetHp(taker->GetHp() - damage);
        if (hooks.notice)
            hooks.notice(92, taker->GetUnitId());
    }
    // Bits for the potential trigger: 2 for damage with cause 1, 4 for an abnormal state the unit
    // can take, 8 when that state comes with a side hit. Together they give 14.
    int32_t reaction = 0;
    bool inflictable = false;
    // Tested after the damage, so a unit this hit brings to 0 points gets no abnormal state.
    if (m->abnormalState != -1 && taker->IsCharacter() && taker->GetHp() > 0 &&
        !taker->IsAbnormalImmune()) {
        inflictable = true;
        reaction |= 4;
        if (m->hitDirection == 1)
            reaction |= 8;
    }
    SlgDamageUnit* attacker = m->attackerKind == 1 ? SlgDamageFindUnit(m->attackerId) : nullptr;
    if (damage != 0) {
        taker->RememberAttacker(m->attackerInfluence, m->interception);
        if (attacker) {
            const uint8_t as = attacker->GetInfluenceSide(), ts = taker->GetInfluenceSide();
            const int32_t relation = relationOf(as, ts);
            SlgScoutServer* scout = SlgScoutServer::GetInstance();
            // Enemy fire uncovers both ends: each side discovers the other's unit unless it
            // already knows it.
            if (relation == 1 && scout) {
                if (!SlgScoutIsUnitDiscovered(attacker->GetUnitId(), ts))
                    scout->RevealUnit(ts, attacker->GetUnitId(), as, 0, 0);
                if (!SlgScoutIsUnitDiscovered(taker->GetUnitId(), as))
                    scout->RevealUnit(as, taker->GetUnitId(), ts, 0, 0);
            }
            countResult(*m, attacker, taker, relation);
        }
    }
    // An acting unit triggers its potential and writes the id into the message, which NotifyDamage
    // later receives; any other unit starts the one the message brought.
    if (taker->IsActingUnit()) {
        if (damage != 0 && m->damageCause == 1)
            reaction |= 2;
        // The damage timing (6) with the reaction bits; the message carries what fired.
        SlgPotentialManager* potentials = SlgPotentialManager::GetInstance();
        if ((damage != 0 || reaction != 0) && potentials && potentials->Trigger(6, reaction))
            m->potential = potentials->GetLastFired()->id;
    } else if (m->potential != -1) {
        // Every machine applies the message: no packet of its own.
        if (SlgPotentialManager* potentials = SlgPotentialManager::GetInstance())
            potentials->ActivateById(taker->GetUnitId(), m->potential, 0);
    }
    if (inflictable && hooks.addCondition) {
        const int fromActing =
            taker->IsActingUnit() || (attacker && attacker->IsActingUnit()) ? 1 : 0;
        // State 3 with kLegAbnormal gives conditions 0 and 3; state 0 is left to the call below,
        // so it is not added twice.
        if (m->abnormalState != 0 && (m->flags & SlgDamageMessage::kLegAbnormal) &&
            !taker->HasCondition(0))
            hooks.addCondition(taker->GetUnitId(), 0, fromActing);
        if (!taker->HasCondition(m->abnormalState))
            hooks.addCondition(taker->GetUnitId(), m->abnormalState, fromActing);
    }
    // A protected unit gets the callback and the damage notice even when the damage is 0.
    if (damage > 0 || taker->IsDamageProtected()) {
        if (callback_)
            callback_(taker->GetUnitId(), -damage, user_);
        const int down = taker->IsDown() || taker->GetHp() == 0;
        // Interception damage notifies the unit only when it leaves it down.
        if ((m->flags & SlgDamageMessage::kNotInterception) || down) {
            if (taker->NotifyDamage(*m, down)) {
                if (uint32_t* f = battleFlags(taker))
                    *f = (*f & ~kClearedOnDefeat) | kOutOfBattle;
            }
        }
    }
    // Every machine applies the message it received from the sender itself: the leader does not
    // send it on again, which would apply it twice on the members.
    checkLoss(taker);
}

// Has to run after the points have changed, because a kill is recognised by IsDown or 0 points.
void SlgDamageManager::countResult(const SlgDamageMessage& m, SlgDamageUnit* attacker,
                                   SlgDamageUnit* taker, int32_t relation) {
    BmMember* am = attacker->GetDamageMember();
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!am || !attacker->IsCharacter() || !slg)
        return;
    const BmSlgPlayer* owner = am->GetListData();
    NetworkProcess* net = NetworkProcess::GetInstance();
    const int32_t me = net ? net->GetMyMemberId() : 0;
    // Only the machine whose player owns the attacker counts, so a kill is not repeated by every
    // machine that applies the message.
    if (!owner || owner->memberId != me)
        return;
    BmBattleResult* result = BmGetBattleResult();
    if (!result)
        return;
    const int32_t charId = am->GetCharId();
    const bool down = taker->IsDown() || taker->GetHp() == 0;
    if (relation == 1 && down) {
        result->AddCount(charId, commonCounter(taker->IsVehicle() ? 67 : 66));
        if (!m.interception && m.extra != -1) {
            SlgAttackServer* server = SlgAttackServer::GetInstance();
            // The upper 16 bits of extra hold the attack number: 0x00120003 gives 0x12, which is
            // 18.
            SlgAttack* attack = server ? server->FindAttack((m.extra >> 16) & 0xffff) : nullptr;
            // The mark lets an attack that fells several units add a single hit.
            if (attack && !(attack->byteFlags & SlgAttack::kCounted)) {
                attack->byteFlags |= SlgAttack::kCounted;
                result->AddCount(charId, commonCounter(69));
            }
        }
    } else if (relation == 2 && down) {
        result->AddCount(charId, commonCounter(68));
    }
}

void SlgDamageManager::checkLoss(SlgDamageUnit* taker) {
    const SlgDamageHooks& hooks = SlgGetDamageHooks();
    const BmMember* m = taker->GetDamageMember();
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!m || !slg || !hooks.influenceHasUnits)
        return;
    const int32_t influence = m->GetInfluence();
    const BmBattleInfo& info = slg->battleInfo;
    const int32_t unitNumber = m->GetSave() ? m->GetSave()->memberId : -1;
    // Reads the five condition slots in order and returns the reason of the first that matches, or
    // 0.
    auto ruleReason = [&](bool defeat) -> int32_t {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t rule = defeat ? info.GetDefeatCondition(i) : info.GetVictoryCondition(i);
            if (rule == 3 && !defeat && !hooks.influenceHasUnits(influence))
                return 3;
            if (rule == 4)
                for (int32_t row = 0; row < 3; ++row) {
                    const int32_t listed = defeat ? info.GetDefeatConditionValue(i, row)
                                                  : info.GetVictoryConditionValue(i, row);
                    // Requiring 0 or more keeps a row of -1 from matching a member without a save,
                    // whose unitNumber is also -1.
                    if (listed >= 0 && listed == unitNumber)
                        return 4;
                }
        }
        // Reached when no slot matched, so a listed unit gives 4 even if its side has also run out
        // of units.
        if (defeat && !hooks.influenceHasUnits(influence))
            return 5;
        return 0;
    };
    // The side loses for the reason (2/36, as every battle result travels).
    auto send = [&](int32_t reason) {
        SlgNetCmdBattleResult packet;
        packet.Init();
        packet.result = 0;
        packet.reason = reason;
        packet.value = -1;
        packet.side = static_cast<int8_t>(influence);
        NetworkSendPacket(&packet.header);
    };
    // A mission of kind 4 is decided by morale or the loss of all infantry, not by these rules.
    const BmMissionEntry* mission = info.missionEntry;
    if (!(mission && mission->GetKind() == 4))
        if (int32_t reason = ruleReason(false))
            send(reason);
    if ((taker->IsDown() || taker->GetHp() == 0))
        if (int32_t reason = ruleReason(true))
            send(reason);
}
