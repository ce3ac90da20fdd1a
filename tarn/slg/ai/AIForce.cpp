/*
 * Runs one influence's AI phase as a step machine driven by its updates. Update first waits in
 * load() for the script resources and builds the area groups, then calls think(). StartThink arms
 * a run at step 2000; think() then runs the force script, starts one area group at a time through
 * the group list and polls IsIdle until that group has finished. The action count comes from the
 * think task's forceParams and is weighed against the player's command points. A run ends through
 * the changeState hook and returns to step 1000, where think() idles.
 */
#include "tarn/slg/ai/AIForce.h"

#include <cstdio>

#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/ai/AIAreaGroup.h"
#include "tarn/slg/ai/AIGroupList.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

// Influences other than 0 and 1 are not looked up and give -1, as does a missing entry.
int32_t AIInfluenceSide(int32_t influence) {
    BmInfluenceInfo* inf = influence == 0 || influence == 1
                               ? BmGetInfluenceInfo(static_cast<int8_t>(influence))
                               : nullptr;
    return inf ? inf->side : -1;
}

AIForce::AIForce(Task* parent, int32_t influence) : Task(parent), influence_(influence) {
    SetTag(YqMakeTag("ASFC"));
    ClearFlags(kSkipPhase2);
    think_ = new AIThinkTask(this, influence, 1);
    think_->SetVariables(variables_);
    // Takes the first in-use player slot of this influence. With no match player_ stays -1, so
    // commandPoints() gives null and CanAct() stays false.
    if (BmSlgGameInfo* slg = BmGetSlgGameInfo()) {
        for (int32_t i = 0; i < 5 && player_ < 0; ++i) {
            BmSlgPlayer* p = slg->GetPlayerAt(i);
            if (p && p->IsInUse() && p->GetInfluence() == influence)
                player_ = i;
        }
    }
    // The entry's two force-script numbers (16-bit, at 36 and 38 of its phase record).
    if (BmInfluenceInfo* inf = BmGetInfluenceInfo(static_cast<int8_t>(influence))) {
        for (int32_t i = 0; i < 2; ++i) {
            // The number splits into thousands and remainder: 3012 gives ai_force_03_012.nad. 0
            // means the slot has no script.
            const int32_t n = BmRd16(inf->phase, 36 + 2 * i);
            if (!n)
                continue;
            char name[40];
            std::snprintf(name, sizeof name, "ai_force_%02d_%03d.nad", static_cast<int>(n / 1000),
                          static_cast<int>(n % 1000));
            scripts_[i] =
                RcsvCreateResource(kRcsvTypePackage, "/data/resource/ai/script/force", name);
            if (scripts_[i]) {
                RcsvEnableResource(scripts_[i]);
                status_ |= kLoading;
            }
        }
    }
    for (int8_t a = 0; a < 5; ++a) {
        BmBattleArea* area = BmGetBattleArea(a);
        if (area && area->record)
            candidates_[candidateCount_++] = {a, 0, 0};
    }
    taskStep_ = 1;
}

AIForce::~AIForce() {
    if (ResourceServer* rs = ResourceServer::GetInstance()) {
        for (uint64_t id : scripts_) {
            if (!id)
                continue;
            rs->DisableResource(id);
            rs->DestroyResource(id);
        }
    }
}

int32_t AIForce::GetActionCount() const {
    return think_->forceParams.actionCount;
}

int32_t AIForce::GetMode() const {
    return think_->forceParams.mode;
}

int32_t AIForce::GetScoreThreshold() const {
    return think_->forceParams.scoreThreshold;
}

int32_t* AIForce::commandPoints() const {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* p = slg && player_ >= 0 ? slg->GetPlayerAt(player_) : nullptr;
    return p ? &p->commandPoints : nullptr;
}

// The comparison is strict: with 3 points the force may act at counts 0, 1 and 2 and stops at 3.
int AIForce::CanAct() const {
    const int32_t* points = commandPoints();
    return points && GetActionCount() < *points;
}

// 2007 is read live from the think task. The others are the snapshot taken by RefreshParams, so
// 2003 is params_[3], the default group's non-vehicle count.
int32_t AIForce::GetParam(int32_t index) const {
    if (index == 2007)
        return GetMode();
    return index >= 2000 && index <= 2007 ? params_[index - 2000] : 0;
}

AIAreaGroup* AIForce::FindGroup(int32_t key) const {
    return groups_ ? groups_->Find(key) : nullptr;
}

void AIForce::ResetRunCounts() {
    if (!groups_)
        return;
    // Starts at -1 because that index is the default group, which GetCount() leaves out.
    for (int32_t i = -1; i < groups_->GetCount(); ++i) {
        AIAreaGroup* g = groups_->GetGroup(i);
        if (!g)
            continue;
        for (AIAreaEntry* e = g->GetEntries(); e; e = e->next)
            if (e->unit)
                e->unit->runCount = 0;
        g->ClearNoAction();
    }
}

// The groups are refreshed first because the counts copied below come from the default group.
// Before load() has built the list, those counts are 0.
void AIForce::RefreshParams() {
    if (groups_)
        for (int32_t i = -1; i < groups_->GetCount(); ++i)
            if (AIAreaGroup* g = groups_->GetGroup(i))
                g->Refresh(0);
    const int32_t* points = commandPoints();
    params_[0] = points ? *points : 0;
    AIAreaGroup* d = groups_ ? groups_->GetDefault() : nullptr;
    params_[2] = d ? d->GetUnitCount() : 0;
    params_[3] = d ? d->GetNonVehicleCount() : 0;
    params_[4] = d ? d->GetVehicleCount() : 0;
}

void AIForce::SetAwake(int awake) {
    constexpr uint32_t kPhases = kSkipPhase1 | kSkipPhase2 | kSkipPhase3 | kSkipPhase4 | kSkipDraw;
    if (awake)
        ClearFlags(kPhases);
    else
        SetFlags(kPhases);
}

// Clearing kSecondPass gives the new run its one repeat pass. If scripts are still loading, step
// 2000 waits until Update reaches think().
void AIForce::StartThink() {
    for (int32_t& v : variables_)
        v = 0;
    RefreshParams();
    thinkStep_ = 2000;
    status_ = (status_ & ~kSecondPass) | kBusy;
}

// Breaks a run off from outside. The end state is requested only if the battle is not in it
// already, and the force then idles until StartThink is called again.
void AIForce::StopThink() {
    if (AISystem::GetBattleState() != kStateEndPhase)
        if (const auto& h = AISystemGetHooks(); h.changeState)
            h.changeState(kStateEndPhase, -1, 0);
    if (groups_)
        groups_->AbortAll();
    thinkStep_ = 1000;
    status_ &= ~kBusy;
}

void AIForce::Update() {
    if (taskStep_ == 1)
        load();
    else if (taskStep_ == 2)
        think();
}

void AIForce::load() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (status_ & kLoading) {
        for (uint64_t id : scripts_) {
            if (!id || !rs)
                continue;
            const int32_t st = rs->GetResourceStatus(id);
            // A failed script does not hold the force up, but one still loading does: load()
            // returns and asks again on the next update.
            if (st == kRcsvStatusFailed)
                continue;
            if (st != kRcsvStatusLoaded)
                return;
        }
        // A failed script also gets past the wait above, so the status is checked again before the
        // data goes to the think task.
        if (scripts_[0] && rs && rs->GetResourceStatus(scripts_[0]) == kRcsvStatusLoaded)
            think_->SetScript(static_cast<uint8_t*>(rs->GetData(scripts_[0])),
                              rs->GetDataSize(scripts_[0]));
        else if (scripts_[0])
            YqPrintWarning("[SLG][AI] <force = %d> Force script is not loaded.\n",
                           static_cast<int>(influence_));
        status_ &= ~kLoading;
    }
    // think() uses groups_ without a null check, so the list must exist before taskStep_ becomes
    // 2.
    groups_ = new AIGroupList(this);
    groups_->Build(influence_);
    taskStep_ = 2;
}

void AIForce::orderCandidates() {
    AISystem* ai = AISystem::GetInstance();
    const int32_t mode = GetMode();
    for (int32_t i = 0; i < candidateCount_; ++i) {
        AIForceCandidate& c = candidates_[i];
        // With priority 0 throughout, the score decides: three counted units give 30. Modes 2 and
        // 3 score every area 0, which leaves the order as it was.
        c.priority = 0;
        c.score = mode == 2 || mode == 3 || !ai
                      ? 0
                      : static_cast<int16_t>(10 * ai->CountUnitsInArea(influence_, c.area, 2));
    }
    // Insertion sort by priority, then score, both descending; equal keys keep their order.
    for (int32_t i = 1; i < candidateCount_; ++i) {
        const AIForceCandidate c = candidates_[i];
        int32_t j = i;
        for (; j > 0; --j) {
            const AIForceCandidate& p = candidates_[j - 1];
            if (p.priority > c.priority || (p.priority == c.priority && p.score >= c.score))
                break;
            candidates_[j] = p;
        }
        candidates_[j] = c;
    }
}

void AIForce::toDefaultOrEnd() {
    AIAreaGroup* d = groups_->GetDefault();
    if (d->GetUnitCount() > 0) {
        candidate_ = -1;
        thinkStep_ = 3003;
    } else {
        thinkStep_ = 9000;
    }
}

void AIForce::nextCandidate() {
    if (candidate_ < groups_->GetCount() - 1) {
        ++candidate_;
        thinkStep_ = 3001;
    } else {
        toDefaultOrEnd();
    }
}

void AIForce::endPhase() {
    if (const auto& h = AISystemGetHooks(); h.changeState)
        h.changeState(kStateEndPhase, -1, 0);
    thinkStep_ = 1000;
    status_ &= ~kBusy;
}

void AIForce::think() {
    AISystem* ai = AISystem::GetInstance();
    switch (thinkStep_) {
        case 2000:
            status_ |= kWriteBack;
            if (ai)
                ai->RefreshOccupancy(-1, 0);
            think_->Start();
            thinkStep_ = 2001;
            break;
        case 2001:
            if (think_->forceParams.applyActionCount)
                status_ |= kWriteBack;
            if (think_->GetFlags32() & AIThinkTask::kFinished) {
                YqPrintWarning("[SLG][AI] <force = %d> **** Force AI End. ****\n\n",
                               static_cast<int>(influence_));
                thinkStep_ = 3000;
            }
            break;
        case 3000:
            if (ai)
                ai->RefreshOccupancy(-1, 0);
            if (groups_->GetCount() > 0) {
                orderCandidates();
                candidate_ = 0;
                thinkStep_ = 3001;
            } else {
                toDefaultOrEnd();
            }
            break;
        case 3001: {
            // -2 stands for an index past the candidate list; it is passed over like an area that
            // has no group.
            const int32_t area = candidate_ < candidateCount_ ? candidates_[candidate_].area : -2;
            const int32_t slot = area >= 0 ? groups_->IndexOf(area) : -1;
            if (slot >= 0) {
                if (groups_->ThinkGroup(slot, GetScoreThreshold()))
                    thinkStep_ = 3002;
            } else if (candidate_ < groups_->GetCount() - 1) {
                ++candidate_;
            } else {
                toDefaultOrEnd();
            }
            break;
        }
        case 3002: {
            if (!groups_->IsIdle())
                break;
            AIAreaGroup* g = groups_->GetGroup(groups_->GetCurrentIndex());
            // Spent points end the pass. A group that acted is started again for the same area,
            // and one that found no action gives way to the next candidate.
            if (!CanAct())
                thinkStep_ = 9000;
            else if (g && !(g->GetStatus() & AIAreaGroup::kNoAction))
                thinkStep_ = 3001;
            else
                nextCandidate();
            break;
        }
        case 3003:
            groups_->ThinkGroup(-1, GetScoreThreshold());
            thinkStep_ = 3004;
            break;
        case 3004:
            if (!groups_->IsIdle())
                break;
            // The default group is repeated in the same way while it acts and points remain;
            // otherwise control falls through to 9000 within this update.
            if (CanAct() && !(groups_->GetDefault()->GetStatus() & AIAreaGroup::kNoAction)) {
                thinkStep_ = 3003;
                break;
            }
            thinkStep_ = 9000;
            [[fallthrough]];
        case 9000:
            // Points left over allow one more pass with refreshed counts. It re-enters at 3000, so
            // the force script is not run again, and kSecondPass prevents a third pass.
            if (CanAct() && !(status_ & kSecondPass)) {
                RefreshParams();
                status_ |= kSecondPass;
                thinkStep_ = 3000;
                break;
            }
            if (status_ & kWriteBack)
                if (int32_t* points = commandPoints()) {
                    // The action count replaces the player's points, held within 0 to 20: 23 is
                    // stored as 20 and -1 as 0.
                    const int32_t n = GetActionCount();
                    *points = n < 0 ? 0 : n > 20 ? 20 : n;
                }
            endPhase();
            break;
        case 9001:
            endPhase();
            break;
        default:
            break;
    }
}
