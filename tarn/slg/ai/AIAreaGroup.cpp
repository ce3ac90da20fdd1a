/*
 * Runs the AI for one area by keeping a linked list of entries, each holding either a unit AI or a
 * stronghold AI, and letting them act in order of score. Refresh drops entries that are no longer
 * live and stores the scores, Start sorts by those scores and starts the first entry that is
 * willing, and Update then watches that entry until it has acted, gives way to the next one, or is
 * gone. The list, current_, taskStep_ and the status_ bits are shared by these steps, so code that
 * removes an entry must also keep current_ valid.
 */
#include "tarn/slg/ai/AIAreaGroup.h"

#include <utility>

#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIStronghold.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

AIAreaGroup::AIAreaGroup(Task* parent, int32_t key) : Task(parent), key_(key) {
    SetTag(YqMakeTag("ASDV"));
    ClearFlags(kSkipPhase2);
}

AIAreaGroup::~AIAreaGroup() {
    // The next pointer is read before the delete because the node can't be read afterwards. Only
    // the list nodes are deleted here; the AIs were constructed with the group as their parent
    // task.
    while (head_) {
        AIAreaEntry* n = head_->next;
        delete head_;
        head_ = n;
    }
}

// Detaches the node without freeing it, and leaves the counts and current_ for the caller to
// correct.
void AIAreaGroup::unlink(AIAreaEntry* e) {
    if (e->prev)
        e->prev->next = e->next;
    else
        head_ = e->next;
    if (e->next)
        e->next->prev = e->prev;
}

// A unitId of -1 selects the stronghold path; with any other value strongholdId is ignored. The
// lookups into u and s serve only as an existence test, so an unknown id adds nothing.
void AIAreaGroup::AddEntry(int32_t unitId, int32_t strongholdId) {
    AISystemUnit u;
    AISystemStronghold s;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    const int isUnit = unitId != -1;
    if (isUnit ? !AISystemGetUnit(unitId, &u)
               : !(h.findStronghold && h.findStronghold(strongholdId, &s)))
        return;
    for (AIAreaEntry* e = head_; e; e = e->next) {
        // An id already in the list gets a new AI in its existing entry, so position, score and
        // counts stay as they were. The old AI is killed only once the new one is known not to
        // have failed; otherwise the old one stays in use.
        if (isUnit && e->unit && e->unit->GetUnitId() == unitId) {
            auto* fresh = new AIUnit(this, unitId);
            if (fresh->GetStatus() & AIUnit::kFailed) {
                fresh->Kill();
            } else {
                e->unit->Kill();
                e->unit = fresh;
            }
            return;
        }
        if (!isUnit && e->stronghold && e->stronghold->GetObjectId() == strongholdId) {
            auto* fresh = new AIStronghold(this, strongholdId);
            if (fresh->GetStatus() & AIStronghold::kFailed) {
                fresh->Kill();
            } else {
                e->stronghold->Kill();
                e->stronghold = fresh;
            }
            return;
        }
    }
    auto* e = new AIAreaEntry;
    if (isUnit) {
        e->unit = new AIUnit(this, unitId);
        ++unitCount_;
    } else {
        e->stronghold = new AIStronghold(this, strongholdId);
        ++strongholdCount_;
    }
    // New entries go to the front, so until a sort the latest addition comes first.
    e->next = head_;
    if (head_)
        head_->prev = e;
    head_ = e;
}

void AIAreaGroup::RemoveEntry(int32_t unitId, int32_t strongholdId) {
    for (AIAreaEntry* e = head_; e; e = e->next) {
        const int match = unitId != -1
                              ? e->unit && e->unit->GetUnitId() == unitId
                              : e->stronghold && e->stronghold->GetObjectId() == strongholdId;
        if (!match)
            continue;
        unlink(e);
        // current_ must not outlive the entry deleted below. Step 4 makes a waiting Update wind
        // the group down instead of polling the lost entry.
        if (current_ == e) {
            current_ = nullptr;
            taskStep_ = 4;
        }
        if (e->unit) {
            YqPrintWarning("[AISystem] Delete Unit %d to force AI.\n", static_cast<int>(unitId));
            --unitCount_;
            e->unit->Kill();
        } else {
            YqPrintWarning("[AISystem] Delete Stronghold %d to force AI.\n",
                           static_cast<int>(strongholdId));
            --strongholdCount_;
            e->stronghold->Kill();
        }
        delete e;
        return;
    }
    if (unitId != -1)
        YqPrintWarning(
            "[AISystem] notice: Unit %d is not entry force AI, not necessary to delete it.\n",
            static_cast<int>(unitId));
    else
        YqPrintWarning(
            "[AISystem] notice: Stronghold %d is not entry force AI, not necessary to delete "
            "it.\n",
            static_cast<int>(strongholdId));
}

// Returns null when the unit has no entry. A later AddEntry for the same id puts a different
// AIUnit in place, so look it up again rather than keeping the pointer.
AIUnit* AIAreaGroup::FindUnitAI(int32_t unitId) const {
    for (AIAreaEntry* e = head_; e; e = e->next)
        if (e->unit && e->unit->GetUnitId() == unitId)
            return e->unit;
    return nullptr;
}

// Maps 1000..1005 onto the six params_ slots and gives 0 for any other index. For example, 1002
// reads params_[2], the count of strongholds on the current force's side as of the last Refresh.
int32_t AIAreaGroup::GetParam(int32_t index) const {
    return index >= 1000 && index <= 1005 ? params_[index - 1000] : 0;
}

// Rebuilds the counts and params_ from live data. With withScores zero the entries keep their
// earlier scores, and Start will rank by those.
void AIAreaGroup::Refresh(int withScores) {
    nonVehicle_ = vehicle_ = 0;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    AISystem* ai = AISystem::GetInstance();
    const int32_t force = ai ? ai->GetCurrentForce() : -1;
    const int32_t side = AIInfluenceSide(force);
    int32_t own = 0, others = 0;
    for (AIAreaEntry* e = head_; e;) {
        // Read before the entry may go.
        AIAreaEntry* next = e->next;
        AISystemUnit u;
        AISystemStronghold s;
        // The lookup also fills u or s, which the counting below reads. A unit with 0 hp counts as
        // gone even though it is still found.
        const int live =
            e->unit ? AISystemGetUnit(e->unit->GetUnitId(), &u) && u.hp != 0
                    : h.findStronghold && h.findStronghold(e->stronghold->GetObjectId(), &s);
        if (!live) {
            // The AI stays a sleeping child of the group; the entry goes, and with it the
            // group's hold on it.
            unlink(e);
            // Only the pointer is cleared here; Update sees the null in step 2 and moves on to
            // step 4 itself.
            if (current_ == e)
                current_ = nullptr;
            if (e->unit)
                --unitCount_;
            else
                --strongholdCount_;
            delete e;
            e = next;
            continue;
        }
        if (e->unit) {
            if (u.vehicle)
                ++vehicle_;
            else
                ++nonVehicle_;
            e->unit->RefreshParams();
            if (withScores)
                e->score = e->unit->GetScore();
        } else {
            if (s.ownerSide == side)
                ++own;
            else
                ++others;
            if (withScores)
                e->score = e->stronghold->GetScore();
        }
        e = next;
    }
    params_[0] = nonVehicle_ + vehicle_;
    params_[1] = 0;
    params_[2] = own;
    params_[3] = others;
    params_[4] = ai ? ai->CountUnitsInArea(force, key_, 0) : 0;
    params_[5] = 0;
}

void AIAreaGroup::SortEntries() {
    int32_t n = 0;
    for (AIAreaEntry* e = head_; e; e = e->next)
        ++n;
    // Bubble sort, best first; equal scores change places on an even draw.
    for (int32_t pass = 0; pass + 1 < n; ++pass) {
        // Scores 10, 30, 20 become 30, 20, 10 in the first pass: 10 swaps with 30, then with 20.
        for (AIAreaEntry* e = head_; e && e->next; e = e->next) {
            AIAreaEntry* b = e->next;
            const int swap =
                e->score < b->score || (e->score == b->score && SvRandFloat(1.0f) < 0.5f);
            if (!swap)
                continue;
            // The contents move while the nodes and links stay put, so current_ has to follow its
            // AI to the other node.
            std::swap(e->unit, b->unit);
            std::swap(e->stronghold, b->stronghold);
            std::swap(e->score, b->score);
            if (current_ == e)
                current_ = b;
            else if (current_ == b)
                current_ = e;
        }
    }
}

namespace {

void logScore(const AIAreaEntry* e) {
    if (e->unit)
        YqPrintWarning("[SLG][AI] <unit = %d> Action Score = %d.\n",
                       static_cast<int>(e->unit->GetUnitId()), static_cast<int>(e->score));
    else
        YqPrintWarning("[SLG][AI] <stronghold = %d> Action Score = %d.\n",
                       static_cast<int>(e->stronghold->GetObjectId()), static_cast<int>(e->score));
}

}  // namespace

// Walks on from the given entry until one both reaches the threshold and accepts Start. With a
// threshold of 50 and scores 80, 60, 30, a refusal by the 80 leads to the 60, and the 30 is never
// asked. Returns 0 with the state untouched if none starts.
int AIAreaGroup::startFrom(AIAreaEntry* from) {
    for (AIAreaEntry* e = from; e; e = e->next) {
        if (e->score < threshold)
            continue;
        if (!(e->unit ? e->unit->Start() : e->stronghold->Start()))
            continue;
        current_ = e;
        status_ = (status_ & ~(kDone | kNoAction)) | kWaiting;
        taskStep_ = 2;
        logScore(e);
        return 1;
    }
    return 0;
}

void AIAreaGroup::done(int noAction) {
    status_ = (status_ | kDone) & ~kWaiting;
    if (noAction)
        status_ |= kNoAction;
}

void AIAreaGroup::Start() {
    if (!head_) {
        done(1);
        return;
    }
    // The area is set before any entry is asked to start.
    if (AISystem* ai = AISystem::GetInstance())
        ai->SetGridArea(key_);
    SortEntries();
    // Counts only the later entries started from Update, not the first pick.
    tries_ = 0;
    if (!startFrom(head_))
        done(1);
}

void AIAreaGroup::Update() {
    if (!(status_ & kWaiting))
        return;
    AISystem* ai = AISystem::GetInstance();
    switch (taskStep_) {
        case 2: {
            // An acting entry that went away ends the group as a removed one does.
            if (!current_) {
                taskStep_ = 4;
                break;
            }
            const int idle =
                current_->unit ? current_->unit->IsIdle() : current_->stronghold->IsIdle();
            // Staying in step 2 means the same test is repeated on the next Update.
            if (!idle || !ai || !ai->IsReadyForAction())
                break;
            // Only a unit can end the group as having acted; an idle stronghold passes the turn on
            // to the next entry.
            if (current_->unit && current_->unit->HasActed()) {
                done(0);
                break;
            }
            if (current_->unit)
                YqPrintWarning("[SLG][AI] <unit = %d> No action !\n",
                               static_cast<int>(current_->unit->GetUnitId()));
            else
                YqPrintWarning("[SLG][AI] <stronghold = %d> No action !\n",
                               static_cast<int>(current_->stronghold->GetObjectId()));
            // The search resumes after the current entry, so earlier ones get no second chance in
            // this run. When nobody further down starts, the group ends with kNoAction.
            if (startFrom(current_->next))
                ++tries_;
            else
                done(1);
            break;
        }
        case 4:
            // The acting entry went: its move stops, and the group ends once the battle is ready.
            if (AISystem::GetBattleState() == 8 && ai)
                ai->CancelMove();
            // Step 5 follows whether or not a move was cancelled, and the group stays waiting
            // until the system is ready.
            taskStep_ = 5;
            break;
        case 5:
            if (ai && ai->IsReadyForAction()) {
                done(0);
                taskStep_ = 2;
            }
            break;
        default:
            break;
    }
}

// Clearing kWaiting makes later Update calls return at once, until a new Start succeeds in
// starting an entry.
void AIAreaGroup::Abort() {
    if (current_ && current_->unit)
        current_->unit->Abort();
    current_ = nullptr;
    status_ = (status_ | kDone) & ~kWaiting;
}
