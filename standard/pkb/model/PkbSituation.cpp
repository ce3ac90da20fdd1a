/*
 * Keeps the running state of a match in a bound record: period time, play phase, shown scores and
 * a few marks. Bind supplies the pointers, Begin prepares the record, and StartPlay then opens a
 * play at phase 0. BeginPhase moves that play to phase 1, and the setters take it to 2, 3 or 4.
 * Score getters read copies in the record, which change only when SyncFromStats pulls them from
 * the statistics or Begin zeroes them. Without a record, the methods that write to it do nothing.
 */
#include "standard/pkb/model/PkbSituation.h"

#include <cstring>

#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbMatchStats.h"
#include "standard/pkb/model/PkbTeam.h"

void PkbSituation::Bind(const Link& link) {
    record_ = link.record;
    clock_ = link.clock;
    team0_ = link.team0;
    team1_ = link.team1;
    stats_ = link.stats;
}

// Lets go of the record without altering its contents; Begin is what clears those.
void PkbSituation::Reset() {
    lastScorer_ = -1;
    record_ = nullptr;
    clock_ = nullptr;
    team0_ = nullptr;
    team1_ = nullptr;
}

// Needs the teams bound first, since each side's controller and flag are copied here once; an
// unbound team leaves 0 for both.
void PkbSituation::Begin(const int32_t* mode) {
    if (record_ == nullptr) {
        return;
    }
    PkbSituationRecord& r = *record_;
    // A nonzero first word in mode keeps the shown scores, shoot-out marks and period time already
    // in the record; null counts as 0 and clears them.
    if (mode == nullptr || mode[0] == 0) {
        r.phaseData[0][0] = 0;
        std::memset(r.shownScore, 0, sizeof r.shownScore);
        std::memset(r.shownShootoutGoals, 0, sizeof r.shownShootoutGoals);
        std::memset(r.shownShootoutMarks, 0, sizeof r.shownShootoutMarks);
        r.periodTime = PkbPeriodTime{0, -1, -1, 0.0f};
    }
    r.timeA = 0;
    r.timeB = 0;
    r.countA = 0;
    r.countB = 0;
    r.playCounter = 0;
    std::memset(r.reference, 0, sizeof r.reference);
    PkbTeam* teams[2] = {team0_, team1_};
    for (int32_t s = 0; s < 2; ++s) {
        const bool bound = teams[s] != nullptr && teams[s]->IsBound();
        r.sideController[s] = bound ? teams[s]->GetController() : 0;
        r.sideFlagB[s] = bound ? teams[s]->GetFlagB() : 0;
    }
    r.markByte = 0;
    r.markByteB = 0;
    r.markByteC = 0;
    r.situationWordA = -1;
    r.situationWordB = 0;
}

void PkbSituation::StartPlay(const int32_t desc[9]) {
    if (record_ == nullptr) {
        return;
    }
    PkbSituationRecord& r = *record_;
    r.periodTime.kind = desc[1];
    r.periodTime.kickIndex = desc[2];
    r.periodTime.turn = desc[3];
    // desc[4] carries the bits of a float, so they are copied raw; a plain assignment would
    // convert the integer's value instead.
    std::memcpy(&r.periodTime.elapsed, &desc[4], sizeof(float));
    std::memcpy(r.startDesc, desc, sizeof r.startDesc);
    r.phase = 0;
    // timeB holds the value timeA had when this play started.
    r.timeB = r.timeA;
    r.markByte = 0;
    ResetSlotPairs();
    r.markByteC = 0;
    r.markByteB = 0;
    r.countA = 0;
    r.countB = r.countA;
}

int32_t PkbSituation::GetEndOfSide(int32_t side) const {
    if (clock_ == nullptr || record_ == nullptr) {
        return -1;
    }
    return clock_->GetEndOfSide(side, record_->periodTime.kind);
}

int32_t PkbSituation::GetSideOfEnd(int32_t end) const {
    if (clock_ == nullptr || record_ == nullptr) {
        return -1;
    }
    return clock_->GetSideOfEnd(end, record_->periodTime.kind);
}

int32_t PkbSituation::GetSideFlagB(int32_t side) const {
    return (record_ != nullptr && (side == 0 || side == 1)) ? record_->sideFlagB[side] : 0;
}

int32_t PkbSituation::GetShownScore(int32_t side) const {
    return (record_ != nullptr && (side == 0 || side == 1)) ? record_->shownScore[side] : 0;
}

int32_t PkbSituation::GetShownShootoutGoals(int32_t side) const {
    return (record_ != nullptr && (side == 0 || side == 1)) ? record_->shownShootoutGoals[side] : 0;
}

int32_t PkbSituation::GetShownShootoutMark(int32_t side, int32_t j) const {
    if (record_ == nullptr || (side != 0 && side != 1) || j < 0 || j > 7) {
        return 0;
    }
    return record_->shownShootoutMarks[side][j];
}

int32_t PkbSituation::CountPlayerGoals(const int32_t slotRef[2]) const {
    if (stats_ == nullptr) {
        return 0;
    }
    // Without a record the count still runs, with a default period time.
    const PkbPeriodTime t = record_ != nullptr ? record_->periodTime : PkbPeriodTime{};
    return stats_->CountGoalsOfSlot(slotRef, t);
}

// Kicks a side still has, the current one included until phase 3 or 4 counts it as taken. With
// shootoutKicks 5 and kickIndex 2, both sides start at 3. In turn 0 the first side drops to 2 once
// the phase is 3; the other side stays at 3 until its own kick in turn 1 reaches that phase.
int32_t PkbSituation::GetShootoutKicksLeft(int32_t side) const {
    if (clock_ == nullptr || clock_->GetRecord() == nullptr || record_ == nullptr) {
        return 0;
    }
    const PkbPeriodTime& t = record_->periodTime;
    if ((t.kind != 4 && t.kind != 5) || t.kickIndex < 0 || (t.turn != 0 && t.turn != 1)) {
        return 0;
    }
    int32_t k = clock_->GetRecord()->shootoutKicks - t.kickIndex;
    // Past the regular kicks each round is worth one: 5 - 5 gives 0, raised to 1, and 0 again once
    // the side has kicked.
    if (k <= 0) {
        k = 1;
    }
    const bool late = record_->phase == 3 || record_->phase == 4;
    if (side == clock_->GetRecord()->shootoutFirstSide) {
        if (t.turn == 1 || late) {
            --k;
        }
    } else if (t.turn == 1 && late) {
        --k;
    }
    return k;
}

bool PkbSituation::IsPhaseActive() const {
    return record_ != nullptr && record_->phase >= 1 && record_->phase <= 4;
}

// Succeeds only from phase 0, so a second call in the same play returns false. The other phase
// setters don't check the phase they come from.
bool PkbSituation::BeginPhase() {
    if (record_ == nullptr || record_->phase != 0) {
        return false;
    }
    record_->phase = 1;
    return true;
}

void PkbSituation::SetPhase2() {
    if (record_ != nullptr) {
        record_->phase = 2;
    }
}

void PkbSituation::SetPhase3(const int32_t pairs[9][2]) {
    if (record_ != nullptr) {
        // Copies the whole phaseData block, so the caller must pass all nine pairs, not null.
        std::memcpy(record_->phaseData, pairs, sizeof record_->phaseData);
        record_->phase = 3;
    }
}

void PkbSituation::SetPhase4(const int32_t pairs[9][2]) {
    if (record_ != nullptr) {
        std::memcpy(record_->phaseData, pairs, sizeof record_->phaseData);
        record_->phase = 4;
    }
}

void PkbSituation::ResetSlotPairs() {
    if (record_ == nullptr) {
        return;
    }
    for (auto& pair : record_->slotPairs) {
        pair[0] = 0;
        pair[1] = -1;
    }
}

void PkbSituation::SetMark() {
    // Only a 0 is replaced; any other value stays until Begin or StartPlay clears it.
    if (record_ != nullptr && record_->markByte == 0) {
        record_->markByte = 1;
    }
}

void PkbSituation::SetSubstitutionBreak() {
    if (record_ != nullptr) {
        record_->markByteB = 1;
    }
}

int32_t PkbSituation::GetMark() const {
    return record_ != nullptr ? record_->markByte : 0;
}

int32_t PkbSituation::GetByte158() const {
    return record_ != nullptr ? record_->markByteC : 0;
}

bool PkbSituation::IsWord356Set() const {
    return record_ != nullptr && record_->situationWordB != 0;
}

// Without statistics the shown values become 0 rather than keeping their old ones. Shoot-out
// values are cut to a byte.
void PkbSituation::SyncFromStats() {
    if (record_ == nullptr) {
        return;
    }
    const PkbStatsRecord* stats = stats_ != nullptr ? stats_->GetRecord() : nullptr;
    for (int32_t s = 0; s < 2; ++s) {
        record_->shownScore[s] = stats != nullptr ? stats->sides[s].totals.counts[0] : 0;
        record_->shownShootoutGoals[s] =
            static_cast<uint8_t>(stats_ != nullptr ? stats_->GetShootoutGoals(s) : 0);
        for (int32_t j = 0; j < 8; ++j) {
            record_->shownShootoutMarks[s][j] =
                static_cast<uint8_t>(stats_ != nullptr ? stats_->GetShootoutMark(s, j) : 0);
        }
    }
}
