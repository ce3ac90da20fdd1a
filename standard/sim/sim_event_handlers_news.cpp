// Squad make-up and news: the leader's influence, a cheerful member refreshing a tired squad,
// players sold or loaned out, the step's notice, tired starters, youth ready for the squad and
// finished constructions.
#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

SquadRecord& squad() {
    return sim_event_own_squad();
}

bool available(int slot) {
    return sim_member_can_play(squad(), slot);
}

// The callers test available(slot) first, so the master record is looked up only for members who
// can play.
bool hasTrait(int slot, int code) {
    return sim_player_has_trait(sim_player_master(squad().members[slot].player_id), code);
}

const uint8_t* scratch() {
    return sim_state().event_state.step_scratch;
}

// The scratch area is plain bytes, so the word is copied out instead of being read through a cast
// pointer, which would depend on alignment. The offset is not checked.
int32_t scratchWord(int offset) {
    int32_t v;
    std::memcpy(&v, scratch() + offset, 4);
    return v;
}

// The first pick of order list 0 when he is an available member with trait 6; else -1.
int leader() {
    const int s = sim_lineup_order_pick(squad(), 0, false);
    // The index test comes first because the pick is used as a slot right after it. Callers must
    // reject -1 before indexing members with the result.
    return sim_is_index(s, kSimSquadSlots) && available(s) && hasTrait(s, 6) ? s : -1;
}

// The leader's id goes in as the event's own argument and the other member's id in word 2; the two
// are not interchangeable.
void postPair(int type, int lead, int slot) {
    SimEvent e = sim_event_make(type, squad().members[lead].player_id);
    sim_event_word(e, 2) = squad().members[slot].player_id;
    sim_post_event(e);
}

// Helps at most one member per call, the first in slot order who passes. Each qualifying member
// needs a draw of 0, 1 or 2.
int32_t leaderLiftsForm(const EventTypeMaster* record) {
    const SeasonDate& d = sim_state().date;
    const int lead = leader();
    if (d.week != 0 || d.half != 0 || lead < 0) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const uint32_t flags = squad().members[s].flags;
        // One of the two flag bits is enough. The draw stands last so that only members who
        // qualify use up a random number; moving it would change the sequence for later draws.
        if (s == lead || !available(s) || (flags & (0x8000000u | 0x40000u)) == 0 ||
            sim_event_draw(100) >= 3) {
            continue;
        }
        postPair(record->type_id, lead, s);
        // Both meters are lowered by 30, whichever of the two flags let the member in.
        sim_member_slump_meter_add(s, -30);
        sim_member_peak_meter_add(s, -30);
        return 1;
    }
    return 0;
}

int32_t leaderSettlesConcerns(const EventTypeMaster* record) {
    const SeasonDate& d = sim_state().date;
    const int lead = leader();
    if (d.week != 0 || d.half != 0 || lead < 0) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // The mask leaves out bit 0x40: concerns of 0x40 alone count as none, while 0x41 leaves 1
        // and qualifies.
        if (s == lead || !available(s) || (sim_personal(s).concerns & 0xbfu) == 0 ||
            sim_event_draw(100) >= 3) {
            continue;
        }
        postPair(record->type_id, lead, s);
        sim_member_concerns_reset(squad().members[s].player_id, true);
        return 1;
    }
    return 0;
}

int32_t cheerfulMember(const EventTypeMaster* record) {
    const SeasonDate& d = sim_state().date;
    if (d.month == 0 || d.week != 3 || d.half != 1) {
        return 0;
    }
    int tired = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (available(s) && squad().members[s].fatigue > 74) {
            ++tired;
        }
    }
    // At least five available members must have a fatigue of 75 or more.
    if (tired <= 4) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // Each available member with trait 7 gets one draw, and a result below 20 succeeds. The
        // return after the first success keeps the squad from being refreshed twice in one call.
        if (!available(s) || !hasTrait(s, 7) || sim_event_draw(100) >= 20) {
            continue;
        }
        SimEvent e = sim_event_make(record->type_id, 0);
        sim_event_word(e, 2) = squad().members[s].player_id;
        sim_post_event(e);
        // The relief goes to every available member, not only the tired ones counted above, and
        // includes the cheerful member himself.
        for (int k = 0; k < kSimSquadSlots; ++k) {
            if (available(k)) {
                sim_member_fatigue_add(squad().members[k], -50);
                sim_member_rest_add(squad().members[k], 50);
            }
        }
        return 1;
    }
    return 0;
}

// The sold (116) or loan (144) list of the step: {player id, club id} x 3.
int32_t leftTheClub(const EventTypeMaster* record) {
    const int base = record->type_id == 147 ? 116 : 144;
    // Entries are 8 bytes apart, so list 116 is read at 116, 124 and 132. Only the player id is
    // used; an invalid one is skipped and the search goes on. The answer is 0 even after posting.
    for (int i = 0; i < 3; ++i) {
        const int id = scratchWord(base + i * 8);
        if (sim_is_valid_player_id(id)) {
            sim_event_post(record->type_id, id);
        }
    }
    return 0;
}

int32_t notice(const EventTypeMaster* record) {
    const int32_t value = scratchWord(172);
    if (value == 0) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 3) = value;
    sim_post_event(e);
    return 1;
}

int32_t tiredStarters(const EventTypeMaster* record) {
    int n = 0;
    for (int p = 0; p < kSimStarters; ++p) {
        // An empty position must be skipped before the member reference is taken.
        if (sim_lineup_starter_empty(squad(), p)) {
            continue;
        }
        const SquadMember& m = sim_lineup_starter_member(squad(), p);
        // Type 150 counts condition class 1, and type 151 counts fatigue above 74. Six such
        // starters are needed, and the answer stays 0 even when the event is posted.
        if (record->type_id == 150 ? sim_member_condition_class(m) == 1 : m.fatigue > 74) {
            ++n;
        }
    }
    if (n > 5) {
        sim_event_post(record->type_id, 0);
    }
    return 0;
}

int32_t youthReady(const EventTypeMaster* record) {
    if (!sim_event_date_is(11, 2, 0)) {
        return 0;
    }
    int32_t ids[15] = {};
    const int n = sim_youth_ready_list(ids);
    // The bound of 15 keeps the loop inside ids should the returned count be larger.
    for (int i = 0; i < n && i < 15; ++i) {
        for (const SquadMember& y : sim_state().own.youth_record.members) {
            // A listed id counts only if it is found in the youth record at age 18. The first hit
            // posts a single event without naming the player.
            if (sim_is_valid_player_id(ids[i]) && y.player_id == ids[i] && y.age == 18) {
                sim_event_post(record->type_id, 0);
                return 1;
            }
        }
    }
    return 0;
}

int32_t constructionsFinished(const EventTypeMaster* record) {
    int32_t posted = 0;
    for (int i = 0; i < 10; ++i) {
        // Ten words from offset 176 to 212; a zero entry is skipped rather than ending the list,
        // so gaps do no harm.
        const int plan = scratchWord(176 + i * 4);
        if (plan != 0) {
            SimEvent e = sim_event_make(record->type_id, 0);
            sim_event_word(e, 2) = plan;
            sim_post_event(e);
            posted = 1;
        }
    }
    return posted;
}

// Attention from the squad's and the candidate list's young players of trait 4.
int32_t youngTrait4(const EventTypeMaster* record) {
    const int type = record->type_id;
    int count = 0;
    int player = 0;
    // The call fills count and player, so it must stay to the left of the tests that read them.
    // Each type stands for one exact count: 136 needs 1, 138 needs 3, 140 needs 5.
    if (sim_event_flag_test(type) != 0 || sim_count_trait4_young(&count, &player) == 0 ||
        count != type - 135 || !sim_is_valid_player_id(player)) {
        return 0;
    }
    SimEvent e = sim_event_make(type, 0);
    sim_event_word(e, 2) = player;
    sim_post_event(e);
    sim_event_flag_set(type);
    sim_club_attention_add(5);
    return 1;
}

}  // namespace

// Both pointers must be valid. count is always written, but player only when a listed player
// qualifies, and then it holds the last one found.
int sim_count_trait4_young(int* count, int* player) {
    int n = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (available(s) && hasTrait(s, 4) && squad().members[s].age <= 30) {
            ++n;
        }
    }
    int listed = 0;
    for (int i = 0; i < 8; ++i) {
        // Entries are 44 bytes long, and byte 16 is held to the same limit of 30 as the squad
        // members' age.
        const uint8_t* entry = sim_state().own.personnel_list + i * 44;
        const int id = sim_personnel_list_player(i);
        if (sim_is_valid_player_id(id) && sim_player_has_trait(sim_player_master(id), 4) &&
            entry[16] <= 30) {
            *player = id;
            ++listed;
        }
    }
    *count = n + listed;
    // Squad members alone are not enough: with three in the squad and none listed, count is 3 but
    // the answer is 0, so youngTrait4() posts nothing.
    return listed > 0 ? 1 : 0;
}

// Types that share a handler are told apart by the type id in the record. The table must reach at
// least index 166.
void sim_event_handlers_fill_news(SimEventHandler* table) {
    for (int t = 136; t <= 140; ++t) {
        table[t] = youngTrait4;
    }
    table[141] = leaderLiftsForm;
    table[142] = leaderSettlesConcerns;
    table[143] = cheerfulMember;
    table[147] = leftTheClub;
    table[148] = leftTheClub;
    table[149] = notice;
    table[150] = tiredStarters;
    table[151] = tiredStarters;
    table[165] = youthReady;
    table[166] = constructionsFinished;
}
