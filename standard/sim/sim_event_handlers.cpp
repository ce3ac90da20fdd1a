/*
 * Supplies the season event handlers with their common tools and assembles their dispatch table.
 * Handlers build an event with sim_event_make, fill its words through sim_event_word and hand it
 * to the queue. The match queries read one shared result block and derive the own club's side from
 * its club ids, and the won and lost tests build on that side. The table functions call the fill
 * function of each handler family in turn.
 */
#include "standard/sim/sim_event_handlers.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

int sim_event_draw(int m) {
    // The stream moves on even when m is 0 or less, so such a call still affects later draws. A
    // low half of 65535 with m = 100 gives 35.
    const uint32_t v = RandomStreams::Next(1) & 0xffffu;
    return m > 0 ? static_cast<int>(v % static_cast<uint32_t>(m)) : 0;
}

SquadRecord& sim_event_own_squad() {
    return sim_state().own.squad;
}

int32_t& sim_event_word(SimEvent& event, int n) {
    if (n == 0) {
        return event.type;
    }
    if (n == 1) {
        return event.subject;
    }
    // Words 2 to 16 are args[0] to args[14], so word 7 is args[5]. A number outside 0 to 16 falls
    // back to args[0], the same place as word 2.
    return event.args[n < 2 || n > 16 ? 0 : n - 2];
}

SimEvent sim_event_make(int type, int subject) {
    SimEvent e{};
    e.type = type;
    e.subject = subject;
    return e;
}

void sim_event_post(int type, int subject) {
    sim_post_event(sim_event_make(type, subject));
}

void sim_event_add_experience(SimEvent& event, int slot, int points) {
    SquadMember& m = sim_event_own_squad().members[slot];
    // The old points must be saved before the next line, which changes the member.
    sim_event_word(event, 4) = m.exp_points;
    sim_event_word(event, 2) = sim_member_add_experience(m, points, false);
}

void sim_event_add_experience_packed(SimEvent& event, int slot, int points) {
    SquadMember& m = sim_event_own_squad().members[slot];
    const uint32_t before = m.exp_points;
    const uint32_t added = static_cast<uint32_t>(sim_member_add_experience(m, points, false));
    // 300 points before and 20 added give 300 * 65536 + 20 = 19660820. The mask stops a negative
    // or large added value from spilling into the upper half.
    sim_event_word(event, 7) = static_cast<int32_t>((added & 0xffffu) | (before << 16));
}

bool sim_event_match_day() {
    return sim_state().own_club_plays != 0;
}

bool sim_event_date_is(int month, int week, int half) {
    const SeasonDate& d = sim_state().date;
    return d.month == month && d.week == week && d.half == half;
}

bool sim_event_competition_ended_with_own_club(int competition) {
    const int n = sim_competition_end_notice_count();
    for (int i = 0; i < n; ++i) {
        const CompetitionEndNotice* notice = sim_competition_end_notice(i);
        if (notice != nullptr && notice->competition == competition && notice->took_part != 0) {
            return true;
        }
    }
    return false;
}

int sim_event_start_notice_count() {
    // Three 12-byte notices take up entries 0 to 35 of the scratch area and entry 36 holds their
    // count. The cap at 3 keeps a larger count from reading past them. sim_step_end_events clears
    // the area, so notices last for one step.
    const int n = sim_state().event_state.step_scratch[36];
    return n > 3 ? 3 : n;
}

// An index outside the stored notices gives a notice of zeros.
SimStartNotice sim_event_start_notice(int index) {
    SimStartNotice n{};
    if (index >= 0 && index < sim_event_start_notice_count()) {
        std::memcpy(&n, sim_state().event_state.step_scratch + index * 12, sizeof n);
    }
    return n;
}

MatchResultBlock* sim_event_result() {
    return reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
}

int sim_event_own_side() {
    const MatchResultBlock& r = *sim_event_result();
    // Side 1 is answered only when side 1 alone is the own club; if neither or both sides are, the
    // answer is 0.
    return sim_is_own_club(r.sides[1].clubId) && !sim_is_own_club(r.sides[0].clubId) ? 1 : 0;
}

bool sim_event_own_club_won() {
    const int outcome = sim_event_result()->outcome;
    // Outcome 1 is a draw, 2 a win for side 0 and 3 a win for side 1. With the own club on side 1,
    // 3 is a win and 3 - 1 = 2 a defeat.
    return outcome == 2 + sim_event_own_side();
}

bool sim_event_own_club_lost() {
    const int outcome = sim_event_result()->outcome;
    return outcome == 3 - sim_event_own_side();
}

bool sim_event_match_drawn() {
    return sim_event_result()->outcome == 1;
}

const FixtureRecord* sim_event_fixture() {
    const OwnMatchEntry* e = sim_own_match_current();
    return e != nullptr ? e->fixture : nullptr;
}

int sim_event_match_competition() {
    const OwnMatchEntry* e = sim_own_match_current();
    return e != nullptr ? e->competition : 0;
}

int sim_event_slot_of(int player_id) {
    // An invalid id is turned away first, so it cannot match a slot that happens to hold the same
    // value.
    if (!sim_is_valid_player_id(player_id)) {
        return -1;
    }
    const SquadRecord& squad = sim_event_own_squad();
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (squad.members[s].player_id == player_id) {
            return s;
        }
    }
    return -1;
}

int sim_event_available_slot(int player_id) {
    const int s = sim_event_slot_of(player_id);
    return s >= 0 && sim_member_can_play(sim_event_own_squad(), s) ? s : -1;
}

void sim_event_handlers_fill_0_329(SimEventHandler* table) {
    // The default handler has to go in before the families, which overwrite their own entries; run
    // afterwards, this loop would erase them.
    for (int t = 0; t < 330; ++t) {
        table[t] = sim_event_handler_none;
    }
    sim_event_handlers_fill_member_bits(table);
    sim_event_handlers_fill_growth(table);
    sim_event_handlers_fill_titles(table);
    sim_event_handlers_fill_fame(table);
    sim_event_handlers_fill_stories(table);
    sim_event_handlers_fill_news(table);
    sim_event_handlers_fill_traits(table);
}

void sim_event_handlers_fill_330_613(SimEventHandler* table) {
    sim_event_handlers_fill_member_stories(table);
    sim_event_handlers_fill_camps(table);
    sim_event_handlers_fill_secretaries(table);
    sim_event_handlers_fill_milestones(table);
    sim_event_handlers_fill_rivals(table);
}

int sim_national_starters_in_squad(int32_t* out11) {
    int n = 0;
    for (const NationalEntry& e : sim_national_team().starters) {
        // The id is checked before it reaches the squad and role lookups. Accepted ids are packed
        // from the front of out11, and the entries after the returned number are left as they
        // were.
        if (sim_is_valid_player_id(e.player_id) &&
            sim_player_can_play(sim_event_own_squad(), e.player_id) &&
            sim_national_role_of(e.player_id) < 5) {
            out11[n++] = e.player_id;
        }
    }
    return n;
}
