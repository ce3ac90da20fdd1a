/*
 * Fills the five division lists of the season state for a new game and rebuilds them once a season
 * from the final tables. The turnover first saves what the old lists say, then rewrites them in
 * finishing order, swaps three clubs across each border and lets the regional pathway fill its
 * place. Later steps read the list order and the history flags that earlier ones left in the
 * shared state, so the calls cannot be reordered freely.
 */
#include "standard/sim/sim_turnover.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_awards.h"

namespace {

constexpr int kOwn = kSimOwnClubAlias;

bool isOwn(int club) {
    return club != 0 && sim_is_own_club(club);
}

// Empty places (0) never match, so looking for club 0 gives -1. The own club is found whichever of
// its ids the list or the caller uses.
int indexIn(const int32_t* list, int count, int club) {
    for (int i = 0; i < count; ++i) {
        if (list[i] != 0 && (list[i] == club || (isOwn(club) && isOwn(list[i])))) {
            return i;
        }
    }
    return -1;
}

int divisionOf(int club) {
    const SeasonState& s = sim_state();
    if (indexIn(s.div1, 18, club) >= 0) {
        return 1;
    }
    return indexIn(s.div2, 20, club) >= 0 ? 2 : 0;
}

void storeDivisions() {
    SeasonState& s = sim_state();
    s.own_division = sim_own_club_division();
    s.rival_division = divisionOf(s.rival_club_id);
}

bool contains(const int32_t* list, int count, int id) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == id) {
            return true;
        }
    }
    return false;
}

void replaceIn(int32_t* list, int count, int from, int to) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == from) {
            list[i] = to;
        }
    }
}

// The lookup's result counts only when it carries the competition asked for; otherwise the caller
// gets null and must treat it as no result.
const LeagueTable* finalTable(int id) {
    const LeagueTable* t = sim_final_league_table(id);
    return t->competition == id ? t : nullptr;
}

const KnockoutPlaces* finalPlaces(int id) {
    const KnockoutPlaces* p = sim_final_knockout_places(id);
    return p->competition == id ? p : nullptr;
}

// Without a matching table the whole list becomes 0, which indexIn skips as empty places.
void listFromTable(int32_t* list, int count, int id) {
    const LeagueTable* t = finalTable(id);
    for (int i = 0; i < count; ++i) {
        list[i] = t != nullptr ? t->rows[i].club : 0;
    }
}

// Will the club play in the first division next season, by the rebuilt lists.
bool firstDivisionNext(int club) {
    const SeasonState& s = sim_state();
    const int one = indexIn(s.div1, 18, club);
    if (one >= 0) {
        // The list is read as finishing order: places 0..14 of 18 stay up, and below, the second
        // division's first three rise, matching the swap in exchange.
        return one < 15;
    }
    const int two = indexIn(s.div2, 20, club);
    return two >= 0 && two < 3;
}

struct AwardFlag {
    uint32_t flags;
    uint32_t mark;
};

// Only own squad members are changed; a winner at another club or an invalid id is passed over.
// Flags are added with OR, so a player with several awards keeps them all.
void awardMember(int player, AwardFlag award, bool count) {
    SquadRecord& squad = sim_state().own.squad;
    if (!sim_is_valid_player_id(player) || sim_squad_lacks_player(squad, player)) {
        return;
    }
    const int slot = sim_squad_slot_of_player(squad, player);
    squad.members[slot].flags |= award.flags;
    if (award.mark != 0) {
        sim_member_season_mark_set_by_player(player, award.mark);
    }
    if (count) {
        ++sim_personal(slot).season_count;
    }
}

int bestPlayer(const BestEleven& e) {
    return e.entries[sim_clamped_index(e.most_valuable, 11)].player;
}

void yearEndAwards() {
    AwardRecord awards;
    sim_year_awards(reinterpret_cast<uint8_t*>(&awards));
    int32_t winners[kSimAwardWinners] = {awards.first.scorer.player, awards.first.assists.player,
                                         awards.first.young.player,
                                         bestPlayer(awards.first.eleven)};
    for (int k = 0; k < 3; ++k) {
        winners[4 + 3 * k] = awards.regional[k].scorer.player;
        winners[5 + 3 * k] = awards.regional[k].assists.player;
        winners[6 + 3 * k] = bestPlayer(awards.regional[k].eleven);
    }
    std::memcpy(sim_current_history_record() + kSimAwardWinnersOffset, winners, sizeof(winners));

    const AwardBlockFirst& one = awards.first;
    awardMember(one.scorer.player, {4, 0}, true);
    awardMember(one.assists.player, {0x10, 0}, false);
    const int young = one.young.player;
    // A young winner in the own squad is flagged there; one at another club gets the same top bit
    // on his roster entry. The range test guards the index into the rosters.
    if (sim_is_valid_player_id(young)) {
        if (!sim_squad_lacks_player(sim_state().own.squad, young)) {
            awardMember(young, {2u | 0x80000000u, 8192}, false);
        } else if (sim_in_open_range(one.young.club, 0, kSimClubIds) && !isOwn(one.young.club)) {
            for (RosterEntry& e : sim_state().rosters[one.young.club].entries) {
                if (e.player_id == young) {
                    e.flags |= 0x80000000u;
                }
            }
        }
    }
    for (const BestElevenEntry& e : one.eleven.entries) {
        awardMember(e.player, {1, 1024}, false);
    }
    awardMember(bestPlayer(one.eleven), {8, 4096}, false);
    // Only the first of the three regional blocks leaves flags on members; the other two are just
    // kept in the history record.
    const AwardBlock& a = awards.regional[0];
    awardMember(a.scorer.player, {0x80, 0}, true);
    awardMember(a.assists.player, {0x40, 0}, false);
    for (const BestElevenEntry& e : a.eleven.entries) {
        awardMember(e.player, {0x20, 2048}, false);
    }
    awardMember(bestPlayer(a.eleven), {0x10000, 0}, false);
}

// Swaps upper[k] with lower[k], so the caller passes the upper league's last three places and the
// start of the lower list: the 16th of the first division trades places with the second division's
// first, the 17th with its second. The own club is looked for after the swap, so finding it in
// upper means it has risen.
void exchange(int32_t* upper, int32_t* lower, int game_flag, uint32_t up_flag, uint32_t down_flag) {
    uint8_t& count = sim_state().own.promotion_count;
    for (int k = 0; k < 3; ++k) {
        const int32_t t = upper[k];
        upper[k] = lower[k];
        lower[k] = t;
        if (isOwn(upper[k])) {
            sim_game_flag_set(game_flag);
            sim_history_flag_set(up_flag);
            count = 0;
        } else if (isOwn(lower[k])) {
            sim_history_flag_set(down_flag);
            count = static_cast<uint8_t>(count < 255 ? count + 1 : 255);
        }
    }
}

// Sums the season up as flag 0x40 (64) or 128: promotion gives the first, relegation the second,
// and otherwise the stored results of two seasons are compared. It has to run after the exchanges,
// whose flags it tests.
void ownSeasonFlags() {
    uint8_t& count = sim_state().own.promotion_count;
    if (sim_history_flag_test(1 | 2 | 4)) {
        sim_history_flag_set(0x40);
        count = 0;
        return;
    }
    if (sim_history_flag_test(8 | 16 | 32)) {
        sim_history_flag_set(128);
    } else {
        const SeasonHistoryRecord* now = sim_history_record_ago(0);
        const SeasonHistoryRecord* last = sim_history_record_ago(1);
        const int division = sim_own_club_division() == 1 ? 1 : 2;
        const int p = now->results[division][0];
        const int q = last->results[division][0];
        const int lower = sim_own_club_lower_league();
        const int r = lower != 0 ? now->results[lower][0] : 0;
        const int t = lower != 0 ? last->results[lower][0] : 0;
        // A result of 0 means none. 5 after 7 gives 64, 7 after 5 gives 128, and 5 after 5 gives
        // 64 because this test comes first. 5 after 0, with nothing stored for last season, gives
        // 128. One league is enough for 64 even when the other got worse.
        if ((p > 0 && p <= q) || (r > 0 && r <= t)) {
            sim_history_flag_set(64);
        } else if ((p > 0 && p >= q) || (r > 0 && r >= t)) {
            sim_history_flag_set(128);
        }
    }
    count = static_cast<uint8_t>(count < 255 ? count + 1 : 255);
}

// Searches the league blocks of competitions 7 to 9, not the season state's lists, and compares
// ids directly, without indexIn's matching of the own club's ids.
bool regionalBlocksList(int club) {
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        const LeagueBlock* b = sim_league_block_at(i);
        if (b->competition < 7 || b->competition > 9) {
            continue;
        }
        for (const int32_t c : b->clubs) {
            if (c == club) {
                return true;
            }
        }
    }
    return false;
}

// Moves the own club into or out of one regional place; regional_placeholder remembers which id
// holds it, so a later season can find it. With history flag 1024 the own club enters or returns.
// Without it, while the own club is in a regional block, the first club of the first division's
// final table takes the place over.
void regionalPathway() {
    if (!sim_game_flag_test(4)) {
        return;
    }
    SeasonState& s = sim_state();
    int replacement = 0;
    if (sim_history_flag_test(1024)) {
        sim_history_flag_set(0x8000);
        if (!sim_game_flag_test(1)) {
            int32_t* lists[3] = {s.regional_a, s.regional_b, s.regional_c};
            bool done = false;
            for (int k = 0; k < 12 && !done; ++k) {
                for (int32_t* list : lists) {
                    if (list[k] == 101) {
                        // Club 101's place goes to the last club of league C, which frees C's last
                        // place for the own club. The copy must come before that place is
                        // overwritten.
                        list[k] = s.regional_c[11];
                        done = true;
                        break;
                    }
                }
            }
            s.regional_c[11] = kOwn;
            sim_game_flag_set(1);
            s.regional_placeholder = kOwn;
        } else if (!regionalBlocksList(kOwn)) {
            replacement = kOwn;
        }
    } else if (regionalBlocksList(kOwn)) {
        const LeagueTable* t = finalTable(1);
        replacement = t != nullptr ? t->rows[0].club : 0;
    }
    if (replacement == 0) {
        return;
    }
    for (int32_t* list : {s.regional_a, s.regional_b, s.regional_c}) {
        for (int i = 0; i < 12; ++i) {
            // With the own club as placeholder and 10 as replacement, the own club's entry and the
            // placeholder both become 10; a later return finds 10 and puts the own club back.
            if (list[i] == s.regional_placeholder) {
                list[i] = replacement;
                s.regional_placeholder = replacement;
                return;
            }
        }
    }
}

}  // namespace

void sim_division_lists_init() {
    SeasonState& s = sim_state();
    std::memcpy(s.div1, kSimDefaultDiv1, sizeof(s.div1));
    std::memcpy(s.div2, kSimDefaultDiv2, sizeof(s.div2));
    std::memcpy(s.regional_a, kSimDefaultRegional[0], sizeof(s.regional_a));
    std::memcpy(s.regional_b, kSimDefaultRegional[1], sizeof(s.regional_b));
    std::memcpy(s.regional_c, kSimDefaultRegional[2], sizeof(s.regional_c));
    // The own club's real id takes 226's place in the lists; the 226 it displaces becomes 228.
    const int real = s.own.club_record.club_id;
    if (real != kOwn && real != 0) {
        if (contains(s.div1, 18, real)) {
            replaceIn(s.div1, 18, real, kOwn);
            replaceIn(s.div2, 20, kOwn, 228);
        } else if (contains(s.div2, 20, real)) {
            // The old alias entry has to become 228 first; the other way round the own club's new
            // alias would turn into 228 too.
            replaceIn(s.div2, 20, kOwn, 228);
            replaceIn(s.div2, 20, real, kOwn);
        }
        replaceIn(s.regional_a, 12, real, kOwn);
        replaceIn(s.regional_b, 12, real, kOwn);
        replaceIn(s.regional_c, 12, real, kOwn);
    }
    // The fictitious last season, from the lists.
    std::memset(s.league_tables, 0, sizeof(s.league_tables));
    std::memset(s.knockout_places, 0, sizeof(s.knockout_places));
    LeagueTable* tables = reinterpret_cast<LeagueTable*>(s.league_tables);
    // List order serves as last season's placing; the other row values stay 0 from the memset.
    tables[0].competition = 1;
    for (int i = 0; i < 18; ++i) {
        tables[0].rows[i].club = s.div1[i];
    }
    tables[1].competition = 2;
    for (int i = 0; i < 20; ++i) {
        tables[1].rows[i].club = s.div2[i];
    }
    KnockoutPlaces* places = reinterpret_cast<KnockoutPlaces*>(s.knockout_places);
    const int cup = sim_competition_club_count(5);
    places[0].competition = 5;
    sim_knockout_set_winner(&places[0], cup, 10);
    sim_knockout_set_runner_up(&places[0], cup, 5);
    sim_knockout_set_third(&places[0], cup, 2);
    const int super = sim_competition_club_count(11);
    places[1].competition = 11;
    sim_knockout_set_winner(&places[1], super, 14);
    sim_knockout_set_runner_up(&places[1], super, 49);
    // The places above are fixed club ids, so one can be the own club's real id; it is rewritten
    // to the alias the lists use.
    if (real != kOwn && real != 0) {
        if (sim_knockout_winner(&places[0], cup) == real) {
            sim_knockout_set_winner(&places[0], cup, kOwn);
        } else if (sim_knockout_runner_up(&places[0], cup) == real) {
            sim_knockout_set_runner_up(&places[0], cup, kOwn);
        } else if (sim_knockout_third(&places[0], cup) == real) {
            sim_knockout_set_third(&places[0], cup, kOwn);
        }
        if (sim_knockout_winner(&places[1], super) == real) {
            sim_knockout_set_winner(&places[1], super, kOwn);
        }
    }
    // The own club is never last season's champion, runner-up or third, nor the cup winner.
    for (int row = 0; row < 3; ++row) {
        // The own club changes places with the fourth: from row 1 it goes to row 3 and the fourth
        // club moves up to row 1. The list div1 keeps its order.
        if (tables[0].rows[row].club == kOwn) {
            const StandingsRow t = tables[0].rows[row];
            tables[0].rows[row] = tables[0].rows[3];
            tables[0].rows[3] = t;
            break;
        }
    }
    if (sim_knockout_winner(&places[0], cup) == kOwn) {
        const int third = sim_knockout_third(&places[0], cup);
        sim_knockout_set_third(&places[0], cup, kOwn);
        sim_knockout_set_winner(&places[0], cup, third);
    }
    storeDivisions();
}

void sim_season_turnover() {
    SeasonState& s = sim_state();
    yearEndAwards();
    // Records the divisions of the season just played; like the heads below, they must be read
    // before the rebuild overwrites the lists.
    storeDivisions();
    s.division_heads[0] = s.div1[0];
    s.division_heads[1] = s.div2[0];
    s.division_heads[2] = s.regional_a[0];
    s.division_heads[3] = s.regional_b[0];
    s.division_heads[4] = s.regional_c[0];
    listFromTable(s.div1, 18, 1);
    listFromTable(s.div2, 20, 2);
    listFromTable(s.regional_a, 12, 7);
    listFromTable(s.regional_b, 12, 8);
    listFromTable(s.regional_c, 12, 9);
    // Asked between rebuild and exchange, because firstDivisionNext counts places in finishing
    // order; after the swap the promoted clubs would stand in places 15..17 and fail its test.
    if (sim_qualifies_for(5, kOwn)) {
        sim_history_flag_set(0x80000);
    }
    exchange(s.div1 + 15, s.div2, 0, 1, 8);
    // The two regional swaps touch places 0..2 and 9..11 of league B, so no club moves two levels
    // in one turnover.
    exchange(s.regional_a + 9, s.regional_b, 3, 2, 16);
    exchange(s.regional_b + 9, s.regional_c, 2, 4, 32);
    ownSeasonFlags();
    const KnockoutPlaces* super = finalPlaces(11);
    if (super != nullptr && isOwn(sim_knockout_winner(super, sim_competition_club_count(11)))) {
        sim_history_flag_set(0x100000);
    }
    regionalPathway();
    sim_discontent_group_form(6);
    sim_discontent_group_form(7);
    sim_event_dispatch(25);
}

bool sim_qualifies_for(int kind, int club) {
    const LeagueTable* first = finalTable(1);
    if ((kind != 1 && kind != 5) || club == 0) {
        return false;
    }
    int32_t top[4] = {};
    for (int i = 0; i < 3 && first != nullptr; ++i) {
        top[i] = first->rows[i].club;
    }
    if (kind == 1) {
        return indexIn(top, 3, club) >= 0;
    }
    const int fourth = first != nullptr ? first->rows[3].club : 0;
    const KnockoutPlaces* cup = finalPlaces(5);
    const int n = sim_competition_club_count(5);
    int b = cup != nullptr ? sim_knockout_winner(cup, n) : 0;
    // A cup winner who will not be in the first division passes the place to the runner-up if he
    // will be, or else to the table's fourth.
    if (b != 0 && !firstDivisionNext(b)) {
        const int runner = cup != nullptr ? sim_knockout_runner_up(cup, n) : 0;
        b = runner != 0 && firstDivisionNext(runner) ? runner : fourth;
    }
    // A holder already in the top three leaves the place to the fourth: if the winner goes down
    // and the runner-up finished second, the fourth qualifies. Without a cup result b stays 0 and
    // the place remains empty.
    if (b != 0 && indexIn(top, 3, b) >= 0) {
        b = fourth;
    }
    top[3] = b;
    return indexIn(top, 4, club) >= 0;
}
