// Story chains: the young player measured against an older one (story 0), the shared playing
// time (story 1), the long injury and comeback (story 3), the player growing into the manager's
// system (story 4, its first steps) and the substitute taking over from his senior (story 13).
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

SquadRecord& squad() {
    return sim_event_own_squad();
}

int slotOf(int player_id) {
    return sim_event_slot_of(player_id);
}

// Callers read a negative result as not available and must test for it before using the slot as an
// index. slotOf serves where a player only has to be in the squad.
int availableSlot(int player_id) {
    return sim_event_available_slot(player_id);
}

// +10 to the current and the base value of parameter 27, each at most 100.
void raiseParam27(int slot) {
    SquadMember& m = squad().members[slot];
    // The sum is formed as an int and capped before it goes back into a byte: 95 becomes 100, not
    // 105.
    m.params[27] = static_cast<uint8_t>(m.params[27] + 10 > 100 ? 100 : m.params[27] + 10);
    m.base_params[27] =
        static_cast<uint8_t>(m.base_params[27] + 10 > 100 ? 100 : m.base_params[27] + 10);
    // The table value is derived from the current parameter, so it has to be renewed after the
    // raise or the two would disagree.
    m.param_values[27] = sim_param_table63(m.params[27]);
}

// Reads the match result without a null test; its callers check that it is a match day first.
bool resultCompetitionKind1() {
    return sim_competition_kind_is_1(sim_event_result()->competition);
}

int pickSlot() {
    return sim_lineup_order_pick(squad(), 0, false);
}

// At step n: step n done and step n + 1 not.
bool atStep(int k, int n) {
    // The second test is what stops a step from firing twice: once a handler has moved the story
    // on to n + 1, atStep(k, n) is false.
    return sim_story_step_done(k, n) && !sim_story_step_done(k, n + 1);
}

// Word w (3..6) of story k.
int32_t& storyWord(int k, int w) {
    // Returns a reference, so the same call reads and writes. Word 4 is data[1], for example.
    // Story 0 keeps its player in word 3, stories 3 and 4 in word 4, story 1 two players in 4 and
    // 5 and the position in 6, and story 13 two players in 4 and 5.
    return sim_story_record(k)->data[w - 3];
}

const SeasonHistoryEntry* historyEntry(int player_id) {
    const SeasonHistoryRecord* h =
        reinterpret_cast<const SeasonHistoryRecord*>(sim_current_history_record());
    for (const SeasonHistoryEntry& e : h->entries) {
        if (e.player_id == player_id) {
            return &e;
        }
    }
    return nullptr;
}

// Byte 15 over byte 13 of the player's entry; -1 when it has none or byte 13 is 0.
float shareOfMatches(int player_id) {
    const SeasonHistoryEntry* e = historyEntry(player_id);
    // The -1 keeps a player without figures apart from one whose share is really 0; sharedTime
    // turns the first away and goes on to weigh the second.
    if (e == nullptr || e->counts[9] == 0) {
        return -1.0f;
    }
    return static_cast<float>(e->counts[11]) / static_cast<float>(e->counts[9]);
}

int32_t sharedTime(const EventTypeMaster* record) {
    if (!atStep(1, 2) || !sim_event_date_is(3, 3, 1)) {
        return 0;
    }
    const int a = storyWord(1, 4);
    const int b = storyWord(1, 5);
    if (availableSlot(a) >= 0 && availableSlot(b) >= 0) {
        const float ra = shareOfMatches(a);
        const float rb = shareOfMatches(b);
        // Both must have had a fair part: 0.5 and 0.4 pass, 0.7 and 0.3 fail because one is above
        // 0.6, and 0.4 and 0.3 fail because the sum is too low.
        if (ra >= 0.0f && rb >= 0.0f && ra + rb >= 0.8f && ra <= 0.6f && rb <= 0.6f) {
            SimEvent e = sim_event_make(record->type_id, 0);
            sim_event_word(e, 2) = a;
            sim_event_word(e, 3) = b;
            sim_event_word(e, 4) = storyWord(1, 6);
            sim_post_event(e);
            sim_story_advance(1, 3);
            return 1;
        }
    }
    // Reached only on the checking date, when a player is not available or the shares do not fit.
    // On other dates the handler has already returned and the story stays open.
    sim_story_abort(1);
    return 0;
}

void postForPlayer(int type, int player_id, int word5) {
    // The subject is left at 0 and the player goes into word 2, which is where the events of
    // stories 3 and 4 carry him.
    SimEvent e = sim_event_make(type, 0);
    sim_event_word(e, 2) = player_id;
    sim_event_word(e, 5) = word5;
    sim_post_event(e);
}

int32_t longInjury(const EventTypeMaster* record) {
    if (sim_story_step_done(3, 1)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad().members[s];
        // Only the low byte of status_weeks counts, and it must be 24 or more: 0x0118 has the low
        // byte 24 and passes. The first slot that meets all the tests takes the story, and once
        // step 1 is done no second player can start it.
        if (sim_squad_slot_empty(squad(), s) ||
            (sim_member_event_bit(s, 28) == 0 && sim_member_event_bit(s, 29) == 0) ||
            m.status != 2 || (m.status_weeks & 0xff) <= 23 || m.age >= 30 || m.params[27] < 60) {
            continue;
        }
        sim_story_begin(3, 1);
        storyWord(3, 4) = m.player_id;
        postForPlayer(record->type_id, m.player_id, 0);
        return 1;
    }
    return 0;
}

int32_t injuryGoesOn(const EventTypeMaster* record) {
    const int player = storyWord(3, 4);
    // Uses slotOf and not availableSlot, because the player may still be out at this step; it is
    // enough that he is in the squad. At least three months must have passed since the story
    // began.
    if (!atStep(3, 1) || slotOf(player) < 0 || sim_story_record(3)->months_since_step <= 2) {
        return 0;
    }
    postForPlayer(record->type_id, player, 0);
    sim_story_advance(3, 2);
    return 1;
}

int32_t backInTraining(const EventTypeMaster* record) {
    const int player = storyWord(3, 4);
    const int s = availableSlot(player);
    // The slot is tested for a negative value before the event bit is read with it. Here the
    // player has to be available again, unlike in injuryGoesOn.
    if (!atStep(3, 2) || s < 0 || sim_story_record(3)->months_since_step <= 0 ||
        sim_member_event_bit(s, 30) == 0) {
        return 0;
    }
    postForPlayer(record->type_id, player, 2);
    SquadMember& m = squad().members[s];
    // The same capped raise as in raiseParam27, applied to parameter 24: the current value, the
    // base value and then the table value that depends on the first.
    m.params[24] = static_cast<uint8_t>(m.params[24] + 10 > 100 ? 100 : m.params[24] + 10);
    m.base_params[24] =
        static_cast<uint8_t>(m.base_params[24] + 10 > 100 ? 100 : m.base_params[24] + 10);
    m.param_values[24] = sim_param_table63(m.params[24]);
    sim_story_advance(3, 3);
    return 1;
}

int32_t comeback(const EventTypeMaster* record) {
    const int player = storyWord(3, 4);
    const int s = availableSlot(player);
    if (!atStep(3, 3) || s < 0) {
        return 0;
    }
    const int months = sim_story_record(3)->months_since_step;
    // Leaves a window of one to six months after the return to training. From the seventh month
    // the story is given up, even if the player would qualify in this very match.
    if (months > 6) {
        sim_story_abort(3);
        return 0;
    }
    // Either sign is enough, event bit 74 or the bit of value 4 in the match marks.
    if (months < 1 ||
        (sim_member_event_bit(s, 74) == 0 && (sim_personal(s).match_marks & 0x4u) == 0)) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = player;
    // The experience is written into the event as well, so this has to come before the event is
    // posted.
    sim_event_add_experience_packed(e, s, 2184);
    squad().members[s].flags |= 0x40000000u;
    sim_post_event(e);
    sim_story_finish(3, 4);
    return 1;
}

// Appearances over matches of the player's current-season entry (bytes 15 and 13).
float appearanceRatio(int slot) {
    // Gives 0 for a player without matches, where shareOfMatches gives -1; here such a player
    // simply counts as not having kept his place.
    const uint8_t* e = sim_season_entry(slot, 0);
    return e[13] == 0 ? 0.0f : static_cast<float>(e[15]) / static_cast<float>(e[13]);
}

// Story 1 ends at the year's last step: the player who kept his place is credited.
int32_t sharedTimeEnds(const EventTypeMaster* record) {
    if (!atStep(1, 3) || !sim_event_date_is(11, 3, 1)) {
        return 0;
    }
    // A story that could not be settled at one year's end is closed at the next: begun in month 1,
    // it is about 10 months old in month 11 and about 22 a year later.
    if (sim_story_record(1)->months_running >= 13) {
        sim_story_abort(1);
        return 0;
    }
    const int a = storyWord(1, 4);
    const int b = storyWord(1, 5);
    const int sa = availableSlot(a);
    const int sb = availableSlot(b);
    // A missing player does not abort the story; it stays at step 3 until the age limit above ends
    // it.
    if (sa < 0 || sb < 0) {
        return 0;
    }
    const bool aKept = appearanceRatio(sa) >= 0.7f;
    const bool bKept = appearanceRatio(sb) >= 0.7f;
    // Exactly one of the two must reach 0.7. With 0.75 and 0.4 the first is credited; with 0.75
    // and 0.8, or 0.5 and 0.4, there is no winner and the story is dropped.
    if (aKept == bKept) {
        sim_story_abort(1);
        return 0;
    }
    const int first = aKept ? sa : sb;
    const int second = aKept ? sb : sa;
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = squad().members[first].player_id;
    sim_event_word(e, 3) = squad().members[second].player_id;
    sim_event_word(e, 4) = storyWord(1, 6);
    sim_event_add_experience_packed(e, first, 1310);
    // The second player gets the same amount, but directly and not through the event; the flag
    // below goes to the first player alone.
    sim_member_add_experience(squad().members[second], 1310, false);
    squad().members[first].flags |= 0x40000000u;
    sim_post_event(e);
    sim_story_finish(1, 4);
    return 1;
}

// Story 0 begins when the own division starts with a young pick who has played.
int32_t youngPick(const EventTypeMaster* record) {
    if (sim_story_step_done(0, 1)) {
        return 0;
    }
    for (int i = 0; i < sim_event_start_notice_count(); ++i) {
        const SimStartNotice n = sim_event_start_notice(i);
        // Other competitions that start on the same day are passed over, as is a start of the own
        // division in which the club takes no part.
        if (n.competition != sim_own_club_division() || n.takes_part == 0) {
            continue;
        }
        const int s = pickSlot();
        const SquadMember& young = squad().members[s];
        if (!sim_member_can_play(squad(), s) || sim_member_event_bit(s, 24) == 0 ||
            young.age >= 23 || young.exp_grade >= 9) {
            continue;
        }
        sim_story_begin(0, 1);
        storyWord(0, 3) = young.player_id;
        for (int o = 0; o < kSimSquadSlots; ++o) {
            // Takes the first available older player in slot order, not the oldest one.
            if (o != s && sim_member_can_play(squad(), o) && squad().members[o].age > young.age) {
                SimEvent e = sim_event_make(record->type_id, young.player_id);
                sim_event_word(e, 2) = squad().members[o].player_id;
                sim_post_event(e);
                return 1;
            }
        }
        return 0;
    }
    return 0;
}

// Story 0, step 2: the young pick keeps his place after a league defeat.
int32_t youngPickAfterDefeat(const EventTypeMaster* record) {
    if (!sim_event_match_day() || !atStep(0, 1) || sim_story_record(0)->months_since_step <= 4) {
        return 0;
    }
    const int player = storyWord(0, 3);
    if (!sim_is_valid_player_id(player)) {
        return 0;
    }
    // A player who can no longer play ends the story at once, whatever the match was.
    if (!sim_player_can_play(squad(), player)) {
        sim_story_abort(0);
        return 0;
    }
    if (!resultCompetitionKind1() || !sim_event_own_club_lost()) {
        return 0;
    }
    // Asked only after a defeat in a competition of kind 1, so losing his place on another day
    // does not end the story by itself.
    if (sim_lineup_order_pick_player(squad(), 0, false) != player) {
        sim_story_abort(0);
        return 0;
    }
    const int s = slotOf(player);
    if (sim_member_event_bit(s, 24) == 0) {
        return 0;
    }
    int g = -1;
    for (int slot : sim_active_lineup(squad()).order_lists[0]) {
        // The order list can hold values that are not squad slots, so each one is checked before
        // it is used as an index. The first available player other than the young pick is taken.
        if (sim_is_index(slot, kSimSquadSlots) && slot != s && sim_member_can_play(squad(), slot)) {
            g = slot;
            break;
        }
    }
    int l = -1;
    if (g >= 0) {
        const MatchResultSide& own = sim_event_result()->sides[sim_event_own_side()];
        for (int o = 0; o < kSimSquadSlots; ++o) {
            // The third man must be younger than the one found above and must have a role in the
            // match. The result's players are indexed by squad slot, so o serves for both arrays.
            if (o == s || o == g || !sim_member_can_play(squad(), o) ||
                squad().members[o].age >= squad().members[g].age || own.players[o].role == 0) {
                continue;
            }
            // Looks for the lowest rating and keeps the first on a tie: of 55, 48 and 48 the
            // second is chosen.
            if (l < 0 || own.players[o].rating < own.players[l].rating) {
                l = o;
            }
        }
    }
    // The event names both men, so without either of them it cannot be posted and the story is
    // given up.
    if (g < 0 || l < 0) {
        sim_story_abort(0);
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, player);
    sim_event_word(e, 2) = squad().members[g].player_id;
    sim_event_word(e, 3) = squad().members[l].player_id;
    sim_event_word(e, 5) = 3;
    sim_post_event(e);
    sim_story_advance(0, 2);
    raiseParam27(s);
    return 1;
}

// Story 0, step 3: a league win with the young pick a year on.
int32_t youngPickWins(const EventTypeMaster* record) {
    if (!atStep(0, 2) || !sim_event_match_day() || sim_story_record(0)->months_since_step <= 11) {
        return 0;
    }
    const int player = storyWord(0, 3);
    const int s = availableSlot(player);
    // The slot is checked for a negative value first, as the later tests use it. When one of these
    // tests fails, the story just waits for another match.
    if (s < 0 || pickSlot() != s || !resultCompetitionKind1() || !sim_event_own_club_won() ||
        sim_member_event_bit(s, 24) == 0) {
        return 0;
    }
    sim_event_post(record->type_id, player);
    sim_story_advance(0, 3);
    return 1;
}

// Story 0 ends when the young pick is the man of a league win.
int32_t youngPickDecides(const EventTypeMaster* record) {
    if (!atStep(0, 3)) {
        return 0;
    }
    const SimStoryRecord& story = *sim_story_record(0);
    // Step 3 stays open for 12 months. This test stands before the match day test, so the story
    // can also run out on a day without a match.
    if (story.months_since_step > 12) {
        sim_story_abort(0);
        return 0;
    }
    if (story.months_since_step <= 0 || !sim_event_match_day() || story.months_running <= 11) {
        return 0;
    }
    const int player = storyWord(0, 3);
    const int s = availableSlot(player);
    const MatchResultBlock& r = *sim_event_result();
    // The best player's side and index are checked before they are used to reach into the result,
    // so an index outside the squad is turned away and not read.
    if (s < 0 || pickSlot() != s || !resultCompetitionKind1() || !sim_event_own_club_won() ||
        r.bestSide != sim_event_own_side() || !sim_is_index(r.bestIndex, kSimSquadSlots) ||
        r.sides[r.bestSide].players[r.bestIndex].playerId != player ||
        sim_member_event_bit(s, 24) == 0) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, player);
    sim_event_word(e, 5) = 3;
    sim_event_add_experience_packed(e, s, 2184);
    raiseParam27(s);
    squad().members[s].flags |= 1u << 30;
    sim_post_event(e);
    sim_story_finish(0, 4);
    return 1;
}

// Story 1 begins with two players of close experience who played the same position this month.
int32_t sharedPosition(const EventTypeMaster* record) {
    if (!sim_event_match_day() || sim_story_step_done(1, 1) || !sim_event_date_is(1, 3, 1) ||
        sim_event_fixture() == nullptr) {
        return 0;
    }
    // One mask per slot, with bit i set for a position the player held at least twice this month.
    // Players who cannot play or have fewer than three matches keep 0 and so drop out of the
    // pairing.
    uint32_t bits[kSimSquadSlots] = {};
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const PersonalRecord& p = sim_personal(s);
        if (!sim_member_can_play(squad(), s) || p.month_matches <= 2) {
            continue;
        }
        for (int i = 0; i < 13; ++i) {
            if (p.month_by_position[i] > 1) {
                bits[s] |= 1u << i;
            }
        }
    }
    int a = -1;
    int b = -1;
    int bit = 0;
    for (int i = 0; i < kSimSquadSlots; ++i) {
        // Both orders of a pair are visited, so either player can end up as the first one.
        for (int j = 0; j < kSimSquadSlots; ++j) {
            if (i == j || (bits[i] & bits[j]) == 0) {
                continue;
            }
            // The grades may differ by two at most: 5 and 7 can be paired, 5 and 8 cannot.
            const int gap = squad().members[i].exp_grade - squad().members[j].exp_grade;
            if (gap > 2 || gap < -2) {
                continue;
            }
            for (int n = 0; n < 13; ++n) {
                // Only the positions in both masks count: 0110 and 0011 share 0010, which leaves n
                // = 1.
                if (((bits[i] & bits[j]) >> n & 1u) == 0) {
                    continue;
                }
                // The first candidate is taken without a draw, and each later one replaces the
                // choice when the drawn number is even. Later candidates are therefore favoured:
                // with even odds, four of them have chances of 1/8, 1/8, 1/4 and 1/2.
                if (a < 0 || (RandomStreams::Next(1) & 1u) == 0) {
                    a = i;
                    b = j;
                    bit = n;
                }
            }
        }
    }
    if (a < 0) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = squad().members[a].player_id;
    sim_event_word(e, 3) = squad().members[b].player_id;
    sim_event_word(e, 4) = bit;
    sim_post_event(e);
    sim_story_begin(1, 1);
    // The later steps rely on these three words: 4 and 5 for the players and 6 for the position
    // bit number, not a mask.
    storyWord(1, 4) = squad().members[a].player_id;
    storyWord(1, 5) = squad().members[b].player_id;
    storyWord(1, 6) = bit;
    return 1;
}

// Story 1, step 2: in a league match one of the two played the shared position and the other
// did not.
int32_t sharedPositionPlayed(const EventTypeMaster* record) {
    if (!sim_event_match_day() || !atStep(1, 1) ||
        !sim_is_league_fixture(sim_own_club_division(), sim_event_fixture())) {
        return 0;
    }
    const int a = storyWord(1, 4);
    const int b = storyWord(1, 5);
    const int sa = availableSlot(a);
    const int sb = availableSlot(b);
    // While one of them is not available the story waits for another league match instead of
    // ending.
    if (sa < 0 || sb < 0) {
        return 0;
    }
    // Turns the stored bit number back into a mask. The & 31 keeps the shift below the width of
    // the type, beyond which it would be undefined.
    const uint32_t m = 1u << (storyWord(1, 6) & 31);
    const bool aPlayed = sim_member_event_bit(sa, 24) != 0 && (sim_personal(sa).position_mask & m);
    const bool bPlayed = sim_member_event_bit(sb, 24) != 0 && (sim_personal(sb).position_mask & m);
    // When both or neither held the position in this match, there is nothing to tell them apart
    // and the story ends.
    if (aPlayed == bPlayed) {
        sim_story_abort(1);
        return 0;
    }
    // The credited player is the one who did not hold the position: he goes into word 2 and
    // receives the experience.
    const int credited = aPlayed ? sb : sa;
    const int other = aPlayed ? sa : sb;
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = squad().members[credited].player_id;
    sim_event_word(e, 3) = squad().members[other].player_id;
    sim_event_word(e, 4) = storyWord(1, 6);
    sim_event_add_experience_packed(e, credited, 1310);
    sim_post_event(e);
    sim_story_advance(1, 2);
    return 1;
}

// Story 4 begins with an experienced player inside the manager's zone who has played little.
int32_t systemPlayer(const EventTypeMaster* record) {
    if (sim_story_step_done(4, 1) || sim_game_event_bit(44) == 0) {
        return 0;
    }
    const SeasonHistoryRecord* h =
        reinterpret_cast<const SeasonHistoryRecord*>(sim_current_history_record());
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad().members[s];
        uint8_t near = 0;
        // The experience grade must be 5 or more and byte 14 of the history entry 10 or less. Bits
        // 18 and 27, either of which makes a player a candidate in meter_cure, rule him out here.
        if (!sim_member_can_play(squad(), s) || m.exp_grade <= 4 ||
            sim_member_has_distinction(m.player_id, 1) ||
            sim_member_in_zone(&near, sim_manager_master_of(squad().manager), m) == 0 ||
            (m.flags & (1u << 18 | 1u << 27)) != 0 || sim_age_class(m.age) != 0 ||
            h->entries[s].counts[10] >= 11) {
            continue;
        }
        sim_story_begin(4, 1);
        storyWord(4, 4) = m.player_id;
        postForPlayer(record->type_id, m.player_id, 0);
        return 1;
    }
    return 0;
}

int32_t systemPlayerPlays(const EventTypeMaster* record) {
    const int player = storyWord(4, 4);
    // Asks only that the player is available and that the club has a match in a competition of
    // kind 1; his own part in that match is not looked at.
    if (!atStep(4, 1) || availableSlot(player) < 0 || !sim_event_match_day() ||
        !sim_competition_kind_is_1(sim_event_match_competition())) {
        return 0;
    }
    postForPlayer(record->type_id, player, 0);
    sim_story_advance(4, 2);
    return 1;
}

// Story 13 begins when a young substitute comes on for a distinguished senior in the league.
int32_t youngSubstitute(const EventTypeMaster* record) {
    if (!sim_event_match_day() || sim_story_step_done(13, 1) || !resultCompetitionKind1()) {
        return 0;
    }
    const MatchResultBlock& r = *sim_event_result();
    const int side = sim_event_own_side();
    for (const MatchResultEvent& ev : r.events) {
        const int on = ev.player;
        const int off = ev.DetailWord();
        // Both slots are checked against the squad size before they index the members and the
        // result's players.
        if (ev.side != side || ev.type != 3 || !sim_is_index(on, kSimSquadSlots) ||
            !sim_is_index(off, kSimSquadSlots)) {
            continue;
        }
        // Tries the exchange both ways round, so a senior who comes on for a young player can
        // start the story too.
        for (int k = 0; k < 2; ++k) {
            const int senior = k == 0 ? off : on;
            const int junior = k == 0 ? on : off;
            const SquadMember& old = squad().members[senior];
            const SquadMember& young = squad().members[junior];
            // The age gap must be at least five years: with a junior of 20, a senior of 24 is
            // refused and one of 25 accepted. The junior also needs a rating of 60 or more in this
            // match.
            if (!sim_member_has_distinction(old.player_id, 126) ||
                sim_member_has_distinction(young.player_id, 1) || young.age >= 22 ||
                r.sides[side].players[junior].rating <= 59 || young.age + 4 >= old.age) {
                continue;
            }
            SimEvent e = sim_event_make(record->type_id, 0);
            sim_event_word(e, 2) = young.player_id;
            sim_event_word(e, 3) = old.player_id;
            sim_post_event(e);
            sim_story_begin(13, 1);
            storyWord(13, 4) = young.player_id;
            storyWord(13, 5) = old.player_id;
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The table is indexed by event type and must reach at least 365. Within a story the types follow
// its steps, and a handler posts the type of the record it is given, so moving one to another
// index changes the event it posts.
void sim_event_handlers_fill_stories(SimEventHandler* table) {
    table[310] = youngPick;
    table[311] = youngPickAfterDefeat;
    table[312] = youngPickWins;
    table[313] = youngPickDecides;
    table[314] = sharedPosition;
    table[315] = sharedPositionPlayed;
    table[316] = sharedTime;
    table[317] = sharedTimeEnds;
    table[324] = longInjury;
    table[325] = injuryGoesOn;
    table[326] = backInTraining;
    table[327] = comeback;
    table[328] = systemPlayer;
    table[329] = systemPlayerPlays;
    table[365] = youngSubstitute;
}
