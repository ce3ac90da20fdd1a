/*
 * Moves the own club through one season step and answers whether its funds, squad size or
 * match-day line-up stand in the way. The step runs either the normal training work or the camp
 * countdown, then the work common to both, and ends with event dispatches. The checks work out
 * their answer afresh from the shared season state on each call.
 */
#include "standard/sim/sim_step.h"

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_pair.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_youth.h"
#include "standard/sim/sim_zone.h"

namespace {

void countDownStudy() {
    StudySlot& study = sim_study_slot(0);
    if (!sim_is_valid_player_id(study.player_id) || study.steps_left == 0) {
        return;
    }
    if (--study.steps_left == 0) {
        // The slot is cleared only after completion, so it still holds the player id when
        // completion starts.
        sim_study_complete();
        sim_study_slot_clear(0);
    }
}

void countDownSpecialTraining() {
    for (int s = 0; s < 3; ++s) {
        SpecialTrainingSlot& slot = sim_special_training_slot(s);
        if (!sim_is_valid_player_id(slot.player_id) || slot.steps_left == 0) {
            continue;
        }
        const SquadMember* m = sim_own_member_ptr(slot.player_id);
        // While the member is unavailable the count stands still, so the training ends that many
        // steps later; the slot is kept.
        if (m == nullptr || !sim_member_is_available(*m)) {
            continue;
        }
        if (--slot.steps_left == 0) {
            sim_special_training_complete(s);
        }
    }
}

}  // namespace

void sim_season_step() {
    SeasonState& state = sim_state();
    // Cleared ahead of the branch, so a camp step also starts without the previous step's bits.
    state.own.training.rested_mask = 0;
    const SeasonDate& d = state.date;
    const int camp = sim_calendar_camp_id(d.month, d.week, d.half);
    if (camp == 0) {
        sim_training_step(d.month == 0);
        sim_special_training_step();
        countDownStudy();
        countDownSpecialTraining();
        sim_zone_step(false, 0);
        sim_event_dispatch(28);
    } else {
        sim_camp_countdown(camp);
    }
    for (SquadMember& m : state.own.squad.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            sim_member_values_normalise(m);
        }
    }
    sim_away_zone_step();
    sim_youth_training_step();
    for (SquadMember& m : state.own.youth_record.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            sim_member_values_normalise(m);
        }
    }
    sim_pair_situation_update();
    sim_event_dispatch(21);
    sim_event_dispatch(29);
    sim_event_dispatch(3);
}

bool sim_funds_negative() {
    return sim_state().own.funds < 0;
}

bool sim_squad_too_small() {
    int filled = 0;
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            ++filled;
        }
    }
    // Unavailable players count here too: 7 filled places give true, 8 give false.
    return filled <= 7;
}

bool sim_match_day_blocked(int competition_id) {
    const SeasonState& state = sim_state();
    if (state.own_club_plays == 0) {
        return false;
    }
    const int foreignLimit = sim_competition_rule_byte(competition_id, 1);
    const int bookingLimit = sim_competition_rule_byte(competition_id, 2);
    const bool takesPart = sim_own_club_in_competition(competition_id);
    const int club = state.own.club_record.club_id;
    int eligible = 0;
    int foreign = 0;
    bool specialSeen = false;
    bool regionalUsed = false;
    for (const SquadMember& m : state.own.squad.members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        // Reaching the limit already suspends, and bookings are ignored when the own club is not
        // in the competition.
        const bool suspended = takesPart && (sim_member_competition_bookings(
                                                 m.player_id, competition_id) >= bookingLimit);
        if (!sim_member_is_available(m) || suspended) {
            continue;
        }
        ++eligible;
        bool isForeign;
        if (sim_player_is_special_status(m, club)) {
            // The first eligible special-status player in squad order takes no foreign place;
            // later ones count as foreign.
            isForeign = specialSeen;
            specialSeen = true;
        } else {
            isForeign = !sim_player_is_domestic(m.player_id, club);
        }
        if (!isForeign) {
            continue;
        }
        // One regional foreigner is also exempt.
        if (!regionalUsed && sim_player_is_regional_foreigner(m)) {
            regionalUsed = true;
        } else {
            ++foreign;
        }
    }
    // Foreigners above the limit cannot be fielded. With 9 eligible, 5 foreign and a limit of 3, 2
    // are over and 7 remain, so the match day is blocked; 10 eligible would leave 8 and pass. The
    // floor at zero keeps unused foreign places from raising the total.
    const int over = foreign - foreignLimit > 0 ? foreign - foreignLimit : 0;
    return eligible - over < 8;
}
