/*
 * Answers who stands where for one side of a match and applies match events to its players and its
 * record. Nothing about the line-up is cached: a slot is looked up in the squad on each call to
 * get a member number, and that number indexes the player objects, so a swap shows at once. Bind
 * has to come first. Until then the squad reads as null, and the lookups in this file answer with
 * null, -1, 0 or false.
 */
#include "standard/pkb/model/PkbTeam.h"

#include <algorithm>
#include <cstring>

#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_tactic.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"

namespace {

// Both bounds are exclusive, so -1 and 11 are refused and 0 to 10 pass. The two checks below work
// the same way.
bool IsLineupSlot(int32_t slot) {
    return sim_in_open_range(slot, -1, PkbTeam::kSlots);
}

bool IsMemberSlot(int32_t member) {
    return sim_in_open_range(member, -1, PkbTeam::kMembers);
}

bool IsBenchEntry(int32_t entry) {
    return sim_in_open_range(entry, -1, PkbTeam::kBench);
}

}  // namespace

// All or nothing: if one of the three pointers is missing, the earlier binding stays as it was and
// no player is rebound.
void PkbTeam::Bind(const Link& link) {
    if (link.clock == nullptr || link.record == nullptr || link.teamState == nullptr) {
        return;
    }
    clock_ = link.clock;
    record_ = link.record;
    teamState_ = link.teamState;
    for (int32_t m = 0; m < kMembers; ++m) {
        players_[m].Bind(link.players[m]);
    }
}

// Drops the links and unbinds the players. The 13-byte snapshot is left alone; ClearSnapshot13
// handles that.
void PkbTeam::Reset() {
    record_ = nullptr;
    clock_ = nullptr;
    teamState_ = nullptr;
    for (PkbPlayer& player : players_) {
        player.Unbind();
    }
}

void PkbTeam::ClearSnapshot13() {
    std::memset(snapshot13_, 0, sizeof snapshot13_);
}

bool PkbTeam::CompareSnapshot13(const uint8_t bytes[13]) const {
    return std::memcmp(snapshot13_, bytes, sizeof snapshot13_) == 0;
}

// Second half of a two-step change: SetLevelNext stores the value, and it becomes the current
// level here.
void PkbTeam::ApplyLevel() {
    if (record_ != nullptr) {
        record_->levelNow = record_->levelNext;
    }
}

void PkbTeam::SetLevelNext(int32_t value) {
    if (record_ != nullptr) {
        record_->levelNext = std::max(value, 0);
    }
}

// Runs the hooks of the filled line-up slots. Recompute comes last for each player, so it sees
// what the hooks have changed.
void PkbTeam::UpdatePlayers(int32_t ignored, int32_t activeSlot, int32_t flag) {
    (void)ignored;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        PkbPlayer* player = GetPlayerBySlot(slot);
        if (player == nullptr) {
            continue;
        }
        if (slot == activeSlot) {
            // Only the low byte of the flag counts: 0x100 is taken as 0 and leaves out the first
            // hook.
            if ((flag & 0xff) != 0) {
                player->ActiveHookA();
            }
            player->ActiveHookB();
        } else {
            player->OtherHook();
        }
        player->Recompute();
    }
}

void PkbTeam::DropPendingEntry(int32_t slot) {
    if (record_ == nullptr || slot == -1) {
        return;
    }
    PkbTeamRecord::ListEntry* list = PendingList(*record_);
    int32_t& pending = PendingCount(*record_);
    // The stored count is forced into 0 to 3, the capacity of the list, so that a bad count cannot
    // lead the loops outside it.
    const int32_t count = std::clamp(pending, 0, 3);
    for (int32_t i = 0; i < count; ++i) {
        // Word 5 of an entry is its line-up slot and word 0 its order.
        if (list[i].words[5] != slot) {
            continue;
        }
        // Closes the gap and renumbers. With slots 4, 7 and 9 pending at orders 1, 2 and 3,
        // dropping slot 4 leaves slot 7 at order 1 and slot 9 at order 2.
        for (int32_t k = i + 1; k < count; ++k) {
            list[k - 1] = list[k];
            --list[k - 1].words[0];
        }
        // The vacated last entry gets slot -1, which no caller can search for because -1 is turned
        // away at the top.
        list[count - 1] = PkbTeamRecord::ListEntry{{-1, 0, 0, 0, 0, -1, 0}};
        pending = count - 1;
        // The counter falls with the orders, so the two stay in step.
        --PendingOrderCounter(*record_);
        return;
    }
}

void PkbTeam::ClearTeamActions() {
    if (record_ == nullptr) {
        return;
    }
    for (PkbTeamRecord::ActionEntry& entry : record_->actions) {
        if (entry.active != 0) {
            entry = PkbTeamRecord::ActionEntry{};
        }
    }
}

// Handles event kinds 9 and 10. The event names its parties by pitch end, so the team first works
// out which end it holds in that period. Fouler and fouled player are then checked separately.
void PkbTeam::ApplyCardEvent(const CardEvent& event) {
    if (record_ == nullptr || clock_ == nullptr || (event.kind != 9 && event.kind != 10)) {
        return;
    }
    const int32_t ownEnd = clock_->GetEndOfSide(record_->side, event.periodKind);
    const int32_t code = event.sanction;
    if (event.fouler[0] == ownEnd) {
        if (PkbPlayer* player = GetPlayerBySlot(event.fouler[1])) {
            // The sanction codes run in threes: 1, 4, 7 and 10 book the fouler, 2, 5, 8 and 11
            // send him off, and the rest bring no card. Code 8, for example, is a sending-off here
            // and an injury of state 2 for the fouled player below.
            if (code == 1 || code == 4 || code == 7 || code == 10) {
                player->Book();
            } else if (code == 2 || code == 5 || code == 8 || code == 11) {
                player->SendOff();
            }
            // Asked after either branch, so a booking that leaves the player sent off also moves
            // him to match state 5.
            if (player->IsSentOff()) {
                player->SetMatchState(5);
            }
        }
    }
    // Codes 3 to 5 give injury state 1 and let the match state stand; 6 to 11 give injury state 2
    // and match state 4. Lower codes do not touch the fouled player.
    if (event.fouled[0] == ownEnd && code >= 3 && code <= 11) {
        if (PkbPlayer* player = GetPlayerBySlot(event.fouled[1])) {
            if (code <= 5) {
                player->SetInjuryState(1);
            } else {
                player->SetInjuryState(2);
                player->SetMatchState(4);
            }
        }
    }
}

// Null for an empty slot as well as for a member who is not in the squad.
PkbPlayer* PkbTeam::GetPlayerBySlot(int32_t slot) {
    const int32_t member = GetMemberOfSlot(slot);
    return IsMemberSlot(member) ? GetPlayerByMember(member) : nullptr;
}

PkbPlayer* PkbTeam::GetPlayerByMember(int32_t member) {
    if (!IsMemberSlot(member) || !players_[member].IsInSquad()) {
        return nullptr;
    }
    return &players_[member];
}

// Goes through the team state, which asks this team's GetMemberOfBench in turn, so both objects
// must be linked to each other.
PkbPlayer* PkbTeam::GetBenchPlayer(int32_t entry) {
    if (teamState_ == nullptr) {
        return nullptr;
    }
    return GetPlayerByMember(teamState_->GetBenchMemberSlot(entry));
}

int32_t PkbTeam::GetMemberOfSlot(int32_t slot) const {
    const SquadRecord* squad = GetSquad();
    return (squad != nullptr && IsLineupSlot(slot)) ? sim_lineup_starter_slot(*squad, slot) : -1;
}

int32_t PkbTeam::GetMemberOfBench(int32_t entry) const {
    const SquadRecord* squad = GetSquad();
    return (squad != nullptr && IsBenchEntry(entry)) ? sim_lineup_matchday_bench_slot(*squad, entry)
                                                     : -1;
}

int32_t PkbTeam::GetLineupSlotOfMember(int32_t member) const {
    // Needed because unfilled slots can read -1: without a squad, a search for member -1 would
    // otherwise succeed at slot 0.
    if (!IsMemberSlot(member)) {
        return -1;
    }
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (GetMemberOfSlot(slot) == member) {
            return slot;
        }
    }
    return -1;
}

bool PkbTeam::IsSlotOnPitch(int32_t slot) const {
    const SquadRecord* squad = GetSquad();
    // The empty test has to precede the member access below, which needs a filled slot.
    if (squad == nullptr || !IsLineupSlot(slot) || sim_lineup_starter_empty(*squad, slot)) {
        return false;
    }
    // Match state 2 is the one state that counts as on the pitch.
    return sim_lineup_starter_member(*squad, slot).match_state == 2;
}

bool PkbTeam::IsMemberOnPitch(int32_t member) const {
    const int32_t slot = GetLineupSlotOfMember(member);
    return slot >= 0 && IsSlotOnPitch(slot);
}

// Asks the player object and not the line-up, so the member needs no line-up slot to count as
// playing.
bool PkbTeam::IsMemberPlaying(int32_t member) {
    PkbPlayer* player = GetPlayerByMember(member);
    return player != nullptr && player->GetMatchState() == 2;
}

bool PkbTeam::IsSlotActive(int32_t slot) {
    if (slot == -1) {
        return false;
    }
    PkbPlayer* player = GetPlayerBySlot(slot);
    if (player == nullptr) {
        return false;
    }
    const int32_t state = player->GetMatchState();
    // Wider than IsSlotOnPitch: it includes states 4 and 5, which ApplyCardEvent sets for an
    // injury and a sending-off.
    return state == 2 || state == 4 || state == 5;
}

int32_t PkbTeam::CountOnPitch() const {
    int32_t n = 0;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        n += IsSlotOnPitch(slot) ? 1 : 0;
    }
    return n;
}

int32_t PkbTeam::CountBenchReady() {
    int32_t n = 0;
    for (int32_t entry = 0; entry < kBench; ++entry) {
        PkbPlayer* player = GetPlayerByMember(GetMemberOfBench(entry));
        n += (player != nullptr && player->IsBenchReady()) ? 1 : 0;
    }
    return n;
}

// Prefers someone from the line-up and then tries the whole squad, so null means that no member is
// available at all.
PkbPlayer* PkbTeam::GetAnyPlayer() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (PkbPlayer* player = GetPlayerBySlot(slot)) {
            return player;
        }
    }
    for (int32_t m = 0; m < kMembers; ++m) {
        if (PkbPlayer* player = GetPlayerByMember(m)) {
            return player;
        }
    }
    return nullptr;
}

int32_t PkbTeam::GetFirstSlot() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (GetPlayerBySlot(slot) != nullptr) {
            return slot;
        }
    }
    // None found is reported as 11, one past the last slot, and not as -1. GetFirstMember does the
    // same with 23.
    return kSlots;
}

int32_t PkbTeam::GetFirstMember() {
    for (int32_t m = 0; m < kMembers; ++m) {
        if (GetPlayerByMember(m) != nullptr) {
            return m;
        }
    }
    return kMembers;
}

bool PkbTeam::SwapIntoLineup(int32_t slot, int32_t entry) {
    SquadRecord* squad = GetSquad();
    if (squad == nullptr || !IsLineupSlot(slot) || !IsBenchEntry(entry)) {
        return false;
    }
    return sim_lineup_swap(*squad, slot, entry);
}

int32_t PkbTeam::CountCards() {
    int32_t n = 0;
    for (int32_t m = 0; m < kMembers; ++m) {
        if (PkbPlayer* player = GetPlayerByMember(m)) {
            const int32_t bookings = player->GetBookings();
            // A sending-off adds a card only below two bookings. Two bookings and a sending-off
            // count 2, one booking and a sending-off also 2, and a sending-off alone 1.
            n += bookings >= 2 ? bookings : bookings + (player->IsSentOff() ? 1 : 0);
        }
    }
    return n;
}

bool PkbTeam::AnyStatus3To5() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (PkbPlayer* player = GetPlayerBySlot(slot)) {
            const int32_t status = player->GetStatus().status;
            if (status >= 3 && status <= 5) {
                return true;
            }
        }
    }
    return false;
}

int32_t PkbTeam::GetClubId() const {
    return GetSquad() != nullptr ? GetSquad()->club_id : 0;
}

bool PkbTeam::IsSpecialClub() const {
    return sim_is_special_club(GetClubId());
}

const char16_t* PkbTeam::GetClubName1() const {
    return ClubNameTable1(GetClubId());
}

const char16_t* PkbTeam::GetClubName2() const {
    return ClubNameTable2(GetClubId());
}

LineupSet* PkbTeam::GetActiveLineup() const {
    return GetSquad() != nullptr ? &sim_active_lineup(*GetSquad()) : nullptr;
}

TacticRecord* PkbTeam::GetActiveTactic() const {
    return GetSquad() != nullptr ? &sim_active_tactic(*GetSquad()) : nullptr;
}

int32_t PkbTeam::GetActiveTacticIndex() const {
    const LineupSet* set = GetActiveLineup();
    return set != nullptr ? set->active_tactic : 0;
}

bool PkbTeam::SetActiveTactic(int32_t index) {
    SquadRecord* squad = GetSquad();
    return squad != nullptr && sim_set_active_tactic(*squad, std::max(index, 0));
}

// Copies the order lists, the tactics, the active tactic index and the final block into the side's
// own set. Whatever else the set holds keeps its value, which is why this is not a plain
// assignment.
void PkbTeam::ApplyLineupSet(const LineupSet& set) {
    LineupSet* own = GetActiveLineup();
    if (own == nullptr) {
        return;
    }
    std::memcpy(own->order_lists, set.order_lists, sizeof own->order_lists);
    std::memcpy(own->tactics, set.tactics, sizeof own->tactics);
    own->active_tactic = set.active_tactic;
    // The final block is reached by byte offset, and its length is given in 32-bit words, hence
    // the factor 4.
    std::memcpy(reinterpret_cast<uint8_t*>(own) + PkbTeamState::kLineupFinalBlockOffset,
                reinterpret_cast<const uint8_t*>(&set) + PkbTeamState::kLineupFinalBlockOffset,
                PkbTeamState::kLineupFinalBlockWords * 4);
}

int32_t PkbTeam::GetTacticSlot(int32_t slot) const {
    const TacticRecord* tactic = GetActiveTactic();
    if (tactic == nullptr) {
        return 0;
    }
    // A slot outside the line-up reads the entry of slot 0.
    return tactic->place_map[IsLineupSlot(slot) ? slot : 0];
}

int32_t PkbTeam::GetSlotPositionCode(int32_t slot) const {
    const SquadRecord* squad = GetSquad();
    return squad != nullptr ? sim_starter_position_code(*squad, slot) : 0;
}

void PkbTeam::GetSlotCell(int32_t slot, int32_t* outX, int32_t* outZ) const {
    // Without a squad the cell stays (0, 0), so both outputs are written in either case.
    uint8_t cell[2] = {0, 0};
    if (const SquadRecord* squad = GetSquad()) {
        sim_starter_grid_cell(cell, *squad, slot);
    }
    *outX = cell[0];
    *outZ = cell[1];
}

int32_t PkbTeam::GetPairLevel(int32_t m1, int32_t m2) const {
    const SquadRecord* squad = GetSquad();
    if (squad == nullptr || !IsMemberSlot(m1) || !IsMemberSlot(m2)) {
        return 0;
    }
    return sim_member_pair_level(*squad, m1, m2);
}

int32_t PkbTeam::GetCohesion() const {
    float sum = 0.0f;
    int32_t pairs = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        const int32_t a = GetMemberOfSlot(i);
        if (!IsMemberSlot(a)) {
            continue;
        }
        // Starting at i + 1 takes each pair once, which makes 55 pairs for a full eleven.
        for (int32_t j = i + 1; j < kSlots; ++j) {
            const int32_t b = GetMemberOfSlot(j);
            if (IsMemberSlot(b)) {
                // Scales levels 0 to 3 to 0 to 100. Three members with pair levels 3, 1 and 2 add
                // up to about 200, and 200 / 3 is cut to 66.
                sum += static_cast<float>(GetPairLevel(a, b)) * 100.0f / 3.0f;
                ++pairs;
            }
        }
    }
    if (pairs == 0) {
        return 0;
    }
    return std::clamp(static_cast<int32_t>(sum / static_cast<float>(pairs)), 0, 100);
}

int32_t PkbTeam::GetTacticsValue() const {
    const SquadRecord* squad = GetSquad();
    return squad != nullptr ? sim_tactic_value(*squad) : 0;
}

int32_t PkbTeam::GetMeanRating() const {
    const SquadRecord* squad = GetSquad();
    if (squad == nullptr) {
        return 0;
    }
    uint8_t ratings[6] = {};
    sim_lineup_mean_ratings(ratings, *squad);
    int32_t sum = 0;
    for (uint8_t r : ratings) {
        sum += r;
    }
    // Integer division drops the fraction: six ratings with a sum of 435 give 72.
    return std::clamp(sum / 6, 0, 100);
}

// Searches the active list by line-up slot, not the pending one. The output is written on a hit
// only.
bool PkbTeam::FindListEntry(int32_t value, int32_t* out) const {
    if (record_ == nullptr) {
        return false;
    }
    const int32_t count = std::min(record_->listCount, 3);
    for (int32_t i = 0; i < count; ++i) {
        if (record_->lists[0][i].words[5] == value) {
            *out = i;
            return true;
        }
    }
    return false;
}

// Holds up to three marks and refuses a fourth. A value that is already there is added again.
bool PkbTeam::AddMark(int32_t value) {
    if (record_ == nullptr || record_->markCount < 0 || record_->markCount >= 3) {
        return false;
    }
    record_->marks[record_->markCount++] = value;
    return true;
}

bool PkbTeam::HasMark(int32_t value) const {
    if (record_ == nullptr) {
        return false;
    }
    const int32_t count = std::clamp(record_->markCount, 0, 3);
    return std::find(record_->marks, record_->marks + count, value) != record_->marks + count;
}

int32_t PkbTeam::ListTeamActions(PkbTeamRecord::ActionEntry* out[3]) {
    int32_t live = 0;
    for (int32_t i = 0; i < 3; ++i) {
        out[i] = record_ != nullptr ? &record_->actions[i] : nullptr;
        live += (out[i] != nullptr && out[i]->active != 0) ? 1 : 0;
    }
    // The result is a count, not a length: if just the third action is active, it is 1 and the
    // entry sits in out[2]. Callers must test each entry's active flag.
    return live;
}
