#pragma once
// A season start state built from the master rows: every roster, an own squad of one sample
// club, a few youth members. The season itself runs through the week hub and the month and year
// missions of the application (standard/app).
#include <cstdint>
#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_step.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_youth.h"
#include "standard/sim/tests/SimTestSupport.h"

constexpr int kStartOwnClub = 1;

// Every roster from the master rows, the own club's squad and record, five youth members from
// the unattached pool, two built facilities and a little rest in the schedule.
inline void BuildSeasonStartState() {
    for (int club = 1; club < kSimClubIds; ++club) {
        FillRosterFromMaster(club);
    }
    SeasonState& s = sim_state();
    // The home divisions and regional leagues of a new game.
    std::memcpy(s.div1, kSimDefaultDiv1, sizeof(s.div1));
    std::memcpy(s.div2, kSimDefaultDiv2, sizeof(s.div2));
    s.div2[18] = kSimDefaultFurtherClubs[0];  // the own club's place: it plays in the first
    std::memcpy(s.regional_a, kSimDefaultRegional[0], sizeof(s.regional_a));
    std::memcpy(s.regional_b, kSimDefaultRegional[1], sizeof(s.regional_b));
    std::memcpy(s.regional_c, kSimDefaultRegional[2], sizeof(s.regional_c));
    // Last season as a new game would have it: the division lists as final tables, the first
    // division's second club as the national cup's winner.
    LeagueTable* finals = reinterpret_cast<LeagueTable*>(s.league_tables);
    finals[0].competition = 1;
    finals[1].competition = 2;
    for (int i = 0; i < 18; ++i) {
        finals[0].rows[i].club = s.div1[i];
    }
    for (int i = 0; i < 20; ++i) {
        finals[1].rows[i].club = s.div2[i];
    }
    KnockoutPlaces* cup = reinterpret_cast<KnockoutPlaces*>(s.knockout_places);
    cup[0].competition = 5;
    cup[0].clubs[31] = s.div1[1];
    cup[0].clubs[30] = s.div1[2];
    // A rival in the own division and the three further rivals of a new game.
    s.rival_club_id = s.div1[0] != kStartOwnClub ? s.div1[0] : s.div1[1];
    s.rival_club_2 = 49;
    s.rival_club_3 = 64;
    s.rival_club_4 = 68;
    sim_build_squad_ex(s.own.squad, kStartOwnClub, nullptr);
    s.own.club_record = *sim_club_record(kStartOwnClub);
    s.own.funds = 500000;
    int youth = 0;
    for (int id = 1; id < 14320 && youth < 5; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id && p->start_club_id == 0) {
            sim_build_member(s.own.youth_record.members[youth], p, 16);
            s.own.youth_record.growth[youth].extra_training = youth % 2;
            s.own.youth_record.growth[youth].spurt_counter = 90 + youth * 5;
            ++youth;
        }
    }
    s.own.youth_record.members[0].flags |= 1u << 20;
    // The sample growth curves give young players current values above their bases; a new
    // game's members start within them.
    auto withinBases = [](SquadMember& m) {
        for (int j = 0; j < 55; ++j) {
            if (m.params[j] > m.base_params[j] && !sim_is_aptitude_param(j) &&
                !sim_is_extra_param(j)) {
                m.params[j] = m.base_params[j];
                m.param_values[j] = sim_param_table63(m.params[j]);
            }
        }
    };
    for (SquadMember& m : s.own.squad.members) {
        withinBases(m);
    }
    for (SquadMember& m : s.own.youth_record.members) {
        withinBases(m);
    }
    sim_facility_slot_set(0, 18, 0);
    sim_facility_slot_set(1, 28, 0);
    sim_training_record().squad_rest[3] = 1;
    sim_training_record().member_rest[2][0] = 1;
    sim_draw_step_seeds();
    // As a loaded game would be.
    sim_state_validate(s);
}
