#pragma once
// A season start state set up as a new game: the set-up clubs, a taken-over sample club and a
// rival, a few youth members. The season itself runs through the week hub and the month and year
// missions of the application (standard/app); `PlaySeasonSteps` plays its fixtures headless.
#include <cstdint>
#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_step.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_youth.h"
#include "standard/sim/tests/SimTestSupport.h"

constexpr int kStartOwnClub = 1;

// A new game set up as the new-game mission does it: the two set-up clubs 228 and 229, the
// sample club 1 taken over with its master players (funds 500,000) and the first division's
// leader (or runner-up) as the rival; then five youth members from the unattached pool, two
// built facilities and a little rest in the schedule.
inline void BuildSeasonStartState() {
    SeasonState& s = sim_state();
    sim_new_game_init();
    for (int club : {228, 229}) {
        uint8_t record[kSetUpClubRecordSize] = {};
        const int32_t words[3] = {club, 40 + club - 228, club - 228};
        std::memcpy(record, words, sizeof words);
        sim_set_up_club(record);
    }
    uint8_t record[kExistingClubRecordSize] = {};
    const int32_t club = kStartOwnClub;
    std::memcpy(record, &club, 4);
    int slot = 0;
    for (int id = 1; id < 14320 && slot < 23; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id && p->start_club_id == kStartOwnClub) {
            uint8_t* entry = record + 112 + 20 * slot;
            std::memcpy(entry, &id, 4);
            entry[4] = 3;
            const int32_t salary = 2000 + 100 * p->exp_grade;
            std::memcpy(entry + 8, &salary, 4);
            const int32_t age = p->start_age;
            std::memcpy(record + 588 + 4 * slot, &age, 4);
            ++slot;
        }
    }
    const int32_t manager = sim_club_record(kStartOwnClub)->manager_id;
    std::memcpy(record + 100, &manager, 4);
    const int32_t funds = 500000;
    std::memcpy(record + 584, &funds, 4);
    sim_start_with_club(record);
    sim_set_rival(kSimDefaultDiv1[0] != kStartOwnClub ? kSimDefaultDiv1[0] : kSimDefaultDiv1[1]);
    sim_new_game_finish();
    // The season runs start at the season's first step, not at the new game's week 2.
    s.date.week = 0;
    s.date.step = 0;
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

// Plays every competition's fixtures of the season's first `steps` steps by the text match
// (the own club's too, as no match mission runs), each month's competitions opened at its
// start, and moves the date on after each step but the season's last.
inline void PlaySeasonSteps(int steps) {
    for (int step = 0; step < steps && step < kSimStepsPerSeason; ++step) {
        if (sim_is_month_start()) {
            sim_start_month_competitions(sim_state().date.month, 0);
            sim_start_month_competitions(sim_state().date.month, 1);
        }
        sim_own_match_day_begin(step);
        sim_own_match_step(step);
        sim_own_matches_play_text();
        sim_competitions_step_end();
        if (step + 1 < kSimStepsPerSeason) {
            sim_date_step();
        }
    }
}
