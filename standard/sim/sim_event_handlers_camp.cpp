// Camp arrivals, the game-bit events with their pairing follow-up and the slump incidents.
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"

namespace {

int32_t camp_arrival(const EventTypeMaster* record) {
    const int t = record->type_id;
    // Types 539 to 558 stand for camps 2 to 21 by subtracting 537; type 572 lies outside that run
    // and stands for camp 1.
    return sim_camp_event(record, t == 572 ? 1 : t - 537);
}

int32_t game_bit_event(const EventTypeMaster* record) {
    // Type 574 reads game bit 32 and type 583 bit 41. The bits are cleared at the end of a step,
    // so this must run in the step that set them.
    if (sim_game_event_bit(32 + (record->type_id - 574)) == 0) {
        return 0;
    }
    sim_event_post(record->type_id, 0);
    sim_post_pairing_followup();
    return 1;
}

int32_t slump_incident(const EventTypeMaster* record) {
    if (sim_state().date.month == 0) {
        return 0;
    }
    SquadRecord& squad = sim_event_own_squad();
    for (int s = 0; s < kSimSquadSlots; ++s) {
        SquadMember& m = squad.members[s];
        // The draw comes last, so it is spent only on playable members with flag bit 27 set. Each
        // of them has a 5 in 100 chance (draws 0 to 4). The first hit ends the loop, so one call
        // affects at most one member and lower slots are tried first.
        if (!sim_member_can_play(squad, s) || (m.flags & 1u << 27) == 0 ||
            sim_event_draw(100) >= 5) {
            continue;
        }
        sim_event_post(record->type_id, m.player_id);
        if (record->type_id == 586) {
            sim_own_member_add_mood(s, 2, 8);
            sim_member_fatigue_add(m, 50);
            sim_member_rest_add(m, -50);
        } else {
            sim_own_member_add_mood(s, 1, 8);
        }
        return 1;
    }
    return 0;
}

}  // namespace

int sim_camp_begun_this_step() {
    const SeasonDate& d = sim_state().date;
    const int camp = sim_current_camp();
    return camp != 0 && sim_camp_is_booked(camp, d.week, d.half) ? camp : 0;
}

int32_t sim_camp_event(const EventTypeMaster* record, int camp) {
    // Camp 0 has to be refused explicitly: sim_camp_begun_this_step answers 0 when no camp begins,
    // and the comparison alone would then match.
    if (camp == 0 || sim_camp_begun_this_step() != camp) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 3) = camp;
    sim_post_event(e);
    return 1;
}

void sim_event_handlers_fill_camps(SimEventHandler* table) {
    for (int t = 539; t <= 558; ++t) {
        table[t] = camp_arrival;
    }
    table[572] = camp_arrival;
    for (int t = 574; t <= 583; ++t) {
        table[t] = game_bit_event;
    }
    table[586] = slump_incident;
    table[587] = slump_incident;
}
