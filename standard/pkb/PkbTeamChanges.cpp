// The orders that change a team during a match take effect at a restart: tactics,
// substitutions, formations and roles, in that order.
#include <cstring>

#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_query.h"

namespace {

// Match states of a squad member.
constexpr int32_t kOnPitch = 2;
// Given to the player going off once his substitution has been carried out.
constexpr int32_t kSubstitutedOff = 3;
// Tested here but not set: a requested substitution whose outgoing player has this state is
// cancelled.
constexpr int32_t kSentOff = 5;

}  // namespace

// Substitutions come before formations and roles, so that positions are reassigned and role
// holders compared for the eleven that plays on.
void PkbMatchCore::ApplyTeamChanges(int32_t cause) {
    (void)cause;
    ApplyTactics();
    ApplySubstitutions();
    ApplyFormations();
    ApplyRoles();
}

// Stops at the first entry whose pending value is exactly 1, on either side. Sides without a bound
// team state count as having none.
int32_t PkbMatchCore::HasPendingSubstitutions() {
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeamState* state = GetTeamState(side);
        if (state == nullptr || !state->IsBound())
            continue;
        for (int32_t i = 0; i < PkbTeamState::kMaxSubstitutions; ++i)
            if (state->GetEntry(i).pending == 1)
                return 1;
    }
    return 0;
}

void PkbMatchCore::ApplyTactics() {
    for (int32_t side = 0; side < 2; ++side)
        if (PkbTeamState* state = GetTeamState(side); state != nullptr && state->IsBound())
            state->ApplyMentality();
}

void PkbMatchCore::ApplyFormations() {
    for (int32_t side = 0; side < 2; ++side)
        if (PkbTeamState* state = GetTeamState(side); state != nullptr && state->IsBound())
            state->ApplyFormation();
}

void PkbMatchCore::ApplyRoles() {
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeamState* state = GetTeamState(side);
        if (state == nullptr || !state->IsBound())
            continue;
        // Must run before the role holders are read below, or the comparison would use the
        // assignment from before the restart.
        state->ReassignPositions();
        // The keeper and the first duty player as last announced; a change is told to the
        // scene once.
        const int32_t now[2] = {state->GetMemberOfSlot(state->GetDefaultRoleSlot()),
                                state->GetMemberOfSlot(state->GetRoleSlot(0))};
        for (int32_t k = 0; k < 2; ++k) {
            int32_t& known = announcedRoles_[side][k];
            // A negative known value means nothing was announced yet, so the first holder is
            // stored silently. With known at 4 and the role now held by 9, the change 4 to 9 is
            // queued once and 9 is stored, so the next restart stays quiet.
            if (known != now[k]) {
                if (known >= 0)
                    if (PkbSceneControl* control = SceneControl())
                        control->QueueRoleChange(side, known, now[k]);
                known = now[k];
            }
        }
    }
}

// Works in two passes over both sides: the first cancels requests made void by a sending-off, the
// second carries out the rest. Pending player instructions are applied on either path, with or
// without substitutions.
void PkbMatchCore::ApplySubstitutions() {
    PkbPlayScheduler* scheduler = Scheduler();
    if (HasPendingSubstitutions() == 0) {
        // The restart is still the safe point for the sides' pending player instructions.
        for (int32_t side = 0; side < 2 && scheduler != nullptr; ++side)
            scheduler->ApplyInstructions(side);
        return;
    }
    auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
    PkbSceneControl* control = SceneControl();
    // A substitution whose player was sent off is dropped; the later ones keep their order.
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeamState* state = GetTeamState(side);
        PkbTeam* team = GetTeam(side);
        if (state == nullptr || team == nullptr || !state->IsBound() || !team->IsBound())
            continue;
        PkbSubstitutionRecord subs[PkbTeamState::kMaxSubstitutions];
        // The requests are copied to a local array, so cancelling one inside the loop does not
        // disturb the walk.
        const int32_t n = state->ListRequested(subs);
        for (int32_t i = 0; i < n; ++i) {
            PkbPlayer* off = team->GetPlayerBySlot(subs[i].slotOff);
            if (off == nullptr || off->GetMatchState() != kSentOff)
                continue;
            state->CancelSubstitution(subs[i].slotOff, subs[i].benchOn);
            DropPlayerEntry(side, subs[i].slotOff);
            // The marks of both players named in the cancelled request are cleared, the outgoing
            // one here and the bench player next.
            off->SetMark(0, 0);
            if (PkbPlayer* on = team->GetBenchPlayer(subs[i].benchOn))
                on->SetMark(0, 0);
        }
    }
    PkbHudNotice notice{0, -1, {0, 0, 0, 0}, 0, -1};
    // The HUD notices carry the situation's current period time, copied byte for byte; without a
    // situation record the clock stays zero.
    if (const PkbSituationRecord* r = situation_.GetRecord()) {
        static_assert(sizeof r->periodTime == sizeof notice.clock);
        std::memcpy(notice.clock, &r->periodTime, sizeof notice.clock);
    }
    // The recorded events take the time of the pending restart instead. Without a timeline the
    // period and time are 0 and both counters -1.
    PkbPeriodTime clock{0, -1, -1, 0.0f};
    if (timeline != nullptr) {
        const PkbRestartSetup& restart = timeline->GetPendingRestart();
        clock = {restart.period, restart.counterA, restart.counterB, restart.periodTime};
    }
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeamState* state = GetTeamState(side);
        PkbTeam* team = GetTeam(side);
        if (state == nullptr || team == nullptr || !state->IsBound() || !team->IsBound())
            continue;
        PkbSubstitutionRecord subs[PkbTeamState::kMaxSubstitutions];
        // Listed anew, because the first pass may have cancelled some of the requests.
        const int32_t n = state->ListRequested(subs);
        for (int32_t i = 0; i < n; ++i) {
            const PkbSubstitutionRecord& sub = subs[i];
            PkbPlayer* off = team->GetPlayerBySlot(sub.slotOff);
            if (off == nullptr)
                continue;
            state->MarkCarriedOut(sub.order);
            PkbPlayer* on = team->GetBenchPlayer(sub.benchOn);
            // Both member numbers are read before the swap, while the slot and the bench entry
            // still refer to the players as requested. The HUD, the scene and the statistics all
            // use these values.
            const int32_t memberOff = team->GetMemberOfSlot(sub.slotOff);
            const int32_t memberOn = team->GetMemberOfBench(sub.benchOn);
            team->SwapIntoLineup(sub.slotOff, sub.benchOn);
            if (control != nullptr) {
                control->ShowSubstitution(side, sub.slotOff);
                control->QueueSwap(side, memberOff, memberOn);
            }
            if (hud != nullptr) {
                // Kinds 21 and 47 for the player going off, 46 for the one coming on.
                const int32_t notices[3][2] = {{21, memberOff}, {47, memberOff}, {46, memberOn}};
                notice.side = side;
                // One notice is reused for three posts: with member 7 going off and 14 coming on
                // it sends 21 for 7, 47 for 7 and 46 for 14.
                for (const auto& k : notices) {
                    notice.kind = k[0];
                    notice.member = k[1];
                    hud->PostNotice(notice);
                }
            }
            if (on != nullptr) {
                on->SetMatchState(kOnPitch);
                off->SetMatchState(kSubstitutedOff);
                on->ClearCounter();
                off->ClearCounter();
                PkbMatchStats::Event e{};
                e.time = clock;
                e.side = side;
                e.kind = 8;
                e.actor[0] = memberOff;
                e.actor[1] = memberOn;
                // No second pair of members belongs to this event, so both entries are -1.
                e.second[0] = e.second[1] = -1;
                stats_.RecordEvent(e);
            }
        }
        // Applied after this side's swaps, so the instructions meet the new eleven.
        if (scheduler != nullptr)
            scheduler->ApplyInstructions(side);
    }
}

// Lets the screen edit a scratch copy while the match keeps its own squad. Returns 1 when the
// screen is already open, without copying again, so edits in progress survive; 0 means the scratch
// squad could not be had.
int32_t PkbMatchCore::OpenTacticsScreen() {
    if (tacticsPending != 0)
        return 1;
    SquadRecord* buffer = PkbAcquireSquadScratch(kTacticsOwner);
    if (buffer == nullptr)
        return 0;
    PkbTeam* team = GetTeam(GetUserSide());
    SquadRecord* live = team != nullptr && team->IsBound() ? team->GetSquad() : nullptr;
    if (live != nullptr)
        std::memcpy(static_cast<void*>(buffer), live, sizeof(SquadRecord));
    else
        std::memset(static_cast<void*>(buffer), 0, sizeof(SquadRecord));
    tacticsPending = 1;
    return 1;
}

// Takes the edited squad over but keeps the eleven on the pitch, reporting line-up changes to the
// caller as position and bench entry pairs. If no screen is open it returns 1 and leaves changes
// unwritten.
int32_t PkbMatchCore::CloseTacticsScreen(TacticsChanges* changes) {
    if (tacticsPending == 0)
        return 1;
    if (changes != nullptr)
        *changes = {0, 0, 0, 0, {-1, -1, -1}, {-1, -1, -1}, 0};
    const int32_t side = GetUserSide();
    PkbTeam* team = GetTeam(side);
    SquadRecord* live = team != nullptr && team->IsBound() ? team->GetSquad() : nullptr;
    SquadRecord* edited = PkbSquadScratch(kTacticsOwner);
    if (live != nullptr && edited != nullptr) {
        // The members leaving the eleven and those entering it, in line-up order.
        const LineupSet& before = sim_active_lineup(*live);
        const LineupSet& after = sim_active_lineup(*edited);
        auto inEleven = [](const LineupSet& set, int32_t member) {
            for (int32_t k = 0; k < kSimStarters; ++k)
                if (member >= 0 && set.starters[k] == member)
                    return true;
            return false;
        };
        int32_t leaving[kSimStarters], entering[kSimStarters];
        int32_t nLeave = 0, nEnter = 0;
        // Empty places, below 0, are skipped. With starters 1, 2, 3 before and 1, 5, 3 after, 2 is
        // leaving and 5 is entering; a mere exchange of places between starters yields nothing.
        for (int32_t k = 0; k < kSimStarters; ++k) {
            if (before.starters[k] >= 0 && !inEleven(after, before.starters[k]))
                leaving[nLeave++] = before.starters[k];
            if (after.starters[k] >= 0 && !inEleven(before, after.starters[k]))
                entering[nEnter++] = after.starters[k];
        }
        // Has to follow the comparison, because before refers into the live record. Copying in
        // place keeps the member pointers taken at set-up valid.
        std::memcpy(static_cast<void*>(live), edited, sizeof(SquadRecord));
        // Each line-up change is undone here and comes back as a substitution request.
        const int32_t pairs = nLeave < nEnter ? nLeave : nEnter;
        for (int32_t k = 0; k < pairs; ++k) {
            // In the edited line-up the entering member holds a starting place and the leaving one
            // sits on the bench. If 5 is at position 1 and 2 at bench entry 3, the swap puts 2
            // back at position 1 and reports slot 1, entry 3.
            const int32_t position = sim_starter_position_of_slot(*live, entering[k]);
            const int32_t entry = sim_bench_entry_of_slot(*live, leaving[k]);
            if (sim_lineup_swap_starter_bench(*live, position, entry) == 0)
                continue;
            // The result has room for three changes, and bench entries 0 to 6 are those that
            // SetupMatch marks as substitutes.
            if (changes != nullptr && changes->count < 3 && entry >= 0 && entry <= 6) {
                changes->slots[changes->count] = position;
                changes->entries[changes->count] = entry;
                ++changes->count;
                changes->outCount = changes->inCount = changes->count;
            }
        }
    }
    // Released after the last use of edited; the code below reads the live squad.
    PkbReleaseSquadScratch(kTacticsOwner);
    if (side == 0 || side == 1)
        instructed[side] = 1;
    tacticsPending = 0;
    // The peer sees the new settings with the next block.
    auto* queue = dynamic_cast<PkbInstructionQueue*>(GetComponent(PkbInstructionQueue::kId));
    // Sent after the swaps were undone, so the block holds the new settings with the eleven still
    // on the pitch.
    if (queue != nullptr && live != nullptr) {
        PkbInstructionBlock* out = queue->GetOutgoing();
        out->settingsPresent = 1;
        static_assert(sizeof(LineupSet) == PkbInstructionBlock::kSettingsBytes);
        std::memcpy(out->settings, &sim_active_lineup(*live), sizeof out->settings);
    }
    return 1;
}
