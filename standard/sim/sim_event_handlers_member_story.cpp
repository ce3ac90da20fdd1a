// Member stories of types 330..385: stories 4 to 9 and 11 to 16 about one own member or a pair.
// Word 4 of a story holds its subject, word 5 its partner; events carry the subject in word 2.
#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// Runs the monthly and match-day steps of the member stories. A handler gets its event type's
// record, tests one step of one story and returns 1 after posting an event, or 0 when nothing was
// posted. Opening handlers search the squad, or for story 7 other clubs' rosters, and store the
// chosen ids through begin; later handlers read them back with subject and partner, so the story
// record is the only link between steps. Simple steps are rows of kRows run by step_row, the rest
// have their own functions, and sim_event_handlers_fill_member_stories puts both kinds into the
// handler table by type number.
SquadRecord& squad() {
    return sim_event_own_squad();
}

SquadMember& member(int slot) {
    return squad().members[slot];
}

SimStoryRecord& story(int k) {
    return *sim_story_record(k);
}

int subject(int k) {
    return story(k).data[1];
}

int partner(int k) {
    return story(k).data[2];
}

bool done(int k, int n) {
    return sim_story_step_done(k, n);
}

// The gate of the follow-up steps: step n must be done and step m still open. Callers then pass m
// to sim_story_advance or sim_story_finish, so the step tested as open is the one being completed.
bool after(int k, int n, int m) {
    return done(k, n) && !done(k, m);
}

bool bit(int slot, int n) {
    return sim_member_event_bit(slot, n) != 0;
}

bool distinction(int player, uint32_t mask) {
    return sim_member_has_distinction(player, mask);
}

bool available(int slot) {
    return sim_member_can_play(squad(), slot);
}

// The match-day test stands first, so the match competition is only looked up on a match day.
bool match_in_kind1() {
    return sim_event_match_day() && sim_competition_kind_is_1(sim_event_match_competition());
}

// Member flags 18 (a peak runs) and 27 (a slump runs).
bool calm(int slot) {
    // Either flag alone is enough to fail: shifts bind tighter than the bar, so the mask is both
    // flags joined.
    return (member(slot).flags & (1u << 18 | 1u << 27)) == 0;
}

// Opens story k at step 1. The ids are written after sim_story_begin, so nothing that call does to
// the record can overwrite them. Stories about one member pass 0 as partner.
void begin(int k, int subject_id, int partner_id) {
    sim_story_begin(k, 1);
    story(k).data[1] = subject_id;
    story(k).data[2] = partner_id;
}

// {type, word 2 = subject, word 3 = partner}.
SimEvent make(const EventTypeMaster* record, int subject_id, int partner_id) {
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = subject_id;
    sim_event_word(e, 3) = partner_id;
    return e;
}

void mark(int slot) {
    member(slot).flags |= 1u << 30;
}

// Peak on: only while no peak runs.
void peak_on(int slot, int meter) {
    // A running peak keeps its meter; the call then changes nothing and reports nothing. A caller
    // that needs a fresh peak must test flag 18 itself, as national_peak does.
    if ((member(slot).flags & 1u << 18) != 0) {
        return;
    }
    sim_personal(slot).peak_meter = static_cast<uint8_t>(meter);
    member(slot).flags |= 1u << 18;
    sim_personal(slot).season_marks |= 4u;
}

const SeasonHistoryEntry& history_entry(const SeasonHistoryRecord* h, int slot) {
    return h->entries[slot];
}

const SeasonHistoryRecord* current_history() {
    return reinterpret_cast<const SeasonHistoryRecord*>(sim_current_history_record());
}

// Byte b (4..23) of a history entry.
int entry_byte(const SeasonHistoryEntry& e, int b) {
    // counts starts at byte 4 of the entry, so byte 13 is counts[9] and byte 14 is counts[10]. A b
    // below 4 would index before the array.
    return e.counts[b - 4];
}

float ratio(int num, int den) {
    // Both sides are converted before dividing, since an integer division would turn 7 of 10 into
    // 0. The single precision result of 7 / 10 equals 0.7f, so a share exactly on the threshold
    // passes a >= test.
    return static_cast<float>(num) / static_cast<float>(den);
}

// The rows of the plain step handlers.
using Condition = bool (*)(int k, int s, int p);

// One row describes one step completely; step_row reads it and holds no knowledge of single types.
// Row 360, for example, needs step 3 of story 11 done and step 4 open, both players in the squad,
// 1 to 12 months since the last step and event bit 74 on the subject.
struct StepRow {
    int type;
    int story;
    int after;
    // Also the number handed to sim_story_advance or sim_story_finish when the row fires.
    int before;  // the gate's "not"
    // Decides whether the partner's slot is looked up at all. Without it the condition receives -1
    // as p.
    bool partner_in_squad;
    bool partner_in_event;
    bool w1_at_least_1;  // tested before the expiry
    // 1 compares months_since_step with the limit, 2 compares months_running.
    int expiry_word;     // 0 none, 1 or 2
    // Last month still allowed: a limit of 12 lets month 12 through and aborts the story at 13.
    int limit;
    // Tested after the gate, the slots and the expiry, so s is a usable slot here, and p is too
    // when partner_in_squad is set.
    Condition condition;
    int experience;
    bool last;  // mark and finish, else advance
};

bool has_distinction1(int k, int, int) {
    return distinction(subject(k), 1);
}
bool has_distinction126(int k, int, int) {
    return distinction(subject(k), 126);
}
bool decisive_or_marked(int, int s, int) {
    return bit(s, 74) || (sim_personal(s).match_marks & 2u) != 0;
}
bool no_peak(int, int s, int) {
    return (member(s).flags & 1u << 18) == 0;
}
// A window of two months. Its row has limit 13, so the story waits through months 0 to 11, can
// fire in 12 or 13 and is aborted from 14 on.
bool year_on(int k, int, int) {
    return story(k).months_since_step == 12 || story(k).months_since_step == 13;
}
bool league_player(int, int s, int) {
    return match_in_kind1() && bit(s, 21) && bit(s, 24);
}
// A template, because the table stores plain function pointers and the bit number has to be part
// of the function itself.
template <int N>
bool has_bit(int, int s, int) {
    return bit(s, N);
}
// Uses p as a slot without a test, so it fits only rows with partner_in_squad set.
bool partner_played(int, int, int p) {
    return bit(p, 0);
}
// Looks for a notice of a kind 1 competition in which the club took part and came first. Null
// notices are skipped, and with no notices the answer is false.
bool title_won(int, int, int) {
    for (int i = 0; i < sim_competition_end_notice_count(); ++i) {
        const CompetitionEndNotice* n = sim_competition_end_notice(i);
        if (n != nullptr && sim_competition_kind_is_1(n->competition) && n->took_part != 0 &&
            n->place == 1) {
            return true;
        }
    }
    return false;
}
bool top_five_in_league(int, int, int) {
    // Outside this date the step simply waits; the final table is not read.
    if (!sim_event_date_is(4, 3, 0)) {
        return false;
    }
    const LeagueTable* t = sim_final_league_table(1);
    for (int r = 0; r < 5; ++r) {
        if (t->rows[r].club == kSimOwnClubAlias) {
            return true;
        }
    }
    return false;
}
bool scored_again(int k, int s, int) {
    // Month 12 still counts and month 13 does not. A late call only returns false, it does not
    // abort the story.
    return story(k).months_since_step < 13 && bit(s, 0);
}

// clang-format off
const StepRow kRows[] = {
    {331, 4, 3, 4, false, false, false, 1, 12, has_distinction1, 0, false},
    {332, 4, 4, 5, false, false, true, 1, 12, decisive_or_marked, 2184, true},
    {336, 5, 3, 4, false, true, false, 1, 12, has_distinction1, 2184, true},
    {338, 6, 1, 2, false, false, false, 1, 3, no_peak, 0, false},
    {339, 6, 2, 3, false, false, false, 1, 13, year_on, 2184, true},
    {344, 7, 4, 5, false, false, false, 1, 36, has_distinction126, 0, true},
    {351, 9, 1, 2, false, false, false, 1, 24, top_five_in_league, 0, false},
    {353, 9, 3, 4, false, false, false, 2, 24, title_won, 2184, true},
    {358, 11, 1, 2, true, true, false, 1, 6, league_player, 873, false},
    {359, 11, 2, 3, true, true, false, 1, 24, has_bit<0>, 873, false},
    {360, 11, 3, 4, true, true, true, 1, 12, has_bit<74>, 873, true},
    {362, 12, 1, 2, true, true, false, 1, 12, has_bit<95>, 873, false},
    {363, 12, 2, 3, true, true, false, 1, 12, partner_played, 0, false},
    {364, 12, 3, 4, true, true, false, 1, 12, has_bit<37>, 1310, true},
    {366, 13, 1, 2, true, true, false, 1, 12, has_bit<0>, 873, false},
    {367, 13, 2, 3, true, true, false, 1, 12, has_bit<74>, 873, false},
    {368, 13, 3, 4, true, true, false, 1, 48, has_bit<77>, 873, true},
    {370, 14, 1, 2, false, false, false, 1, 12, has_bit<95>, 873, false},
    {371, 14, 2, 3, false, false, false, 1, 6, league_player, 873, false},
    {372, 14, 3, 4, false, false, true, 1, 12, has_bit<0>, 873, false},
    {373, 14, 4, 5, false, false, false, 1, 48, has_bit<77>, 873, true},
    {383, 16, 2, 3, false, false, false, 1, 36, has_bit<77>, 2184, true},
    {385, 16, 4, 5, false, false, false, 1, 30, has_bit<35>, 2184, true},
};
// clang-format on

const StepRow* row_of(int type) {
    // Types are unique in kRows, so the first hit is the only one.
    for (const StepRow& r : kRows) {
        if (r.type == type) {
            return &r;
        }
    }
    return nullptr;
}

// Shared handler of all types in kRows. The order of the tests matters: a missing player or a
// failed condition leaves the story waiting, while a passed limit aborts it.
int32_t step_row(const EventTypeMaster* record) {
    const StepRow* r = row_of(record->type_id);
    if (r == nullptr) {
        return 0;
    }
    const int k = r->story;
    if (!after(k, r->after, r->before)) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(k));
    const int p = r->partner_in_squad ? sim_event_available_slot(partner(k)) : -1;
    // Returns before the expiry test, so a story whose player is unavailable is not aborted here,
    // however old it is. The limit takes effect once he is available again.
    if (s < 0 || (r->partner_in_squad && p < 0)) {
        return 0;
    }
    // Holds the step back in the month of the previous step, so two steps cannot follow each other
    // within month 0.
    if (r->w1_at_least_1 && story(k).months_since_step < 1) {
        return 0;
    }
    const int w = r->expiry_word == 1 ? story(k).months_since_step : story(k).months_running;
    if (r->expiry_word != 0 && w > r->limit) {
        sim_story_abort(k);
        return 0;
    }
    if (!r->condition(k, s, p)) {
        return 0;
    }
    // The event names the partner only where the row asks for it; a row may need him in the squad
    // and in the event independently.
    SimEvent e = make(record, subject(k), r->partner_in_event ? partner(k) : 0);
    // The packed experience goes into the event itself, so it has to be added before the event is
    // posted.
    if (r->experience != 0) {
        sim_event_add_experience_packed(e, s, r->experience);
    }
    if (r->last) {
        mark(s);
    }
    sim_post_event(e);
    // Both calls take the step the gate found open. The last step closes the story, any other
    // keeps it running for the next row or handler.
    if (r->last) {
        sim_story_finish(k, r->before);
    } else {
        sim_story_advance(k, r->before);
    }
    return 1;
}

// Story 4, step 3: the player plays a match of match state 2.
int32_t system_fits(const EventTypeMaster* record) {
    if (!after(4, 2, 3)) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(4));
    if (s < 0) {
        return 0;
    }
    // There is no second chance here: the first call that finds the player available without bit
    // 24 ends the story.
    if (!bit(s, 24)) {
        sim_story_abort(4);
        return 0;
    }
    sim_post_event(make(record, subject(4), 0));
    sim_own_member_add_mood(s, 3, 4);
    sim_story_advance(4, 3);
    return 1;
}

// Story 5 (pairs of near age): the younger one who scored against the one who kept his place.
int32_t rivals_in_squad(const EventTypeMaster* record) {
    if (done(5, 1)) {
        return 0;
    }
    // The outer loop looks for the scorer, younger than 24, the inner one for his rival. The first
    // fitting pair in slot order wins and ends the search.
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (!available(i) || member(i).age >= 24 || !bit(i, 0) || !calm(i)) {
            continue;
        }
        for (int j = 0; j < kSimSquadSlots; ++j) {
            // Only gaps of -1, 0 and 1 pass. For a scorer of 22, rivals of 21 to 23 fit and one of
            // 24 gives -2 and is skipped.
            const int gap = member(i).age - member(j).age;
            if (j == i || !available(j) || gap >= 2 || gap <= -2 ||
                sim_own_member_stats(j)[6] <= 1 || distinction(member(j).player_id, 1) ||
                !calm(j)) {
                continue;
            }
            // The rival from the inner loop becomes the subject and the scorer his partner, so the
            // later steps of story 5 follow the rival's concern and mood.
            begin(5, member(j).player_id, member(i).player_id);
            sim_post_event(make(record, member(j).player_id, member(i).player_id));
            return 1;
        }
    }
    return 0;
}

int32_t rival_concern(const EventTypeMaster* record) {
    if (!after(5, 1, 2)) {
        return 0;
    }
    const int w1 = story(5).months_since_step;
    // Outside months 3 to 36 the handler does nothing, and it does not abort the story either.
    if (w1 < 3 || w1 > 36) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(5));
    // Losing availability or gaining distinction 1 ends the story at this step, unlike in
    // rival_settles, where both only make it wait.
    if (s < 0 || distinction(subject(5), 1)) {
        sim_story_abort(5);
        return 0;
    }
    // A reference, because the concern bits and the promise set further down must reach the
    // member's own record.
    PersonalRecord& pr = sim_personal(s);
    // Waits while bit 0 or bit 31 is set, so a concern already open is not overwritten.
    if ((pr.concerns & (0x80000000u | 0x1u)) != 0) {
        return 0;
    }
    SimEvent e = make(record, subject(5), partner(5));
    sim_event_word(e, 6) = sim_squad_top_member();
    sim_post_event(e);
    sim_story_advance(5, 2);
    // Bit 0 set here is the one rival_settles waits to see cleared before story 5 can go on.
    pr.concerns |= 0x1u | 0x40000000u | 0x200u;
    pr.promise.player_id = partner(5);
    sim_own_member_add_mood(s, 2, 8);
    return 1;
}

int32_t rival_settles(const EventTypeMaster* record) {
    if (!after(5, 2, 3)) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(5));
    if (s < 0 || story(5).months_since_step < 1) {
        return 0;
    }
    // Leaves months 1 to 5 for the concern to be cleared; from month 6 the story is aborted.
    if (story(5).months_since_step > 5) {
        sim_story_abort(5);
        return 0;
    }
    if (distinction(subject(5), 1) || !calm(s) || (sim_personal(s).concerns & 0x1u) != 0) {
        return 0;
    }
    SimEvent e = make(record, subject(5), partner(5));
    sim_event_word(e, 6) = sim_squad_top_member();
    sim_post_event(e);
    sim_story_advance(5, 3);
    sim_own_member_add_mood(s, 3, 25);
    return 1;
}

// Story 6: a peak after national matches.
int32_t national_peak(const EventTypeMaster* record) {
    if (done(6, 1)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // Flag 18 is tested here because peak_on would silently keep a running peak, and the story
        // would then start without the meter of 50. One of the bits 64 to 67 is enough.
        if (!available(s) || member(s).age > 30 || (member(s).flags & 1u << 18) != 0 ||
            !(bit(s, 64) || bit(s, 65) || bit(s, 66) || bit(s, 67))) {
            continue;
        }
        begin(6, member(s).player_id, 0);
        peak_on(s, 50);
        sim_post_event(make(record, member(s).player_id, 0));
        return 1;
    }
    return 0;
}

// Story 7: a young player of a friendly club joins the own squad and grows.
int32_t friendly_club_talent(const EventTypeMaster* record) {
    if (done(7, 1) || !sim_event_date_is(6, 0, 0)) {
        return 0;
    }
    int found_player = 0;
    int found_club = 0;
    const int own = squad().club_id;
    // With 227 to 237 excluded below, the clubs really searched are 1 to 226. The found_club test
    // ends this loop after the inner break has left the roster.
    for (int c = 1; c <= 237 && found_club == 0; ++c) {
        if (c == own || c == kSimOwnClubAlias || (c >= 227 && c <= 237) ||
            sim_club_relation_state(c) != 3) {
            continue;
        }
        const ClubRoster& roster = sim_state().rosters[c];
        for (const RosterEntry& entry : roster.entries) {
            const int id = entry.player_id;
            if (!sim_is_valid_player_id(id)) {
                continue;
            }
            // Drawn for every valid id before age and grade are looked at. Moving it behind those
            // tests would change how many draws a search takes. Values 0 to 3 pass, 4 in 100.
            const int draw = sim_event_draw(100);
            const PlayerMaster* pm = sim_player_master(id);
            if (pm != nullptr && entry.age >= 21 && entry.age <= 23 && pm->exp_grade > 4 &&
                draw < 4) {
                found_player = id;
                found_club = c;
                break;
            }
        }
    }
    // The draw stands first, so it is taken even when nobody was found. Values 0 to 30 let the
    // story start.
    if (sim_event_draw(100) >= 31 || found_club == 0 || !sim_is_valid_player_id(found_player)) {
        return 0;
    }
    begin(7, found_player, 0);
    SimEvent e = make(record, found_player, 0);
    // The player's club travels in the event only; the story record keeps just his id.
    sim_event_word(e, 8) = found_club;
    sim_post_event(e);
    return 1;
}

int32_t talent_joins(const EventTypeMaster* record) {
    if (!after(7, 1, 2)) {
        return 0;
    }
    if (story(7).months_since_step > 24 || !sim_is_valid_player_id(subject(7))) {
        sim_story_abort(7);
        return 0;
    }
    // Asks only whether he is in the squad, not whether he is available. Until he arrives the
    // story waits, for up to 24 months.
    const int s = sim_event_slot_of(subject(7));
    if (s < 0) {
        return 0;
    }
    // If a peak already runs, its meter stays as it is and the step still advances.
    peak_on(s, 100);
    sim_post_event(make(record, subject(7), 0));
    sim_story_advance(7, 2);
    return 1;
}

int32_t talent_peak_fades(const EventTypeMaster* record) {
    if (!after(7, 2, 3)) {
        return 0;
    }
    if (story(7).months_since_step > 3) {
        sim_story_abort(7);
        return 0;
    }
    const int s = sim_event_available_slot(subject(7));
    // The meter starts at 100 in talent_joins unless a peak was already running. The step waits
    // until it has dropped to 33 or less.
    if (s < 0 || sim_personal(s).peak_meter >= 34) {
        return 0;
    }
    sim_post_event(make(record, subject(7), 0));
    sim_story_advance(7, 3);
    return 1;
}

int32_t talent_settles(const EventTypeMaster* record) {
    if (!after(7, 3, 4) || story(7).months_since_step < 1) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(7));
    if (s < 0) {
        return 0;
    }
    if (story(7).months_running > 5) {
        sim_story_abort(7);
        return 0;
    }
    // The step before this one reacts to a low meter, this one to the end of the peak itself.
    if ((member(s).flags & 1u << 18) != 0) {
        return 0;
    }
    sim_post_event(make(record, subject(7), 0));
    sim_story_advance(7, 4);
    return 1;
}

// Story 8: a young national call-up.
int32_t young_callup(const EventTypeMaster* record) {
    const int season = sim_state().date.year_index;
    // Runs in month 1 of season 0 and of odd seasons: 0, 1, 3 and 5 pass, 2 and 4 do not.
    if (done(8, 1) || sim_state().date.month != 1 || (season != 0 && season % 2 == 0)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // Tests only for an empty slot, so a member who cannot play at the moment can still open
        // this story.
        if (sim_squad_slot_empty(squad(), s) || member(s).age >= 26 ||
            (member(s).flags & 1u << 26) != 0 || !(bit(s, 40) || bit(s, 41))) {
            continue;
        }
        begin(8, member(s).player_id, 0);
        sim_post_event(make(record, member(s).player_id, 0));
        return 1;
    }
    return 0;
}

int32_t callup_kept(const EventTypeMaster* record) {
    if (!after(8, 1, 2)) {
        return 0;
    }
    // Allowed only in the month of step 1. A call that comes when months_since_step is 1 aborts
    // the story.
    if (sim_event_available_slot(subject(8)) < 0 || story(8).months_since_step != 0 ||
        sim_in_dropped_list(subject(8))) {
        sim_story_abort(8);
        return 0;
    }
    sim_post_event(make(record, subject(8), 0));
    sim_story_advance(8, 2);
    return 1;
}

int32_t callup_listed(const EventTypeMaster* record) {
    if (!after(8, 2, 3)) {
        return 0;
    }
    // Being in the squad is enough here, but he must also be in the national lists. Any failed
    // condition aborts, so this step does not wait.
    if (sim_event_slot_of(subject(8)) < 0 || story(8).months_since_step >= 7 ||
        !sim_in_national_lists(subject(8))) {
        sim_story_abort(8);
        return 0;
    }
    sim_post_event(make(record, subject(8), 0));
    sim_story_advance(8, 3);
    return 1;
}

// Types 348 and 349 both end story 8; the handler of 348 posts either.
int32_t callup_ends(const EventTypeMaster* record) {
    if (!done(8, 3) || (done(8, 4) && done(8, 5))) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(8));
    if (s < 0 || story(8).months_since_step >= 25 || !sim_in_national_lists(subject(8))) {
        sim_story_abort(8);
        return 0;
    }
    // Bit 75 picks the ending: with it the member gains experience and the mark and step 4 is
    // finished, without it only an event is posted and step 5 is finished.
    if (bit(s, 75)) {
        SimEvent e = make(record, subject(8), 0);
        sim_event_add_experience_packed(e, s, 873);
        mark(s);
        sim_post_event(e);
        sim_story_finish(8, 4);
    } else {
        // Built from the number and not with make, because record belongs to type 348.
        SimEvent e = sim_event_make(349, 0);
        sim_event_word(e, 2) = subject(8);
        sim_post_event(e);
        sim_story_finish(8, 5);
    }
    return 1;
}

// Story 9: a young distinguished player in a title race.
int32_t title_race_talent(const EventTypeMaster* record) {
    if (done(9, 1) || sim_game_flag_test(5)) {
        return 0;
    }
    const int place = sim_history_place(0, 1);
    if (place < 1 || place > 3) {
        return 0;
    }
    bool last_four = false;
    // One competition is enough; after the first hit the remaining lookups are skipped by the
    // short circuit.
    for (const int c : {4, 5, 11, 12}) {
        last_four =
            last_four || sim_knockout_in_last_four(sim_final_knockout_places(c),
                                                   sim_competition_club_count(c), kSimOwnClubAlias);
    }
    if (!last_four) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (available(s) && member(s).age < 26 && distinction(member(s).player_id, 1)) {
            begin(9, member(s).player_id, 0);
            sim_post_event(make(record, member(s).player_id, 0));
            return 1;
        }
    }
    return 0;
}

int32_t title_decider(const EventTypeMaster* record) {
    if (!after(9, 2, 3)) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(9));
    if (s < 0) {
        return 0;
    }
    // Measured from months_running with the same limit of 24 as the title row after it, so both
    // steps share one time budget.
    if (story(9).months_running > 24) {
        sim_story_abort(9);
        return 0;
    }
    const int c = sim_event_match_competition();
    if (sim_game_flag_test(5) || !match_in_kind1() ||
        !sim_is_last_match_day(c, sim_event_fixture())) {
        return 0;
    }
    // In competitions 1 and 2 the title must be within reach but not yet secured. Competitions 4,
    // 5 and 11 need only the last match day, and all others are turned away.
    if (c == 1 || c == 2) {
        const LeagueBlock* b = sim_league_block(c);
        if (!sim_league_title_possible(b, kSimOwnClubAlias) ||
            sim_league_title_secured(b, kSimOwnClubAlias)) {
            return 0;
        }
    } else if (c != 4 && c != 5 && c != 11) {
        return 0;
    }
    sim_post_event(make(record, subject(9), 0));
    sim_own_member_add_mood(s, 3, 1);
    sim_story_advance(9, 3);
    return 1;
}

// Story 11: a young player learning from a foreign veteran of his position.
int32_t veteran_mentor(const EventTypeMaster* record) {
    if (done(11, 1) || !sim_event_date_is(2, 0, 0)) {
        return 0;
    }
    for (int i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& vi = member(i);
        // A veteran here is at least 30, not domestic for the club and of grade 8 or higher.
        if (!available(i) || vi.age < 30 || sim_player_is_domestic(vi.player_id, squad().club_id) ||
            vi.exp_grade <= 7) {
            continue;
        }
        for (int j = 0; j < kSimSquadSlots; ++j) {
            const SquadMember& yj = member(j);
            uint16_t matches = 0;
            // Copied bytewise, so the 16-bit value is read without relying on its alignment.
            std::memcpy(&matches, sim_own_member_stats(j) + 8, sizeof matches);
            if (j == i || !available(j) || yj.natural_position != vi.natural_position ||
                distinction(yj.player_id, 1) || yj.age >= 22 || matches >= 10 ||
                yj.exp_grade <= 5) {
                continue;
            }
            // The young player is the subject and the veteran the partner, so the bits tested by
            // the later rows of story 11 are the young player's.
            begin(11, yj.player_id, vi.player_id);
            sim_post_event(make(record, yj.player_id, vi.player_id));
            return 1;
        }
    }
    return 0;
}

// Story 12: a young match winner and the distinguished senior of his position.
int32_t young_match_winner(const EventTypeMaster* record) {
    if (done(12, 1) || !match_in_kind1()) {
        return 0;
    }
    for (int i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& yi = member(i);
        if (!available(i) || !bit(i, 74) || yi.age >= 22 || distinction(yi.player_id, 1)) {
            continue;
        }
        for (int j = 0; j < kSimSquadSlots; ++j) {
            const SquadMember& sj = member(j);
            // The senior is 25 or older, has distinction 1 and fails the test with mask 126.
            if (j == i || !available(j) || sj.age <= 24 ||
                sj.natural_position != yi.natural_position || distinction(sj.player_id, 126) ||
                !distinction(sj.player_id, 1)) {
                continue;
            }
            // The other way round from story 11: the senior is the subject. Of the later rows only
            // 363 looks at the young player, through partner_played.
            begin(12, sj.player_id, yi.player_id);
            sim_post_event(make(record, sj.player_id, yi.player_id));
            return 1;
        }
    }
    return 0;
}

// Story 14: one draw for every available slot looked at.
int32_t late_bloomer(const EventTypeMaster* record) {
    if (done(14, 1)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!available(s)) {
            continue;
        }
        // The draw comes before the bit and the distinction, so it is used up whether or not the
        // member qualifies. 19 passes, 20 does not.
        if (sim_event_draw(100) < 20 && bit(s, 78) && !distinction(member(s).player_id, 1)) {
            begin(14, member(s).player_id, 0);
            sim_post_event(make(record, member(s).player_id, 0));
            return 1;
        }
    }
    return 0;
}

// Story 15: a national starter through the season's competitions.
bool listed_starter(int player) {
    int32_t ids[11] = {};
    const int n = sim_national_starters_in_squad(ids);
    for (int i = 0; i < n; ++i) {
        if (ids[i] == player) {
            return true;
        }
    }
    return false;
}

int32_t national_starter(const EventTypeMaster* record) {
    if (done(15, 1) || !sim_event_date_is(2, 0, 0) ||
        !(sim_season_flag_test(0x80000u, 1) || sim_own_club_in_lower_league())) {
        return 0;
    }
    int32_t ids[11] = {};
    const int n = sim_national_starters_in_squad(ids);
    int32_t kept[11] = {};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        // kept takes no more than the n listed ids, so it has room for all of them.
        if (distinction(ids[i], 126)) {
            kept[count++] = ids[i];
        }
    }
    // Must precede the draw, which needs at least one candidate to index into kept.
    if (count == 0) {
        return 0;
    }
    const int player = kept[sim_event_draw(count)];
    begin(15, player, 0);
    sim_post_event(make(record, player, 0));
    return 1;
}

// Matches played by the subject in a competition over the given count (single precision).
bool played_share(int competition, int count, float at_least) {
    const PlayerCompetitionRecord* r =
        sim_player_competition_record_of(competition, kSimOwnClubAlias, subject(15));
    // No record or no matches counts as a missed share, whatever the threshold.
    if (r == nullptr || r->matches == 0) {
        return false;
    }
    return ratio(r->matches, count) >= at_least;
}

bool ended_with_own_club(int competition) {
    return sim_event_competition_ended_with_own_club(competition);
}

// The steps of story 15 form branches, not a line: 1 leads to 2, 3 and 5, 2 leads to 4, and 4
// leads to 6. The closing step 7 needs 3 or 5. The calling handler must have checked the gate
// already.
int32_t starter_step(const EventTypeMaster* record, int step) {
    sim_post_event(make(record, subject(15), 0));
    sim_story_advance(15, step);
    return 1;
}

int32_t starter_league(const EventTypeMaster* record) {
    if (!after(15, 1, 2) || !sim_event_date_is(5, 3, 0) ||
        sim_event_available_slot(subject(15)) < 0) {
        return 0;
    }
    const int d = sim_own_club_division();
    // With 34 match days, 28 matches pass (0.82) and 27 do not (0.79).
    if (!played_share(d, sim_league_block(d)->match_days, 0.8f)) {
        return 0;
    }
    return starter_step(record, 2);
}

int32_t starter_cup(const EventTypeMaster* record) {
    // The share is measured against the knockout block's round: with round 6, 5 matches pass
    // (0.83) and 4 do not (0.67).
    if (!after(15, 1, 3) || sim_event_available_slot(subject(15)) < 0 || !ended_with_own_club(11) ||
        !played_share(11, sim_knockout_block(11)->round, 0.7f)) {
        return 0;
    }
    return starter_step(record, 3);
}

int32_t starter_national(const EventTypeMaster* record) {
    if (!after(15, 2, 4) || !sim_event_date_is(7, 0, 0) ||
        sim_event_available_slot(subject(15)) < 0) {
        return 0;
    }
    const int season = sim_state().date.year_index;
    // Odd seasons pass by themselves, since they leave 1 or 3 when divided by 4; even ones need
    // the national team to be qualified. The player must also still be among the listed starters.
    if (!(season % 4 == 1 || season % 4 == 3 || sim_national_team().qualified != 0) ||
        !listed_starter(subject(15))) {
        return 0;
    }
    return starter_step(record, 4);
}

int32_t starter_regional(const EventTypeMaster* record) {
    if (!after(15, 1, 5) || sim_event_available_slot(subject(15)) < 0) {
        return 0;
    }
    if (!ended_with_own_club(7) && !ended_with_own_club(8) && !ended_with_own_club(9)) {
        return 0;
    }
    const int lower = sim_own_club_lower_league();
    // The share comes from the lower league, not from competition 7, 8 or 9 whose end opened this
    // step.
    if (!played_share(lower, sim_league_block(lower)->match_days, 0.7f)) {
        return 0;
    }
    return starter_step(record, 5);
}

int32_t starter_champion(const EventTypeMaster* record) {
    if (!after(15, 4, 6) || sim_event_available_slot(subject(15)) < 0 || !ended_with_own_club(1) ||
        !played_share(1, sim_league_block(1)->match_days, 0.7f)) {
        return 0;
    }
    return starter_step(record, 6);
}

int32_t starter_season_ends(const EventTypeMaster* record) {
    if (!sim_event_date_is(11, 3, 1)) {
        return 0;
    }
    // Steps 2, 4 and 6 do not count towards the ending; the cup or the regional step must have
    // been reached.
    if (!done(15, 7) && (done(15, 3) || done(15, 5))) {
        const int s = sim_event_available_slot(subject(15));
        if (s >= 0) {
            const SeasonHistoryEntry& e = history_entry(current_history(), s);
            if (entry_byte(e, 14) != 0 && ratio(entry_byte(e, 13), entry_byte(e, 14)) >= 0.7f) {
                SimEvent ev = make(record, subject(15), 0);
                sim_event_add_experience_packed(ev, s, 2184);
                mark(s);
                sim_post_event(ev);
                sim_story_finish(15, 7);
                return 1;
            }
        }
    }
    // On this date the story does not stay open: what was not finished above is aborted, also when
    // the player is unavailable or his share is too low.
    sim_story_abort(15);
    return 0;
}

// Story 16: a regular of last season.
bool last_season_regular(const SeasonHistoryEntry& e) {
    const int b13 = entry_byte(e, 13);
    // The zero test comes first and protects both divisions. With byte 13 at 30, byte 14 must be
    // at least 24, byte 15 at most 15 and byte 8 at least 60.
    return b13 != 0 && ratio(entry_byte(e, 14), b13) >= 0.8f &&
           1.0f - ratio(entry_byte(e, 15), b13) >= 0.5f && entry_byte(e, 8) >= 60;
}

int32_t regular(const EventTypeMaster* record) {
    if (done(16, 1) || !sim_event_date_is(2, 0, 0)) {
        return 0;
    }
    const SeasonHistoryRecord* last = sim_history_record_ago(1);
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = member(s);
        if (!available(s) || sim_is_edit_player_id(m.player_id) || distinction(m.player_id, 1)) {
            continue;
        }
        // Entries are matched by player id, so a member is found whichever position his entry has
        // in last season's record.
        for (const SeasonHistoryEntry& e : last->entries) {
            if (e.player_id == m.player_id && last_season_regular(e)) {
                begin(16, m.player_id, 0);
                sim_post_event(make(record, m.player_id, 0));
                return 1;
            }
        }
    }
    return 0;
}

int32_t regular_scores(const EventTypeMaster* record) {
    // Steps 2 and 4 exclude each other: this handler stops once 4 is done, and regular_again stops
    // once 2 is done. Row 383 then closes the first branch and row 385 the second.
    if (!after(16, 1, 2) || done(16, 4)) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(16));
    if (s < 0 || !scored_again(16, s, -1)) {
        return 0;
    }
    SimEvent e = make(record, subject(16), 0);
    sim_event_add_experience_packed(e, s, 2184);
    sim_post_event(e);
    sim_story_advance(16, 2);
    return 1;
}

int32_t regular_again(const EventTypeMaster* record) {
    if (!after(16, 1, 4) || done(16, 2)) {
        return 0;
    }
    // Both tests only wait. The checks below may abort, so they must not run before a full year
    // has passed.
    if (!sim_event_date_is(2, 0, 0) || story(16).months_since_step < 12) {
        return 0;
    }
    const int s = sim_event_available_slot(subject(16));
    if (s < 0 || !last_season_regular(history_entry(sim_history_record_ago(1), s)) ||
        distinction(subject(16), 1)) {
        sim_story_abort(16);
        return 0;
    }
    sim_post_event(make(record, subject(16), 0));
    sim_story_advance(16, 4);
    return 1;
}

}  // namespace

// The table must reach at least index 385. The row types and the numbers set below do not overlap,
// so the order of the assignments does not matter. 349 gets no handler here, as callup_ends posts
// it.
void sim_event_handlers_fill_member_stories(SimEventHandler* table) {
    for (const StepRow& r : kRows) {
        table[r.type] = step_row;
    }
    table[330] = system_fits;
    table[333] = rivals_in_squad;
    table[334] = rival_concern;
    table[335] = rival_settles;
    table[337] = national_peak;
    table[340] = friendly_club_talent;
    table[341] = talent_joins;
    table[342] = talent_peak_fades;
    table[343] = talent_settles;
    table[345] = young_callup;
    table[346] = callup_kept;
    table[347] = callup_listed;
    table[348] = callup_ends;
    table[350] = title_race_talent;
    table[352] = title_decider;
    table[357] = veteran_mentor;
    table[361] = young_match_winner;
    table[369] = late_bloomer;
    table[374] = national_starter;
    table[375] = starter_league;
    table[376] = starter_cup;
    table[377] = starter_national;
    table[378] = starter_regional;
    table[379] = starter_champion;
    table[380] = starter_season_ends;
    table[381] = regular;
    table[382] = regular_scores;
    table[384] = regular_again;
}
