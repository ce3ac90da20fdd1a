/*
 * Selects and maintains a national team held as three parallel lists of eleven, drawn from the own
 * squad and the other clubs' rosters. Candidates are ranked per position into tables whose cursors
 * feed the starters, the substitutes and then the reserves, so a later list gets what an earlier
 * one left. Reselection marks leavers with role 9, clears them and refills the gaps; reordering
 * rates the players slot by slot and swaps them between lists. Flag bits on members and roster
 * entries record who is called up or away, and notices are set for own members only.
 */
#include "standard/sim/sim_national.h"

#include <algorithm>
#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

// Marking sets both bits, but reselection clears only the lower one; the upper one stays and later
// decides which call-up notice a member gets.
constexpr uint32_t kSeniorBits = (1u << 5) | (1u << 6);
constexpr uint32_t kUnder23Bits = (1u << 25) | (1u << 26);
constexpr uint32_t kAway = 1u << 28;
constexpr uint32_t kBlocked = 1u << 17;

// The low three bits of the team's config pick a row. Column 0 feeds the formation lookups,
// columns 1 to 6 switch score bonuses on, and columns 16 down to 8 give a style per position
// group, 0 meaning none.
constexpr int32_t kConfig[8][17] = {{16, 0, 2, 0, 2, 1, 0, 0, 2, 4, 0, 0, 0, 0, 10, 0, 0},
                                    {29, 0, 0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 0, 0, 10, 11, 0},
                                    {24, 1, 1, 2, 2, 1, 1, 0, 4, 4, 0, 5, 4, 10, 0, 11, 0},
                                    {7, 1, 1, 1, 1, 1, 1, 0, 2, 0, 3, 7, 5, 5, 0, 12, 0},
                                    {32, 1, 2, 1, 1, 1, 1, 1, 2, 3, 5, 6, 0, 0, 9, 0, 0},
                                    {19, 0, 0, 2, 0, 1, 0, 0, 0, 0, 5, 5, 5, 0, 0, 12, 0},
                                    {11, 1, 0, 0, 1, 0, 0, 0, 1, 0, 3, 6, 0, 0, 8, 0, 0},
                                    {3, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 9, 12, 0}};

// Condition weights of an own member in the national scores.
constexpr float kOwnWeights[kSimConditionWeights] = {0, -0.1f, -0.05f, 0.05f, 0.1f,  0,
                                                     0, 0,     0,      0,     -1.0f, -1.0f};

NationalTeam& team() {
    return sim_state().national_team;
}

bool isOwn(int player_id) {
    return sim_is_valid_player_id(player_id) && sim_own_member_ptr(player_id) != nullptr;
}

int ownSlotOf(int player_id) {
    return sim_squad_slot_of_player(sim_state().own.squad, player_id);
}

// The first other club whose roster holds the player, or -1.
int clubOf(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return -1;
    }
    const SeasonState& s = sim_state();
    for (int c = 0; c < kSimClubIds; ++c) {
        // The own club is passed over, so -1 also comes back for an own member; ask isOwn first
        // where the difference matters.
        if (sim_is_own_club(c)) {
            continue;
        }
        for (const RosterEntry& e : s.rosters[c].entries) {
            if (e.player_id == player_id) {
                return c;
            }
        }
    }
    return -1;
}

// Points into the season state, so flags changed through it stay changed.
RosterEntry* rosterEntryOf(int player_id) {
    const int c = clubOf(player_id);
    if (c < 0) {
        return nullptr;
    }
    for (RosterEntry& e : sim_state().rosters[c].entries) {
        if (e.player_id == player_id) {
            return &e;
        }
    }
    return nullptr;
}

// Visits all 33 places, empty ones included, so a callback must cope with player id 0. Entries
// come by reference and may be cleared during the walk.
template <typename F>
void forEachEntry(F f) {
    NationalTeam& t = team();
    for (NationalEntry* list : {t.starters, t.substitutes, t.reserves}) {
        for (int k = 0; k < kSimNationalSlots; ++k) {
            f(list[k]);
        }
    }
}

uint32_t teamBits() {
    return sim_national_is_under23() ? kUnder23Bits : kSeniorBits;
}

uint32_t currentBit() {
    return sim_national_is_under23() ? 1u << 25 : 1u << 5;
}

uint32_t cappedBit() {
    return sim_national_is_under23() ? 1u << 26 : 1u << 6;
}

// A notice bit: the first number for the senior team, the second for the under-23 team.
int notice(int senior) {
    return sim_national_is_under23() ? senior + 1 : senior;
}

// Does nothing for players of other clubs, so callers may pass any listed id; the slot is used
// only once ownership is certain.
void setBit(int player_id, int bit) {
    const int slot = ownSlotOf(player_id);
    if (isOwn(player_id)) {
        sim_member_event_bit_set(slot, bit);
    }
}

// Takes one number from random stream 1; n must be above 0, as it is the divisor.
int draw1(int n) {
    return static_cast<int>((RandomStreams::Next(1) & 0xffffu) % static_cast<uint32_t>(n));
}

bool ownEligible(const SquadMember& m) {
    return m.status != 2 && (m.flags & kBlocked) == 0;
}

// A player of another club counts as available as long as some roster holds him, while an own
// member must also be eligible.
bool stillAvailable(int player_id) {
    if (isOwn(player_id)) {
        return ownEligible(*sim_own_member_ptr(player_id));
    }
    return clubOf(player_id) >= 0;
}

// True only while sim_national_final_squad runs. The functions it calls then give notices 66 and
// 70 in place of 64 and 68, so each way out of that function has to reset it.
bool finalsMarker = false;

int meanOfParams(const SquadMember& m, int a, int b, int c) {
    return (m.params[a] + m.params[b] + m.params[c]) / 3;
}

int meanFormationParams(const SquadMember& m) {
    int sum = 0;
    for (int p = 47; p <= 54; ++p) {
        sum += m.params[p];
    }
    return sum / 8;
}

void clearEntry(NationalEntry& e) {
    e = {};
}

// Searches ten records of 48 bytes, the first starting at byte 4, each with a little-endian player
// id in front and the wanted byte at offset 8. A player without a record gets 0.
bool ownMonthByteAbove(int player_id, int* out) {
    const uint8_t* rec = sim_state().own.personnel_month + 4;
    for (int i = 0; i < 10; ++i) {
        if (LeI32(rec + i * 48) == player_id) {
            *out = rec[i * 48 + 8];
            return true;
        }
    }
    *out = 0;
    return false;
}

// The replacement score of an own member for a reserve place: his score at his own position
// with the formation factor, plus the bonus at the reserve's position.
int replacementScore(const SquadMember& m, int position) {
    const int32_t* c = sim_national_config();
    const int b = sim_national_threshold(40);
    float f = 1.0f;
    const int formation = sim_member_formation_skill(m, c[0]);
    const int mean = meanFormationParams(m);
    // The bonuses add up: for the senior team a formation skill of 52 and a mean of 45 give 1.05 +
    // 0.02 + 0.05 = 1.12. The mark of 40 drops to 30 for the under-23 team, while the marks of 49
    // stay the same.
    if (c[5] == 1) {
        if (formation >= b) {
            f = 1.05f;
        }
        if (mean >= b) {
            f += 0.02f;
        }
        if (formation > 49) {
            f += 0.05f;
        }
        if (mean > 49) {
            f += 0.03f;
        }
    }
    if (c[6] == 1) {
        static constexpr float kClass[5] = {0, -0.1f, -0.05f, 0.05f, 0.1f};
        f += kClass[sim_clamped_index(sim_member_condition_class(m), 5)];
    }
    const int group = sim_position_group(m.natural_position);
    // Read backwards: group 0 uses column 16 and group 8 column 8.
    const int style = c[16 - sim_clamped_index(group, 9)];
    if (style != 0 && sim_member_knows_style(m, style)) {
        f += 0.05f;
    }
    const int own = sim_member_score_at_position(m, m.natural_position, nullptr, nullptr);
    return static_cast<int>(static_cast<float>(own) * f +
                            400.0f * sim_national_bonus_factor(m, position));
}

// Own candidates carry club -1 and are held to the own limits, the others to the limit per club.
// The lists are read afresh each time, so players placed a moment ago already count.
bool acceptable(const SimNationalCandidate& c) {
    if (sim_in_national_lists(c.player_id)) {
        return false;
    }
    return c.club < 0 ? sim_own_limit_ok() : sim_club_limit_ok(c.player_id);
}

// Walks a position's table from its cursor; the first acceptable candidate, or null.
const SimNationalCandidate* takeFrom(SimNationalTables& t, int p, const int32_t* exclude,
                                     int excluded) {
    // Held by reference, so the position reached lasts from one list to the next and a refused
    // candidate is passed for good.
    uint8_t& cur = t.cursor[p];
    while (true) {
        const SimNationalCandidate& c = t.table[p][cur];
        // The tables start zeroed and fill from the top, so id 0 marks the end of the candidates.
        if (c.player_id == 0) {
            return nullptr;
        }
        const bool ok = acceptable(c) &&
                        std::find(exclude, exclude + excluded, c.player_id) == exclude + excluded;
        if (ok) {
            // The cursor stays on the last row; that candidate is not taken twice, because by then
            // he is in the lists and acceptable refuses him.
            if (cur < kSimNationalCandidates - 1) {
                ++cur;
            }
            return &c;
        }
        if (cur >= kSimNationalCandidates - 1) {
            return nullptr;
        }
        ++cur;
    }
}

// Clearing first removes the role, captain mark and score history of whoever held the place
// before.
void put(NationalEntry& e, const SimNationalCandidate& c) {
    clearEntry(e);
    e.player_id = c.player_id;
    e.age = c.age;
}

void fillList(SimNationalTables& t, NationalEntry* list) {
    for (int k = 0; k < kSimNationalSlots; ++k) {
        // Occupied places are kept, so the same function serves a first selection and a refill.
        if (list[k].player_id != 0) {
            continue;
        }
        const int p = sim_national_slot_position(k);
        if (const SimNationalCandidate* c = takeFrom(t, p, nullptr, 0)) {
            put(list[k], *c);
        }
    }
}

// The best candidate at the cursors of positions lo..hi (the later position on ties).
void fillReserveFrom(SimNationalTables& t, NationalEntry& e, int lo, int hi, const int32_t* ex,
                     int excluded) {
    while (true) {
        int best = -1;
        for (int p = lo; p <= hi; ++p) {
            if (best < 0 || t.table[p][t.cursor[p]].score >= t.table[best][t.cursor[best]].score) {
                best = p;
            }
        }
        const SimNationalCandidate& c = t.table[best][t.cursor[best]];
        // Stored candidates have scores above 0, so an empty row can win the comparison only when
        // the positions in this range have no one left.
        if (c.player_id == 0) {
            return;
        }
        const bool ok = acceptable(c) && std::find(ex, ex + excluded, c.player_id) == ex + excluded;
        if (ok) {
            put(e, c);
            if (t.cursor[best] < kSimNationalCandidates - 1) {
                ++t.cursor[best];
            }
            return;
        }
        if (t.cursor[best] >= kSimNationalCandidates - 1) {
            return;
        }
        ++t.cursor[best];
    }
}

}  // namespace

// Fills the empty reserve places from the tables, then lets own members replace reserves of other
// clubs. Players in exclude are kept out of both steps.
void sim_fill_reserves(SimNationalTables& t, int age_limit, const int32_t* exclude, int excluded,
                       int32_t* out) {
    NationalTeam& n = team();
    if (n.reserves[0].player_id == 0) {
        if (const SimNationalCandidate* c = takeFrom(t, 0, exclude, excluded)) {
            put(n.reserves[0], *c);
        }
    }
    for (int k = 1; k <= 10; ++k) {
        if (n.reserves[k].player_id != 0) {
            continue;
        }
        // Reserves 1 to 3 come from positions 1 to 5, reserves 4 to 7 from positions 6 to 9, and
        // reserves 8 to 10 from positions 10 to 12.
        const int lo = k <= 3 ? 1 : k <= 7 ? 6 : 10;
        const int hi = k <= 3 ? 5 : k <= 7 ? 9 : 12;
        fillReserveFrom(t, n.reserves[k], lo, hi, exclude, excluded);
    }
    // An own member of the same line who scores as well takes another club's reserve place.
    const SquadRecord& squad = sim_state().own.squad;
    for (int k = 0; k <= 10; ++k) {
        NationalEntry& e = n.reserves[k];
        if (e.player_id == 0 || isOwn(e.player_id)) {
            continue;
        }
        const int position = sim_player_master(e.player_id)->position;
        const int line = sim_position_line(position);
        // The score the reserve was chosen by: his candidate score at his position.
        const int reserve_score =
            sim_national_candidate_score(*sim_member_of_any_player(e.player_id, e.age), position);
        for (int s = 0; s < kSimSquadSlots; ++s) {
            const SquadMember& m = squad.members[s];
            // The id check has to come before the master lookup. The own limit is asked again for
            // each member because every replacement raises the count.
            if (!sim_is_valid_player_id(m.player_id) || m.age > age_limit ||
                sim_player_master(m.player_id)->country_id != 1 || !ownEligible(m) ||
                sim_in_national_lists(m.player_id) ||
                std::find(exclude, exclude + excluded, m.player_id) != exclude + excluded ||
                !sim_own_limit_ok() || sim_position_line(m.natural_position) != line) {
                continue;
            }
            // Equality is enough, and the first member in squad order who reaches the score gets
            // the place, even if a later one would score higher.
            if (replacementScore(m, position) >= reserve_score) {
                clearEntry(e);
                e.player_id = m.player_id;
                e.age = m.age;
                break;
            }
        }
    }
    if (out != nullptr) {
        for (int k = 0; k <= 10; ++k) {
            out[k] = n.reserves[k].player_id;
        }
    }
}

void sim_fill_starters(SimNationalTables& t) {
    fillList(t, team().starters);
}

void sim_fill_substitutes(SimNationalTables& t) {
    fillList(t, team().substitutes);
}

namespace {

// Must run before sim_national_mark_all, which sets the very bit tested here; afterwards every own
// member would look as if he had been called up before.
void callUpNotices() {
    forEachEntry([](NationalEntry& e) {
        if (!isOwn(e.player_id) || e.role == 9) {
            return;
        }
        const SquadMember& m = *sim_own_member_ptr(e.player_id);
        setBit(e.player_id, (m.flags & cappedBit()) != 0 ? notice(38) : notice(40));
    });
}

// Resets the roles by list alone, empty places included, and so also wipes any role 9 still
// standing.
void initialRoles() {
    NationalTeam& n = team();
    for (int k = 0; k < kSimNationalSlots; ++k) {
        n.starters[k].role = 5;
        n.starters[k].captain = 0;
        n.substitutes[k].role = 6;
        n.reserves[k].role = k == 0 ? 6 : 8;
    }
}

void swapEntries(NationalEntry& a, NationalEntry& b) {
    const NationalEntry t = a;
    a = b;
    b = t;
}

}  // namespace

NationalTeam& sim_national_team() {
    return team();
}

// Every kind other than 1 counts as the under-23 team, 0 included.
bool sim_national_is_under23() {
    return team().team_kind != 1;
}

const int32_t* sim_national_config() {
    return kConfig[team().config & 7];
}

// Looks the slot up in the current formation at each call. The result is held within the position
// range, since callers use it as a table index and as a shift count.
int sim_national_slot_position(int slot) {
    SimFormationEntry entries[kSimFormationEntries];
    sim_formation_entries(entries, sim_national_config()[0], 11);
    return sim_clamped_index(entries[sim_clamped_index(slot, 11)].code, kSimNationalPositions);
}

// For the under-23 team the value is cut to three quarters and truncated: 40 becomes 30 and 200
// becomes 150.
int sim_national_threshold(int x) {
    return sim_national_is_under23() ? static_cast<int>(static_cast<float>(x) * 0.75f) : x;
}

// Own members are scored with the condition weights, others without. An invalid id, as in an empty
// entry, scores 0, so empty places lose comparisons against positive scores.
int sim_national_score(int player_id, int age, int position) {
    if (!sim_is_valid_player_id(player_id)) {
        return 0;
    }
    if (const SquadMember* own = sim_own_member_ptr(player_id)) {
        return sim_member_score_at_position(*own, position, kOwnWeights, nullptr);
    }
    const SquadMember* m = sim_member_of_any_player(player_id, age);
    return sim_member_score_at_position(*m, position, nullptr, nullptr);
}

// Starts at 1.0 and adds each bonus the config row switches on. Position 0 has no bonus of its own
// and gets only the growth, key player and rating parts.
float sim_national_bonus_factor(const SquadMember& m, int position) {
    const int32_t* c = sim_national_config();
    const int b = sim_national_threshold(40);
    float f = 1.0f;
    if (c[1] == 1) {
        const int phase = sim_member_growth_phase(nullptr, m);
        f += phase == 1 ? 0.03f : phase == 0 ? 0.015f : 0.0f;
    }
    uint8_t r[6];
    sim_member_ratings(r, m, nullptr);
    if (position >= 10 && position <= 12) {
        if ((c[2] == 1 && r[1] >= b) || (c[2] == 2 && r[2] >= b)) {
            f += 0.05f;
        }
    } else if (position >= 6 && position <= 9) {
        if ((c[3] == 1 && m.params[22] >= b) || (c[3] == 2 && meanOfParams(m, 3, 1, 7) >= b)) {
            f += 0.05f;
        }
    } else if (position >= 1 && position <= 5) {
        if ((c[4] == 1 && meanOfParams(m, 3, 4, 5) >= b) ||
            (c[4] == 2 && position == 3 && sim_player_master(m.player_id)->height_cm > 184)) {
            f += 0.05f;
        }
    }
    // Key players count for the senior team only, and the break grants the 0.1 once even if an id
    // is listed twice.
    if (!sim_national_is_under23()) {
        for (int32_t k : team().key_players) {
            if (k != 0 && k == m.player_id) {
                f += 0.1f;
                break;
            }
        }
    }
    int sum = 0;
    for (uint8_t v : r) {
        sum += v;
    }
    // The mean of the six ratings is divided by 500: six ratings of 50 add 0.1.
    return f + static_cast<float>(sum) / 6.0f / 100.0f / 5.0f;
}

// The factor is worth 400 points per 1.0 and is added, not multiplied: a position score of 300
// with a factor of 1.25 gives 800.
int sim_national_candidate_score(const SquadMember& m, int position) {
    return static_cast<int>(
        static_cast<float>(sim_member_score_at_position(m, position, nullptr, nullptr)) +
        400.0f * sim_national_bonus_factor(m, position));
}

int sim_own_national_score(const SquadMember& m, int position) {
    float f = m.status == 1 ? 0.9f : 1.0f;
    static constexpr float kClass[5] = {0, -0.1f, -0.05f, 0.05f, 0.1f};
    f += kClass[sim_clamped_index(sim_member_condition_class(m), 5)];
    int month = 0;
    // The return value can be ignored, because a member without a record gets 0 and so takes the
    // reduction below.
    ownMonthByteAbove(m.player_id, &month);
    if (month > 64) {
        f += 0.1f;
    }
    // A month byte above 64 has already added 0.1, 61 to 64 changes nothing, and 60 or less takes
    // 0.1 off.
    const float factor = month > 60 ? f : f - 0.1f;
    return static_cast<int>(static_cast<float>(sim_national_score(m.player_id, m.age, position)) *
                            factor);
}

bool sim_in_national_lists(int player_id) {
    return sim_in_starters(player_id) || sim_in_substitutes(player_id) ||
           sim_in_reserves(player_id);
}

namespace {
bool inList(const NationalEntry* list, int player_id) {
    // Invalid ids are turned away before the search, so the id 0 of an empty place is not reported
    // as a match.
    if (!sim_is_valid_player_id(player_id)) {
        return false;
    }
    for (int k = 0; k < kSimNationalSlots; ++k) {
        if (list[k].player_id == player_id) {
            return true;
        }
    }
    return false;
}
}  // namespace

bool sim_in_starters(int player_id) {
    return inList(team().starters, player_id);
}

bool sim_in_substitutes(int player_id) {
    return inList(team().substitutes, player_id);
}

bool sim_in_reserves(int player_id) {
    return inList(team().reserves, player_id);
}

bool sim_in_dropped_list(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return false;
    }
    const int32_t* d = team().dropped;
    return std::find(d, d + 11, player_id) != d + 11;
}

// Entries with role 9 are already on their way out and do not count; sim_national_reselect relies
// on this while it marks players.
int sim_own_national_count() {
    int n = 0;
    forEachEntry([&n](NationalEntry& e) {
        if (e.role != 9 && isOwn(e.player_id)) {
            ++n;
        }
    });
    return n;
}

int sim_own_foreign_callup_count() {
    int n = 0;
    for (int32_t id : team().foreign_callups) {
        n += isOwn(id) ? 1 : 0;
    }
    return n;
}

// Asks whether there is room for one more, before a player is added: five own members still pass,
// so a sixth can join, and up to eight together with the foreign call-ups.
bool sim_own_limit_ok() {
    const int own = sim_own_national_count();
    return own <= 5 && own + sim_own_foreign_callup_count() <= 7;
}

// Asks about players already in the lists, so both limits are one higher than in sim_own_limit_ok.
bool sim_own_limit_keep_ok() {
    const int own = sim_own_national_count();
    return own <= 6 && own + sim_own_foreign_callup_count() <= 8;
}

// Asked before a call-up is recorded, so three on record still allow a fourth.
bool sim_foreign_callups_below_four() {
    return sim_own_foreign_callup_count() <= 3;
}

// Asked before adding, so a club can reach four listed players. A player whom no other club holds
// is refused.
bool sim_club_limit_ok(int player_id) {
    const int club = clubOf(player_id);
    if (club < 0) {
        return false;
    }
    int n = 0;
    for (const RosterEntry& r : sim_state().rosters[club].entries) {
        n += sim_in_national_lists(r.player_id) ? 1 : 0;
    }
    return n < 4;
}

// Places 0 to 10 are the starters, 11 to 21 the substitutes and 22 to 32 the reserves; empty
// places come out as 0.
void sim_national_list33(int32_t* out) {
    const NationalTeam& t = team();
    for (int k = 0; k < 11; ++k) {
        out[k] = t.starters[k].player_id;
        out[11 + k] = t.substitutes[k].player_id;
    }
    out[22] = t.reserves[0].player_id;
    for (int k = 1; k < 11; ++k) {
        out[22 + k] = t.reserves[k].player_id;
    }
}

void sim_national_squad_ids(int32_t* out33) {
    sim_national_list33(out33);
}

int sim_national_team_period() {
    const SeasonDate& d = sim_state().date;
    const int y = d.year_index;
    const int m = d.month;
    if (y == 0 || (y == 1 && m == 0)) {
        return 0;
    }
    // From year 4 on, a gap recurs every four years: year 8 from month index 8 and year 9 at month
    // index 0 answer 0, while year 8 at month index 3 answers 1.
    if (y >= 4 && ((y % 4 == 0 && m >= 8) || (y % 4 == 1 && m == 0))) {
        return 0;
    }
    return 1;
}

int sim_own_national_duty(int32_t* out23) {
    std::fill(out23, out23 + 23, 0);
    int n = 0;
    const auto add = [&n, out23](int id) {
        if (!isOwn(id)) {
            return;
        }
        if (n < 23) {
            out23[n++] = id;
        } else {
            // With 23 places full, a further member overwrites the last one and the count stays at
            // 23.
            out23[22] = id;
        }
    };
    // In a finals year without qualification the team's own lists are left out, and only the
    // foreign call-ups are on duty.
    if (!sim_national_finals_year() || team().qualified != 0) {
        int32_t ids[33];
        sim_national_list33(ids);
        for (int32_t id : ids) {
            add(id);
        }
    }
    for (int32_t id : team().foreign_callups) {
        add(id);
    }
    return n;
}

int sim_count_listed_own_members() {
    int32_t ids[23];
    return sim_own_national_duty(ids);
}

int sim_random_own_listed(int32_t* out) {
    int32_t ids[33];
    sim_national_list33(ids);
    int32_t own[33];
    int n = 0;
    for (int32_t id : ids) {
        if (isOwn(id)) {
            own[n++] = id;
        }
    }
    // A null out only counts and takes nothing from the random stream. With no own member listed,
    // out is left as it was.
    if (n > 0 && out != nullptr) {
        *out = own[draw1(n)];
    }
    return n;
}

// The captain answers 0 in place of his stored role, and a foreign call-up answers 5 like a plain
// starter. The answer 8 stands both for a reserve behind the first and for a player who is not
// listed.
int sim_national_role_of(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return 8;
    }
    const NationalTeam& t = team();
    for (int k = 0; k < 11; ++k) {
        if (t.starters[k].player_id == player_id) {
            return t.starters[k].captain != 0 ? 0 : t.starters[k].role;
        }
    }
    for (int k = 0; k < 11; ++k) {
        if (t.substitutes[k].player_id == player_id) {
            return t.substitutes[k].role;
        }
    }
    if (t.reserves[0].player_id == player_id) {
        return t.reserves[0].role;
    }
    for (int k = 1; k < 11; ++k) {
        if (t.reserves[k].player_id == player_id) {
            return 8;
        }
    }
    for (int32_t id : t.foreign_callups) {
        if (id == player_id) {
            return 5;
        }
    }
    return 8;
}

void sim_clear_national_edit_players(int id) {
    forEachEntry([id](NationalEntry& e) {
        if (e.player_id == id) {
            clearEntry(e);
        }
    });
}

// Ranks the eligible players of one country per position. Only position 0 and the positions the
// current formation uses get candidates. Clearing the tables also sets the cursors back to the
// start.
void sim_national_candidates(SimNationalTables& t, int country, int age_limit) {
    std::memset(&t, 0, sizeof t);
    int positions[kSimNationalPositions];
    int count = 0;
    positions[count++] = 0;
    for (int k = 0; k < kSimNationalSlots; ++k) {
        const int p = sim_national_slot_position(k);
        if (p != 0 && std::find(positions, positions + count, p) == positions + count) {
            positions[count++] = p;
        }
    }
    const auto offer = [&](const SquadMember& m, int club) {
        for (int i = 0; i < count; ++i) {
            const int p = positions[i];
            if (!sim_member_plays_any(m, 1u << p)) {
                continue;
            }
            SimNationalCandidate* tab = t.table[p];
            const int s = sim_national_candidate_score(m, p);
            if (s <= tab[kSimNationalCandidates - 1].score) {
                continue;
            }
            // The newcomer replaces the last row and moves up past strictly lower scores. On equal
            // scores the earlier offer stays ahead, and since the own squad is offered first, its
            // members win ties.
            tab[kSimNationalCandidates - 1] = {m.player_id, m.age, s, club};
            for (int j = kSimNationalCandidates - 1; j > 0 && tab[j].score > tab[j - 1].score;
                 --j) {
                std::swap(tab[j], tab[j - 1]);
            }
        }
    };
    const SquadRecord& squad = sim_state().own.squad;
    for (const SquadMember& m : squad.members) {
        // Own members must also be eligible and hold distinction 1; roster players are checked for
        // country, age and the dropped list only.
        if (!sim_is_valid_player_id(m.player_id) || sim_in_dropped_list(m.player_id) ||
            sim_player_master(m.player_id)->country_id != country || m.age > age_limit ||
            m.status == 2 || (m.flags & kBlocked) != 0 ||
            !sim_member_has_distinction(m.player_id, 1)) {
            continue;
        }
        offer(m, -1);
    }
    SquadMember built{};
    for (int c = 0; c < kSimClubIds; ++c) {
        if (sim_is_own_club(c)) {
            continue;
        }
        for (const RosterEntry& e : sim_state().rosters[c].entries) {
            if (!sim_is_valid_player_id(e.player_id) || e.age > age_limit ||
                sim_player_master(e.player_id)->country_id != country ||
                sim_in_dropped_list(e.player_id)) {
                continue;
            }
            // One member record is reused for the whole walk, since the tables keep only id, age,
            // score and club.
            sim_build_member_from_roster(built, c, e);
            offer(built, c);
        }
    }
}

void sim_record_foreign_callups(int age_limit, bool qualified_only) {
    NationalTeam& n = team();
    // Has to be emptied first, because the limit check further down counts what this same array
    // holds.
    std::memset(n.foreign_callups, 0, sizeof n.foreign_callups);
    int k = 0;
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        const int country = sim_player_master(m.player_id)->country_id;
        // Country 1 is left out here, as the selections in this file fill the team itself from
        // that country.
        if (country == 1 || m.age > age_limit || !ownEligible(m) ||
            !sim_member_has_distinction(m.player_id, 1) ||
            (qualified_only && n.country_qualified[sim_clamped_index(country, 126)] == 0)) {
            continue;
        }
        // A country strength and a base that add up to 20 require a score of 280 for the senior
        // team and 210 for the under-23 team.
        const int need = sim_national_threshold(
            (sim_country_strength(country) + sim_national_strength_base()) * 6 + 160);
        if (sim_member_score_at_position(m, m.natural_position, nullptr, nullptr) < need ||
            !sim_foreign_callups_below_four()) {
            continue;
        }
        n.foreign_callups[k++] = m.player_id;
        setBit(m.player_id, finalsMarker ? notice(70) : notice(68));
    }
}

void sim_national_mark_all() {
    const uint32_t bits = teamBits() | kAway;
    forEachEntry([bits](NationalEntry& e) {
        if (!sim_is_valid_player_id(e.player_id)) {
            return;
        }
        if (SquadMember* m = sim_own_member_ptr(e.player_id)) {
            m->flags |= bits;
            // Event bit 30 is raised for the first own member only; flag 16 blocks it from then on
            // for as long as it stays set.
            if (!sim_game_flag_test(16)) {
                sim_game_event_bit_set(30);
                sim_game_flag_set(16);
            }
        } else if (RosterEntry* r = rosterEntryOf(e.player_id)) {
            r->flags |= bits;
        }
    });
    for (int32_t id : team().foreign_callups) {
        if (SquadMember* m = isOwn(id) ? sim_own_member_ptr(id) : nullptr) {
            // Foreign call-ups are marked as away but get none of the team's own bits.
            m->flags |= kAway;
        }
    }
}

// Takes back only the away mark; the team bits that sim_national_mark_all set stay on the players.
void sim_national_unmark_away() {
    const auto clear = [](int id) {
        if (!sim_is_valid_player_id(id)) {
            return;
        }
        if (SquadMember* m = sim_own_member_ptr(id)) {
            m->flags &= ~kAway;
        } else if (RosterEntry* r = rosterEntryOf(id)) {
            r->flags &= ~kAway;
        }
    };
    forEachEntry([&clear](NationalEntry& e) { clear(e.player_id); });
    for (int32_t id : team().foreign_callups) {
        clear(id);
    }
}

// Starts a team from nothing. The dropped list is emptied before the candidates are gathered,
// since gathering skips everyone on it.
void sim_national_select_new(int age_limit) {
    NationalTeam& n = team();
    std::memset(n.starters, 0, sizeof n.starters);
    std::memset(n.substitutes, 0, sizeof n.substitutes);
    std::memset(n.reserves, 0, sizeof n.reserves);
    std::memset(n.dropped, 0, sizeof n.dropped);
    // Static storage shared by all calls, so the function must not run twice at once; the
    // candidate search refills it completely each time.
    static SimNationalTables tables;
    sim_national_candidates(tables, 1, age_limit);
    // Recorded before the lists are filled, because the own limit counts these players too.
    sim_record_foreign_callups(age_limit, false);
    sim_fill_starters(tables);
    sim_fill_substitutes(tables);
    sim_fill_reserves(tables, age_limit, nullptr, 0, nullptr);
    initialRoles();
    callUpNotices();
    sim_national_mark_all();
}

void sim_national_reselect(int age_limit, int32_t* out_reserves) {
    NationalTeam& n = team();
    int32_t work[23] = {};
    int worked = 0;
    // Reserves are checked first and starters last, so own members over the limit leave from the
    // back. With eight own members and no foreign call-ups, the first two own reserves are marked
    // and the count of six then passes.
    for (NationalEntry* list : {n.reserves, n.substitutes, n.starters}) {
        for (int k = 0; k < kSimNationalSlots; ++k) {
            NationalEntry& e = list[k];
            if (e.player_id == 0) {
                continue;
            }
            bool stays;
            if (isOwn(e.player_id)) {
                stays = ownEligible(*sim_own_member_ptr(e.player_id)) && sim_own_limit_keep_ok();
            } else {
                stays = clubOf(e.player_id) >= 0;
            }
            if (!stays) {
                e.role = 9;
            }
        }
    }
    // Role 9 set by an earlier reorder is handled here as well, so players dropped then leave
    // together with those marked above.
    forEachEntry([&](NationalEntry& e) {
        if (e.role != 9) {
            return;
        }
        if (SquadMember* m = isOwn(e.player_id) ? sim_own_member_ptr(e.player_id) : nullptr) {
            setBit(e.player_id, finalsMarker ? notice(66) : notice(64));
            if (worked < 23) {
                // Own members who just left are remembered, so that the reserve fill does not
                // bring them straight back.
                work[worked++] = e.player_id;
            }
            m->flags &= ~currentBit();
        } else if (RosterEntry* r = rosterEntryOf(e.player_id)) {
            r->flags &= ~currentBit();
        }
        clearEntry(e);
    });
    static SimNationalTables tables;
    sim_national_candidates(tables, 1, age_limit);
    for (int k = 0; k < kSimNationalSlots; ++k) {
        // A substitute moves up only within his own slot, and this happens before any new
        // candidate is placed.
        if (n.starters[k].player_id == 0 && n.substitutes[k].player_id != 0) {
            n.starters[k] = n.substitutes[k];
            clearEntry(n.substitutes[k]);
        }
    }
    for (int k = 0; k < kSimNationalSlots; ++k) {
        const int p = sim_national_slot_position(k);
        for (NationalEntry* list : {n.starters, n.substitutes}) {
            // Once the reserve has filled the starter gap his entry is empty, so he cannot fill
            // the substitute gap too.
            NationalEntry& r = n.reserves[k];
            if (list[k].player_id == 0 && r.player_id != 0) {
                const SquadMember* m = sim_member_of_any_player(r.player_id, r.age);
                // Reserves are chosen for a range of positions, not for the slot with the same
                // index, so he must be able to play this slot's position.
                if (sim_member_plays_any(*m, 1u << p)) {
                    list[k] = r;
                    clearEntry(r);
                }
            }
        }
    }
    sim_fill_starters(tables);
    sim_fill_substitutes(tables);
    sim_fill_reserves(tables, age_limit, work, worked, out_reserves);
    initialRoles();
}

void sim_national_reselect_finals(int age_limit, int32_t* out_reserves) {
    // Runs before the qualification check, because own members from other qualified countries are
    // called up even when this team stays at home.
    sim_record_foreign_callups(age_limit, true);
    if (team().qualified == 0) {
        return;
    }
    forEachEntry([](NationalEntry& e) {
        if (e.player_id != 0) {
            // Entries keep their own copy of the age, which has to move on before reselection
            // because the scores of other clubs' players are built from it.
            ++e.age;
        }
    });
    sim_national_reselect(age_limit, out_reserves);
    callUpNotices();
    sim_national_mark_all();
}

// Rates everyone at the position of his slot, swaps neighbours between the lists, and then gives
// out captaincy, key roles and bench roles. It ends by naming the reserves to be dropped.
void sim_national_reorder() {
    NationalTeam& n = team();
    int current[3][11] = {};
    for (int k = 0; k < kSimNationalSlots; ++k) {
        const int p = sim_national_slot_position(k);
        NationalEntry* es[3] = {&n.starters[k], &n.substitutes[k], &n.reserves[k]};
        for (int i = 0; i < 3; ++i) {
            NationalEntry& e = *es[i];
            const int s = sim_national_score(e.player_id, e.age, p);
            current[i][k] = s;
            // Sums and counts grow with every call, so the swaps below follow the average over all
            // calls, while captain and roles follow only the scores of this one.
            e.score_sum += s;
            ++e.score_count;
        }
    }
    const auto avg = [](const NationalEntry& e) {
        return e.score_count == 0 ? 0 : e.score_sum / e.score_count;
    };
    for (int k = 0; k < kSimNationalSlots; ++k) {
        // On equal averages the starter keeps his place. The scores are swapped along with the
        // entries, so that current still matches the slots in the later steps.
        if (avg(n.starters[k]) < avg(n.substitutes[k])) {
            swapEntries(n.starters[k], n.substitutes[k]);
            std::swap(current[0][k], current[1][k]);
        }
        n.starters[k].role = 5;
    }
    // Runs after the starter pass, so a reserve rises at most to the substitutes in one call.
    for (int k = 0; k < kSimNationalSlots; ++k) {
        if (avg(n.substitutes[k]) < avg(n.reserves[k])) {
            swapEntries(n.substitutes[k], n.reserves[k]);
            std::swap(current[1][k], current[2][k]);
            n.substitutes[k].role = 7;
            n.reserves[k].role = 8;
        }
    }
    int captain = 0;
    for (int k = 0; k < kSimNationalSlots; ++k) {
        n.starters[k].captain = 0;
        // On equal scores the lower slot keeps the captaincy.
        if (current[0][k] > current[0][captain]) {
            captain = k;
        }
    }
    n.starters[captain].captain = 1;
    struct KeyRule {
        int role;
        uint32_t groups;
    };
    constexpr KeyRule kKeys[4] = {{4, (1u << 0) | (1u << 1) | (1u << 4)},
                                  {3, (1u << 6) | (1u << 4)},
                                  {2, (1u << 2) | (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7)},
                                  {1, 1u << 8}};
    // The order matters: a starter given a role no longer has role 5 and is out for the rules
    // after it. Group 6 appears under roles 3 and 2, so its best player may take 3 and the next
    // one 2.
    for (const KeyRule& rule : kKeys) {
        int best = -1;
        for (int k = 0; k < kSimNationalSlots; ++k) {
            const int g = sim_position_group(sim_national_slot_position(k));
            if (n.starters[k].role != 5 || (rule.groups & (1u << g)) == 0 || current[0][k] <= 0) {
                continue;
            }
            if (best < 0 || current[0][k] > current[0][best]) {
                best = k;
            }
        }
        if (best >= 0) {
            n.starters[best].role = rule.role;
        }
    }
    bool bench[11] = {};
    bench[0] = true;
    for (int line = 1; line <= 3; ++line) {
        int best = -1;
        for (int k = 0; k < kSimNationalSlots; ++k) {
            if (sim_position_line(sim_national_slot_position(k)) != line) {
                continue;
            }
            if (best < 0 || current[1][k] > current[1][best]) {
                best = k;
            }
        }
        bench[best < 0 ? 0 : best] = true;
    }
    int order[11];
    for (int k = 0; k < 11; ++k) {
        order[k] = k;
    }
    std::stable_sort(order, order + 11,
                     [&current](int a, int b) { return current[1][a] > current[1][b]; });
    bool extra[11] = {};
    int more = 0;
    // The three best of the remaining substitutes follow, so at most seven get role 6 and the rest
    // role 7.
    for (int i = 0; i < 11 && more < 3; ++i) {
        if (!bench[order[i]]) {
            extra[order[i]] = true;
            ++more;
        }
    }
    for (int k = 0; k < kSimNationalSlots; ++k) {
        n.substitutes[k].role = bench[k] || extra[k] ? 6 : 7;
    }
    n.reserves[0].role = 7;
    std::memset(n.dropped, 0, sizeof n.dropped);
    int d = 0;
    const int floor = sim_national_threshold(200);
    for (int k = 0; k < kSimNationalSlots; ++k) {
        NationalEntry& r = n.reserves[k];
        // The mark is 200 for the senior team and 150 for the under-23 team. Those below it stay
        // in the list with role 9 until the next reselection clears them, and the dropped list
        // keeps them from being picked again.
        if (r.player_id != 0 && r.role != 0 && current[2][k] < floor) {
            r.role = 9;
        }
        if (r.role == 9 && d < 11) {
            n.dropped[d++] = r.player_id;
        }
    }
}

// Reduces the 33 places to the 23 of the finals: starters, substitutes and the first reserve. A
// last round of exchanges between own members and other clubs' players comes before the cut.
void sim_national_final_squad(int age_limit) {
    finalsMarker = true;
    NationalTeam& n = team();
    sim_record_foreign_callups(age_limit, true);
    if (n.qualified == 0) {
        finalsMarker = false;
        return;
    }
    int32_t remembered[33];
    // Taken before the reselection, so that the end of the function can tell who was in the team
    // and lost his place.
    sim_national_list33(remembered);
    sim_national_reselect(age_limit, nullptr);
    sim_national_reorder();
    if (sim_own_national_count() > 0) {
        for (int k = 0; k < kSimNationalSlots; ++k) {
            NationalEntry& sub = n.substitutes[k];
            // Only own substitutes with role 7 can lose their place here; those with role 6 are
            // settled.
            if (sub.role != 7 || !isOwn(sub.player_id)) {
                continue;
            }
            const int own = sim_own_national_score(*sim_own_member_ptr(sub.player_id),
                                                   sim_national_slot_position(k));
            for (int i = 0; i < kSimNationalSlots; ++i) {
                NationalEntry& r = n.reserves[i];
                const int pi = sim_national_slot_position(i);
                if (r.player_id == 0 || isOwn(r.player_id) ||
                    !sim_member_plays_any(*sim_member_of_any_player(r.player_id, r.age),
                                          1u << pi)) {
                    continue;
                }
                // The reserve is scored at the position of his own slot and must be strictly
                // better; the first one found is taken, not the best.
                if (sim_national_score(r.player_id, r.age, pi) > own) {
                    swapEntries(sub, r);
                    sub.role = 7;
                    r.role = 8;
                    break;
                }
            }
        }
        // The other direction: an own reserve can take the place of another club's substitute.
        // Slot 0 is left out on both sides.
        for (int i = 1; i <= 10; ++i) {
            NationalEntry& r = n.reserves[i];
            if (!isOwn(r.player_id)) {
                continue;
            }
            for (int j = 1; j <= 10; ++j) {
                NationalEntry& sub = n.substitutes[j];
                const int pj = sim_national_slot_position(j);
                const SquadMember& m = *sim_own_member_ptr(r.player_id);
                if (sub.player_id == 0 || isOwn(sub.player_id) ||
                    !sim_member_plays_any(m, 1u << pj)) {
                    continue;
                }
                if (sim_national_score(sub.player_id, sub.age, pj) <
                    sim_own_national_score(m, pj)) {
                    swapEntries(sub, r);
                    sub.role = 7;
                    r.role = 8;
                    break;
                }
            }
        }
    } else {
        const SquadRecord& squad = sim_state().own.squad;
        // Without an own member in the team, one may still get in; the count in the loop condition
        // ends the search once he has.
        for (int i = 1; i <= 10 && sim_own_national_count() == 0; ++i) {
            NationalEntry& sub = n.substitutes[i];
            if (sub.role != 7 || sub.player_id == 0 || isOwn(sub.player_id)) {
                continue;
            }
            const int pi = sim_national_slot_position(i);
            const int theirs = sim_national_score(sub.player_id, sub.age, pi);
            for (const SquadMember& m : squad.members) {
                // He must be under 21, have an experience grade above 7 and lack the lasting
                // call-up bit, and he must score strictly higher than the substitute he replaces.
                if (!sim_is_valid_player_id(m.player_id) || !sim_member_plays_any(m, 1u << pi) ||
                    (m.flags & cappedBit()) != 0 || m.age >= 21 || m.exp_grade <= 7 ||
                    !sim_member_has_distinction(m.player_id, 1) || !ownEligible(m) ||
                    sim_own_national_score(m, pi) <= theirs) {
                    continue;
                }
                clearEntry(sub);
                sub.player_id = m.player_id;
                sub.age = m.age;
                sub.role = 7;
                setBit(m.player_id, notice(46));
                break;
            }
        }
    }
    for (int k = 1; k <= 10; ++k) {
        NationalEntry& r = n.reserves[k];
        // Only members who were in the team before this call get the notice; one who merely passed
        // through the reserves hears nothing. The notice has to be set before the entry is
        // cleared, since it needs the id.
        if (isOwn(r.player_id) &&
            std::find(remembered, remembered + 33, r.player_id) != remembered + 33) {
            setBit(r.player_id, notice(66));
        }
        clearEntry(r);
    }
    for (NationalEntry* list : {n.starters, n.substitutes}) {
        for (int k = 0; k < kSimNationalSlots; ++k) {
            if (isOwn(list[k].player_id)) {
                setBit(list[k].player_id, notice(44));
            }
        }
    }
    if (isOwn(n.reserves[0].player_id)) {
        setBit(n.reserves[0].player_id, notice(44));
    }
    sim_national_mark_all();
    finalsMarker = false;
}

// Leaves the cleared places empty, without choosing replacements, and marks the remaining players
// again.
void sim_national_clear_unavailable() {
    forEachEntry([](NationalEntry& e) {
        if (e.player_id != 0 && !stillAvailable(e.player_id)) {
            clearEntry(e);
        }
    });
    sim_national_mark_all();
}

// Works on the season state passed in, not on the shared one, and returns the sum of what the
// single field checks report.
int sim_national_validate(SeasonState& s) {
    NationalTeam& t = s.national_team;
    int changed = 0;
    changed += sim_clamp_field(t.team_kind, 0, 2);
    changed += sim_clamp_field(t.config, 0, 8);
    for (NationalEntry* list : {t.starters, t.substitutes, t.reserves}) {
        for (int k = 0; k < kSimNationalSlots; ++k) {
            changed += sim_clamp_field(list[k].player_id, 0, 0x10000);
            changed += sim_clamp_field(list[k].role, 0, 10);
            changed += sim_clamp_field(list[k].age, 0, 46);
            changed += sim_clamp_field(list[k].score_count, 0, 0x7fffffff);
        }
    }
    for (int32_t& id : t.dropped) {
        changed += sim_clamp_field(id, 0, 0x10000);
    }
    for (int32_t& id : t.foreign_callups) {
        changed += sim_clamp_field(id, 0, 0x10000);
    }
    changed += sim_clamp_field(t.knockout_round, 0, 5);
    for (int32_t* list : {t.qualifier_opponents, t.finals_group_opponents, t.knockout_opponents}) {
        // In this loop the arrays are plain pointers without a size, so the length of 4, 3 or 6 is
        // chosen by comparing addresses.
        const int n = list == t.qualifier_opponents ? 4 : list == t.finals_group_opponents ? 3 : 6;
        for (int i = 0; i < n; ++i) {
            changed += sim_clamp_field(list[i], 0, 126);
        }
    }
    return changed;
}
