/*
 * Keeps a side's requests during a match and picks players for roles and restarts. Substitutions,
 * mentality and formation are first stored as requests and take effect in a separate step.
 * Questions about the line-up go to the linked team, which reads the squad afresh. Restart choices
 * combine role order lists with formation points, and end in a correction that moves an unusable
 * slot to an occupied one.
 */
#include "standard/pkb/model/PkbTeamState.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_tactic.h"
#include "standard/sim/sim_types.h"

namespace {

// The row is the tactic's formation id, and the column depends on how many entries have position
// 6: fewer than two, two, or more. The results lie within 0 to 35, the range RequestFormation
// accepts.
constexpr int32_t kFormationIds[8][3] = {{0, 2, 4},    {6, 8, 10},   {11, 12, 14}, {16, 17, 18},
                                         {19, 20, 23}, {24, 26, 27}, {29, 30, 31}, {32, 33, 35}};

// Priority list of each role 0..5.
constexpr int32_t kRoleList[6] = {0, 1, 2, 3, 4, 4};

}  // namespace

// Takes the pointers as they are, null included, so the methods have to test the ones they use.
void PkbTeamState::Bind(const Link& link) {
    record_ = link.record;
    pitch_ = link.pitch;
    team_ = link.team;
}

const LineupSet* PkbTeamState::Lineup() const {
    return team_ != nullptr ? team_->GetActiveLineup() : nullptr;
}

bool PkbTeamState::IsSlotOnPitch(int32_t slot) const {
    return team_ != nullptr && team_->IsSlotOnPitch(slot);
}

int32_t PkbTeamState::CountOnPitch() const {
    return team_ != nullptr ? team_->CountOnPitch() : 0;
}

int32_t PkbTeamState::GetMemberOfSlot(int32_t slot) const {
    return team_ != nullptr ? team_->GetMemberOfSlot(slot) : -1;
}

int32_t PkbTeamState::GetBenchMemberSlot(int32_t entry) const {
    return team_ != nullptr ? team_->GetMemberOfBench(entry) : -1;
}

int32_t PkbTeamState::GetLineupSlotOfMember(int32_t member) const {
    return team_ != nullptr ? team_->GetLineupSlotOfMember(member) : -1;
}

// Gives the line-up slot that fills a role. Role 6 is the keeper; the others go through an order
// list. Without a record or a squad the answer is 0, uncorrected.
int32_t PkbTeamState::GetRoleSlot(int32_t role) const {
    if (record_ == nullptr || team_ == nullptr || team_->GetSquad() == nullptr) {
        return 0;
    }
    const SquadRecord& squad = *team_->GetSquad();
    int32_t slot = 0;
    if (role == 6) {
        slot = sim_lineup_keeper_position(squad);
    } else {
        // Roles 4 and 5 share list 4, and a role outside 0 to 6 falls back to list 0.
        const int32_t list = (role >= 0 && role <= 5) ? kRoleList[role] : 0;
        slot = sim_starter_position_of_slot(squad, sim_lineup_order_pick(squad, list, true));
    }
    CorrectToOccupied(&slot);
    return slot;
}

// The keeper position as the line-up has it, without the move to an occupied slot that
// GetRoleSlot(6) makes, and -1 instead of 0 without a squad.
int32_t PkbTeamState::GetMarkedSlot() const {
    if (team_ == nullptr || team_->GetSquad() == nullptr) {
        return -1;
    }
    return sim_lineup_keeper_position(*team_->GetSquad());
}

// Searches downwards from the given slot for one on the pitch, wrapping from 0 to 10. With slots 1
// and 0 off the pitch, 1 becomes 10. If nobody is on the pitch, the slot is left as it is, but
// still brought into range.
void PkbTeamState::CorrectToOccupied(int32_t* slot) const {
    if (*slot < 0 || *slot > 10) {
        *slot = 10;
    }
    int32_t s = *slot;
    for (int32_t tries = 0; tries < PkbTeam::kSlots; ++tries) {
        if (IsSlotOnPitch(s)) {
            *slot = s;
            return;
        }
        s = s == 0 ? 10 : s - 1;
    }
}

void PkbTeamState::GetFormationPoint(int32_t slot, float out[2]) const {
    out[0] = 0.0f;
    out[1] = 0.0f;
    if (team_ == nullptr || slot < 0 || slot > 10) {
        return;
    }
    int32_t cx = 0;
    int32_t cz = 0;
    team_->GetSlotCell(slot, &cx, &cz);
    // Column 10 and row 8 are the centre. Cell (15, 4) gives (0.5, 0.5), and row 16 gives z = -1.
    // A higher row means a lower z.
    out[0] = static_cast<float>(cx - 10) / 10.0f;
    out[1] = -static_cast<float>(cz - 8) * 0.125f;
}

// Returns the order number of the new request, counted from 1, or 0 if it is refused.
int32_t PkbTeamState::RequestSubstitution(int32_t slot, int32_t entry) {
    const int32_t memberOff = GetMemberOfSlot(slot);
    const int32_t memberOn = GetBenchMemberSlot(entry);
    if (memberOff < 0 || memberOff > 22 || memberOn < 0 || memberOn > 22 || memberOff == memberOn) {
        return 0;
    }
    // Carried-out records are compared too, so a member who has come on cannot be requested again
    // while his record stands.
    for (const PkbSubstitutionRecord& sub : subs_) {
        if (sub.memberOn == memberOn) {
            return 0;
        }
    }
    // The count covers open and carried-out substitutions, because MarkCarriedOut does not lower
    // it.
    if (subCount_ >= kMaxSubstitutions) {
        return 0;
    }
    for (PkbSubstitutionRecord& sub : subs_) {
        if (sub.pending == 0) {
            sub = PkbSubstitutionRecord{1, subCount_ + 1, slot, memberOff, entry, memberOn};
            return ++subCount_;
        }
    }
    return 0;
}

void PkbTeamState::CancelSubstitution(int32_t slot, int32_t entry) {
    PkbSubstitutionRecord* found = nullptr;
    for (PkbSubstitutionRecord& sub : subs_) {
        // State 1 is an open request. One that has been carried out is in state 2 and can no
        // longer be cancelled.
        if (sub.pending == 1 && sub.slotOff == slot && sub.benchOn == entry) {
            found = &sub;
            break;
        }
    }
    if (found == nullptr) {
        return;
    }
    // The order has to be saved before the record is blanked, since the renumbering below compares
    // against it.
    const int32_t k = found->order;
    *found = PkbSubstitutionRecord();
    --subCount_;
    for (PkbSubstitutionRecord& sub : subs_) {
        if (sub.pending != 1 || sub.order <= k) {
            continue;
        }
        // Open requests after the cancelled one move up: cancelling order 1 of 1, 2 and 3 leaves 1
        // and 2. The counters of both players involved follow, so they agree with the record.
        --sub.order;
        if (team_ != nullptr) {
            if (PkbPlayer* off = team_->GetPlayerByMember(sub.memberOff)) {
                off->SetCounter(sub.order);
            }
            if (PkbPlayer* on = team_->GetPlayerByMember(sub.memberOn)) {
                on->SetCounter(sub.order);
            }
        }
    }
}

// Lists the open requests in storage order, which can differ from their order numbers once a freed
// record has been reused. The rest of the array is blanked, so it must have room for
// kMaxSubstitutions.
int32_t PkbTeamState::ListRequested(PkbSubstitutionRecord out[kMaxSubstitutions]) {
    int32_t n = 0;
    for (const PkbSubstitutionRecord& sub : subs_) {
        if (sub.pending == 1) {
            out[n++] = sub;
        }
    }
    for (int32_t i = n; i < kMaxSubstitutions; ++i) {
        out[i] = PkbSubstitutionRecord();
    }
    return n;
}

bool PkbTeamState::MarkCarriedOut(int32_t number) {
    for (PkbSubstitutionRecord& sub : subs_) {
        if (sub.pending == 1 && sub.order == number) {
            sub.pending = 2;
            return true;
        }
    }
    return false;
}

// Request 0 means no wish: ApplyMentality then does nothing, and GetMentality reads the active
// tactic. Requests 1 to 3 stand for tactics 0 to 2.
bool PkbTeamState::RequestMentality(int32_t mentality) {
    if (mentality < 0 || mentality > 3) {
        return false;
    }
    mentalityRequest_ = mentality;
    return true;
}

// The request is kept after use, unlike a formation request, so GetMentality goes on answering
// from it.
void PkbTeamState::ApplyMentality() {
    if (mentalityRequest_ >= 1 && mentalityRequest_ <= 3 && team_ != nullptr &&
        team_->GetSquad() != nullptr) {
        sim_set_active_tactic(*team_->GetSquad(), mentalityRequest_ - 1);
    }
}

int32_t PkbTeamState::GetMentality() const {
    if (mentalityRequest_ >= 1 && mentalityRequest_ <= 3) {
        // A request counts as the current mentality even before it is applied: request 2 reads as
        // 1.
        return mentalityRequest_ - 1;
    }
    const LineupSet* set = Lineup();
    return set != nullptr ? set->active_tactic : 0;
}

bool PkbTeamState::RequestFormation(int32_t formation) {
    if (formation < 0 || formation > 35) {
        return false;
    }
    formationRequest_ = formation;
    return true;
}

void PkbTeamState::ApplyFormation() {
    if (formationRequest_ >= 0 && formationRequest_ <= 35 && team_ != nullptr &&
        team_->GetSquad() != nullptr) {
        sim_set_formation(*team_->GetSquad(), formationRequest_, CountOnPitch());
    }
    // Cleared even if nothing could be applied, so a formation request is tried once.
    formationRequest_ = kNoFormation;
}

// Redistributes the active tactic's places among the players on the pitch. The assignment is
// computed first, then written to the place map by member, and slots left over take the free
// places.
void PkbTeamState::ReassignPositions() {
    if (reassignRequest_ == 0) {
        return;
    }
    // Cleared before the squad is looked up, so a request made without a squad is used up as well.
    reassignRequest_ = 0;
    SquadRecord* squad = team_ != nullptr ? team_->GetSquad() : nullptr;
    if (squad == nullptr) {
        return;
    }
    uint8_t onPitch[kSimSquadSlots] = {};
    int32_t n = 0;
    for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
        const int32_t member = GetMemberOfSlot(slot);
        if (member >= 0 && member < kSimSquadSlots && squad->members[member].match_state == 2) {
            onPitch[member] = 1;
            ++n;
        }
    }
    TacticRecord& tactic = sim_active_tactic(*squad);
    SimValuePair pairs[kSimStarters] = {};
    const SimLineupLimits options{7, 3, 1, 1};
    const int32_t count =
        sim_assign_formation(pairs, squad->members, onPitch, sim_rating_weights(),
                             sim_lineup_default_weights(), tactic, squad->club_id, options, n);
    bool used[kSimStarters] = {};
    // The old map is wiped with -1, which the last pass takes as the sign of a slot without a
    // place.
    for (int32_t& entry : tactic.place_map) {
        entry = -1;
    }
    for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
        const int32_t member = GetMemberOfSlot(slot);
        if (member < 0 || member >= kSimSquadSlots) {
            continue;
        }
        for (int32_t m = 0; m < count; ++m) {
            // The id of a pair is a member number and its index is the place. The used flags keep
            // a place from being given out twice.
            if (pairs[m].id == member && !used[m]) {
                tactic.place_map[slot] = m;
                used[m] = true;
                break;
            }
        }
    }
    // Slots without a match, such as that of a player sent off, get the lowest free place. If ten
    // players took places 0 to 9, the eleventh slot gets 10.
    for (int32_t& entry : tactic.place_map) {
        if (entry != -1) {
            continue;
        }
        for (int32_t m = 0; m < kSimStarters; ++m) {
            if (!used[m]) {
                entry = m;
                used[m] = true;
                break;
            }
        }
    }
}

int32_t PkbTeamState::GetFormationId(int32_t tactic) const {
    const LineupSet* set = Lineup();
    if (set == nullptr || tactic < 0 || tactic > 2) {
        return 0;
    }
    const TacticRecord& t = set->tactics[tactic];
    if (t.formation_id < 0 || t.formation_id > 7) {
        return 0;
    }
    int32_t n = 0;
    for (const FormationEntry& e : t.entries) {
        n += e.position == 6 ? 1 : 0;
    }
    // Formation id 4 with two such entries gives 20. A result of 0 is ambiguous, as it is a table
    // value and also the answer for bad input.
    return kFormationIds[t.formation_id][n < 2 ? 0 : (n == 2 ? 1 : 2)];
}

int32_t PkbTeamState::GetTacticSetting(int32_t i) const {
    // Callers count the settings in another order than they are stored: 3 reads settings[4], 4
    // reads settings[5] and 5 reads settings[3]. CheckTacticSetting has to use the same table, or
    // value and check would refer to different settings.
    static constexpr int32_t kOrder[6] = {0, 1, 2, 4, 5, 3};
    const TacticRecord* tactic = team_ != nullptr ? team_->GetActiveTactic() : nullptr;
    if (tactic == nullptr) {
        return 0;
    }
    return tactic->settings[kOrder[(i >= 0 && i <= 5) ? i : 0]];
}

int32_t PkbTeamState::CheckTacticSetting(int32_t i) const {
    static constexpr int32_t kOrder[6] = {0, 1, 2, 4, 5, 3};
    const SquadRecord* squad = team_ != nullptr ? team_->GetSquad() : nullptr;
    if (squad == nullptr) {
        return 0;
    }
    return sim_tactic_setting_check(kOrder[(i >= 0 && i <= 5) ? i : 0], *squad) ? 1 : 0;
}

int32_t PkbTeamState::CountTacticChecks() const {
    int32_t count = 0;
    for (int32_t i = 0; i < 6; ++i) {
        count += CheckTacticSetting(i) != 0 ? 1 : 0;
    }
    return count;
}

int32_t PkbTeamState::GetTacticScore() const {
    const SquadRecord* squad = team_ != nullptr ? team_->GetSquad() : nullptr;
    return squad != nullptr ? sim_tactic_score(*squad) : 0;
}

const int32_t* PkbTeamState::GetLineupFinalBlock() const {
    // The 115 words from word 247 of the line-up set, after its tactic index byte.
    const LineupSet* set = Lineup();
    return set != nullptr ? reinterpret_cast<const int32_t*>(reinterpret_cast<const uint8_t*>(set) +
                                                             kLineupFinalBlockOffset)
                          : nullptr;
}

bool PkbTeamState::IsAutoSide() const {
    // IsBound has to be tested first, because GetFlagB reads the record without a null test. Flag
    // 1 decides at once, whatever the line-up set says.
    if (team_ != nullptr && team_->IsBound() && team_->GetFlagB() == 1) {
        return true;
    }
    const int32_t* block = GetLineupFinalBlock();
    // Otherwise the first word of the final block decides: zero means automatic, and so does a
    // missing line-up set.
    return block == nullptr || block[0] == 0;
}

int32_t PkbTeamState::GetManagerStyle() const {
    if (team_ == nullptr || team_->GetSquad() == nullptr) {
        return 0;
    }
    const auto* bytes =
        reinterpret_cast<const uint8_t*>(sim_manager_master(team_->GetSquad()->manager.staff_id));
    int32_t v;
    // Copied bytewise, which avoids reading an integer through a byte pointer of unknown
    // alignment. Values outside 1 to 7 are reported as 0.
    std::memcpy(&v, bytes + 40, sizeof v);
    return (v >= 1 && v <= 7) ? v : 0;
}

int32_t PkbTeamState::GetManagerStyleClass() const {
    if (team_ == nullptr || team_->GetSquad() == nullptr) {
        return 0;
    }
    const auto* bytes =
        reinterpret_cast<const uint8_t*>(sim_manager_master(team_->GetSquad()->manager.staff_id));
    static constexpr int32_t kClass[4] = {1, 2, 1, 0};
    // Takes bits 1 and 2 of byte 10 as the table index. Byte value 0x04 gives index 2 and so class
    // 1.
    return kClass[(bytes[10] >> 1) & 3];
}

// Returns a member number, not a line-up slot. The caller supplies the random number, so equal
// input gives an equal pick.
int32_t PkbTeamState::PickRandomPlayer(int32_t r) const {
    if (team_ == nullptr) {
        return 0;
    }
    const int32_t first = team_->GetFirstMember();
    const int32_t n = CountOnPitch();
    const LineupSet* set = Lineup();
    if (n == 0 || set == nullptr) {
        return first;
    }
    // The second modulo brings negative numbers into range: -3 with 11 players gives 8.
    const int32_t target = ((r % n) + n) % n;
    int32_t count = 0;
    for (int32_t member : set->order_lists[1]) {
        if (team_->IsMemberPlaying(member)) {
            if (count == target) {
                return member;
            }
            ++count;
        }
    }
    // Reached if the order list names fewer playing members than are on the pitch.
    return first;
}

// Compares squared distances in formation units. On a tie the lower slot wins, and with nobody on
// the pitch the answer is 0.
int32_t PkbTeamState::NearestFormationSlot(float x, float z) const {
    int32_t best = 0;
    float bestDistance = FLT_MAX;
    for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
        if (!IsSlotOnPitch(slot)) {
            continue;
        }
        float p[2];
        GetFormationPoint(slot, p);
        const float d = (p[0] - x) * (p[0] - x) + (p[1] - z) * (p[1] - z);
        if (d < bestDistance) {
            bestDistance = d;
            best = slot;
        }
    }
    return best;
}

// Chooses by restart kind and returns a line-up slot. Positions are first turned to the team's own
// direction, because formation points do not depend on the end it plays at.
int32_t PkbTeamState::PickRestartTaker(const RestartEvent& event, const Area* area,
                                       int32_t actionType) const {
    float x = event.position[0];
    float z = event.position[2];
    if (event.sideFlag == 1) {
        x = -x;
        z = -z;
    }
    // Maps a formation point into the area. The x axis is reversed: 1 lands on x0 and -1 on x1,
    // while z runs from z0 at -1 to z1 at 1. It reads the area unchecked, so callers must have
    // tested it.
    auto onPitch = [area](const float f[2], float* px, float* pz) {
        *px = area->x0 + (f[0] - 1.0f) * (area->x1 - area->x0) / -2.0f;
        *pz = area->z0 + (f[1] + 1.0f) * (area->z1 - area->z0) / 2.0f;
    };
    int32_t slot = 0;
    switch (event.kind) {
        case 0:
            // The point (0, 1) corresponds to the middle column and row 0 of the formation grid.
            slot = NearestFormationSlot(0.0f, 1.0f);
            break;
        case 1: {
            const int32_t keeper = GetRoleSlot(6);
            float bound = x > 0.0f ? FLT_MAX : FLT_MIN;
            int32_t choice = -1;
            bool choiceFar = false;
            int32_t nearest = -1;
            float nearestDistance = FLT_MAX;
            for (int32_t k = 0; k < PkbTeam::kSlots; ++k) {
                PkbPlayer* player = team_ != nullptr ? team_->GetPlayerBySlot(k) : nullptr;
                if (k == keeper || player == nullptr || !IsSlotOnPitch(k)) {
                    continue;
                }
                float u = 0.0f;
                if (actionType == 13 && player->HasStyleCode(40) && pitch_ != nullptr) {
                    // Formation x is roughly -1 to 1, so half a pitch width, 34 on a pitch 68
                    // wide, lets a player with style code 40 outrank the others on position.
                    u = pitch_->GetWidth() * 0.5f;
                }
                float f[2];
                GetFormationPoint(k, f);
                const bool qualifies = x > 0.0f ? (f[0] - u < bound) : (f[0] + u > bound);
                bool far = false;
                if (area != nullptr) {
                    float px = 0.0f;
                    float pz = 0.0f;
                    onPitch(f, &px, &pz);
                    // Far means more than 3 units beyond the ball in z. Players whose line is 1
                    // are exempt.
                    far = pz - z > 3.0f && player->GetLine() != 1;
                    const float d = (px - x) * (px - x) + (pz - z) * (pz - z);
                    if (d < nearestDistance) {
                        nearestDistance = d;
                        nearest = k;
                    }
                }
                // A slot must beat the current bound, and a choice that is not far is not given up
                // for one that is. A far choice can be replaced by either sort.
                if (qualifies && (choice < 0 || choiceFar || !far)) {
                    choice = k;
                    choiceFar = far;
                    bound = x > 0.0f ? f[0] - u : f[0] + u;
                }
            }
            slot = choice;
            // If the search found nobody, or just a far player, the one nearest the ball takes it.
            // Without an area there is no nearest, and a choice of -1 is left to the final
            // correction.
            if ((choice < 0 || choiceFar) && nearest >= 0) {
                slot = nearest;
            }
            break;
        }
        case 2:
            slot = GetRoleSlot(z <= 0.0f ? 3 : 2);
            break;
        case 3:
            slot = GetRoleSlot(6);
            break;
        case 4:
            // Type 16 asks for role 4 and the last branch for role 5, which read the same order
            // list. Type 18 without an area also ends up in that branch.
            if (actionType == 16) {
                slot = GetRoleSlot(4);
            } else if (actionType == 18 && area != nullptr) {
                const int32_t keeper = GetRoleSlot(6);
                PkbPlayer* keeperPlayer =
                    team_ != nullptr ? team_->GetPlayerBySlot(keeper) : nullptr;
                const float half = pitch_ != nullptr ? pitch_->GetLength() * 0.5f : 0.0f;
                // Distance of the ball from the point (0, -half length), in the team's own
                // direction.
                const float fromGoal = std::sqrt(x * x + (z + half) * (z + half));
                const bool weigh =
                    keeperPlayer != nullptr && fromGoal > keeperPlayer->GetMotion(17);
                float best = FLT_MAX;
                for (int32_t k = 0; k < PkbTeam::kSlots; ++k) {
                    if (!IsSlotOnPitch(k)) {
                        continue;
                    }
                    float f[2];
                    GetFormationPoint(k, f);
                    float px = 0.0f;
                    float pz = 0.0f;
                    onPitch(f, &px, &pz);
                    float d = (px - x) * (px - x) + (pz - z) * (pz - z);
                    if (k == keeper && weigh) {
                        // Nine times the squared distance makes the keeper count as three times as
                        // far away. At 5 units he scores 225 and loses to a team-mate at 12 units
                        // with 144, but beats one at 16 with 256.
                        d *= 9.0f;
                    }
                    if (d < best) {
                        best = d;
                        slot = k;
                    }
                }
            } else {
                slot = GetRoleSlot(5);
            }
            break;
        case 5:
            if (event.subKind == 4 || event.subKind == 5) {
                // The pick is a member number and has to be turned into a line-up slot. A member
                // outside the line-up gives -1, which the correction below replaces.
                slot = GetLineupSlotOfMember(PickRandomPlayer(event.number));
            } else {
                slot = GetRoleSlot(1);
            }
            break;
        default:
            slot = 0;
            break;
    }
    // Catches -1 and slots off the pitch from any branch. Slots from GetRoleSlot that are already
    // occupied pass through unchanged.
    CorrectToOccupied(&slot);
    return slot;
}
