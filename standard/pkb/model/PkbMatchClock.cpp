/*
 * Turns a period kind and its elapsed frames into match time, tells which end a side has in a
 * period, and judges whether the match goes on after one. SetTiming fills the bound record with
 * the period bounds that the time getters read back, so Bind has to come before it. The tie
 * questions pass the fixture's rule bytes and words on to the sim_tie functions, and IsOverAfter
 * combines their answers with the period kind.
 */
#include "standard/pkb/model/PkbMatchClock.h"

#include <algorithm>

#include "standard/pkb/core/PkbAppLink.h"
#include "standard/sim/sim_match.h"

namespace {

bool IsPeriod(int32_t kind) {
    return kind >= 0 && kind < PkbClockRecord::kPeriods;
}

// The period rule: kinds 0, 2, 4 keep the end, 1, 3, 5 turn it round, others have none.
int32_t ByPeriod(int32_t end, int32_t kind) {
    if (kind == 0 || kind == 2 || kind == 4) {
        return end;
    }
    if (kind == 1 || kind == 3 || kind == 5) {
        return end == 0 ? 1 : 0;
    }
    return -1;
}

}  // namespace

PkbMatchClock::Timing PkbMatchClock::MatchTiming(PkbRandom* random) {
    // The lengths are match frames at 30 a second: 45 x 60 x 30 = 81000 and 15 x 60 x 30 = 27000.
    // Kinds 4 and 5, the shoot-out, have no length, so both start and end at 216000.
    return Timing{random, {81000, 81000, 27000, 27000, 0, 0}, 7200, 0, 0, 0, 5};
}

void PkbMatchClock::SetTiming(const Timing& timing) {
    // Without a bound record the whole call is dropped, the random source included.
    if (record_ == nullptr) {
        return;
    }
    random_ = timing.random;
    float sum = 0;
    for (int32_t k = 0; k < PkbClockRecord::kPeriods; ++k) {
        record_->periodLength[k] = timing.periodLength[k];
        record_->periodStart[k] = sum;
        sum += timing.periodLength[k];
        record_->periodEnd[k] = sum;
    }
    // Match frames per real frame over the two halves: (81000 + 81000) / 7200 = 22.5 with the
    // starting timing. realFrames must not be 0.
    record_->timeScale = (timing.periodLength[0] + timing.periodLength[1]) / timing.realFrames;
    record_->endsFlag = timing.endsFlag;
    record_->kickoffSide = timing.kickoffSide;
    record_->shootoutFirstSide = timing.shootoutFirstSide;
    record_->shootoutKicks = timing.shootoutKicks;
}

float PkbMatchClock::GetPeriodLength(int32_t kind) const {
    return (record_ != nullptr && IsPeriod(kind)) ? record_->periodLength[kind] : 0.0f;
}

float PkbMatchClock::GetPeriodStart(int32_t kind) const {
    return (record_ != nullptr && IsPeriod(kind)) ? record_->periodStart[kind] : 0.0f;
}

float PkbMatchClock::GetPeriodEnd(int32_t kind) const {
    return (record_ != nullptr && IsPeriod(kind)) ? record_->periodEnd[kind] : 0.0f;
}

float PkbMatchClock::ToMatchTime(const PkbPeriodTime& t, int32_t mode) const {
    float time = GetPeriodStart(t.kind) + t.elapsed;
    if (mode == 1 || mode == 2) {
        // The cap keeps the time inside its own period, since the end of one is also the start of
        // the next: kind 0 stops at 80999, while 81000 already belongs to kind 1.
        time = std::min(time, GetPeriodEnd(t.kind) - 1.0f);
    }
    return time;
}

uint32_t PkbMatchClock::Rand(int32_t n) const {
    return random_ != nullptr ? random_->RandA(n) : 0;
}

float PkbMatchClock::RandFloat() const {
    return random_ != nullptr ? random_->RandAFloat() : 0.0f;
}

int32_t PkbMatchClock::GetEndOfSide(int32_t side, int32_t kind) const {
    if (record_ == nullptr) {
        return -1;
    }
    int32_t e = -1;
    if (side == 0) {
        e = record_->endsFlag;
    } else if (side == 1 && (record_->endsFlag == 0 || record_->endsFlag == 1)) {
        // Side 1 has whichever end side 0 does not, so the record stores side 0's end for kind 0
        // only.
        e = record_->endsFlag == 0 ? 1 : 0;
    }
    return ByPeriod(e, kind);
}

int32_t PkbMatchClock::GetKickoffEnd(int32_t kind) const {
    if (record_ == nullptr) {
        return -1;
    }
    // The turn is applied twice on purpose of the result: in odd kinds the two cancel, so the
    // kick-off end stays the same while the side standing there changes. With endsFlag 0 and
    // kickoffSide 0 it is end 0 in kinds 0 and 1, held by side 0 and then by side 1.
    return ByPeriod(GetEndOfSide(record_->kickoffSide, kind), kind);
}

int32_t PkbMatchClock::GetSideOfEnd(int32_t end, int32_t kind) const {
    if (end != 0 && end != 1) {
        return -1;
    }
    return GetEndOfSide(0, kind) != end ? 1 : 0;
}

int32_t PkbMatchClock::GetInfoCode() const {
    return Info() != nullptr ? Info()->infoCode : 0;
}

const uint8_t* PkbMatchClock::GetInfoSideBlock() const {
    return Info() != nullptr ? Info()->infoSideBlock : nullptr;
}

int32_t PkbMatchClock::GetLegKind() const {
    const PkbMatchInfoRecord* info = Info();
    if (info == nullptr) {
        return 0;
    }
    // legWordB equal to 1 wins over whatever legWordA holds.
    return info->legWordB == 1 ? 2 : (info->legWordA != 0 ? 1 : 0);
}

int32_t PkbMatchClock::GetInfoByteA() const {
    return Info() != nullptr ? Info()->infoByteA : 0;
}

int32_t PkbMatchClock::GetInfoByteB() const {
    return Info() != nullptr ? Info()->infoByteB : 0;
}

bool PkbMatchClock::IsInfoWordCOne() const {
    return Info() != nullptr && Info()->infoWordC == 1;
}

bool PkbMatchClock::ExtraTimeAllowed() const {
    const PkbMatchInfoRecord* info = Info();
    return info != nullptr && sim_tie_extra_time_allowed(info->tieRules, info->tieFlag) != 0;
}

bool PkbMatchClock::ShootoutAllowed() const {
    const PkbMatchInfoRecord* info = Info();
    return info != nullptr && sim_tie_shootout_allowed(info->tieRules, info->tieFlag) != 0;
}

int32_t PkbMatchClock::DecideTie(int32_t goals0, int32_t goals1, int32_t kicks0,
                                 int32_t kicks1) const {
    const PkbMatchInfoRecord* info = Info();
    if (info == nullptr) {
        return -1;
    }
    int winner = 0;
    const int decided = sim_tie_winner(&winner, info->tieRules, goals0, goals1, kicks0, kicks1,
                                       info->tieWordB, info->tieWordA);
    // winner means something only when the call reports a decision; its initial 0 must not be read
    // as side 0.
    return decided != 0 ? winner : -1;
}

bool PkbMatchClock::IsOverAfter(const int32_t* state, int32_t goals0, int32_t goals1) const {
    const int32_t kind = state[0];
    // Kinds 0 and 2 are first halves, so their second half follows whatever the score.
    if (kind == 0 || kind == 2) {
        return false;
    }
    const int32_t winner = DecideTie(goals0, goals1, 0, 0);
    if (winner == 0 || winner == 1) {
        return true;
    }
    // Still level here: after kind 1 only extra time keeps the match going, after kind 3 only a
    // shoot-out.
    if (kind == 1) {
        return !ExtraTimeAllowed();
    }
    if (kind == 3) {
        return !ShootoutAllowed();
    }
    return false;
}
