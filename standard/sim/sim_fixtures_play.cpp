/*
 * Runs a calendar step of the season: it finds the fixtures due in the league, cup-group, knockout
 * and calendar blocks, plays those between other clubs and lists those of the own club in gList.
 * sim_own_match_day_begin lists and announces, sim_own_match_step plays the rest and advances the
 * blocks, then own entries are prepared, played and applied before sim_own_match_day_end. gCurrent
 * picks the entry the play functions work on. The match squads and the result block are shared
 * between matches, so a result must be recorded before the next match is played.
 */
#include "standard/sim/sim_fixtures_play.h"

#include <cstring>

#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_textmatch.h"
#include "standard/sim/sim_work.h"

namespace {

// Rebuilt by each sim_play_step_fixtures call on it. The entries point at fixtures inside the
// season blocks and do not own them.
OwnMatchEntry gList[kSimOwnMatchEntries];
// Index into gList, or -1 when no own match is current.
int gCurrent = -1;

// A typed view of one shared block, not a copy: the next match played overwrites what an earlier
// pointer shows.
MatchResultBlock* resultBlock() {
    return reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
}

void append(OwnMatchEntry* list, int& count, int competition, int round, FixtureRecord* f,
            int deciding, int first_home, int first_away) {
    int at = count;
    // The index is held within the list while count goes on rising, so a match beyond the capacity
    // replaces an entry instead of writing past the end.
    sim_clamp_index(at, kSimOwnMatchEntries);
    list[at] = {competition, static_cast<uint8_t>(round), {0, 0, 0}, f, deciding, first_home,
                first_away};
    ++count;
}

SimLineupLimits limitsOf(const uint8_t rules[8]) {
    return {rules[0], rules[1], 1, 1};
}

// Plays a fixture by the text match into the result block; the match squads stay marked.
MatchResultBlock* playInto(FixtureRecord* f, int competition, const uint8_t rules[8], int deciding,
                           const int32_t first_leg[2]) {
    const SimLineupLimits limits = limitsOf(rules);
    sim_match_squads_mark();
    SquadRecord* squads = sim_match_squads();
    sim_build_squad_ex(squads[0], f->home, &limits);
    sim_build_squad_ex(squads[1], f->away, &limits);
    sim_mark_match_eligibility(squads, competition, 0);
    for (int s = 0; s < 2; ++s) {
        sim_lineup_build(sim_active_lineup(squads[s]), squads[s], true, true,
                         sim_condition_weights_mild(), sim_lineup_default_weights(), limits, false);
    }
    // Runs after the line-ups are built, because it decides by the order of the bench they leave.
    sim_limit_bench(squads, competition);
    MatchResultBlock* result = resultBlock();
    sim_run_text_match(result, &squads[0], &squads[1], rules, deciding, first_leg);
    result->competition = competition;
    return result;
}

// Plays one fixture between two other clubs and records it.
void playFixture(FixtureRecord* f, int competition, const uint8_t rules[8], int deciding,
                 const int32_t first_leg[2]) {
    MatchResultBlock* result = playInto(f, competition, rules, deciding, first_leg);
    // The squads can go before the result is recorded, since recording reads the result block and
    // the fixture alone.
    sim_match_squads_clear();
    sim_record_result(f, result, competition, rules, deciding, first_leg);
}

// The outcome is not looked at, so a fixture already played still counts as playable on its step.
// A club id of 0 marks a side not yet known.
bool playable(const FixtureRecord* f, int step) {
    return f->step == step && f->home != 0 && f->away != 0;
}

bool ownFixture(const FixtureRecord* f) {
    return sim_is_own_club(f->home) || sim_is_own_club(f->away);
}

// Outcome 2 is a home win and 3 an away win. For any other outcome the first tie yields its home
// club and the second its away club, so a club is named in each case.
int loserOf(const FixtureRecord* f, bool first_tie) {
    if (f->outcome == 2) {
        return f->away;
    }
    if (f->outcome == 3) {
        return f->home;
    }
    return first_tie ? f->home : f->away;
}

// Searches leagues, then cup groups, then knockouts, and returns the start of the club's 23
// records in the first block that matches. Competition 0 and club 0 mark empty places and match
// nothing.
PlayerCompetitionRecord* recordsOfClub(int competition, int club) {
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        LeagueBlock* b = sim_league_block_at(i);
        if (b->competition == competition && competition != 0) {
            for (int k = 0; k < 20; ++k) {
                if (b->clubs[k] != 0 && b->clubs[k] == club) {
                    return b->records[k];
                }
            }
        }
    }
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        CupGroupBlock* b = sim_cup_group_block_at(i);
        if (b->competition == competition && competition != 0) {
            for (int g = 0; g < 4; ++g) {
                for (int k = 0; k < 4; ++k) {
                    if (b->clubs[g][k] != 0 && b->clubs[g][k] == club) {
                        return b->records[g][k];
                    }
                }
            }
        }
    }
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        KnockoutBlock* b = sim_knockout_block_at(i);
        if (b->competition == competition && competition != 0) {
            for (int k = 0; k < 32; ++k) {
                if (b->clubs[k] != 0 && b->clubs[k] == club) {
                    return b->records[k];
                }
            }
        }
    }
    return nullptr;
}

// The club's id as the blocks hold it (the own club as 226 or its real id).
PlayerCompetitionRecord* recordsOfSide(int competition, int club) {
    PlayerCompetitionRecord* r = recordsOfClub(competition, club);
    if (r == nullptr && sim_is_own_club(club)) {
        r = recordsOfClub(competition, kSimOwnClubAlias);
        if (r == nullptr) {
            r = recordsOfClub(competition, sim_state().own.club_record.club_id);
        }
    }
    return r;
}

}  // namespace

OwnMatchEntry* sim_own_match_list() {
    return gList;
}

OwnMatchEntry* sim_own_match_current() {
    // Points into gList, so the entry changes under the caller when the list is rebuilt.
    return gCurrent >= 0 ? &gList[gCurrent] : nullptr;
}

void sim_competition_rules(uint8_t out[8], int competition) {
    for (int n = 0; n < 8; ++n) {
        out[n] = static_cast<uint8_t>(sim_competition_rule_byte(competition, n));
    }
    // Unlimited substitutions become 23, the full squad size, so the line-up limits can treat them
    // as an ordinary maximum.
    if (sim_competition_master(competition)->unlimited_substitutions != 0) {
        out[1] = 23;
    }
}

PlayerCompetitionRecord* sim_player_competition_record(int competition, int club, int slot) {
    PlayerCompetitionRecord* r = recordsOfSide(competition, club);
    return r != nullptr && sim_is_index(slot, 23) ? &r[slot] : nullptr;
}

// The discipline byte holds a sending-off in bit 7 and the yellow cards in the low seven bits.
// With a limit of 3, 0x03 and 0x81 are suspended and 0x02 is not; a limit of 0 turns the
// yellow-card ban off. A club without records in the competition has nobody suspended.
bool sim_member_suspended(int competition, int club, int slot) {
    const PlayerCompetitionRecord* r = sim_player_competition_record(competition, club, slot);
    if (r == nullptr) {
        return false;
    }
    const int limit = sim_competition_rule_byte(competition, 2);
    return (r->discipline & 0x80) != 0 || (limit > 0 && (r->discipline & 0x7f) >= limit);
}

void sim_run_text_match(MatchResultBlock* result, SquadRecord* a, SquadRecord* b,
                        const uint8_t rules[8], int deciding, const int32_t first_leg[2]) {
    // The tie rules take this match's sides' goals of the first leg: the home side here was
    // the away side there.
    sim_textmatch_play(result, a, b, rules, deciding, first_leg[1], first_leg[0]);
    // The text match leaves the block's extra-time and shoot-out bytes to us; the fixture's
    // flags and the after-match steps read them.
    if (result != nullptr) {
        result->extraTime = sim_textmatch_played_extra_time() ? 1 : 0;
        result->shootout = sim_textmatch_played_shootout() ? 1 : 0;
    }
}

void sim_record_result(FixtureRecord* f, MatchResultBlock* result, int competition,
                       const uint8_t rules[8], int deciding, const int32_t first_leg[2]) {
    // Four period goals followed by the shoot-out goals, the form sim_match_outcome takes; the
    // fixture keeps the shoot-out apart from the periods.
    uint8_t side[2][5];
    for (int s = 0; s < 2; ++s) {
        std::memcpy(side[s], result->sides[s].periodGoals, 4);
        side[s][4] = result->sides[s].shootoutGoals;
    }
    std::memcpy(f->home_goals, side[0], 4);
    f->home_shootout = side[0][4];
    std::memcpy(f->away_goals, side[1], 4);
    f->away_shootout = side[1][4];
    const int outcome =
        sim_match_outcome(side[0], side[1], rules, deciding, first_leg[1], first_leg[0]);
    f->outcome = outcome;
    result->outcome = outcome;
    // The flags are only added here, so bits already on the fixture stay.
    if (result->extraTime != 0) {
        f->flags |= kFixtureExtraTime;
    }
    if (result->shootout != 0) {
        f->flags |= kFixtureShootout;
    }
    // Must follow the writing of result->outcome, which limits the choice to the winning side.
    sim_man_of_the_match(result);
    const int limit = rules[2];
    for (int s = 0; s < 2; ++s) {
        PlayerCompetitionRecord* records = recordsOfSide(competition, result->sides[s].clubId);
        if (records == nullptr) {
            continue;
        }
        for (int i = 0; i < 23; ++i) {
            const MatchResultPlayer& p = result->sides[s].players[i];
            if (!sim_is_valid_player_id(p.playerId)) {
                continue;
            }
            PlayerCompetitionRecord& r = records[i];
            // The match just recorded serves a ban, so this comes before the minutes test, as a
            // banned player has none, and before this match's cards are added. One ban is served
            // per match: with a limit of 3, 0x83 becomes 0x03 and the player still misses the next
            // match, after which the count is 0.
            if ((r.discipline & 0x80) != 0) {
                r.discipline &= 0x7f;
            } else if (limit > 0 && (r.discipline & 0x7f) >= limit) {
                r.discipline = 0;
            }
            if (p.minutes == 0) {
                continue;
            }
            // Running mean in whole numbers: two matches at 60 and a new rating of 90 give n = 3
            // and (90 + 2 * 60) / 3 = 70. After 255 matches n wraps to 0, and the mean starts
            // again from this rating instead of dividing by zero.
            const int n = static_cast<uint8_t>(r.matches + 1);
            r.rating = r.matches == 0 || n == 0
                           ? p.rating
                           : static_cast<uint8_t>((p.rating + (n - 1) * r.rating) / n);
            r.matches = static_cast<uint8_t>(n);
            r.goals = static_cast<uint8_t>(r.goals + p.goals);
            r.assists = static_cast<uint8_t>(r.assists + p.assists);
            for (int y = 0; y < p.yellowCards; ++y) {
                // The count wraps within its seven bits, so a yellow card cannot spill into the
                // sending-off bit.
                r.discipline =
                    static_cast<uint8_t>((r.discipline & 0x80) | ((r.discipline + 1) & 0x7f));
            }
            if (p.redCards != 0) {
                r.discipline |= 0x80;
            }
        }
    }
}

// Picks the highest rating, with the weighted score deciding between equal ratings. With the other
// terms equal, a goal and 90 minutes (190) beat an assist and 90 minutes (170). On a full tie the
// player met first stays.
bool sim_man_of_the_match(MatchResultBlock* result) {
    int bestSide = -1;
    int bestSlot = 0;
    int bestRating = 0;
    int bestScore = 0;
    for (int s = 0; s < 2; ++s) {
        // After a decided match the losing side is passed over; any other outcome leaves both
        // sides in the running.
        if ((result->outcome == 2 && s != 0) || (result->outcome == 3 && s != 1)) {
            continue;
        }
        for (int i = 0; i < 23; ++i) {
            const MatchResultPlayer& p = result->sides[s].players[i];
            if (!sim_is_valid_player_id(p.playerId) || p.minutes == 0 || p.rating == 0) {
                continue;
            }
            const int score = p.goals * 100 + p.assists * 80 + p.minutes + p.kind14 + p.kind12 +
                              p.kind17Or16 + p.specialSkills;
            if (p.rating > bestRating || (p.rating == bestRating && score > bestScore)) {
                bestSide = s;
                bestSlot = i;
                bestRating = p.rating;
                bestScore = score;
            }
        }
    }
    // Side 0, slot 0 stands in when nobody qualifies, so the return value is what tells a real
    // choice from none.
    result->bestSide = bestSide >= 0 ? bestSide : 0;
    result->bestIndex = bestSide >= 0 ? bestSlot : 0;
    return bestSide >= 0;
}

// Sets match_state to 2 for starters, 1 for the bench and 0 for those who may not play. Members
// outside the line-up keep the state they had, and a friendly ignores suspensions.
void sim_mark_match_eligibility(SquadRecord* squads, int competition, int friendly) {
    for (int s = 0; s < 2; ++s) {
        SquadRecord& q = squads[s];
        const LineupSet& set = sim_active_lineup(q);
        auto mark = [&](int slot, int value) {
            if (!sim_is_index(slot, kSimSquadSlots)) {
                return;
            }
            SquadMember& m = q.members[slot];
            if (m.player_id == 0) {
                return;
            }
            const bool ok = sim_member_is_available(m) &&
                            (friendly != 0 || !sim_member_suspended(competition, q.club_id, slot));
            m.match_state = ok ? value : 0;
        };
        for (int i = 0; i < kSimStarters; ++i) {
            mark(set.starters[i], 2);
        }
        for (int i = 0; i < 12; ++i) {
            mark(set.bench[i], 1);
        }
    }
}

// Goes over states already marked: a member at 0 stays out, starters return to 2, and just the
// first seven bench places keep 1. Bench place 6 may come on, place 7 may not. Competition 0 has
// no limit.
void sim_limit_bench(SquadRecord* squads, int competition) {
    if (competition == 0) {
        return;
    }
    for (int s = 0; s < 2; ++s) {
        SquadRecord& q = squads[s];
        const LineupSet& set = sim_active_lineup(q);
        for (int i = 0; i < kSimStarters; ++i) {
            const int slot = set.starters[i];
            if (sim_is_index(slot, kSimSquadSlots) && q.members[slot].match_state != 0) {
                q.members[slot].match_state = 2;
            }
        }
        for (int i = 0; i < 12; ++i) {
            const int slot = set.bench[i];
            if (sim_is_index(slot, kSimSquadSlots) && q.members[slot].match_state != 0) {
                q.members[slot].match_state = i < 7 ? 1 : 0;
            }
        }
    }
}

void sim_post_suspension_notice(int competition) {
    if (competition == 0) {
        return;
    }
    // Eleven words, 44 bytes: 17 in word 0, zeros in words 1 and 2, then up to eight player ids in
    // words 3 to 10. Unused places stay 0.
    int32_t report[11] = {17};
    int listed = 0;
    const SquadRecord& own = sim_state().own.squad;
    const LineupSet& set = sim_active_lineup(own);
    const int club = sim_state().own.club_record.club_id;
    auto consider = [&](int slot) {
        // The limit of eight is tested first, as a ninth id would be written past the end of the
        // report. Starters are considered before the bench, so they take the places when there are
        // too many.
        if (listed < 8 && sim_is_index(slot, kSimSquadSlots) && own.members[slot].player_id != 0 &&
            sim_member_suspended(competition, club, slot)) {
            report[3 + listed++] = own.members[slot].player_id;
        }
    };
    for (int i = 0; i < kSimStarters; ++i) {
        consider(set.starters[i]);
    }
    for (int i = 0; i < 12; ++i) {
        consider(set.bench[i]);
    }
    if (listed > 0) {
        uint8_t record[44];
        std::memcpy(record, report, sizeof(record));
        sim_report_post(record);
    }
}

// With play 0 this just lists the own matches and leaves the season blocks as they are, so it can
// run ahead of the real step. With play set it also plays the other fixtures and moves match days,
// legs and rounds on, even where the own match has yet to be played.
void sim_play_step_fixtures(OwnMatchEntry list[4], int step, int play) {
    // Readers take competition 0 or a null fixture as an unused entry, so leftovers of the last
    // step must go.
    std::memset(list, 0, sizeof(OwnMatchEntry) * kSimOwnMatchEntries);
    int count = 0;
    const int32_t noLeg[2] = {0, 0};
    // League and cup-group blocks: own fixtures of the step are listed, the others played when
    // `play`; a block with any fixture in the step moves on a match day.
    auto playBlock = [&](auto* b, const auto& forEachFixture) {
        if (b->competition == 0 || b->finished != 0) {
            return;
        }
        uint8_t rules[8];
        sim_competition_rules(rules, b->competition);
        bool any = false;
        forEachFixture([&](FixtureRecord& f) {
            if (!playable(&f, step)) {
                return;
            }
            any = true;
            if (ownFixture(&f)) {
                append(list, count, b->competition, b->match_days, &f, 0, 0, 0);
            } else if (play != 0) {
                playFixture(&f, b->competition, rules, 0, noLeg);
            }
        });
        // Moves on once per step however many fixtures were due, and after the listing, so own
        // entries carry the match day before the advance.
        if (any && play != 0) {
            ++b->match_days;
        }
    };
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        LeagueBlock* b = sim_league_block_at(i);
        playBlock(b, [b](const auto& visit) {
            for (FixtureRecord& f : b->fixtures) {
                visit(f);
            }
        });
    }
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        CupGroupBlock* b = sim_cup_group_block_at(i);
        playBlock(b, [b](const auto& visit) {
            for (int g = 0; g < 4; ++g) {
                for (FixtureRecord& f : b->fixtures[g]) {
                    visit(f);
                }
            }
        });
    }
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        KnockoutBlock* b = sim_knockout_block_at(i);
        if (b->competition == 0 || b->finished != 0) {
            continue;
        }
        const int id = b->competition;
        uint8_t rules[8];
        sim_competition_rules(rules, id);
        const int legs = sim_legs(rules[3]);
        // Rounds count from 0: with five rounds the final is round 4 and the semi-finals are round
        // 3.
        const int finalRound = sim_knockout_round_count(b) - 1;
        uint8_t finalRules[8];
        // Under venue rule 4 the final is played by the rules of competition 6; otherwise both
        // sets are the same.
        if (sim_competition_master(id)->venue_rule == 4) {
            sim_competition_rules(finalRules, 6);
        } else {
            std::memcpy(finalRules, rules, 8);
        }
        // Counts the playable fixtures met so far, and the first leg is looked up by that number,
        // so the fixtures of a step must lie in tie order. The third playable one is tie 2.
        int tie = 0;
        bool any = false;
        for (FixtureRecord& f : b->fixtures) {
            if (!playable(&f, step)) {
                continue;
            }
            any = true;
            const bool isFinal = b->round == finalRound;
            // A match decides its tie as the second of two legs or as the final. The first leg of
            // a two-legged tie, and the match of a one-legged round before the final, pass 0.
            const int deciding = (legs == 2 && b->leg_state == 1) || isFinal ? 1 : 0;
            int32_t first[2] = {0, 0};
            // The final has no earlier leg, so its first-leg goals stay 0. Elsewhere they are kept
            // in the first leg's own home and away order and swapped later, when the tie is
            // judged.
            if (deciding != 0 && !isFinal) {
                const FixtureRecord* leg1 = sim_knockout_fixture(b, b->round, tie, 0);
                if (leg1 != nullptr) {
                    first[0] = sim_side_goals(leg1->home_goals);
                    first[1] = sim_side_goals(leg1->away_goals);
                }
            }
            if (ownFixture(&f)) {
                append(list, count, id, b->round, &f, isFinal ? 1 : deciding, first[0], first[1]);
            } else if (play != 0) {
                playFixture(&f, id, isFinal ? finalRules : rules, deciding, first);
            }
            ++tie;
        }
        if (!any) {
            continue;
        }
        // The third-place match belongs to the final's round and is handled before the round moves
        // on. It does not count as a tie.
        if (rules[4] != 0 && b->round == finalRound && playable(&b->third_place, step)) {
            if (ownFixture(&b->third_place)) {
                append(list, count, id, b->round, &b->third_place, 0, 0, 0);
            } else if (play != 0) {
                playFixture(&b->third_place, id, rules, 0, noLeg);
            }
        }
        // Switches between first leg (0) and second leg (1). Being back at 0 means the round is
        // complete, which the steps below rely on.
        if (legs == 2 && play != 0) {
            b->leg_state = b->leg_state != 0 ? 0 : 1;
        }
        // Once the semi-finals are complete, sets up the third-place match from their losers,
        // using the second leg where there are two. It must come before the round is raised, since
        // both the test and the lookups use the semi-final round.
        if (play != 0 && b->leg_state == 0 && b->round == finalRound - 1 && rules[4] != 0) {
            const FixtureRecord* s0 = sim_knockout_fixture(b, b->round, 0, legs == 2 ? 1 : 0);
            const FixtureRecord* s1 = sim_knockout_fixture(b, b->round, 1, legs == 2 ? 1 : 0);
            const FixtureRecord* fin = sim_knockout_fixture(b, finalRound, 0, 0);
            if (s0 != nullptr && s1 != nullptr && fin != nullptr) {
                // Clears any earlier outcome, goals and flags before the two clubs go in.
                std::memset(&b->third_place, 0, sizeof(b->third_place));
                b->third_place.home = loserOf(s0, true);
                b->third_place.away = loserOf(s1, false);
                b->third_place.step = fin->step;
            }
        }
        // The final is a single match, so its round ends even when the switch above has just set
        // leg_state to 1.
        if (play != 0 && (b->leg_state == 0 || b->round == finalRound)) {
            ++b->round;
        }
    }
    for (int j = 0; j < 96; ++j) {
        CalendarStep* c = sim_calendar_step_at(j);
        if (c->competition == 0 || !playable(&c->match, step)) {
            continue;
        }
        if (ownFixture(&c->match)) {
            append(list, count, c->competition, 0, &c->match, 0, 0, 0);
        } else if (play != 0) {
            uint8_t rules[8];
            sim_competition_rules(rules, c->competition);
            playFixture(&c->match, c->competition, rules, 0, noLeg);
        }
    }
}

namespace {

constexpr int kStartNoticeCount = 36;  // uint8 in the step scratch; entries of 12 from 0

void appendStartNotice(int id, int takes_part, const FixtureRecord* first) {
    uint8_t* scratch = sim_state().event_state.step_scratch;
    // The count lives in the scratch bytes right behind three entries of 12 bytes, so a fourth
    // entry would overwrite it; further starts are dropped.
    uint8_t& count = scratch[kStartNoticeCount];
    if (count >= 3) {
        return;
    }
    // Built as three words and copied, as the scratch is plain bytes.
    const int32_t entry[3] = {id, takes_part, sim_fixture_label(first)};
    std::memcpy(scratch + count * 12, entry, sizeof(entry));
    ++count;
}

int levelOf(int club) {
    return sim_is_own_club(club) ? sim_club_level(club) : sim_club_record(club)->level;
}

// Fee and first-time bits when a competition with the own club starts on this step.
void competitionStarts(int id, bool takes_part, const FixtureRecord* first) {
    // Fee and first-time bits apply just when the own club takes part, while the notice is added
    // either way and says which it was.
    if (takes_part) {
        const int fee = sim_competition_master(id)->fee_thousands * 1000;
        if (fee != 0) {
            sim_money_add(6, fee);
        }
        // No history entries means a first time in the competition, and only then is an event bit
        // set.
        if (sim_competition_history_entries(id) == 0) {
            if (id == 1 && !sim_game_flag_test(0)) {
                sim_game_event_bit_set(43);
            } else if (id == 9) {
                sim_game_event_bit_set(4);
            } else if (id == 10) {
                sim_game_event_bit_set(2);
            } else if (id == 12) {
                sim_game_event_bit_set(3);
            }
        }
    }
    appendStartNotice(id, takes_part ? 1 : 0, first);
}

}  // namespace

// A block may hold the own club under its alias or its real id, so both are tried.
bool sim_own_club_in_competition(int competition_id) {
    return sim_competition_has_club(competition_id, kSimOwnClubAlias) ||
           sim_competition_has_club(competition_id, sim_state().own.club_record.club_id);
}

int sim_member_competition_bookings(int player_id, int competition_id) {
    const SquadRecord& own = sim_state().own.squad;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        if (own.members[slot].player_id == player_id && player_id != 0) {
            const PlayerCompetitionRecord* r = sim_player_competition_record(
                competition_id, sim_state().own.club_record.club_id, slot);
            if (r == nullptr) {
                return 0;
            }
            // 127, the highest value of the seven-bit count, reports a sending-off whatever the
            // number of yellow cards; otherwise the yellow cards are returned.
            return (r->discipline & 0x80) != 0 ? 127 : r->discipline & 0x7f;
        }
    }
    return 0;
}

int sim_own_match_day_begin(int step) {
    gCurrent = -1;
    // Play 0: nothing is played or advanced yet, so the notices and the crowd go by the state
    // before the step.
    sim_play_step_fixtures(gList, step, 0);
    for (int i = 0; i < kSimOwnMatchEntries; ++i) {
        const OwnMatchEntry& e = gList[i];
        if (e.competition == 0 || e.fixture == nullptr || !ownFixture(e.fixture)) {
            continue;
        }
        // Later entries replace earlier ones, so with two own matches the second stays current and
        // its crowd is the one kept.
        gCurrent = i;
        // Calendar matches get no suspension notice, in line with prepareEntry, which marks them
        // as friendlies.
        if (sim_competition_format(e.competition) != kSimFormatCalendarMatch) {
            sim_post_suspension_notice(e.competition);
        }
        const FixtureRecord* f = e.fixture;
        sim_state().own_match_crowd = sim_match_crowd(e.competition, f->step, f->home, f->away,
                                                      levelOf(f->home), levelOf(f->away));
    }
    if (gCurrent >= 0) {
        sim_league_stat_lists_refresh(gList[gCurrent].competition);
    }
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        LeagueBlock* b = sim_league_block_at(i);
        const FixtureRecord* first = &b->fixtures[0];
        // A competition starts on the step of its very first fixture, provided both clubs are
        // known.
        if (b->competition != 0 && first->step == step && sim_fixture_has_two_clubs(first)) {
            competitionStarts(b->competition, sim_league_has_own_club(b), first);
        }
    }
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        CupGroupBlock* b = sim_cup_group_block_at(i);
        const FixtureRecord* first = &b->fixtures[0][0];
        if (b->competition != 0 && first->step == step && sim_fixture_has_two_clubs(first)) {
            competitionStarts(b->competition, sim_cup_groups_have_own_club(b, nullptr), first);
        }
    }
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        KnockoutBlock* b = sim_knockout_block_at(i);
        const FixtureRecord* first = &b->fixtures[0];
        if (b->competition != 0 && first->step == step && sim_fixture_has_two_clubs(first)) {
            competitionStarts(b->competition, sim_knockout_has_own_club(b), first);
        }
    }
    const CalendarStep* c = sim_calendar_step_at(step);
    if (c->competition != 0) {
        competitionStarts(c->competition, ownFixture(&c->match), &c->match);
    }
    sim_event_dispatch(30);
    return gCurrent >= 0 ? 1 : 0;
}

// Call it once per step: the fixtures are chosen by step and not by outcome, so a repeat would
// play them again and advance the blocks again. Unlike the day's beginning, the first own entry
// becomes current.
int sim_own_match_step(int step) {
    sim_play_step_fixtures(gList, step, 1);
    gCurrent = -1;
    for (int i = 0; i < kSimOwnMatchEntries; ++i) {
        const OwnMatchEntry& e = gList[i];
        if (e.competition != 0 && e.fixture != nullptr && sim_fixture_has_two_clubs(e.fixture)) {
            if (gCurrent < 0) {
                gCurrent = i;
            }
        }
    }
    return gCurrent >= 0 ? 1 : 0;
}

namespace {

// Outcome 0 means not yet played. An entry drops out as soon as its fixture has an outcome, which
// lets sim_match_prepare move on to the next one.
bool unplayedOwnEntry(const OwnMatchEntry& e) {
    return e.competition != 0 && e.fixture != nullptr && sim_fixture_has_two_clubs(e.fixture) &&
           e.fixture->outcome == 0;
}

// The rule bytes of an own entry's match (the deciding leg of a venue-rule-4 tie takes
// competition 6's).
void entryRules(uint8_t rules[8], const OwnMatchEntry& e) {
    const bool last = sim_is_last_match_day(e.competition, e.fixture);
    sim_competition_rules(
        rules, sim_competition_master(e.competition)->venue_rule == 4 && last ? 6 : e.competition);
}

}  // namespace

namespace {

// Makes entry i current and prepares its match: both squads, the conditions and the header;
// the own side's line-up is picked as for any other club.
void prepareEntry(int i) {
    const OwnMatchEntry& e = gList[i];
    uint8_t rules[8];
    entryRules(rules, e);
    // Set before the kick-off setup, so that gCurrent already names this match while it is
    // prepared.
    gCurrent = i;
    sim_match_kickoff_setup();
    SquadRecord* squads = sim_match_squads();
    // Side 0 is home and 1 away, in the match squads as in the result.
    const int own = sim_is_own_club(e.fixture->home) ? 0 : 1;
    const SimLineupLimits limits = limitsOf(rules);
    sim_lineup_build(sim_active_lineup(squads[own]), squads[own], true, true,
                     sim_condition_weights_mild(), sim_lineup_default_weights(), limits, false);
    sim_mark_match_eligibility(
        squads, e.competition,
        sim_competition_format(e.competition) == kSimFormatCalendarMatch ? 1 : 0);
    sim_match_eligibility_copy();
}

}  // namespace

// Prepares the first unplayed own entry and returns 1; with none left it clears the current entry
// and returns 0, so it can be called until it gives 0.
int sim_match_prepare() {
    for (int i = 0; i < kSimOwnMatchEntries; ++i) {
        if (unplayedOwnEntry(gList[i])) {
            prepareEntry(i);
            return 1;
        }
    }
    gCurrent = -1;
    return 0;
}

// Needs a prepared entry, as it plays the match squads as they stand. Returns null when no entry
// is current or its match has been played. The outcome is not written to the fixture here.
MatchResultBlock* sim_match_play_text() {
    const OwnMatchEntry* e = sim_own_match_current();
    if (e == nullptr || !unplayedOwnEntry(*e)) {
        return nullptr;
    }
    uint8_t rules[8];
    entryRules(rules, *e);
    const int32_t first[2] = {e->first_leg_home, e->first_leg_away};
    SquadRecord* squads = sim_match_squads();
    MatchResultBlock* result = resultBlock();
    sim_run_text_match(result, &squads[0], &squads[1], rules, e->deciding, first);
    result->competition = e->competition;
    return result;
}

void sim_match_apply_result(int skip) {
    sim_match_after(skip);
}

void sim_own_matches_play_text() {
    for (int i = 0; i < kSimOwnMatchEntries; ++i) {
        if (unplayedOwnEntry(gList[i])) {
            // Each match is prepared, played and applied before the next, since they share the
            // squads and the result block.
            prepareEntry(i);
            sim_match_play_text();
            sim_match_apply_result(0);
        }
    }
}

void sim_own_match_set_current(int index) {
    gCurrent = sim_is_index(index, kSimOwnMatchEntries) ? index : -1;
}

namespace {

void countTarget(SquadMember& m) {
    // Stops at 255 instead of wrapping to 0.
    if (m.target_counter < 255) {
        ++m.target_counter;
    }
}

// The personal targets of the own members who played the entry's match (its result in the
// result block).
void countTargets(const OwnMatchEntry& e, const MatchResultBlock& result) {
    const int own = sim_fixture_own_side(e.fixture);
    // No own side in the fixture, so there is nobody to count for.
    if (own < 0 || own > 1) {
        return;
    }
    // Periods alone are counted: goals in a shoot-out do not spoil a clean sheet.
    const bool cleanSheet = sim_side_goals(result.sides[1 - own].periodGoals) == 0;
    SquadRecord& squad = sim_state().own.squad;
    for (int j = 0; j < kSimSquadSlots; ++j) {
        SquadMember& m = squad.members[j];
        // Result players stand in squad slot order, so the same index serves both; members without
        // minutes are skipped.
        const MatchResultPlayer& p = result.sides[own].players[j];
        if (!sim_is_valid_player_id(m.player_id) || !sim_is_valid_player_id(p.playerId) ||
            p.minutes == 0) {
            continue;
        }
        switch (m.target_kind) {
            case 8:
                countTarget(m);
                break;
            case 7:
                if (sim_game_event_bit(0) != 0) {
                    countTarget(m);
                }
                break;
            case 6:
                if (cleanSheet) {
                    countTarget(m);
                }
                break;
            case 2:
                // The percentage is renewed after each match until the counter is set, and stays
                // fixed from then on. Entry values of 3 and 4 would give 75.
                if (m.target_counter == 0) {
                    const uint8_t* entry = sim_current_season_entry(j);
                    m.target_value = static_cast<uint8_t>(100.0f * sim_ratio(entry[4], entry[5]));
                    if (sim_game_event_bit(1) != 0) {
                        m.target_counter = 1;
                    }
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace

void sim_own_match_day_end() {
    const MatchResultBlock& result = *resultBlock();
    for (const OwnMatchEntry& e : gList) {
        // The result block holds the last played own match: an entry counts when it is that
        // match.
        if (e.competition == 0 || e.fixture == nullptr || !ownFixture(e.fixture) ||
            e.fixture->outcome == 0 || result.competition != e.competition) {
            continue;
        }
        countTargets(e, result);
    }
    // Dispatched after the targets are counted, so whatever answers it sees the new counters.
    sim_event_dispatch(31);
}
