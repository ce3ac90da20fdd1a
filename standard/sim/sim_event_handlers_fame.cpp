// Player distinctions (level points) and club fame.
#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_work.h"

namespace {

constexpr int kLevelStep = 6553;
constexpr int kFameStep = 655;

SquadRecord& squad() {
    // Handlers address members by slot through this reference, so slots must be checked or come
    // from a squad loop before they get here.
    return sim_event_own_squad();
}

const SquadMember& member(int slot) {
    return squad().members[slot];
}

bool available(int slot) {
    return sim_member_can_play(squad(), slot);
}

int32_t& handlerWord(int n) {
    return sim_state().event_state.handler_words[n];
}

// The own slot of a player id, -1 when he is not in the own squad.
int slotOf(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return -1;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (member(s).player_id == player_id) {
            return s;
        }
    }
    return -1;
}

// Shared ending of the player handlers: the event names the player by id, not by slot, and the
// level points are added even if the queue had no room for the event.
void distinguish(int type, int slot) {
    sim_event_post(type, member(slot).player_id);
    sim_member_add_level_points(member(slot).player_id, kLevelStep);
}

MatchResultBlock& result() {
    return *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
}

// 0 or 1; 0 also when the own club is on neither side.
int ownSide() {
    return sim_is_own_club(result().sides[1].clubId) && !sim_is_own_club(result().sides[0].clubId)
               ? 1
               : 0;
}

int32_t trackedPlayer(const EventTypeMaster* record) {
    // Handler word 5 holds the followed player's id and word 6 a count that must reach 2. Both are
    // zeroed after the award, so the same count cannot pay out twice; a failed test leaves them in
    // place.
    const int slot = slotOf(handlerWord(5));
    if (slot < 0 || handlerWord(6) < 2 || sim_member_level(member(slot)) > 5) {
        return 0;
    }
    distinguish(record->type_id, slot);
    handlerWord(5) = 0;
    handlerWord(6) = 0;
    return 1;
}

int32_t nationalSquad(const EventTypeMaster* record) {
    const int type = record->type_id;
    // Type 48 depends on game bit 29 and type 49 on bit 28. The loop does not stop at the first
    // match: all eligible members get the event and the points.
    if (sim_game_event_bit(type == 48 ? 29 : 28) == 0) {
        return 0;
    }
    int32_t served = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const int id = member(s).player_id;
        if (available(s) && sim_in_national_lists(id) && sim_national_role_of(id) < 5) {
            distinguish(type, s);
            served = 1;
        }
    }
    return served;
}

// Style class and the five role codes of the member's current play style.
const int32_t* playStyle(const SquadMember& m) {
    // An index of 5 or more falls back to the first style, which keeps the read inside
    // play_styles. The master row is then read as a run of 32-bit words: word 0 is the style class
    // and words 6 to 10 are the role codes.
    const int index = m.play_style_index < 5 ? m.play_style_index : 0;
    return reinterpret_cast<const int32_t*>(sim_play_style_master(m.play_styles[index]));
}

bool roleCode3(const int32_t* style) {
    for (int k = 6; k <= 10; ++k) {
        if (style[k] == 3) {
            return true;
        }
    }
    return false;
}

// Decides by event type whether the best player's match fits. Most cases combine the style class
// with a count of at least 2, type 50 ignores the style, and type 55 looks at the role codes
// instead of the class. A type without a case is refused.
bool manOfTheMatchTest(int type, const MatchResultPlayer& p, const int32_t* style) {
    const int c = style[0];
    const int counter = p.specialSkills;  // byte 28 of the member result
    switch (type) {
        case 50:
            return p.goals >= 2 && counter != 0;
        case 52:
            return c == 4 && counter >= 2;
        case 53:
            return c == 5 && counter >= 2 && p.assists >= 2;
        case 54: {
            const int w = p.mainPosition;
            // Of the positions 1 to 11, this leaves out 3, 6 and 9.
            return c == 9 && counter >= 2 &&
                   (w == 1 || w == 2 || w == 4 || w == 5 || w == 7 || w == 8 || w == 10 || w == 11);
        }
        case 55:
            return roleCode3(style) && counter >= 2 && p.goals != 0;
        case 56:
            return (c == 11 || c == 12) && counter >= 2;
        case 57:
            return c == 13 && counter >= 2;
        default:
            return false;
    }
}

int32_t manOfTheMatch(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    int crowd = sim_state().own_match_crowd / 4096;
    crowd = crowd < 0 ? 0 : crowd > 15 ? 15 : crowd;
    // The crowd figure must be at least 10 * 4096 = 40960; 40959 divides down to 9 and is refused.
    if (crowd <= 9) {
        return 0;
    }
    const MatchResultBlock& r = result();
    const int side = ownSide();
    const int slot = r.bestIndex;
    // The best player's index serves both as own squad slot and as index into the side's players.
    // The side and range tests therefore have to come before the slot is used for the member
    // lookups.
    if (r.bestSide != side || !sim_is_index(slot, kSimSquadSlots) || !available(slot) ||
        sim_member_level(member(slot)) > 10) {
        return 0;
    }
    if (!manOfTheMatchTest(record->type_id, r.sides[side].players[slot], playStyle(member(slot)))) {
        return 0;
    }
    distinguish(record->type_id, slot);
    return 1;
}

int32_t youngSeason(const EventTypeMaster* record) {
    if (!sim_event_match_day() || !sim_event_date_is(8, 0, 0)) {
        return 0;
    }
    int32_t served = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = member(s);
        if (!available(s) || !sim_member_has_distinction(m.player_id, 1) ||
            sim_member_level(m) > 10 || sim_age_class(m.age) != 0 ||
            sim_own_member_stats(s)[24] < 6) {
            continue;
        }
        // Draws run from 0 to 99, so trait 4 raises the chance from 20 to 30 in 100. Members are
        // drawn for separately, and several can be served in one call.
        const int chance = sim_player_has_trait(sim_player_master(m.player_id), 4) ? 30 : 20;
        if (sim_event_draw(100) < chance) {
            distinguish(record->type_id, s);
            served = 1;
        }
    }
    return served;
}

// Shared ending of the club fame handlers. star, starPlayed and schedule test the flag set here,
// which keeps them from firing again while it stands.
void famous(int type, int subject) {
    sim_event_post(type, subject);
    sim_event_flag_set(type);
    sim_club_fame_add(kFameStep);
}

int32_t star(const EventTypeMaster* record) {
    if (sim_event_flag_test(112) != 0) {
        return 0;
    }
    const int slot = slotOf(handlerWord(2));
    // A draw of up to 20 passes, which is 21 of the 100 values. On success word 2 keeps the player
    // id, because starPlayed needs it later.
    if (slot >= 0 && available(slot) && member(slot).salary >= 10000 && sim_event_draw(100) <= 20) {
        famous(record->type_id, member(slot).player_id);
        return 1;
    }
    // A failed attempt drops the candidate, so the same stored id is not tried again at the next
    // call.
    handlerWord(2) = 0;
    return 0;
}

// Second half of the pair begun by star: it needs flag 112 set, flag 113 clear and a match with
// the own club on side 0.
int32_t starPlayed(const EventTypeMaster* record) {
    if (sim_event_flag_test(112) == 0 || sim_event_flag_test(113) != 0 || !sim_event_match_day() ||
        ownSide() != 0) {
        return 0;
    }
    const int slot = slotOf(handlerWord(2));
    if (slot < 0 || !available(slot) || sim_member_event_bit(slot, 21) == 0) {
        // If the player has left, cannot play or lacks member bit 21 at that match, the pair is
        // undone. Clearing flag 112 lets star run again for a new candidate.
        sim_event_flag_clear(112);
        handlerWord(2) = 0;
        return 0;
    }
    famous(record->type_id, member(slot).player_id);
    return 1;
}

// The first half-week of the current half: the club's byte, else every filled starter's own.
bool scheduleKept() {
    const TrainingRecord& t = sim_training_record();
    const int index = sim_state().date.half;
    // A nonzero squad entry settles the question by itself; the individual entries matter only
    // when it is 0.
    if (t.squad_rest[index] != 0) {
        return true;
    }
    const LineupSet& set = sim_active_lineup(squad());
    for (int k = 0; k < kSimStarters; ++k) {
        const int slot = set.starters[k];
        // Unfilled lineup places and empty squad slots are passed over, so they cannot fail the
        // test. The index check must come first because the slot is used to read member_rest.
        if (sim_is_index(slot, kSimSquadSlots) && !sim_squad_slot_empty(squad(), slot) &&
            t.member_rest[slot][index] == 0) {
            return false;
        }
    }
    return true;
}

int32_t schedule(const EventTypeMaster* record) {
    const int type = record->type_id;
    const bool date = type == 114 ? sim_event_date_is(7, 1, 1) : sim_event_date_is(4, 0, 0);
    // The draw stands last, so the random stream moves only when the flag, the date and the rest
    // plan all allow the event.
    if (sim_event_flag_test(type) != 0 || !date || !scheduleKept() || sim_event_draw(100) > 20) {
        return 0;
    }
    famous(type, 0);
    return 1;
}

int32_t seniors(const EventTypeMaster* record) {
    if (!sim_event_date_is(1, 0, 0) || sim_year_index() < 5) {
        return 0;
    }
    const int built = sim_facility_ready(32) + sim_facility_ready(33);
    // Facilities 32 and 33 can make up for 30 and 31. If 30 counts as 1 and 31 as 0, one is
    // missing and either 32 or 33 covers it; with both 30 and 31 ready, nothing more is needed.
    const int missing = 2 - sim_facility_ready(30) - sim_facility_ready(31);
    if (built < missing) {
        return 0;
    }
    int holders = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (available(s) && sim_member_has_distinction(member(s).player_id, 1) &&
            (member(s).flags & (1u << 21)) != 0) {
            ++holders;
        }
    }
    // At least four playable members must have distinction 1 and flag bit 21 together.
    if (holders <= 3 || sim_event_draw(100) > 20) {
        return 0;
    }
    famous(record->type_id, 0);
    return 1;
}

int32_t occasions(const EventTypeMaster* record) {
    // Word 3 must have reached 3. It is zeroed only when the event fires; otherwise it stays until
    // the season tick clears it.
    if (!sim_event_date_is(9, 0, 0) || handlerWord(3) < 3 || sim_event_draw(100) > 20) {
        return 0;
    }
    famous(record->type_id, 0);
    handlerWord(3) = 0;
    return 1;
}

bool inDivisions(int club) {
    const SeasonState& s = sim_state();
    for (int32_t id : s.div1) {
        if (id == club) {
            return true;
        }
    }
    for (int32_t id : s.div2) {
        if (id == club) {
            return true;
        }
    }
    return false;
}

int32_t visitor(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    const MatchResultBlock& r = result();
    // Takes the side that is not the own club as the opponent. The range check below must pass
    // before o is used to fetch a club record.
    const int o = !sim_is_own_club(r.sides[0].clubId) ? r.sides[0].clubId : r.sides[1].clubId;
    if (!sim_is_index(o, 238)) {
        return 0;
    }
    const int side = ownSide();
    // Outcome 2 is a win for side 0 and 3 a win for side 1, so the own club lost when the other
    // side's number came up.
    const bool lost = (r.outcome == 2 && side == 1) || (r.outcome == 3 && side == 0);
    const int c = r.competition;
    // The opponent must be of a strictly higher level class, not in relation state 3, and in
    // neither division list. A defeat or one of the listed competitions also rules the event out.
    // What remains has a 26 in 100 chance, draws 0 to 25.
    if (sim_level_class(sim_club_record(o)->level) <= sim_level_class(squad().club_level) ||
        sim_club_relation_state(o) == 3 || lost || c == 7 || c == 8 || c == 9 || c == 22 ||
        c == 23 || inDivisions(o) || sim_event_draw(100) >= 26) {
        return 0;
    }
    sim_event_post(record->type_id, o);
    sim_club_relation_add(o, 256);
    return 1;
}

}  // namespace

void sim_event_handlers_fill_fame(SimEventHandler* table) {
    table[47] = trackedPlayer;
    table[48] = nationalSquad;
    table[49] = nationalSquad;
    table[50] = manOfTheMatch;
    // Entry 51 is left out on purpose of the loop's range, matching manOfTheMatchTest, which has
    // no case for it. A type added here needs a case there, or its handler will answer 0.
    for (int t = 52; t <= 57; ++t) {
        table[t] = manOfTheMatch;
    }
    table[58] = youngSeason;
    table[112] = star;
    table[113] = starPlayed;
    table[114] = schedule;
    table[115] = schedule;
    table[116] = seniors;
    table[117] = occasions;
    table[118] = visitor;
}
