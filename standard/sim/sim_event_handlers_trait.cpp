// Manager and scout traits acting on the squad and on the personnel operations.
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_zone.h"

namespace {

SquadRecord& squad() {
    return sim_event_own_squad();
}

// Returns a reference, so a write such as the growth curve change in veteranRevived() lands in the
// squad record itself.
SquadMember& member(int slot) {
    return squad().members[slot];
}

bool available(int slot) {
    return sim_member_can_play(squad(), slot);
}

bool managerTrait(int code) {
    return sim_manager_has_trait(sim_manager_master_of(squad().manager), code);
}

bool scoutTrait(int code) {
    return sim_scout_has_trait(sim_scout_master_of(&sim_state().own.scout_staff), code) != 0;
}

// Matches by player id, not by squad slot. The handlers test available(slot) first, so the id
// compared belongs to a member who can play.
bool inSpecialTraining(int slot) {
    for (int i = 0; i < 3; ++i) {
        if (sim_special_training_slot(i).player_id == member(slot).player_id) {
            return true;
        }
    }
    return false;
}

// The call needs an output byte, but only its return value matters here.
bool inZone(int slot) {
    uint8_t near = 0;
    return sim_member_in_zone(&near, sim_manager_master_of(squad().manager), member(slot)) != 0;
}

// A bit mask. The handlers below test 0x38 (bits 3 to 5), 0xbf (bits 0 to 5 and 7) and bit 31.
uint32_t concerns(int slot) {
    return sim_personal(slot).concerns;
}

// {type, word 2 = player id}.
void postWord2(int type, int slot) {
    SimEvent e = sim_event_make(type, 0);
    sim_event_word(e, 2) = member(slot).player_id;
    sim_post_event(e);
}

// Falls back to player id 0 when the pick is not a valid slot, so squad events can still be posted
// without a player.
int pickPlayer() {
    const int s = sim_lineup_order_pick(squad(), 0, false);
    return sim_is_index(s, kSimSquadSlots) ? member(s).player_id : 0;
}

int32_t veteranRevived(const EventTypeMaster* record) {
    if (!sim_event_date_is(5, 0, 0) || !managerTrait(33)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        SquadMember& m = member(s);
        // The draw stands last, so it is made only for members who meet every other condition.
        // Each has 3 chances in 100; with ten such members the event comes about 26 times in 100.
        // Moving the draw forward would change how many draws are used up.
        if (!available(s) || (!inSpecialTraining(s) && !inZone(s)) ||
            sim_member_growth_phase(nullptr, m) != 2 ||
            (m.growth_curve != 0 && m.growth_curve != 1) || sim_event_draw(100) >= 3) {
            continue;
        }
        postWord2(record->type_id, s);
        // Curves 0 and 1 become 4 and 5, which fail the test above, so the same member cannot be
        // picked again while the curve stays there.
        m.growth_curve += 4;
        sim_own_member_add_mood(s, 3, 25);
        return 1;
    }
    return 0;
}

int32_t concernsSettled(const EventTypeMaster* record) {
    if (sim_state().date.month == 0 || !managerTrait(34)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // Goes through the slots in order and stops at the first success, so one call settles at
        // most one member.
        if (!available(s) || (concerns(s) & 0x38u) == 0 || sim_event_draw(100) >= 3) {
            continue;
        }
        postWord2(record->type_id, s);
        sim_own_member_add_mood(s, 3, 9);
        // Clears the same bits that qualified the member, so the event cannot pick him again until
        // one of them returns.
        sim_member_concern_clear(member(s).player_id, 0x38);
        return 1;
    }
    return 0;
}

int32_t squadLifted(const EventTypeMaster* record) {
    // The trait is the sole gate in this handler: there is no date, draw or event flag, so each
    // call with trait 35 present fires.
    if (!managerTrait(35)) {
        return 0;
    }
    sim_event_post(record->type_id, 0);
    sim_club_attention_add(5);
    sim_own_squad_add_mood(3, 4);
    return 1;
}

int32_t mentorsSettle(const EventTypeMaster* record) {
    if (!managerTrait(36)) {
        return 0;
    }
    // Holds player ids because the reset below works by id. A slot adds at most one entry, so the
    // array cannot overflow.
    int32_t worried[kSimSquadSlots];
    int nWorried = 0;
    int nLinked = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!available(s)) {
            continue;
        }
        if ((concerns(s) & 0xbfu) != 0) {
            worried[nWorried++] = member(s).player_id;
        }
        if ((concerns(s) & 0x80000000u) != 0) {
            ++nLinked;
        }
    }
    // Needs one member with bit 31 and three with a concern in 0xbf; a member may count towards
    // both. A single draw decides for the whole squad, unlike the draw per member in the other
    // handlers.
    if (nLinked < 1 || nWorried < 3 || sim_event_draw(100) >= 3) {
        return 0;
    }
    sim_event_post(record->type_id, pickPlayer());
    sim_own_squad_add_mood(3, 9);
    for (int i = 0; i < nWorried; ++i) {
        sim_member_concerns_reset(worried[i], true);
    }
    return 1;
}

int32_t trainingSettles(const EventTypeMaster* record) {
    // Drawn before the traits are known, so a draw is used on every call. Trait 37 passes at 0 to
    // 39 and trait 38 at 0 to 69; with both, the wider range counts.
    const int r = sim_event_draw(100);
    if (!((managerTrait(37) && r < 40) || (managerTrait(38) && r < 70))) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // No further draw is made per member: once the roll above has passed, the lowest slot that
        // qualifies is settled.
        if (!available(s) || !inSpecialTraining(s) || (concerns(s) & 0xbfu) == 0) {
            continue;
        }
        postWord2(record->type_id, s);
        sim_own_member_add_mood(s, 3, 9);
        sim_member_concerns_reset(member(s).player_id, true);
        return 1;
    }
    return 0;
}

int32_t intoTheZone(const EventTypeMaster* record) {
    if (!managerTrait(39)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // Members with flag 0x800000 are passed over before the draw, so they use none.
        if (!available(s) || !inSpecialTraining(s) || (member(s).flags & 0x800000u) != 0 ||
            sim_event_draw(100) >= 3) {
            continue;
        }
        postWord2(record->type_id, s);
        // Ten steps are applied in one go to the chosen member, after the event has been posted.
        for (int k = 0; k < 10; ++k) {
            sim_zone_step(true, s);
        }
        return 1;
    }
    return 0;
}

void squadEvent(int type, int step, int duration) {
    sim_event_post(type, pickPlayer());
    sim_own_squad_add_mood(step, duration);
}

int32_t bigCrowd(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    // Brings the crowd to a scale of 0 to 15 in units of 4096. The test below needs 14 or 15, so
    // 57344 is the smallest crowd that passes, and 57343 gives 13 and fails.
    int crowd = sim_state().own_match_crowd / 4096;
    crowd = crowd < 0 ? 0 : crowd > 15 ? 15 : crowd;
    const int r = sim_event_draw(100);
    if (!((r < 10 && managerTrait(41)) || (r < 20 && managerTrait(42))) || crowd <= 13) {
        return 0;
    }
    squadEvent(record->type_id, 3, 2);
    return 1;
}

// Null when there is no current own match; ownFixtureCompetition() then answers 0. Handlers must
// check this before reading the fixture.
const FixtureRecord* ownFixture() {
    const OwnMatchEntry* entry = sim_own_match_current();
    return entry != nullptr ? entry->fixture : nullptr;
}

int ownFixtureCompetition() {
    const OwnMatchEntry* entry = sim_own_match_current();
    return entry != nullptr ? entry->competition : 0;
}

int32_t strongerOpponent(const EventTypeMaster* record) {
    if (!sim_event_match_day() || ownFixture() == nullptr || !managerTrait(43) ||
        !sim_competition_kind_is_1(ownFixtureCompetition())) {
        return 0;
    }
    const FixtureRecord* f = ownFixture();
    // Picks the opponent's side: 1 when the own club is at home, otherwise 0.
    const int side = !sim_is_own_club(f->home) ? 0 : 1;
    const MatchResultBlock* r = reinterpret_cast<const MatchResultBlock*>(sim_match_result_block());
    const int club = r->sides[side].clubId;
    // The range check protects the club record lookup after it. The opponent's level class must be
    // strictly higher, and the draw comes last, so it is used only for a match that qualifies.
    if (!sim_is_index(club, 238) ||
        sim_level_class(sim_club_record(club)->level) <= sim_level_class(squad().club_level) ||
        sim_event_draw(100) >= 20) {
        return 0;
    }
    squadEvent(record->type_id, 3, 2);
    return 1;
}

int32_t bigCompetition(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    const int r = sim_event_draw(100);
    const int c = ownFixtureCompetition();
    // The kind test runs before the master record is dereferenced, and a missing fixture ends the
    // condition earlier still. The draw above has been used by then in either case.
    if (ownFixture() == nullptr ||
        !((r < 10 && managerTrait(44)) || (r < 20 && managerTrait(45))) ||
        !sim_competition_kind_is_1(c) || sim_competition_master(c)->format != 4) {
        return 0;
    }
    squadEvent(record->type_id, 3, 1);
    return 1;
}

// Scout events: the step seed, not a draw of their own.
struct ScoutRule {
    // limit is inclusive: a residue from 0 up to and including limit passes. bit is what
    // sim_scout_event_set() receives once the event has fired.
    int type, trait, limit;
    uint32_t bit;
};
constexpr ScoutRule kScouts[] = {{133, 3, 20, 4}, {134, 22, 10, 8}, {135, 27, 10, 16}};

// Type 135 falls to the default branch, the very first step (0, 0, 0). Type 134 can come up once a
// month, except in month 0.
bool scoutDate(int type) {
    const SeasonDate& d = sim_state().date;
    switch (type) {
        case 133:
            return sim_event_date_is(1, 1, 1) || sim_event_date_is(6, 2, 1);
        case 134:
            return d.month != 0 && d.week == 3 && d.half == 1;
        default:
            return sim_event_date_is(0, 0, 0);
    }
}

int32_t scout(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const ScoutRule& r : kScouts) {
        if (r.type != type) {
            continue;
        }
        // Takes the low 16 bits of the step seed modulo 100 and uses no draw. A seed of 0x12345
        // leaves 0x2345 = 9029, residue 29, which is over the limit of 20 for type 133, so nothing
        // fires.
        if (!scoutDate(type) || !scoutTrait(r.trait) ||
            static_cast<int>((sim_step_seed() & 0xffffu) % 100u) > r.limit) {
            return 0;
        }
        sim_event_post(type, 0);
        sim_scout_event_set(r.bit);
        return 1;
    }
    return 0;
}

}  // namespace

// Fills entries 123 to 135, so the table needs at least 136. The scout types come from kScouts,
// and a new row there also needs its date in scoutDate().
void sim_event_handlers_fill_traits(SimEventHandler* table) {
    table[123] = veteranRevived;
    table[124] = concernsSettled;
    table[125] = squadLifted;
    table[126] = mentorsSettle;
    table[127] = trainingSettles;
    table[128] = intoTheZone;
    table[129] = bigCrowd;
    table[130] = strongerOpponent;
    table[131] = bigCompetition;
    for (const ScoutRule& r : kScouts) {
        table[r.type] = scout;
    }
}
