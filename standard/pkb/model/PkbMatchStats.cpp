/*
 * Keeps the match statistics: time on the pitch, possession, counts per side, period and player,
 * and a log of goals, cards and injuries. Update sets the point in time from which
 * AccumulatePossession measures, and marks who comes on or goes off; RecordEvent turns one event
 * into counts and log entries; EndPeriod closes the times of those still on. Bind comes first,
 * then Reset for a new match, because Reset clears both the bound record and the on-pitch memory
 * held in this object. The log is also read back while recording, to number a player's goals and
 * to tell a second card from a first.
 */
#include "standard/pkb/model/PkbMatchStats.h"

#include <algorithm>
#include <cstring>

#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

void Bump(uint8_t& byte) {
    // At the cap the count simply stays put, so further events leave it unchanged.
    if (byte < PkbMatchStats::kCountCap) {
        ++byte;
    }
}

void BumpFlag(uint16_t& value) {
    if (value < PkbMatchStats::kFlagCap) {
        ++value;
    }
}

bool IsPeriod(int32_t kind) {
    return kind >= 0 && kind <= 5;
}

bool IsSide(int32_t side) {
    return side == 0 || side == 1;
}

bool IsSlotRef(const int32_t ref[2]) {
    // A slot reference is an end of the pitch (0 or 1) followed by a line-up slot 0..10; the end
    // is not a side and has to be converted for the period.
    return (ref[0] == 0 || ref[0] == 1) && ref[1] >= 0 && ref[1] <= 10;
}

}  // namespace

void PkbMatchStats::Bind(const Link& link) {
    // Binding only stores the pointers and leaves the record's contents as they are; clearing them
    // is up to Reset.
    record_ = link.record;
    clock_ = link.clock;
    team0_ = link.team0;
    team1_ = link.team1;
}

void PkbMatchStats::Unbind() {
    record_ = nullptr;
    clock_ = nullptr;
    team0_ = nullptr;
    team1_ = nullptr;
}

void PkbMatchStats::Reset() {
    if (record_ == nullptr) {
        return;
    }
    PkbStatsRecord& r = *record_;
    for (PkbStatsSide& side : r.sides) {
        side.totals = PkbStatsBlock{};
        for (PkbStatsBlock& block : side.periods) {
            block = PkbStatsBlock{};
        }
        for (PkbStatsPlayer& player : side.players) {
            player = PkbStatsPlayer{};
            // A negative time means not set yet. Zero cannot serve for that, because a player who
            // starts the match has a timeOn of exactly 0.
            player.timeOn = -1800.0f;
            player.timeOff = -1800.0f;
        }
    }
    std::memset(r.shootoutMarks, 0, sizeof r.shootoutMarks);
    // Setting the count to 0 is enough to empty the log: the readers stop at logCount, so the old
    // entries are never reached.
    r.logCount = 0;
    // Side -1 makes the first AccumulatePossession after a reset add nothing and only store its
    // state, unless Update has set a side before it.
    r.current = PkbStatsState{{0, -1, -1, 0.0f}, -1, {0, 0, 0}};
    r.tailWord = 0;
    r.extraTimeFlag = 0;
    r.shootoutFlag = 0;
    firstUpdate_ = 1;
    std::memset(onPitch_, 0, sizeof onPitch_);
}

int32_t PkbMatchStats::MemberOfSlot(int32_t side, int32_t slot) const {
    PkbTeam* team = Team(side);
    return team != nullptr ? team->GetMemberOfSlot(slot) : -1;
}

float PkbMatchStats::Update(const PlayState& state) {
    if (record_ == nullptr || clock_ == nullptr) {
        return 0.0f;
    }
    PkbStatsRecord& r = *record_;
    r.current.time = state.time;
    // The play state names an end, while the statistics are kept by side, so the end is converted
    // for this period.
    r.current.side = clock_->GetSideOfEnd(state.end, state.time.kind);
    std::memset(r.current.flags, 0, sizeof r.current.flags);
    // Players on the pitch at the first update count from the start of the period, not from the
    // moment of the call: with 12 frames elapsed in kind 0 their timeOn is 0, not 12. This must
    // run before the loop below, which would otherwise take them for late arrivals and store 12.
    if (firstUpdate_ != 0) {
        firstUpdate_ = 0;
        const float x = clock_->GetPeriodStart(state.time.kind);
        for (int32_t s = 0; s < 2; ++s) {
            PkbTeam* team = Team(s);
            for (int32_t slot = 0; team != nullptr && slot < PkbTeam::kSlots; ++slot) {
                const int32_t m = team->GetMemberOfSlot(slot);
                PkbPlayer* player = team->GetPlayerBySlot(slot);
                if (team->IsSlotOnPitch(slot) && player != nullptr) {
                    r.sides[s].players[m].timeOn = x;
                    r.sides[s].players[m].positionCode = player->GetPositionCode();
                }
            }
        }
    }
    // Mode 1 keeps the time at least one frame short of the period's end, so a change made late in
    // kind 0 is stored as 80999 at most with the starting timing.
    const float t = clock_->ToMatchTime(state.time, 1);
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeam* team = Team(s);
        for (int32_t m = 0; team != nullptr && m < PkbTeam::kMembers; ++m) {
            PkbStatsPlayer& p = r.sides[s].players[m];
            const bool on = team->IsMemberOnPitch(m);
            if (on) {
                // Only the first arrival sets timeOn and the position code; later updates leave
                // both alone.
                if (p.timeOn < 0.0f) {
                    p.timeOn = t;
                    PkbPlayer* player = team->GetPlayerByMember(m);
                    p.positionCode = player != nullptr ? player->GetPositionCode() : 0;
                }
            } else if (p.timeOn >= 0.0f && (p.timeOff < 0.0f || onPitch_[s][m] != 0)) {
                // A period's end closed the time of whoever was on; one who plays on and
                // leaves later has it closed again when he goes off.
                p.timeOff = t;
            }
            // Has to follow the test above, which needs the answer of the previous update.
            onPitch_[s][m] = on ? 1 : 0;
        }
    }
    return t;
}

// Adds the time since the stored state to the side of the new state, in its totals and in its
// period, then makes the new state the stored one. Shoot-out kinds 4 and 5 add nothing.
void PkbMatchStats::AccumulatePossession(const PkbStatsState& state) {
    if (record_ == nullptr) {
        return;
    }
    PkbStatsRecord& r = *record_;
    const PkbStatsState& cur = r.current;
    if (IsPeriod(cur.time.kind) && IsSide(cur.side) && IsPeriod(state.time.kind) &&
        IsSide(state.side) && state.time.kind != 4 && state.time.kind != 5) {
        // elapsed restarts with each period, so the difference can be negative across a change:
        // from 81000 in kind 0 to 300 in kind 1 gives -80700, which counts as 0.
        const float d = std::max(state.time.elapsed - cur.time.elapsed, 0.0f);
        PkbStatsBlock* blocks[2] = {&r.sides[state.side].totals,
                                    &r.sides[state.side].periods[state.time.kind]};
        for (PkbStatsBlock* block : blocks) {
            block->time = std::min(block->time + d, kTimeCap);
            for (int32_t f = 0; f < 3; ++f) {
                // A flag counts once per call in which it is set, however long the time step was.
                if (state.flags[f] != 0) {
                    BumpFlag(block->flagCount[f]);
                }
            }
        }
    }
    // Stored even when nothing was added, so that the next call has a starting point.
    r.current = state;
}

// Checks nothing itself: the caller must have verified the record, the side and the period kind,
// as RecordEvent does at its start.
void PkbMatchStats::Count(int32_t side, int32_t periodKind, int32_t n) {
    Bump(record_->sides[side].periods[periodKind].counts[n]);
    Bump(record_->sides[side].totals.counts[n]);
}

void PkbMatchStats::RecordEvent(const Event& e) {
    // Kind 18 (a play-style use) is one of the events; anything above it is not.
    if (record_ == nullptr || !IsSide(e.side) || !IsPeriod(e.time.kind) || e.kind < 0 ||
        e.kind > 18) {
        return;
    }
    PkbStatsRecord& r = *record_;
    const int32_t s = e.side;
    const int32_t other = 1 - s;
    const int32_t kind = e.time.kind;
    // Mode 0 leaves the time uncapped, so an event in added time keeps its true distance past the
    // period's end.
    const int32_t time =
        static_cast<int32_t>(clock_ != nullptr ? clock_->ToMatchTime(e.time, 0) : 0.0f);
    PkbTeam* team = Team(s);
    // Finds the squad member behind a slot reference, or -1 without a team or a valid reference.
    // If the slot yields no usable member, the event goes to the team's first member. The side
    // comes from the caller; the reference's end is only checked for range.
    auto memberOf = [this](PkbTeam* t, int32_t side, const int32_t ref[2]) {
        if (t == nullptr || !IsSlotRef(ref)) {
            return -1;
        }
        const int32_t m = MemberOfSlot(side, ref[1]);
        if (m >= 0 && m <= 22 && t->GetPlayerByMember(m) != nullptr) {
            return m;
        }
        const int32_t first = t->GetFirstMember();
        return first < PkbTeam::kMembers ? first : -1;
    };
    const int32_t actor = memberOf(team, s, e.actor);
    PkbStatsPlayer* actorBlock = actor >= 0 ? &r.sides[s].players[actor] : nullptr;
    // With no actor the personal count is skipped, while the side's counts still go up.
    auto actorCount = [actorBlock](uint8_t PkbStatsPlayer::*field) {
        if (actorBlock != nullptr) {
            Bump(actorBlock->*field);
        }
    };
    switch (e.kind) {
        case 0: {
            Count(s, kind, 0);
            int32_t second = -1;
            if (IsSlotRef(e.second)) {
                Count(s, kind, 1);
                second = memberOf(team, s, e.second);
            }
            // The entry's value is the number of this goal for its scorer: with two earlier
            // entries of the same side and member it is 3. The search has to come before the new
            // entry is added, or the goal would count itself.
            int32_t earlier = 0;
            for (int32_t i = 0; i < r.logCount; ++i) {
                earlier += (r.log[i].kind == 0 && r.log[i].side == s && r.log[i].member == actor);
            }
            AddLogEntry({time, s, 0, actor, second, 1 + earlier});
            actorCount(&PkbStatsPlayer::goals);
            if (second >= 0) {
                Bump(r.sides[s].players[second].assists);
            }
            // The goal is also charged to each opposing player with match state 2 and position
            // code 0.
            if (PkbTeam* opp = Team(other)) {
                for (int32_t m = 0; m < PkbTeam::kMembers; ++m) {
                    PkbPlayer* p = opp->GetPlayerByMember(m);
                    if (p != nullptr && p->GetMatchState() == 2 && p->GetPositionCode() == 0) {
                        Bump(r.sides[other].players[m].conceded);
                    }
                }
            }
            break;
        }
        case 1:
            Count(s, kind, 2);
            actorCount(&PkbStatsPlayer::kind1);
            break;
        case 2:
            Count(s, kind, 3);
            actorCount(&PkbStatsPlayer::kind2);
            break;
        case 3:
        case 4:
        case 5:
            // Event kinds 3, 4 and 5 use counts 4, 5 and 6, one higher because a goal already
            // takes up both 0 and 1.
            Count(s, kind, e.kind + 1);
            break;
        case 6: {
            Count(s, kind, 7);
            // The sanction code holds two things. Its remainder by 3 gives the card: 1 is a
            // booking, 2 a direct sending-off, 0 none. Its quotient gives the injury: none for
            // 0..2, then one group of three codes per log value. Code 7 is thus a booking with
            // injury value (7 - 3) / 3 = 1.
            const int32_t c = e.sanction;
            int32_t level = -1;
            if (c == 1 || c == 4 || c == 7 || c == 10) {
                // Level 1 means the player already has a card in the log. This has to be asked
                // before the new card is logged, or a first booking would find itself and be taken
                // for a second.
                level = HasCardOfSlot(e.actor, e.time) ? 1 : 0;
            } else if (c == 2 || c == 5 || c == 8 || c == 11) {
                level = 2;
            }
            const int32_t fouled = memberOf(Team(other), other, e.second);
            if (level >= 0) {
                AddLogEntry({time, s, 1, actor, level, fouled});
                // Level 1 raises both counts, as a booking and as a sending-off; level 0 raises
                // only count 9 and level 2 only count 10.
                if (level <= 1) {
                    Count(s, kind, 9);
                }
                if (level >= 1) {
                    Count(s, kind, 10);
                }
            }
            if (fouled >= 0) {
                r.sides[other].players[fouled].injuryState =
                    (c >= 3 && c <= 5) ? 1 : ((c >= 6 && c <= 11) ? 2 : 0);
            }
            if (c >= 3 && c <= 11) {
                // The injury is logged for the fouled player's side, with the player who fouled as
                // the second member. Codes 3..5 give value 0, 6..8 give 1 and 9..11 give 2.
                AddLogEntry({time, other, 2, fouled, (c - 3) / 3, actor});
            }
            if (actorBlock != nullptr) {
                Bump(actorBlock->fouls);
                if (level == 0 || level == 1) {
                    Bump(actorBlock->bookings);
                } else if (level == 2) {
                    Bump(actorBlock->sendingsOff);
                }
            }
            break;
        }
        case 7:
            Count(s, kind, 8);
            break;
        case 8:
            // The two actor words go into member and value as they are; here they are not looked
            // up as a slot reference.
            AddLogEntry({time, s, 3, e.actor[0], e.actor[1], 0});
            break;
        case 9:
            if (e.time.kickIndex >= 0 && e.time.kickIndex <= 7 &&
                (e.time.turn == 0 || e.time.turn == 1)) {
                r.shootoutMarks[s][e.time.kickIndex] = 1;
            }
            // Only the period count goes up, not the totals, so that shoot-out goals stay out of
            // the score. GetShootoutGoals reads them back from here.
            Bump(r.sides[s].periods[kind].counts[0]);
            break;
        case 10:
            if (e.time.kickIndex >= 0 && e.time.kickIndex <= 7 &&
                (e.time.turn == 0 || e.time.turn == 1)) {
                r.shootoutMarks[s][e.time.kickIndex] = 2;
            }
            break;
        case 11:
            actorCount(&PkbStatsPlayer::kind11);
            break;
        case 12:
            actorCount(&PkbStatsPlayer::kind12);
            break;
        case 13:
            actorCount(&PkbStatsPlayer::kind13);
            break;
        case 14:
            actorCount(&PkbStatsPlayer::kind14);
            break;
        case 15:
            actorCount(&PkbStatsPlayer::kind15);
            break;
        case 16:
            actorCount(&PkbStatsPlayer::kind16);
            break;
        case 17:
            actorCount(&PkbStatsPlayer::kind17);
            break;
        case 18:
            // A block exists only for an actor of 0 or more, so the member lookup below never gets
            // -1.
            if (actorBlock != nullptr && team != nullptr) {
                PkbPlayer* player = team->GetPlayerByMember(actor);
                for (int32_t i = 0; player != nullptr && i < 5; ++i) {
                    if (player->GetStyleCode(i) == e.styleCode) {
                        Bump(actorBlock->styleUses[i]);
                        // Stops at the first matching style, so one use is counted once even if a
                        // code appears twice among the five.
                        break;
                    }
                }
            }
            break;
        default:
            break;
    }
}

void PkbMatchStats::EndPeriod(const PlayState& state) {
    if (record_ == nullptr || clock_ == nullptr) {
        return;
    }
    // Closes the time of everyone still on at the exact end of the period. It is provisional: a
    // player who goes off in a later period gets a new timeOff from Update.
    const float end = clock_->GetPeriodEnd(state.time.kind);
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeam* team = Team(s);
        for (int32_t slot = 0; team != nullptr && slot < PkbTeam::kSlots; ++slot) {
            if (team->IsSlotOnPitch(slot)) {
                record_->sides[s].players[team->GetMemberOfSlot(slot)].timeOff = end;
            }
        }
    }
}

bool PkbMatchStats::AddLogEntry(const PkbLogEntry& entry) {
    // A full log drops the entry and returns false. RecordEvent does not look at the result, so
    // the counts keep rising after the 64 entries are used up.
    if (record_ == nullptr || record_->logCount < 0 ||
        record_->logCount >= PkbStatsRecord::kLogEntries) {
        return false;
    }
    record_->log[record_->logCount++] = entry;
    return true;
}

const PkbLogEntry* PkbMatchStats::GetLogEntry(int32_t i) const {
    if (record_ == nullptr || i < 0 || i >= record_->logCount || i >= PkbStatsRecord::kLogEntries) {
        return nullptr;
    }
    return &record_->log[i];
}

int32_t PkbMatchStats::FindLastLogEntry(int32_t kind) const {
    if (record_ == nullptr || kind < 0 || kind > 3) {
        return -1;
    }
    // Entries are only ever appended, so searching from the back finds the newest one first.
    for (int32_t i = std::min(record_->logCount, PkbStatsRecord::kLogEntries) - 1; i >= 0; --i) {
        if (record_->log[i].kind == kind) {
            return i;
        }
    }
    return -1;
}

int32_t PkbMatchStats::FindLogEntry(int32_t kind, int32_t side, int32_t from) const {
    if (record_ == nullptr || kind < 0 || kind > 3 || !IsSide(side)) {
        return -1;
    }
    const int32_t count = std::min(record_->logCount, PkbStatsRecord::kLogEntries);
    // Passing the last result plus 1 as from steps through the matches one by one; a negative from
    // starts at the beginning.
    for (int32_t i = std::max(from, 0); i < count; ++i) {
        if (record_->log[i].kind == kind && record_->log[i].side == side) {
            return i;
        }
    }
    return -1;
}

int32_t PkbMatchStats::CountLogOfSlot(int32_t kind, const int32_t slotRef[2],
                                      const PkbPeriodTime& t, bool first) const {
    if (record_ == nullptr || clock_ == nullptr || !IsSlotRef(slotRef)) {
        return 0;
    }
    // Ends change with the period, so t must belong to the same moment as the reference. With
    // endsFlag 0, end 0 is side 0 in kind 0 but side 1 in kind 1.
    const int32_t side = clock_->GetSideOfEnd(slotRef[0], t.kind);
    // The log stores members, not slots, so the entries found are those of the member the team
    // reports for the slot at this call.
    const int32_t member = MemberOfSlot(side, slotRef[1]);
    if (member < 0 || member > 22) {
        return 0;
    }
    int32_t n = 0;
    const int32_t count = std::min(record_->logCount, PkbStatsRecord::kLogEntries);
    for (int32_t i = 0; i < count; ++i) {
        const PkbLogEntry& e = record_->log[i];
        if (e.kind == kind && e.side == side && e.member == member) {
            ++n;
            // With first set the result is 0 or 1, which is enough for a yes or no question.
            if (first) {
                break;
            }
        }
    }
    return n;
}

int32_t PkbMatchStats::CountGoalsOfSlot(const int32_t slotRef[2], const PkbPeriodTime& t) const {
    return CountLogOfSlot(0, slotRef, t, false);
}

bool PkbMatchStats::HasCardOfSlot(const int32_t slotRef[2], const PkbPeriodTime& t) const {
    // A card of whatever level counts, as the level is held in the entry's value and not compared
    // here.
    return CountLogOfSlot(1, slotRef, t, true) > 0;
}

void PkbMatchStats::AddPlayerCounter(int32_t side, int32_t member, int32_t k) {
    if (record_ != nullptr && IsSide(side) && member >= 0 && member <= 22 && k >= 0 && k <= 12) {
        ++record_->sides[side].players[member].counters[k];
    }
}

PkbStatsSide* PkbMatchStats::GetSideBlock(int32_t side) const {
    // The pointer leads into the bound record itself, so writing through it changes the
    // statistics.
    return (record_ != nullptr && IsSide(side)) ? &record_->sides[side] : nullptr;
}

int32_t PkbMatchStats::GetShootoutGoals(int32_t side) const {
    if (record_ == nullptr || !IsSide(side)) {
        return 0;
    }
    // Side 0's shoot-out goals are kept under period kind 4 and side 1's under kind 5.
    return record_->sides[side].periods[side == 0 ? 4 : 5].counts[0];
}

int32_t PkbMatchStats::GetShootoutMark(int32_t side, int32_t j) const {
    if (record_ == nullptr || !IsSide(side) || j < 0 || j > 7) {
        return 0;
    }
    return record_->shootoutMarks[side][j];
}

int32_t PkbMatchStats::DecideByScore() const {
    if (record_ == nullptr || clock_ == nullptr) {
        return -1;
    }
    // Goals and shoot-out goals are passed apart: a match of 1-1 with a 4-3 shoot-out goes in as
    // 1, 1, 4, 3.
    return clock_->DecideTie(record_->sides[0].totals.counts[0], record_->sides[1].totals.counts[0],
                             GetShootoutGoals(0), GetShootoutGoals(1));
}
