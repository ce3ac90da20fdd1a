#include "standard/sim/sim_textmatch.h"

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_tie.h"

namespace {

constexpr int kOnPitch = 11;
constexpr int kSlots = 18;
constexpr int kMembers = kSimSquadSlots;

struct Vector {
    float mid, att, def;
};
struct SideWork {
    float M, A, D, K, G;
    Vector vectors[kOnPitch];
};
struct SubRecord {
    int32_t minute, on, off;
};
struct GoalRecord {
    int32_t minute, kind, side, scorer, assister;
};
struct InjuryRecord {
    int32_t minute, member, length;
};
struct CardRecord {
    int32_t minute, member, kind;
};
struct TextMatchWork {
    SideWork sides[2];
    uint8_t extraTime, shootout;
    uint8_t goals[2];
    uint8_t shootoutGoals[2];
    SubRecord subs[2][3];
    GoalRecord goalRecords[kSlots];
    InjuryRecord injuries[2];
    CardRecord cards[2][3];
    int32_t order[2][kMembers];
    int32_t subsMade[2];
    int32_t ratings[2][kMembers];
    int32_t yellow[2], red[2];
};

TextMatchWork g_work;
uint32_t (*g_source)() = nullptr;

// Tuning tables; the stored decimal weights are loaded truncated.
constexpr int32_t kSlotEnd[kSlots] = {5,  10, 20, 30, 40, 45,  50,  55,  65,
                                      75, 80, 85, 90, 95, 105, 110, 120, 123};
constexpr int32_t kWMid[27] = {1, 1, 0, 4, 3, 3, 1, 2, 1, 0, 0, 1, 2, 1,
                               2, 0, 0, 0, 0, 1, 1, 1, 3, 0, 0, 2, 0};
constexpr int32_t kWAtt[27] = {2, 2, 3, 3, 1, 2, 2, 1, 1, 3, 1, 0, 0, 0,
                               0, 0, 0, 0, 0, 1, 1, 1, 3, 1, 1, 2, 0};
constexpr int32_t kWDef[27] = {0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 4, 4, 4,
                               4, 0, 0, 0, 0, 1, 2, 1, 3, 1, 1, 2, 2};
constexpr int32_t kWDefKeeper[27] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                                     1, 4, 4, 4, 4, 0, 2, 2, 1, 0, 1, 2, 0};
constexpr int32_t kPosMid[13] = {20, 28, 28, 25, 28, 28, 30, 35, 35, 35, 28, 28, 28};
constexpr int32_t kPosAtt[13] = {0, 8, 8, 8, 12, 12, 16, 26, 26, 30, 45, 45, 45};
constexpr int32_t kPosDef[13] = {70, 70, 70, 80, 60, 60, 45, 30, 30, 30, 10, 10, 10};
constexpr int32_t kScorerWeight[13] = {0, 1, 1, 1, 1, 1, 1, 3, 3, 5, 7, 7, 8};
constexpr int32_t kAssistWeight[13] = {0, 1, 1, 1, 1, 1, 1, 3, 3, 5, 3, 3, 2};
constexpr int32_t kKindThreshold[3] = {80, 90, 100};
constexpr int32_t kAttackBonus[3] = {0, 0, 0};
constexpr int32_t kDefenceBonus[3] = {0, -300, -100};
constexpr float kMidBase = -2200.0f;
constexpr float kMidFloor = 200.0f;

uint32_t Draw() {
    const uint32_t v = g_source != nullptr ? g_source() : RandomStreams::Next(1);
    return v & 0xffff;
}
// draw % n with every divisor below 1 counted as 1.
int32_t DrawMod(int32_t n) {
    return static_cast<int32_t>(Draw() % static_cast<uint32_t>(n < 1 ? 1 : n));
}

struct Match {
    SquadRecord* squads[2];
    const uint8_t* rules;
    int secondLeg;
    int other[2];
};

bool IsMember(int32_t m) {
    return m >= 0 && m < kMembers;
}
SquadMember& MemberOf(const Match& g, int s, int32_t m) {
    return g.squads[s]->members[m];
}
int Position(const SquadMember& member) {
    return std::clamp<int>(member.position, 0, 12);
}
int Line(const SquadMember& member) {
    return sim_position_line(Position(member));
}
int Fatigue(const SquadMember& member) {
    return member.fatigue;
}

// The member at slot m itself: a valid player in the match-day squad.
bool sim_textmatch_is_present(const Match& g, int s, int32_t m) {
    if (!IsMember(m))
        return false;
    const SquadMember& member = MemberOf(g, s, m);
    return sim_is_valid_player_id(member.player_id) && member.match_state != 0;
}

bool TookPartInSub(int s, int32_t m) {
    for (const SubRecord& r : g_work.subs[s]) {
        if (r.minute != -1 && (r.on == m || r.off == m))
            return true;
    }
    return false;
}

Vector sim_textmatch_player_vector(const SquadMember& member) {
    const int q = Position(member);
    const int32_t* wDef = q == 0 ? kWDefKeeper : kWDef;
    float mid = 0.0f, att = 0.0f, def = 0.0f;
    for (int i = 0; i < 27; ++i) {
        mid += static_cast<float>(kWMid[i] * member.params[i]);
        att += static_cast<float>(kWAtt[i] * member.params[i]);
        def += static_cast<float>(wDef[i] * member.params[i]);
    }
    const int F = Fatigue(member);
    const int32_t m0 = (1200 - 4 * F) / 10;
    const int32_t m12 = (1100 - 2 * F) / 10;
    mid = mid * static_cast<float>(m0) / 100.0f;
    att = att * static_cast<float>(m12) / 100.0f;
    def = def * static_cast<float>(m12) / 100.0f;
    mid = mid * static_cast<float>(kPosMid[q]) / 100.0f;
    att = att * static_cast<float>(kPosAtt[q]) / 100.0f;
    def = def * static_cast<float>(kPosDef[q]) / 100.0f;
    return {mid, att, def};
}

void sim_textmatch_team_strength(const Match& g, int s) {
    SideWork& w = g_work.sides[s];
    float mid = 0.0f, att = 0.0f, def = 0.0f;
    int kickers = 0;
    int32_t kickSum = 0;
    int32_t keeper = 0;
    for (int k = 0; k < kOnPitch; ++k) {
        const int32_t m = g_work.order[s][k];
        w.vectors[k] = {0.0f, 0.0f, 0.0f};
        if (!sim_textmatch_is_present(g, s, m))
            continue;
        const SquadMember& member = MemberOf(g, s, m);
        w.vectors[k] = sim_textmatch_player_vector(member);
        mid += w.vectors[k].mid;
        att += w.vectors[k].att;
        def += w.vectors[k].def;
        if (Line(member) != 0) {
            kickSum += member.params[2];
            ++kickers;
        } else {
            keeper += member.params[15] / 2;
        }
    }
    w.M = std::max(kMidBase + mid, kMidFloor);
    w.A = att;
    w.D = def;
    w.K = static_cast<float>(kickSum) / static_cast<float>(kickers > 0 ? kickers : kOnPitch);
    w.G = static_cast<float>(keeper);
}

int32_t sim_textmatch_slot_minute(int j) {
    const int32_t start = j > 0 ? kSlotEnd[j - 1] : 0;
    const int32_t width = kSlotEnd[j] - start;
    return width > 0 ? start + DrawMod(width) : start;
}

int sim_textmatch_pick_attacker() {
    const int32_t x0 = DrawMod(static_cast<int32_t>(g_work.sides[0].M));
    const int32_t x1 = DrawMod(static_cast<int32_t>(g_work.sides[1].M));
    return x1 < x0 ? 0 : 1;
}

// The first entry whose running sum exceeds t = draw % total; -1 for a total of 0.
int PickWeighted(const int32_t weights[kOnPitch]) {
    int32_t total = 0;
    for (int k = 0; k < kOnPitch; ++k)
        total += weights[k];
    if (total <= 0)
        return -1;
    const int32_t t = DrawMod(total);
    int32_t sum = 0;
    for (int k = 0; k < kOnPitch; ++k) {
        sum += weights[k];
        if (t < sum)
            return k;
    }
    return -1;
}

void sim_textmatch_chance(const Match& g, int s, int j) {
    const int32_t r = DrawMod(100);
    const int kind = r < kKindThreshold[0] ? 0 : (r < kKindThreshold[1] ? 1 : 2);
    const int32_t A = std::max(static_cast<int32_t>(g_work.sides[s].A) + kAttackBonus[kind], 1);
    const int32_t D =
        std::max(static_cast<int32_t>(g_work.sides[1 - s].D) + kDefenceBonus[kind], 1);
    const int32_t a = DrawMod(A);
    const int32_t d = DrawMod(D);
    if (g_work.goals[s] >= 9 || d >= a)
        return;
    const SquadRecord& squad = *g.squads[s];
    int32_t scorer = -1;
    int32_t assister = -1;
    if (kind == 2) {
        scorer = sim_lineup_order_pick(squad, 4, true);
    } else {
        int32_t weights[kOnPitch] = {};
        for (int k = 0; k < kOnPitch; ++k) {
            const int32_t m = g_work.order[s][k];
            if (!sim_textmatch_is_present(g, s, m) || Position(MemberOf(g, s, m)) == 0)
                continue;
            const float att = g_work.sides[s].vectors[k].att;
            weights[k] =
                kind == 0
                    ? static_cast<int32_t>(
                          att * static_cast<float>(kScorerWeight[Position(MemberOf(g, s, m))]))
                    : static_cast<int32_t>(att);
        }
        const int entry = PickWeighted(weights);
        scorer = entry >= 0 ? g_work.order[s][entry] : -1;
        if (kind == 1) {
            assister = (Draw() & 1) != 0 ? sim_lineup_order_pick(squad, 3, true)
                                         : sim_lineup_order_pick(squad, 2, true);
        } else if (DrawMod(10) < 8) {
            int32_t assist[kOnPitch] = {};
            for (int k = 0; k < kOnPitch; ++k) {
                const int32_t m = g_work.order[s][k];
                if (!sim_textmatch_is_present(g, s, m) || m == scorer ||
                    Position(MemberOf(g, s, m)) == 0)
                    continue;
                assist[k] = static_cast<int32_t>(
                    g_work.sides[s].vectors[k].att *
                    static_cast<float>(kAssistWeight[Position(MemberOf(g, s, m))]));
            }
            const int entry2 = PickWeighted(assist);
            assister = entry2 >= 0 ? g_work.order[s][entry2] : -1;
        }
    }
    if (scorer < 0)
        return;
    const int32_t minute = sim_textmatch_slot_minute(j);
    g_work.goalRecords[j] = {minute, kind, s, scorer, assister};
    ++g_work.goals[s];
}

struct Candidate {
    int32_t member;
    int32_t value;
};

bool sim_textmatch_try_substitution(const Match& g, int s, int j) {
    if (j < 6 || g_work.subsMade[s] >= 3 || (Draw() & 1) == 0)
        return false;
    Candidate off[kOnPitch];
    for (int k = 0; k < kOnPitch; ++k) {
        const int32_t m = g_work.order[s][k];
        if (!sim_textmatch_is_present(g, s, m) || TookPartInSub(s, m)) {
            off[k] = {-1, 10000};
            continue;
        }
        const SquadMember& member = MemberOf(g, s, m);
        off[k] = {m, Line(member) == 0 ? 10000 : (100 - Fatigue(member)) * member.params[22] / 100};
    }
    std::stable_sort(off, off + kOnPitch,
                     [](const Candidate& a, const Candidate& b) { return a.value < b.value; });
    int32_t going = -1;
    for (const Candidate& c : off) {
        if (c.member >= 0 && sim_textmatch_is_present(g, s, c.member)) {
            going = c.member;
            break;
        }
    }
    if (going < 0)
        return false;
    const int goingLine = Line(MemberOf(g, s, going));
    Candidate on[7];
    for (int k = 0; k < 7; ++k) {
        const int32_t m = g_work.order[s][kOnPitch + k];
        if (!IsMember(m) || TookPartInSub(s, m)) {
            on[k] = {-1, -1};
            continue;
        }
        const SquadMember& member = MemberOf(g, s, m);
        int32_t value = (100 - Fatigue(member)) * member.params[22] / 100;
        if (Line(member) == goingLine)
            value *= 10;
        on[k] = {m, value};
    }
    std::stable_sort(on, on + 7,
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    int32_t coming = -1;
    for (const Candidate& c : on) {
        if (c.member >= 0 && sim_textmatch_is_present(g, s, c.member)) {
            coming = c.member;
            break;
        }
    }
    if (coming < 0)
        return false;
    SquadMember& out = MemberOf(g, s, going);
    SquadMember& in = MemberOf(g, s, coming);
    out.match_state = 3;
    in.match_state = 2;
    in.position = out.position;
    const int32_t minute = sim_textmatch_slot_minute(j);
    g_work.subs[s][g_work.subsMade[s]] = {minute, coming, going};
    ++g_work.subsMade[s];
    int32_t* order = g_work.order[s];
    const auto a = std::find(order, order + kOnPitch, going);
    const auto b = std::find(order + kOnPitch, order + kMembers, coming);
    if (a != order + kOnPitch && b != order + kMembers)
        std::swap(*a, *b);
    return true;
}

bool TieLevel(const Match& g) {
    int winner = 0;
    return sim_tie_winner(&winner, g.rules, g_work.goals[0], g_work.goals[1], 0, 0, g.other[0],
                          g.other[1]) == 0;
}

bool HasRecord(int s, int32_t m) {
    if (g_work.injuries[s].minute != -1 && g_work.injuries[s].member == m)
        return true;
    for (const CardRecord& c : g_work.cards[s]) {
        if (c.minute != -1 && c.member == m)
            return true;
    }
    return false;
}

int32_t sim_textmatch_pick_player(int s) {
    int32_t b = DrawMod(11);
    for (int visit = 0; visit < 100; ++visit) {
        const int32_t m = g_work.order[s][visit % kOnPitch];
        if (!IsMember(m) || HasRecord(s, m) || TookPartInSub(s, m))
            continue;
        if (--b < 0)
            return m;
    }
    return -1;
}

int32_t EndMinute() {
    return g_work.extraTime != 0 ? 120 : 90;
}

const PlayerExtension* ExtensionOf(const SquadMember& member) {
    return sim_player_extension(sim_player_master(member.player_id));
}

void sim_textmatch_injury(const Match& g, int s) {
    const int32_t m = sim_textmatch_pick_player(s);
    if (m < 0 || Line(MemberOf(g, s, m)) == 0)
        return;
    const PlayerExtension* ext = ExtensionOf(MemberOf(g, s, m));
    const int32_t n = DrawMod((ext != nullptr ? ext->extra_a : 0) * 40 + 100);
    int32_t length = 0;
    if (n < 3)
        length = 5 + static_cast<int32_t>(Draw() & 7);
    else if (n < 26)
        length = 1 + static_cast<int32_t>(Draw() & 3);
    if (length == 0) {
        g_work.injuries[s] = {-1, -1, 0};
        return;
    }
    g_work.injuries[s] = {EndMinute(), m, length};
    MemberOf(g, s, m).match_state = 4;
}

void sim_textmatch_cards(const Match& g, int s) {
    g_work.yellow[s] = 0;
    g_work.red[s] = 0;
    for (CardRecord& card : g_work.cards[s]) {
        const int32_t m = sim_textmatch_pick_player(s);
        if (m < 0 || Line(MemberOf(g, s, m)) == 0)
            continue;
        const PlayerExtension* ext = ExtensionOf(MemberOf(g, s, m));
        const int32_t n = DrawMod((ext != nullptr ? ext->extra_b : 0) * 34 + 90);
        if (n > 90) {
            card = {-1, -1, -1};
            continue;
        }
        const int32_t kind = n < 4 ? 1 : 0;
        card = {EndMinute(), m, kind};
        if (kind == 1) {
            ++g_work.red[s];
            MemberOf(g, s, m).match_state = 5;
        } else {
            ++g_work.yellow[s];
        }
    }
}

void sim_textmatch_shootout() {
    g_work.shootoutGoals[0] = 0;
    g_work.shootoutGoals[1] = 0;
    const SideWork& w0 = g_work.sides[0];
    const SideWork& w1 = g_work.sides[1];
    for (int round = 0; round < 5; ++round) {
        const int32_t k0 = DrawMod(static_cast<int32_t>(w0.K));
        const int32_t g0 = DrawMod(static_cast<int32_t>(w0.G));
        const int32_t k1 = DrawMod(static_cast<int32_t>(w1.K));
        const int32_t g1 = DrawMod(static_cast<int32_t>(w1.G));
        if (g1 < k0)
            ++g_work.shootoutGoals[0];
        if (g0 < k1)
            ++g_work.shootoutGoals[1];
    }
    if (g_work.shootoutGoals[0] == g_work.shootoutGoals[1]) {
        const int32_t x = DrawMod(static_cast<int32_t>(w0.G));
        const int32_t y = DrawMod(static_cast<int32_t>(w1.G));
        ++g_work.shootoutGoals[x < y ? 1 : 0];
    }
}

int32_t sim_textmatch_goals_of(int s, int32_t m) {
    int32_t n = 0;
    for (const GoalRecord& r : g_work.goalRecords)
        n += (r.minute != -1 && r.side == s && r.scorer == m);
    return n;
}

int32_t sim_textmatch_assists_of(int s, int32_t m) {
    int32_t n = 0;
    for (const GoalRecord& r : g_work.goalRecords)
        n += (r.minute != -1 && r.side == s && r.assister == m && r.scorer != m);
    return n;
}

const CardRecord* sim_textmatch_card_of(int s, int32_t m) {
    for (const CardRecord& c : g_work.cards[s]) {
        if (c.minute != -1 && c.member == m)
            return &c;
    }
    return nullptr;
}

int32_t sim_textmatch_rate_player(const Match& g, int s, int32_t m) {
    const SquadMember& member = MemberOf(g, s, m);
    if (!sim_is_valid_player_id(member.player_id))
        return 0;
    float f = 57.0f + static_cast<float>(DrawMod(10));
    const int32_t d = g_work.goals[s] - g_work.goals[1 - s];
    if (d > 0)
        f += static_cast<float>(d);
    else if (d < 0)
        f += static_cast<float>(d - 5);
    const int32_t t = (80 - Fatigue(member)) / 8 - 5;
    f += static_cast<float>(t / 2);
    if (const CardRecord* card = sim_textmatch_card_of(s, m))
        f -= card->kind == 1 ? 10.0f : 2.0f;
    const int32_t goals = sim_textmatch_goals_of(s, m);
    f += 5.0f * static_cast<float>(std::min(goals, 3));
    f += 2.5f * static_cast<float>(std::min(sim_textmatch_assists_of(s, m), 3));
    const int line = Line(member);
    if (line == 3 && goals == 0)
        f -= 1.0f;
    const int32_t c = g_work.goals[1 - s];
    if (line == 0)
        f += c == 0 ? 5.0f : -2.5f * static_cast<float>(std::min(c, 3));
    else if (line == 1)
        f += c == 0 ? 3.0f : -2.5f * static_cast<float>(std::min(c, 3));
    if (g_work.shootout != 0 && line == 0)
        f += g_work.shootoutGoals[s] > g_work.shootoutGoals[1 - s] ? 5.0f : -2.0f;
    int32_t r = static_cast<int32_t>(f);
    const int32_t rem = r % 5;
    r = rem < 3 ? r - rem : r + 5 - rem;
    return std::clamp(r, 40, 85);
}

void sim_textmatch_rate_side(const Match& g, int s) {
    for (int32_t m = 0; m < kMembers; ++m)
        g_work.ratings[s][m] = sim_textmatch_rate_player(g, s, m);
}

int sim_textmatch_period_of_minute(int32_t minute) {
    return minute < 46 ? 0 : minute < 91 ? 1 : minute < 106 ? 2 : 3;
}

void sim_textmatch_write_result(MatchResultBlock& block, const Match& g,
                                const bool kickOff[2][kMembers]) {
    for (int s = 0; s < 2; ++s)
        block.sides[s].shootoutGoals = g_work.shootoutGoals[s];
    for (const GoalRecord& r : g_work.goalRecords) {
        if (r.minute != -1 && (r.side == 0 || r.side == 1))
            ++block.sides[r.side].periodGoals[sim_textmatch_period_of_minute(r.minute)];
    }
    const int32_t p = 20 + DrawMod(60);
    block.sides[0].possession = p;
    block.sides[1].possession = 100 - p;
    for (int s = 0; s < 2; ++s) {
        MatchResultSide& side = block.sides[s];
        int32_t* c = side.counters;  // offsets 752..784
        const int32_t goals = g_work.goals[s];
        side.clubId = g.squads[s]->club_id;
        c[0] = goals + 1 + DrawMod(10);
        c[1] = goals + DrawMod(c[0] - goals);
        c[3] = static_cast<int32_t>(Draw() & 7);
        c[4] = DrawMod(3);
        c[5] = c[4] + g_work.yellow[s] + g_work.red[s] + static_cast<int32_t>(Draw() & 3);
        c[2] = c[5] - c[4];
        c[6] = DrawMod(5);
        c[7] = g_work.yellow[s];
        c[8] = g_work.red[s];
        (void)Draw();
        side.assistedGoals = 0;
        side.possessionCounters[0] = 35 + static_cast<int32_t>(Draw() & 15);
        side.possessionCounters[1] = 5 + DrawMod(11);
        side.possessionCounters[2] = 10 + DrawMod(6);

        const int32_t keeper = sim_lineup_keeper_slot(*g.squads[1 - s]);
        for (int32_t m = 0; m < kMembers; ++m) {
            const SquadMember& member = MemberOf(g, s, m);
            MatchResultPlayer& out = side.players[m];
            out.playerId = member.player_id;
            out.role = member.match_state;
            out.mainPosition = member.position;
            int32_t start = kickOff[s][m] ? 0 : -1;
            int32_t end = EndMinute();
            for (const SubRecord& r : g_work.subs[s]) {
                if (r.minute == -1)
                    continue;
                if (r.on == m)
                    start = r.minute;
                if (r.off == m)
                    end = r.minute;
            }
            if (start < 0)
                start = end;
            out.minutes = static_cast<uint8_t>(std::max(end - start, 0));
            out.rating = out.minutes != 0 ? static_cast<uint8_t>(g_work.ratings[s][m]) : 0;
        }
        for (const GoalRecord& r : g_work.goalRecords) {
            if (r.minute == -1 || r.side != s)
                continue;
            if (IsMember(r.scorer))
                ++side.players[r.scorer].goals;
            // A pick from the order lists may name the scorer himself: that is no assist.
            if (IsMember(r.assister) && r.assister != r.scorer) {
                ++side.players[r.assister].assists;
                ++side.assistedGoals;
            }
            if (IsMember(keeper))
                ++block.sides[1 - s].players[keeper].conceded;
        }
    }
    // Per side three substitutions, an injury and three cards, and the goals of all slots.
    MatchResultEvent list[2 * (3 + 1 + 3) + kSlots];
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        for (const SubRecord& r : g_work.subs[s]) {
            if (r.minute == -1)
                continue;
            MatchResultEvent& e = list[n++] = MatchResultEvent{};
            e = {r.minute, s, 3, r.on, {}, {}};
            e.SetDetailWord(r.off);
        }
        for (const GoalRecord& r : g_work.goalRecords) {
            if (r.minute == -1 || r.side != s)
                continue;
            MatchResultEvent& e = list[n++] = MatchResultEvent{};
            e = {r.minute, s, 1, r.scorer, {}, {}};
            e.SetDetailWord(IsMember(r.assister) && r.assister != r.scorer ? r.assister : -1);
        }
        if (g_work.injuries[s].minute != -1)
            list[n++] = {g_work.injuries[s].minute, s, 4, g_work.injuries[s].member, {}, {}};
        for (const CardRecord& r : g_work.cards[s]) {
            if (r.minute == -1)
                continue;
            MatchResultEvent& e = list[n++] = MatchResultEvent{};
            e = {r.minute, s, 2, r.member, {}, {}};
            e.detail[r.kind == 1 ? 1 : 0] = 1;
        }
    }
    std::stable_sort(list, list + n, [](const MatchResultEvent& a, const MatchResultEvent& b) {
        return a.minute < b.minute;
    });
    for (int i = 0; i < n && i < MatchResultBlock::kEvents; ++i)
        block.events[i] = list[i];
}

}  // namespace

void sim_textmatch_set_draw_source(uint32_t (*source)()) {
    g_source = source;
}

bool sim_textmatch_played_extra_time() {
    return g_work.extraTime != 0;
}

bool sim_textmatch_played_shootout() {
    return g_work.shootout != 0;
}

void sim_textmatch_reset() {
    TextMatchWork& w = g_work;
    std::memset(&w, 0, sizeof w);
    for (int s = 0; s < 2; ++s) {
        for (int32_t m = 0; m < kMembers; ++m)
            w.order[s][m] = m;
        for (SubRecord& r : w.subs[s])
            r = {-1, -1, -1};
        w.injuries[s] = {-1, -1, -1};
        for (CardRecord& r : w.cards[s])
            r = {-1, -1, 0};
    }
    for (GoalRecord& r : w.goalRecords)
        r = {-1, 0, 0, -1, -1};
}

void sim_textmatch_play(MatchResultBlock* block, SquadRecord* home, SquadRecord* away,
                        const uint8_t* rules, int second_leg, int other_home, int other_away) {
    if (block == nullptr || home == nullptr || away == nullptr)
        return;
    static const uint8_t kNoRules[8] = {};
    const Match g{
        {home, away}, rules != nullptr ? rules : kNoRules, second_leg, {other_home, other_away}};
    sim_textmatch_reset();
    bool kickOff[2][kMembers] = {};
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < kOnPitch; ++k) {
            g_work.order[s][k] = sim_lineup_starter_slot(*g.squads[s], k);
            if (IsMember(g_work.order[s][k]))
                kickOff[s][g_work.order[s][k]] = true;
        }
        for (int k = 0; k < kMembers - kOnPitch; ++k)
            g_work.order[s][kOnPitch + k] = sim_lineup_bench_slot(*g.squads[s], k);
    }
    std::memset(block, 0, sizeof *block);
    sim_textmatch_team_strength(g, 0);
    sim_textmatch_team_strength(g, 1);
    for (int j = 0; j < kSlots; ++j) {
        if (j >= 13 && g_work.extraTime == 0)
            break;
        for (int s = 0; s < 2; ++s) {
            if (sim_textmatch_try_substitution(g, s, j))
                sim_textmatch_team_strength(g, s);
        }
        sim_textmatch_chance(g, sim_textmatch_pick_attacker(), j);
        if (j == 12)
            g_work.extraTime =
                sim_tie_extra_time_allowed(g.rules, g.secondLeg) != 0 && TieLevel(g) ? 1 : 0;
        if (j == 17)
            g_work.shootout =
                sim_tie_shootout_allowed(g.rules, g.secondLeg) != 0 && TieLevel(g) ? 1 : 0;
    }
    for (int s = 0; s < 2; ++s)
        sim_textmatch_injury(g, s);
    for (int s = 0; s < 2; ++s)
        sim_textmatch_cards(g, s);
    if (g_work.shootout != 0)
        sim_textmatch_shootout();
    sim_textmatch_rate_side(g, 0);
    sim_textmatch_rate_side(g, 1);
    sim_textmatch_write_result(*block, g, kickOff);
}
