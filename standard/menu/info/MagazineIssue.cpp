/*
 * Chooses the articles and the cover of one magazine issue from the season date.
 * ComposeMagazineIssue picks a week plan, places the first feature that passes as entry 0, appends
 * the regular articles that pass, and then derives the index parameters and the cover from what
 * was placed. Picks that vary are the seed modulo a count, so no random stream is touched. Player
 * profiles build a squad in the match squad work area and clear it again before they return.
 */
#include "standard/menu/info/MagazineIssue.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/TextFormat.h"

namespace {

// Feature candidates (the first that passes is the feature) and regular candidates, by month
// and week; -1 ends a list.
struct WeekPlan {
    // A reader has to stop at -1 as well as at the end of the array. Month 6 week 0 fills all
    // three feature places and has no -1, while places after a -1 are zero-filled, and 0 is a
    // valid article type.
    int8_t features[3];
    int8_t regulars[10];
};

#define F(...) \
    { __VA_ARGS__, -1 }
constexpr WeekPlan kMonth0 = {{1, -1, -1}, {8, 4, 9, 0, 2, 5, 6, 7, -1}};
// Rows are months 1 to 11, columns weeks 0 to 3. Two rules hold across the table. Each plan has a
// feature that passes without a condition, so entry 0 of an issue is its feature. Regular 4 is not
// listed beside features 23 to 31, nor regular 8 beside feature 8, because both would draw the
// same player from the same seed.
constexpr WeekPlan kPlans[11][4] = {
    {{{0, -1}, {8, 4, -1}}, {{25, -1}, {-1}}, {{38, -1}, {4, -1}}, {{24, -1}, {7, -1}}},
    {{{1, -1}, {8, 4, 7, -1}},
     {{26, -1}, {0, 1, 7, -1}},
     {{37, -1}, {4, 0, 1, 7, -1}},
     {{3, -1}, {4, 0, 1, 7, -1}}},
    {{{2, -1}, {8, 4, 0, 1, 7, -1}},
     {{4, -1}, {4, 1, 5, 6, 7, -1}},
     {{5, -1}, {4, 1, 5, 6, 7, -1}},
     {{27, -1}, {0, 1, 5, 6, 7, -1}}},
    {{{6, -1}, {8, 4, 0, 1, 5, 6, 7, -1}},
     {{23, -1}, {0, 1, 5, 6, 7, -1}},
     {{35, -1}, {4, 0, 1, 5, 6, 7, -1}},
     {{7, 23, -1}, {0, 1, 5, 6, 7, -1}}},
    {{{8, -1}, {4, 0, 1, 5, 6, 7, -1}},
     {{5, -1}, {2, 0, 1, 5, 6, 7, -1}},
     {{36, -1}, {4, 2, 0, 1, 5, 6, 7, -1}},
     {{9, -1}, {4, 2, 0, 1, 5, 6, 7, -1}}},
    {{{10, 11, 5}, {8, 4, 0, 1, 5, 6, 7, -1}},
     {{28, -1}, {5, 6, 7, -1}},
     {{33, -1}, {4, 5, 6, 7, -1}},
     {{12, 29, -1}, {5, 6, 7, -1}}},
    {{{12, 13, -1}, {8, 4, 5, 6, 7, -1}},
     {{31, -1}, {0, 2, 1, 5, 6, 7, -1}},
     {{32, -1}, {4, 0, 2, 1, 5, 6, 7, -1}},
     {{5, -1}, {2, 1, 3, 5, 6, 7, -1}}},
    {{{15, -1}, {8, 4, 0, 2, 1, 3, 5, 6, 7, -1}},
     {{29, -1}, {0, 2, 1, 3, 5, 6, 7, -1}},
     {{32, -1}, {0, 2, 1, 3, 5, 6, 7, -1}},
     {{5, -1}, {2, 1, 3, 5, 6, 7, -1}}},
    {{{16, -1}, {8, 4, 0, 2, 1, 3, 5, 6, 7, -1}},
     {{28, -1}, {0, 2, 1, 3, 5, 6, 7, -1}},
     {{12, 36, -1}, {0, 2, 1, 3, 5, 6, 7, -1}},
     {{5, -1}, {2, 1, 3, 5, 6, 7, -1}}},
    {{{17, -1}, {8, 4, 0, 2, 1, 3, 5, 6, 7, -1}},
     {{18, -1}, {4, 0, 2, 1, 3, 5, 6, 7, -1}},
     {{19, -1}, {0, 2, 1, 3, 5, 6, 7, -1}},
     {{23, -1}, {0, 2, 1, 3, 5, 6, 7, -1}}},
    {{{21, -1}, {8, 4, 2, 1, 3, 5, 6, 7, -1}},
     {{34, -1}, {4, 2, 1, 3, 5, 6, 7, -1}},
     {{22, -1}, {4, 2, 1, 3, 5, 6, 7, -1}},
     {{30, -1}, {2, 1, 3, 5, 6, 7, -1}}},
};
#undef F

bool TournamentYear(int32_t year) {
    // The two remainders together accept the even years, so 2, 4 and 6 pass; year 0 is excluded by
    // the first test.
    return year != 0 && (year % 4 == 0 || year % 4 == 2);
}

bool LowerLeagueCondition() {
    return sim_own_club_in_lower_league() || sim_own_club_lower_league() == 9;
}

bool NationalFlag() {
    return sim_national_team().team_kind != 0;
}

bool FeaturePasses(int32_t f, const SeasonDate& d) {
    switch (f) {
        case 7:
        case 11:
            return LowerLeagueCondition();
        case 10:
            return TournamentYear(d.year_index) && NationalFlag();
        case 12:
            // Feature 12 stands in the plans of months 6, 7 and 9, with a different condition in
            // each. When it fails, the next candidate of the plan is taken: 29, 13 or 36.
            if (d.month == 9) {
                return !TournamentYear(d.year_index);
            }
            if (d.month == 6) {
                return TournamentYear(d.year_index) && NationalFlag();
            }
            if (d.month == 7) {
                return TournamentYear(d.year_index) && sim_national_team().qualified != 0;
            }
            return false;
        default:
            return true;
    }
}

bool InAny(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        if (sim_own_club_in_competition(id)) {
            return true;
        }
    }
    return false;
}

bool RegularPasses(int32_t r, int32_t feature) {
    switch (r) {
        case 0:
            // Takes effect in month 5 week 1, and in month 6 week 0 when features 10 and 11 both
            // fail and 5 is chosen; both plans list regular 0.
            return feature != 5;
        case 2:
        case 3:
            return LowerLeagueCondition();
        case 6:
            // These are the ids MagazineSubIndexItems tests for kind 5, the kind of this article,
            // so a placed article has at least one sub-index item. The ids of case 7 lead the list
            // of kind 6 in the same way.
            return InAny({10, 11, 12});
        case 7:
            return InAny({21, 20, 19});
        default:
            return true;
    }
}

int32_t FirstDivisionClub(int32_t position) {
    const int32_t c = sim_state().div1[position % 18];
    // An empty place in the division gives club 1, so callers get a non-zero id to build a squad
    // or read a kit from.
    return c == 0 ? 1 : c;
}

void ManagerProfile(MagazineArticle& a, uint32_t seed) {
    a.kind = 7;
    a.profile = 0;
    a.flag = 1;
    int32_t id = static_cast<int32_t>(seed % 679u);
    // Draws 623 to 678 all become 444, and the ids in the list below become 445: seed 650 gives
    // 444, seed 40 gives 445, seed 41 stays 41. Neither substitute is in the list, so continuing
    // the loop after a match changes nothing more.
    if (id >= 623) {
        id = 444;
    }
    constexpr int32_t kPlain[19] = {10, 12,  13,  25,  27,  40,  44,  49,  79, 85,
                                    86, 166, 217, 218, 220, 221, 222, 621, 622};
    for (int32_t p : kPlain) {
        if (id == p) {
            id = 445;
        }
    }
    a.subject = id;
}

// The record returned belongs to the match squad work area, not to the caller. Both profile
// functions copy the ids they need out of it and then call sim_match_squads_clear, also when the
// result is null.
SquadRecord* BuildSquad(int32_t club) {
    sim_match_squads_mark();
    SquadRecord* work = sim_match_squad(0);
    if (work != nullptr) {
        sim_build_squad(club, work);
    }
    return work;
}

void PlayerProfile(MagazineArticle& a, uint32_t seed) {
    a.kind = 7;
    a.profile = 1;
    a.flag = 1;
    a.club = FirstDivisionClub(static_cast<int32_t>(seed % 18u));
    const SquadRecord* squad = BuildSquad(a.club);
    // The remainder runs from 0 to 22 and is a count of players, not a place in the squad; a
    // remainder of 0 gives subject 0.
    a.subject =
        squad != nullptr ? MagazineProfileWalk(*squad, static_cast<int32_t>(seed % 23u)) : 0;
    sim_match_squads_clear();
}

void ForeignProfile(MagazineArticle& a, uint32_t seed) {
    a.kind = 7;
    a.profile = 2;
    a.flag = 1;
    // The offset of 3 makes this a different division place from the one PlayerProfile takes, so
    // an issue that holds both profiles shows two places: seed 40 gives places 4 and 7.
    a.club = FirstDivisionClub(static_cast<int32_t>((seed + 3) % 18u));
    const SquadRecord* squad = BuildSquad(a.club);
    a.subject = 0;
    if (squad != nullptr) {
        bool found = false;
        for (int32_t i = 0; i < 23 && !found; ++i) {
            const int32_t id = squad->members[i].player_id;
            // The id is checked first because the master record is dereferenced straight away. The
            // first match in squad order wins; the seed decides the member only when nobody
            // matches.
            if (sim_is_valid_player_id(id) && sim_player_master(id)->country_id != 1) {
                a.subject = id;
                found = true;
            }
        }
        if (!found) {
            a.subject = squad->members[seed % 23u].player_id;
        }
    }
    sim_match_squads_clear();
}

void FillFeature(MagazineArticle& a, int32_t f, uint32_t seed) {
    // Defaults for a feature, overridden below where needed. They must come before the switch,
    // since the profile functions set kind, flag and, for players, the club themselves.
    a.kind = 10;
    a.feature = f;
    a.featureType = f;
    a.flag = 0;
    a.club = 1;
    a.extra = 2;
    switch (f) {
        case 0:
            a.kind = 8;
            break;
        case 1:
        case 13:
        case 16:
            a.kind = 13;
            break;
        case 2:
            a.kind = 18;
            a.parameter = 10;
            break;
        case 3:
            a.kind = 10;
            break;
        case 4:
        case 5:
            a.kind = 0;
            break;
        case 6:
            a.kind = 11;
            break;
        case 7:
            a.kind = 7;
            a.profile = 3;
            break;
        case 8:
            ForeignProfile(a, seed);
            break;
        case 9:
            a.kind = 20;
            a.parameter = 10;
            break;
        case 10:
            a.kind = 12;
            break;
        case 11:
            a.kind = 24;
            break;
        case 12:
            a.kind = 12;
            a.parameter = 0;
            break;
        case 15:
            a.kind = 14;
            a.parameter = 11;
            break;
        case 17:
            a.kind = 16;
            a.parameter = 1;
            break;
        case 18:
            a.kind = 23;
            break;
        case 19:
            a.kind = 28;
            a.parameter = 11;
            break;
        case 20:
            a.kind = 24;
            a.parameter = 11;
            break;
        case 21:
            a.kind = 17;
            a.parameter = 1;
            break;
        case 22:
            a.kind = 25;
            a.parameter = 11;
            break;
        default:
            // These features differ in number only: they lead to the same two profile builders,
            // and the article keeps its own number in feature and featureType.
            if (f == 14 || (f >= 32 && f <= 38)) {
                ManagerProfile(a, seed);
            } else if (f >= 23 && f <= 31) {
                PlayerProfile(a, seed);
            }
            break;
    }
}

void FillRegular(MagazineArticle& a, int32_t r, uint32_t seed) {
    a.feature = MagazineArticle::kRegular;
    a.featureType = MagazineArticle::kRegular;
    a.regularType = r;
    // The -1 places belong to types 4, 8 and 9, whose kind is set by the profile builders, so the
    // table is not read for them.
    constexpr int32_t kKinds[10] = {0, 1, 2, 3, -1, 4, 5, 6, -1, -1};
    if (r == 4) {
        PlayerProfile(a, seed);
    } else if (r == 8) {
        ForeignProfile(a, seed);
    } else if (r == 9) {
        ManagerProfile(a, seed);
    } else {
        a.kind = kKinds[r];
    }
}

// The winner of a knockout competition by its final placings; 0 none.
int32_t KnockoutWinner(int32_t competition) {
    const KnockoutPlaces* p = sim_final_knockout_places(competition);
    // The places record names the competition it was filled for. A mismatch counts as no winner,
    // and the cover then falls back to a fixture.
    if (p == nullptr || p->competition != competition) {
        return 0;
    }
    return sim_knockout_winner(p, sim_competition_club_count(competition));
}

void KitColour(float out[4], int32_t club) {
    GetPaletteColor(out, sim_club_record(club)->kit1_colours[0] % 84);
}

}  // namespace

uint32_t MagazineSeed(const SeasonDate& d) {
    // Halving the step gives two neighbouring steps one seed: year 3, month 5 with step 40 or 41
    // gives 3 + 5 + 20 = 28.
    return static_cast<uint32_t>(d.year_index) + d.month + d.step / 2u;
}

int32_t MagazineCoverPicture(int32_t feature, uint32_t seed, int32_t year) {
    switch (feature) {
        case 18:
            return 16;
        case 19:
        case 20:
            return 19;
        case 21:
            return year % 2 == 1 ? 15 : 18;
        default:
            break;
    }
    // Pictures 15, 16, 18 and 19 are kept for features 18 to 21 above, so a draw that lands on one
    // is moved to another picture. Seed 40 draws 16 and gets 5, which seed 29 draws directly.
    const int32_t p = static_cast<int32_t>(seed % 24u);
    switch (p) {
        case 16:
            return 5;
        case 18:
            return 11;
        case 15:
            return 9;
        case 19:
            return 7;
        default:
            return p;
    }
}

int32_t MagazineProfileWalk(const SquadRecord& squad, int32_t n) {
    if (n <= 0) {
        return 0;
    }
    int32_t seen = 0;
    int32_t sinceLast = 0;
    // The walk wraps, so n may exceed the number of players: with 20 valid members, n = 22 returns
    // the second one again.
    for (int32_t i = 0;; i = (i + 1) % 23) {
        const int32_t id = squad.members[i].player_id;
        if (sim_is_valid_player_id(id)) {
            sinceLast = 0;
            if (++seen == n) {
                return id;
            }
        } else if (++sinceLast >= 23) {
            // A lap without a member with a player: the walk would never end.
            return 0;
        }
    }
}

int32_t MagazineSubIndexItems(int32_t kind, int32_t out[5]) {
    int32_t n = 0;
    auto add = [&](int32_t id) {
        // Once five ids are in, later ones are dropped, so the order of the lists below is their
        // priority. Places of out beyond the returned count are left unwritten.
        if (n < 5) {
            out[n++] = id;
        }
    };
    switch (kind) {
        case 0:
        case 1:
            add(1);
            add(2);
            break;
        case 2:
        case 3:
            add(7);
            add(8);
            add(9);
            break;
        case 4: {
            const int32_t division = sim_own_club_division();
            add(division == 2 ? 2 : 1);
            for (int32_t id : {3, 4, 5}) {
                if (sim_own_club_in_competition(id)) {
                    add(id);
                }
            }
            break;
        }
        case 5:
            for (int32_t id : {10, 11, 12}) {
                if (sim_own_club_in_competition(id)) {
                    add(id);
                }
            }
            break;
        case 6:
            // Up to nine competitions; the list shows five.
            for (int32_t id : {21, 20, 19, 18, 17, 16, 15, 13, 14}) {
                if (sim_own_club_in_competition(id)) {
                    add(id);
                }
            }
            break;
        default:
            break;
    }
    return n;
}

const FixtureRecord* MagazineRecentFixture(int32_t competition, uint32_t seed) {
    const LeagueBlock* b = sim_league_block(competition);
    if (b == nullptr) {
        return nullptr;
    }
    // The first pass finds the highest step that has a played fixture, the second gathers the
    // played fixtures of that step. With 9 of them and seed 40 the pick is 40 % 9 = 4, the fifth.
    int32_t round = -1;
    for (const FixtureRecord& f : b->fixtures) {
        if (f.outcome != 0 && f.step > round) {
            round = f.step;
        }
    }
    const FixtureRecord* played[20];
    int32_t count = 0;
    for (const FixtureRecord& f : b->fixtures) {
        if (f.outcome != 0 && f.step == round && count < 20) {
            played[count++] = &f;
        }
    }
    // The result points into the league block itself. When nothing is played its outcome is 0, so
    // a caller that needs a result must test outcome as well as null.
    return count > 0 ? played[seed % static_cast<uint32_t>(count)] : &b->fixtures[0];
}

void ComposeMagazineIssue(MagazineIssue* out) {
    std::memset(out, 0, sizeof *out);
    const SeasonDate& d = sim_state().date;
    const uint32_t seed = MagazineSeed(d);
    out->seed = seed;
    out->featureType = MagazineArticle::kRegular;
    const int32_t edition = MagazineVariantFlag();
    out->editionFlag = edition != 1 ? 1 : 0;
    // Month 0 has one plan for all its weeks; month 9 week 2 reads kPlans[8][2]. The modulo and
    // the mask keep both indices inside the table.
    const WeekPlan& plan = d.month == 0 ? kMonth0 : kPlans[(d.month - 1) % 11][d.week & 3];
    for (int8_t f : plan.features) {
        // The second test stops the search after the first feature that passes, so later
        // candidates serve as fallbacks.
        if (f < 0 || out->featureType != MagazineArticle::kRegular) {
            break;
        }
        if (FeaturePasses(f, d)) {
            MagazineArticle& a = out->entries[out->count++];
            FillFeature(a, f, seed);
            out->featureType = f;
        }
    }
    for (int8_t r : plan.regulars) {
        if (r < 0) {
            break;
        }
        // The feature type is final by now, which RegularPasses relies on. A regular article that
        // fails is skipped and leaves no gap in the entries.
        if (out->count < MagazineIssue::kEntries && RegularPasses(r, out->featureType)) {
            FillRegular(out->entries[out->count++], r, seed);
        }
    }
    out->index[0] = out->editionFlag;
    out->index[1] = out->featureType;
    int32_t regulars = 0;
    // Starts at 1 because entry 0 is the feature. At most ten regular articles follow, which fill
    // places 2 to 11 and stop short of the count in place 12.
    for (int32_t i = 1; i < out->count; ++i) {
        out->index[2 + regulars++] = out->entries[i].regularType;
    }
    out->index[12] = regulars;
    out->index[13] = d.month;
    // The cover.
    out->coverPicture = MagazineCoverPicture(out->featureType, seed, d.year_index);
    int32_t club = 0;
    if (out->featureType == 18) {
        club = KnockoutWinner(4);
    } else if (out->featureType == 19 || out->featureType == 20) {
        club = KnockoutWinner(11);
    } else if (out->featureType == 21) {
        const LeagueTable* t = sim_final_league_table(1);
        club = t != nullptr && t->competition == 1 ? t->rows[0].club : 0;
    }
    // A feature about a competition's winner puts that club's kit colour against black. Without a
    // winner, or with an id outside 1 to 237, the cover takes the two clubs of a recent fixture
    // instead, and before any fixture is played two division places drawn from the seed.
    if (club > 0 && club < 238) {
        KitColour(out->colours[0], club);
        const float black[4] = {0, 0, 0, 255};
        std::memcpy(out->colours[1], black, sizeof black);
        return;
    }
    const FixtureRecord* f = MagazineRecentFixture(1, seed);
    if (f != nullptr && f->outcome != 0) {
        KitColour(out->colours[0], f->home);
        KitColour(out->colours[1], f->away);
    } else {
        KitColour(out->colours[0], FirstDivisionClub(static_cast<int32_t>(seed % 18u)));
        KitColour(out->colours[1], FirstDivisionClub(static_cast<int32_t>((seed + 3) % 18u)));
    }
}
