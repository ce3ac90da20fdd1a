#include "tools/pkbtables/PkbTableGen.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbPlayTable.h"

namespace pkbtables {
namespace {

constexpr int32_t kMotions = 1148;
constexpr int32_t kAnimations = 866;
constexpr int32_t kRules = 140;

// A fixed mixing of a few integers: the tables' variety without a random source.
uint32_t mix(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    uint32_t h =
        a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca77u ^ (c + 0x165667b1u) * 0xc2b2ae3du;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

constexpr uint32_t pack(int32_t x128, int32_t y64, int32_t z128) {
    return (static_cast<uint32_t>(x128) & 0x7ffu) | ((static_cast<uint32_t>(y64) & 0x3ffu) << 11) |
           ((static_cast<uint32_t>(z128) & 0x7ffu) << 21);
}

int32_t signExtend(uint32_t bits, int32_t width) {
    const uint32_t sign = 1u << (width - 1);
    bits &= (1u << width) - 1u;
    return static_cast<int32_t>(bits ^ sign) - static_cast<int32_t>(sign);
}

// The roles a play's motions have: the play's participant roles; a penalty kick's (category
// 15) also the defending keeper's role 6, which no plan binds (the action's own fill does), so
// that a shot he does not stop can score.
constexpr int8_t kKeeperRole = 6;

bool isPenaltyPlay(const PkbPlayRow* row) {
    return row != nullptr && row->category == 15;
}

void playMotionRoles(const PkbPlayRow* row, int8_t* a, int8_t* b) {
    *a = row->roles[0] == 255 ? -1 : static_cast<int8_t>(row->roles[0]);
    *b = row->roles[1] == 255 ? -1 : static_cast<int8_t>(row->roles[1]);
    if (isPenaltyPlay(row) && *b == -1) {
        *b = kKeeperRole;
    }
}

// A penalty kick's outcomes by variant: the shot contest (held or wide), the contest against
// the keeper's dive (in or wide), past the diving keeper, and wide. About seven in ten score.
constexpr int8_t kPenaltyKinds[4] = {14, 21, 20, 15};

// The roles the tables above give a motion: a play's participant roles, or for a motion that
// only an action kind names, the roles of that kind's role pairs (else its byte I, else 1).
struct Named {
    bool named = false;
    bool fromPlay = false;
    bool penalty = false;
    int8_t roleA = -1;
    int8_t roleB = -1;
};

std::vector<Named> namedMotions() {
    std::vector<Named> named(kMotions);
    for (int32_t p = 0; p < PkbPlayTable::kRows; ++p) {
        const PkbPlayRow* row = PkbPlayTable::Row(p);
        if (row->motion < 0) {
            continue;
        }
        Named& n = named[row->motion];
        n.named = true;
        n.fromPlay = true;
        n.penalty = isPenaltyPlay(row);
        playMotionRoles(row, &n.roleA, &n.roleB);
    }
    for (int32_t k = 0; k < PkbActionKindTable::kRows; ++k) {
        const PkbActionKindRow* row = PkbActionKindTable::Row(k);
        if (row->motion <= 0 || named[row->motion].fromPlay) {
            continue;
        }
        Named& n = named[row->motion];
        if (n.named) {
            continue;
        }
        n.named = true;
        std::vector<int8_t> roles;
        for (int32_t i = 0; i < row->pairCount; ++i) {
            const int8_t r = static_cast<int8_t>(row->pairs[i].role);
            if (roles.size() < 2 && (roles.empty() || roles[0] != r)) {
                roles.push_back(r);
            }
        }
        if (roles.empty()) {
            roles.push_back(row->byteI > 0 ? row->byteI : 1);
        }
        n.roleA = roles[0];
        n.roleB = roles.size() > 1 ? roles[1] : -1;
    }
    return named;
}

// The action kinds a motion with these roles may hand on to: kinds whose role pairs name only
// roles the motion has, and kinds without pairs.
std::vector<int8_t> kindsFor(int8_t roleA, int8_t roleB) {
    std::vector<int8_t> kinds;
    for (int32_t k = 0; k < PkbActionKindTable::kRows; ++k) {
        const PkbActionKindRow* row = PkbActionKindTable::Row(k);
        bool fits = true;
        for (int32_t i = 0; i < row->pairCount; ++i) {
            const int8_t r = static_cast<int8_t>(row->pairs[i].role);
            fits = fits && (r == roleA || r == roleB);
        }
        if (fits) {
            kinds.push_back(static_cast<int8_t>(k));
        }
    }
    return kinds;
}

int32_t signatureOf(int32_t ball, bool hasA, bool hasB) {
    return (ball != 0 ? 4 : 0) | (hasA ? 2 : 0) | (hasB ? 1 : 0);
}

void buildAnimations(Tables& t) {
    for (int32_t a = 0; a < kAnimations; ++a) {
        const int32_t s = a % 8;
        const uint32_t h = mix(a, 11);
        PkbAnimRow row{};
        row.id = static_cast<int16_t>(a);
        row.speedCode = static_cast<int8_t>(a % 5);
        row.pairA[0] = static_cast<int8_t>(a % 4);
        row.pairA[1] = static_cast<int8_t>((a / 4) % 4);
        row.pairB[0] = static_cast<int8_t>((a / 16) % 4);
        row.pairB[1] = static_cast<int8_t>((a / 64) % 4);
        row.unused[0] = -1;
        row.unused[1] = -1;
        row.values[0] = a % 3 == 0 ? 0 : static_cast<uint8_t>(10 + h % 50);
        row.values[1] = a % 5 == 0 ? static_cast<uint8_t>(5 + (h >> 8) % 30) : 0;
        row.codes[0] = static_cast<int8_t>(a % 10);
        row.codes[1] = static_cast<int8_t>((a / 10) % 10);
        row.flag = a % 7 == 0 ? 1 : 0;
        t.animations.push_back(row);
        const bool parts[3] = {(s & 4) != 0, (s & 2) != 0, (s & 1) != 0};
        for (int32_t p = 0; p < 3; ++p) {
            PkbAnimPoint point{};
            if (parts[p]) {
                const uint32_t q = mix(a, 23, p);
                point.startFrame = static_cast<uint8_t>(q % 6);
                point.endFrame = static_cast<uint8_t>(12 + (q >> 4) % 34);
                point.angle1 = static_cast<uint8_t>(q >> 12);
                point.angle2 = static_cast<uint8_t>(q >> 20);
                const int32_t x1 = static_cast<int32_t>((q >> 3) % 1601) - 800;
                const int32_t z1 = static_cast<int32_t>((q >> 7) % 1601) - 800;
                // The ball rests on the ground (0.140625) or meets a head (about 1.4).
                const int32_t y1 = p == 0 ? (a % 6 == 0 ? 90 : 9) : 0;
                point.offset1 = pack(x1, y1, z1);
                point.offset2 = pack(x1 / 2, p == 0 ? 9 : 0, z1 / 2 + 64);
            }
            t.points.push_back(point);
        }
    }
}

// The animation of a variant: one whose points agree with the variant's parts.
int16_t animationFor(int32_t signature, uint32_t h) {
    return static_cast<int16_t>(signature + 8 * static_cast<int32_t>(h % 108));
}

void buildMotions(Tables& t) {
    static constexpr uint8_t kTimes[4][2] = {{15, 30}, {19, 24}, {24, 19}, {30, 15}};
    const std::vector<Named> named = namedMotions();
    for (int32_t m = 0; m < kMotions; ++m) {
        const uint32_t h = mix(m, 1);
        PkbMotionRow row{};
        row.id = static_cast<int16_t>(m);
        row.contestRule = static_cast<int16_t>(4 + m % 134);
        if (named[m].named) {
            row.roleA = named[m].roleA;
            row.roleB = named[m].roleB;
        } else {
            row.roleA = static_cast<int8_t>(1 + h % 3);
            row.roleB = static_cast<int8_t>(3 + (h >> 4) % 3);
            if (row.roleB == row.roleA) {
                row.roleB = 4;
            }
            if ((h >> 8) % 7 == 0) {
                row.roleB = -1;
            }
        }
        row.tagA = row.roleA >= 0 ? static_cast<int8_t>((h >> 12) % 6) : -1;
        row.tagB = row.roleB >= 0 ? static_cast<int8_t>((h >> 16) % 6) : -1;
        const std::vector<int8_t> kinds = kindsFor(row.roleA, row.roleB);
        // A named motion touches the ball in every variant: its variant for role 0 always exists.
        const bool restVariant = !named[m].named && (h >> 20) % 3 == 0;
        for (int32_t v = 0; v < 4; ++v) {
            PkbMotionRow::Variant& var = row.variants[v];
            const uint32_t hv = mix(m, 2, v);
            var.ballFlag = (restVariant && v == 3) ? 0 : 1;
            var.actionKind =
                named[m].penalty ? kPenaltyKinds[v] : kinds[(m + 5 * v) % kinds.size()];
            var.kickKind = -1;
            if (var.ballFlag != 0 && hv % 100 >= 18) {
                var.kickKind = static_cast<int8_t>((hv >> 8) % 52);
            }
            var.mirror = (m + v) % 5 == 4 ? 1 : 0;
            var.timeA = row.roleA >= 0 ? kTimes[v][0] : 0;
            var.timeB = row.roleB >= 0 ? kTimes[v][1] : 0;
            var.animation =
                animationFor(signatureOf(var.ballFlag, row.roleA >= 0, row.roleB >= 0), hv >> 16);
        }
        t.motions.push_back(row);
    }
}

constexpr int8_t kBandRanges[10][2] = {{-100, -51}, {-50, -31}, {-30, -21}, {-20, -11}, {-10, -1},
                                       {0, 5},      {6, 10},    {11, 20},   {21, 50},   {51, 100}};
constexpr int8_t kRule4Weights[10][4] = {
    {0, 30, 30, 40}, {0, 50, 25, 25}, {0, 60, 20, 20}, {5, 65, 15, 15}, {10, 70, 10, 10},
    {15, 70, 10, 5}, {20, 70, 10, 0}, {30, 65, 5, 0},  {40, 60, 0, 0},  {50, 50, 0, 0}};

RuleData emptyRule(int32_t id) {
    RuleData r{};
    r.rule.id = static_cast<int8_t>(id);
    r.rule.roles[0] = 1;
    r.rule.roles[1] = 4;
    for (PkbContestTerm& term : r.rule.acting) {
        term = {-1, 0, 0};
    }
    for (PkbContestTerm& term : r.rule.opposing) {
        term = {-1, 0, 0};
    }
    for (int32_t b = 0; b < 10; ++b) {
        r.bands[b] = {kBandRanges[b][0], kBandRanges[b][1], {0, 0, 0, 0}};
    }
    return r;
}

void buildRules(Tables& t) {
    for (int32_t id = 0; id < kRules; ++id) {
        RuleData r = emptyRule(id);
        if (id < 4) {
            for (PkbContestBand& band : r.bands) {
                band.weights[id] = 100;
            }
            t.rules.push_back(r);
            continue;
        }
        for (int32_t b = 0; b < 10; ++b) {
            std::memcpy(r.bands[b].weights, kRule4Weights[b], 4);
        }
        if (id == 4 || id == 6) {
            r.rule.acting[0] = {0, 3, 100};
            if (id == 6) {
                r.rule.opposing[0] = {1, 14, 50};
                r.rule.opposing[1] = {1, 12, 30};
                r.rule.opposing[2] = {1, 19, 20};
                r.rule.opposingBonus = -10;
            }
            t.rules.push_back(r);
            continue;
        }
        const uint32_t h = mix(id, 3);
        // Acting: participant 0 (the player in the action), two or three parameters.
        const int32_t actingTerms = 2 + static_cast<int32_t>(h % 2);
        const int8_t actingWeights[2][3] = {{60, 40, 0}, {50, 30, 20}};
        for (int32_t i = 0; i < actingTerms; ++i) {
            r.rule.acting[i] = {0, static_cast<int8_t>(mix(id, 4, i) % 27),
                                actingWeights[actingTerms - 2][i]};
        }
        if (id % 5 == 0) {
            r.rule.acting[actingTerms] = {2, static_cast<int8_t>(mix(id, 5) % 27), 10};
        }
        r.rule.actingBonus = static_cast<int8_t>(static_cast<int32_t>((h >> 4) % 11) - 5);
        // Opposing: participant 1, 3 or 5, or none.
        const int32_t kind = static_cast<int32_t>((h >> 8) % 4);
        if (kind != 0) {
            const int8_t who = kind == 1 ? 1 : kind == 2 ? 5 : 3;
            r.rule.opposing[0] = {who, static_cast<int8_t>(mix(id, 6) % 27), 60};
            r.rule.opposing[1] = {who, static_cast<int8_t>(mix(id, 7) % 27), 40};
        }
        r.rule.opposingBonus = static_cast<int8_t>(static_cast<int32_t>((h >> 12) % 21) - 10);
        // Some of outcome 2's weight moves to outcome 3: the pull towards 0 and 1 stays.
        const int8_t shift = static_cast<int8_t>(id % 6);
        for (PkbContestBand& band : r.bands) {
            const int8_t moved = band.weights[2] < shift ? band.weights[2] : shift;
            band.weights[2] = static_cast<int8_t>(band.weights[2] - moved);
            band.weights[3] = static_cast<int8_t>(band.weights[3] + moved);
        }
        t.rules.push_back(r);
    }
}

// The skills with a boost: affectable index and percent.
struct SkillBoost {
    int8_t index;
    int8_t percent;
};

SkillBoost skillBoost(int32_t skill) {
    struct Group {
        int8_t index;
        int8_t percent;
        std::vector<int32_t> skills;
    };
    static const Group kGroups[] = {
        {1, 40, {15, 17, 20}}, {1, 50, {19, 21, 32, 48, 49}},
        {1, 60, {16, 18}},     {2, 40, {5}},
        {2, 50, {1, 2, 3, 6}}, {2, 60, {4, 7, 8}},
        {3, 40, {9}},          {3, 50, {10}},
        {3, 60, {42}},         {4, 50, {11, 14}},
        {5, 40, {12}},         {5, 50, {13, 40}},
        {6, 50, {34}},         {11, 40, {23, 24, 25}},
        {11, 50, {30}},        {11, 60, {29}},
        {12, 40, {26, 27}},    {15, 40, {35}},
        {15, 50, {36, 37}},    {15, 60, {38, 39, 41}},
    };
    for (const Group& g : kGroups) {
        for (int32_t s : g.skills) {
            if (s == skill) {
                return {g.index, g.percent};
            }
        }
    }
    return {-1, 0};
}

constexpr int32_t kSkillBoostRow0 = 3;     // boost rows 3..42: the skills' boosts
constexpr int32_t kSkillEffectRow0 = 106;  // effect rows 106..145: the skills' effects

void buildSkills(Tables& t) {
    static constexpr uint8_t kKinds[52] = {16, 17, 18, 19, 20, 21, 22, 1,  2,  3,  4,  5,  6,
                                           7,  8,  9,  10, 11, 12, 13, 14, 15, 24, 25, 26, 27,
                                           28, 29, 30, 31, 32, 33, 37, 38, 39, 40, 41, 42, 43,
                                           44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 59};
    int32_t boosted = 0;
    for (int32_t n = 0; n < 52; ++n) {
        PkbSkillRow row{};
        row.id = static_cast<uint8_t>(n);
        row.marker = 255;
        row.level = 3;
        row.kind = kKinds[n];
        // Kinds met by the other side's players; kind 38 passes no side test.
        const bool other = row.kind == 29 || row.kind == 31 || row.kind == 32 || row.kind == 33;
        row.sideMode = row.kind == 38 ? 0 : other ? 2 : (n % 9 == 0 ? 3 : 1);
        row.flags[0] = static_cast<uint8_t>(n % 2);
        row.flags[1] = static_cast<uint8_t>(n % 4);
        for (int16_t& e : row.effects) {
            e = -1;
        }
        if (skillBoost(n).index >= 0) {
            row.effectCount = 1;
            row.effects[0] = static_cast<int16_t>(kSkillEffectRow0 + boosted);
            ++boosted;
        }
        t.skills.push_back(row);
    }
}

PkbBoostRow boostRow(int32_t id, uint8_t kind, int8_t modifier, int32_t value) {
    PkbBoostRow row{};
    row.id = static_cast<int16_t>(id);
    row.kind = kind;
    row.boostIndex = -1;
    row.modifierIndex = modifier;
    row.playKind = -1;
    row.value = value;
    return row;
}

void buildBoosts(Tables& t) {
    static constexpr int32_t kSpecial[3] = {-65535, -65534, -65536};
    t.boosts.resize(147);
    for (int32_t i = 0; i < 147; ++i) {
        const uint32_t h = mix(i, 8);
        const bool stamina = h % 5 == 0;
        int32_t value = static_cast<int32_t>((h >> 4) % 7) - 3;
        if ((h >> 8) % 9 == 0) {
            value = kSpecial[(h >> 12) % 3];
        }
        t.boosts[i] = stamina ? boostRow(i, 2, -1, static_cast<int32_t>((h >> 4) % 11) - 5)
                              : boostRow(i, 0, static_cast<int8_t>((h >> 16) % 17), value);
    }
    t.boosts[0] = boostRow(0, 0, 9, 1);
    t.boosts[1] = boostRow(1, 0, 9, -1);
    t.boosts[2] = boostRow(2, 0, 9, -65535);
    int32_t boosted = 0;
    for (int32_t n = 0; n < 52; ++n) {
        const SkillBoost b = skillBoost(n);
        if (b.index < 0) {
            continue;
        }
        PkbBoostRow& row = t.boosts[kSkillBoostRow0 + boosted];
        row = boostRow(kSkillBoostRow0 + boosted, 1, -1, 0);
        row.boostIndex = b.index;
        row.boostPercent = b.percent;
        ++boosted;
    }
    for (int32_t i = 51; i <= 53; ++i) {
        t.boosts[i] = boostRow(i, 0, static_cast<int8_t>(i - 48), -1);
    }
    t.boosts[56] = boostRow(56, 0, 0, 1);
    t.boosts[57] = boostRow(57, 0, 1, 1);
    t.boosts[58] = boostRow(58, 0, 2, 1);
    t.boosts[59] = boostRow(59, 2, -1, 5);
    for (int32_t i = 142; i <= 146; ++i) {
        t.boosts[i] = boostRow(i, 0, 9, i == 146 ? -65534 : 2);
    }
}

PkbEffectRow effectRow(int32_t n, uint8_t selector, int16_t boost, int8_t adjust, int8_t grade) {
    PkbEffectRow row{};
    row.code = static_cast<int16_t>(n);
    row.selector = selector;
    row.boostRow = boost;
    row.adjustRow = adjust;
    row.gradeRow = grade;
    return row;
}

void buildEffects(Tables& t) {
    t.effects.resize(261);
    for (int32_t n = 0; n < 261; ++n) {
        const uint32_t h = mix(n, 9);
        // Rows without a stated purpose: a general boost, adjustment and grade row.
        int16_t boost = static_cast<int16_t>(60 + h % 82);
        int8_t adjust = static_cast<int8_t>(81 + (h >> 8) % 38);
        int8_t grade = (h >> 16) % 3 == 0 ? -1 : static_cast<int8_t>(81 + (h >> 20) % 38);
        uint8_t selector = 32;
        if (n <= 85) {
            selector = 1;
        } else if (n <= 92) {
            selector = 22;
        } else if (n <= 99) {
            selector = 24;
        } else if (n >= 106 && n <= 145) {
            selector = 1;
        } else if (n == 146) {
            selector = 24;
        } else if ((n >= 147 && n <= 156) || n == 170 || n == 171) {
            selector = 27;
        } else if (n >= 172 && n <= 192) {
            selector = 31;
        }
        t.effects[n] = effectRow(n, selector, boost, adjust, grade);
    }
    for (int32_t n = 0; n <= 2; ++n) {
        t.effects[n] = effectRow(n, 1, static_cast<int16_t>(56 + n), -1, -1);
    }
    t.effects[4] = effectRow(4, 1, 59, 30, 30);
    t.effects[5] = effectRow(5, 1, 59, 31, 31);
    for (int32_t n = 13; n <= 61; ++n) {
        t.effects[n] =
            effectRow(n, 1, -1, static_cast<int8_t>(n + 19), static_cast<int8_t>(n + 19));
    }
    for (int32_t n = 100; n <= 102; ++n) {
        t.effects[n] = effectRow(n, 22, static_cast<int16_t>(n - 100), -1, -1);
    }
    for (int32_t n = 103; n <= 105; ++n) {
        t.effects[n] = effectRow(n, 32, static_cast<int16_t>(n - 103), -1, -1);
    }
    for (int32_t i = 0; i < 40; ++i) {
        t.effects[kSkillEffectRow0 + i] =
            effectRow(kSkillEffectRow0 + i, 1, static_cast<int16_t>(kSkillBoostRow0 + i), -1, -1);
    }
    for (int32_t n = 157; n <= 159; ++n) {
        t.effects[n] = effectRow(n, 32, static_cast<int16_t>(n - 106), -1, -1);
        t.effects[n].sideMode = 1;
    }
    for (int32_t n = 160; n <= 169; ++n) {
        t.effects[n] = effectRow(n, 32, -1, static_cast<int8_t>(n - 143), -1);
    }
    for (int32_t n = 256; n <= 260; ++n) {
        t.effects[n] = effectRow(n, n <= 257 ? 24 : 32, static_cast<int16_t>(n - 114), -1, -1);
    }
    for (int32_t n = 237; n <= 239; ++n) {
        t.effects[n].code = static_cast<int16_t>(n + 11);
    }
}

void buildSlotRows(Tables& t) {
    for (int32_t r = 0; r < 119; ++r) {
        PkbAdjustRow adjust{};
        adjust.id = static_cast<uint8_t>(r);
        for (int32_t i = 0; i < 33; ++i) {
            const uint32_t h = mix(r, 10, i);
            adjust.bytes[i] =
                h % 3 == 0 ? static_cast<int8_t>(static_cast<int32_t>(h >> 8) % 7 - 3) : int8_t{0};
        }
        t.adjusts.push_back(adjust);
        PkbGradeRow grade{};
        grade.id = static_cast<uint8_t>(r);
        for (int32_t i = 0; i < 11; ++i) {
            const uint32_t h = mix(r, 12, i);
            grade.modifiers[i] = static_cast<int8_t>(static_cast<int32_t>(h % 5) - 2);
        }
        grade.extra = 0;
        t.grades.push_back(grade);
    }
    // The tactics effects: setting 2's rows 17..21 press forward as the setting grows, setting
    // 1's rows 22..26 widen the play.
    for (int32_t s = 0; s < 5; ++s) {
        PkbAdjustRow& a = t.adjusts[17 + s];
        PkbAdjustRow& b = t.adjusts[22 + s];
        for (int32_t i = 0; i < 33; ++i) {
            a.bytes[i] = i < 11 ? static_cast<int8_t>(s - 2) : int8_t{0};
            b.bytes[i] = (i >= 11 && i < 22) ? static_cast<int8_t>(s - 2) : int8_t{0};
        }
    }
}

// The motions whose roles are a play's: the play's own motion first.
std::vector<int16_t> motionsOfPlay(const Tables& t, int32_t play) {
    const PkbPlayRow* row = PkbPlayTable::Row(play);
    int8_t a = -1;
    int8_t b = -1;
    playMotionRoles(row, &a, &b);
    std::vector<int16_t> pool;
    if (row->motion > 0) {
        pool.push_back(row->motion);
    }
    for (const PkbMotionRow& m : t.motions) {
        if (m.roleA == a && m.roleB == b && m.id != row->motion) {
            pool.push_back(m.id);
        }
    }
    return pool;
}

// Set 9's reactions after a foul: motions of the fouled player alone or with one other.
std::vector<int16_t> reactionMotions(const Tables& t) {
    std::vector<int16_t> pool;
    for (const PkbMotionRow& m : t.motions) {
        if (m.roleA == 1) {
            pool.push_back(m.id);
        }
    }
    return pool;
}

template <int Lists, int Ids>
void buildSet(const Tables& t, int32_t set, std::vector<PkbMotionListRow<Lists, Ids>>& out) {
    const std::vector<int16_t> reactions = reactionMotions(t);
    for (int32_t p = 0; p < PkbMotionListSet::kRows; ++p) {
        PkbMotionListRow<Lists, Ids> row{};
        row.index = static_cast<uint8_t>(p);
        const std::vector<int16_t> pool = set == 9 ? reactions : motionsOfPlay(t, p);
        for (int32_t l = 0; l < Lists; ++l) {
            auto& list = row.lists[l];
            const uint32_t h = mix(set, p, l);
            const bool empty = pool.empty() || (l > 0 && h % 6 == 0);
            list.tag = empty ? 255 : static_cast<uint8_t>(p);
            for (int32_t k = 0; k < Ids; ++k) {
                const uint32_t q = mix(h, k, 77);
                list.ids[k] = (empty || q % 10 == 0) ? int16_t{-1} : pool[(q >> 4) % pool.size()];
            }
            if (!empty && l == 0) {
                list.ids[0] = pool[0];
            }
        }
        out.push_back(row);
    }
}

void buildDecisionTables(Tables& t) {
    for (int32_t i = 0; i < PkbBehaviourTable::kRows; ++i) {
        const uint32_t h = mix(i, 31);
        PkbBehaviourTable::Row row{};
        row.bytes[0] = static_cast<uint8_t>(i / 112);
        row.bytes[1] = static_cast<uint8_t>((i / 56) % 2);
        row.bytes[2] = static_cast<uint8_t>((i / 14) % 4);
        row.bytes[3] = static_cast<uint8_t>(i % 14);
        row.bytes[4] = static_cast<uint8_t>(h % 44);
        row.bytes[5] = static_cast<uint8_t>((h >> 8) % 10);
        row.bytes[6] = static_cast<uint8_t>((h >> 16) % 31);
        t.behaviour.push_back(row);
    }
    t.directions = {{0.0f, 0.0f, 5.0f},   {3.0f, 0.0f, 4.0f},  {5.0f, 0.0f, 0.0f},
                    {3.0f, 0.0f, -4.0f},  {-3.0f, 0.0f, 4.0f}, {-5.0f, 0.0f, 0.0f},
                    {-3.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -5.0f}, {2.0f, 0.0f, 0.0f},
                    {-2.0f, 0.0f, 0.0f}};
}

}  // namespace

Tables build() {
    Tables t;
    buildAnimations(t);
    buildMotions(t);
    buildRules(t);
    buildSkills(t);
    buildBoosts(t);
    buildEffects(t);
    buildSlotRows(t);
    buildSet(t, 1, t.set1);
    buildSet(t, 2, t.set2);
    buildSet(t, 3, t.set3);
    buildSet(t, 4, t.set4);
    buildSet(t, 5, t.set5);
    buildSet(t, 6, t.set6);
    buildSet(t, 7, t.set7);
    buildSet(t, 8, t.set8);
    buildSet(t, 9, t.set9);
    buildDecisionTables(t);
    return t;
}

namespace {

struct Checker {
    std::vector<std::string> failures;
    void expect(bool ok, const std::string& what) {
        if (!ok) {
            failures.push_back(what);
        }
    }
};

void checkMotions(const Tables& t, Checker& c) {
    c.expect(t.motions.size() == kMotions, "1148 motions");
    c.expect(t.animations.size() == kAnimations, "866 animations");
    c.expect(t.points.size() == 3 * kAnimations, "three points per animation");
    if (t.motions.size() != kMotions || t.points.size() != 3 * kAnimations) {
        return;
    }
    int32_t variants = 0;
    int32_t noKick = 0;
    for (int32_t m = 0; m < kMotions; ++m) {
        const PkbMotionRow& row = t.motions[m];
        const std::string at = "motion " + std::to_string(m) + ": ";
        c.expect(row.id == m, at + "id is its row");
        c.expect(row.contestRule >= 0 && row.contestRule < kRules, at + "contest rule 0..139");
        c.expect(row.roleA >= -1 && row.roleA < 8 && row.roleB >= -1 && row.roleB < 8,
                 at + "roles -1..7");
        c.expect(row.roleA != 0 && row.roleB != 0, at + "role 0 is the ball");
        c.expect(row.roleA == -1 || row.roleA != row.roleB, at + "two different roles");
        for (int32_t v = 0; v < 4; ++v) {
            const PkbMotionRow::Variant& var = row.variants[v];
            const std::string vat = at + "variant " + std::to_string(v) + ": ";
            ++variants;
            noKick += var.kickKind == -1 ? 1 : 0;
            c.expect(var.animation >= 0 && var.animation < kAnimations, vat + "animation < 866");
            c.expect(var.actionKind >= 0 && var.actionKind <= 36, vat + "action kind 0..36");
            c.expect(var.ballFlag == 0 || var.ballFlag == 1, vat + "ball flag 0/1");
            c.expect(var.kickKind >= -1 && var.kickKind < 52, vat + "kick kind -1..51");
            c.expect(var.mirror == 0 || var.mirror == 1, vat + "mirror 0/1");
            if (var.animation < 0 || var.animation >= kAnimations) {
                continue;
            }
            const PkbAnimPoint* p = &t.points[3 * var.animation];
            // The variant's parts and its animation's points agree (no mismatch in a plan).
            c.expect((var.ballFlag != 0) == (p[0].endFrame != 0), vat + "ball part");
            c.expect((row.roleA != -1) == (p[1].endFrame != 0), vat + "role A part");
            c.expect((row.roleB != -1) == (p[2].endFrame != 0), vat + "role B part");
            c.expect(row.roleA == -1 || var.timeA != 0, vat + "role A has a time");
            const PkbActionKindRow* kind = PkbActionKindTable::Row(var.actionKind);
            if (kind != nullptr) {
                for (int32_t i = 0; i < kind->pairCount; ++i) {
                    const int32_t r = kind->pairs[i].role;
                    c.expect(r == row.roleA || r == row.roleB,
                             vat + "action kind's roles are the motion's");
                }
            }
        }
    }
    const double share = static_cast<double>(noKick) / variants;
    c.expect(share > 0.18 && share < 0.32, "about a quarter of the variants have no kick kind");
    // What the play and action-kind tables name exists with their roles.
    for (int32_t pl = 0; pl < PkbPlayTable::kRows; ++pl) {
        const PkbPlayRow* play = PkbPlayTable::Row(pl);
        if (play->motion < 0) {
            continue;
        }
        const PkbMotionRow& row = t.motions[play->motion];
        int8_t a = -1;
        int8_t b = -1;
        playMotionRoles(play, &a, &b);
        c.expect(row.roleA == a && row.roleB == b,
                 "play " + std::to_string(pl) + ": its motion has the play's roles");
        if (isPenaltyPlay(play)) {
            // Some outcome of a penalty kick leaves the keeper beaten (a shot kind that reads
            // the opposing role 6) and another misses.
            bool score = false;
            bool miss = false;
            for (const PkbMotionRow::Variant& v : row.variants) {
                score = score || v.actionKind == 20 || v.actionKind == 21;
                miss = miss || v.actionKind == 15;
            }
            c.expect(row.roleB == kKeeperRole && score && miss,
                     "play " + std::to_string(pl) + ": a penalty kick can score and miss");
        }
    }
    for (int32_t k = 0; k < PkbActionKindTable::kRows; ++k) {
        const int32_t m = PkbActionKindTable::Row(k)->motion;
        if (m <= 0) {
            continue;
        }
        bool ball = false;
        for (const PkbMotionRow::Variant& v : t.motions[m].variants) {
            ball = ball || v.ballFlag != 0;
        }
        c.expect(ball, "action kind " + std::to_string(k) + ": its motion has a ball variant");
    }
    for (int32_t a = 0; a < kAnimations; ++a) {
        const std::string at = "animation " + std::to_string(a) + ": ";
        c.expect(t.animations[a].id == a, at + "id is its row");
        c.expect(t.animations[a].unused[0] == -1 && t.animations[a].unused[1] == -1,
                 at + "unread bytes -1");
        for (int32_t p = 0; p < 3; ++p) {
            const PkbAnimPoint& point = t.points[3 * a + p];
            c.expect(point.endFrame == 0 || point.startFrame < point.endFrame,
                     at + "starts before it ends");
            for (uint32_t packed : {point.offset1, point.offset2}) {
                const float x = signExtend(packed, 11) / 128.0f;
                const float y = signExtend(packed >> 11, 10) / 64.0f;
                const float z = signExtend(packed >> 21, 11) / 128.0f;
                c.expect(std::fabs(x) <= 8.0f && std::fabs(y) <= 8.0f && std::fabs(z) <= 8.0f,
                         at + "offsets within 8 units");
            }
        }
    }
}

void checkRules(const Tables& t, Checker& c) {
    c.expect(t.rules.size() == kRules, "140 contest rules");
    for (size_t id = 0; id < t.rules.size(); ++id) {
        const RuleData& r = t.rules[id];
        const std::string at = "rule " + std::to_string(id) + ": ";
        c.expect(r.rule.id == static_cast<int8_t>(id), at + "id is its row");
        for (const PkbContestTerm* terms : {r.rule.acting, r.rule.opposing}) {
            for (int32_t i = 0; i < 4; ++i) {
                c.expect(terms[i].participant >= -1 && terms[i].participant <= 5 &&
                             terms[i].selector >= 0 && terms[i].selector <= 26,
                         at + "terms name participants 0..5 and selectors 0..26");
            }
        }
        int32_t previousLead = -1;
        for (int32_t b = 0; b < 10; ++b) {
            const PkbContestBand& band = r.bands[b];
            c.expect(band.minDiff == kBandRanges[b][0] && band.maxDiff == kBandRanges[b][1],
                     at + "bands cover -100..100 in order");
            const int32_t sum =
                band.weights[0] + band.weights[1] + band.weights[2] + band.weights[3];
            c.expect(sum == 100, at + "band weights sum to 100");
            const int32_t lead = band.weights[0] + band.weights[1];
            c.expect(id < 4 || lead >= previousLead,
                     at + "a larger difference moves weight towards outcomes 0 and 1");
            previousLead = lead;
            if (id < 4) {
                c.expect(band.weights[id] == 100, at + "always its own outcome");
            }
            if (id == 4 || id == 6) {
                c.expect(std::memcmp(band.weights, kRule4Weights[b], 4) == 0,
                         at + "rule 4's bands");
            }
        }
    }
    if (t.rules.size() == kRules) {
        const PkbContestRule& r4 = t.rules[4].rule;
        const PkbContestRule& r6 = t.rules[6].rule;
        c.expect(r4.acting[0].participant == 0 && r4.acting[0].selector == 3 &&
                     r4.acting[0].weight == 100 && r4.acting[1].participant == -1 &&
                     r4.opposing[0].participant == -1,
                 "rule 4 weighs participant 0's selector 3 against nothing");
        c.expect(r6.opposing[0].participant == 1 && r6.opposing[0].selector == 14 &&
                     r6.opposing[0].weight == 50 && r6.opposing[1].selector == 12 &&
                     r6.opposing[1].weight == 30 && r6.opposing[2].selector == 19 &&
                     r6.opposing[2].weight == 20 && r6.opposingBonus == -10,
                 "rule 6's opposing terms");
    }
}

void checkSkillsAndEffects(const Tables& t, Checker& c) {
    c.expect(t.skills.size() == 52, "52 skills");
    c.expect(t.boosts.size() == 147, "147 boosts");
    c.expect(t.effects.size() == 261, "261 effects");
    c.expect(t.adjusts.size() == 119 && t.grades.size() == 119, "119 adjustment and grade rows");
    if (t.skills.size() != 52 || t.boosts.size() != 147 || t.effects.size() != 261) {
        return;
    }
    for (int32_t n = 0; n < 52; ++n) {
        const PkbSkillRow& s = t.skills[n];
        const std::string at = "skill " + std::to_string(n) + ": ";
        c.expect(s.id == n && s.marker == 255 && s.level == 3, at + "id, marker and level 3");
        c.expect(s.kind >= 1 && s.kind <= 59, at + "kind 1..59");
        c.expect(s.sideMode != 0 || s.kind == 38, at + "no side test only for kind 38");
        const SkillBoost b = skillBoost(n);
        c.expect(s.effectCount == (b.index >= 0 ? 1 : 0), at + "one effect row with a boost");
        if (s.effectCount == 0) {
            continue;
        }
        const int32_t e = s.effects[0];
        c.expect(e >= 0 && e < 261, at + "effect row in the table");
        if (e < 0 || e >= 261) {
            continue;
        }
        const int32_t boost = t.effects[e].boostRow;
        c.expect(boost >= 0 && boost < 147 && t.boosts[boost].boostIndex == b.index &&
                     t.boosts[boost].boostPercent == b.percent,
                 at + "its boost");
    }
    static constexpr int32_t kSelectorCounts[][2] = {{1, 126}, {32, 82}, {31, 21},
                                                     {27, 12}, {22, 10}, {24, 10}};
    for (const auto& sc : kSelectorCounts) {
        int32_t count = 0;
        for (const PkbEffectRow& e : t.effects) {
            count += e.selector == sc[0] ? 1 : 0;
        }
        c.expect(count == sc[1], "selector " + std::to_string(sc[0]) + " in " +
                                     std::to_string(sc[1]) + " effect rows");
    }
    for (int32_t n = 0; n < 261; ++n) {
        const PkbEffectRow& e = t.effects[n];
        const std::string at = "effect " + std::to_string(n) + ": ";
        const int32_t code = (n >= 237 && n <= 239) ? n + 11 : n;
        c.expect(e.code == code, at + "its code");
        c.expect(e.conditionMode == 0 && e.enable == 0, at + "always applies");
        c.expect((e.sideMode == 1) == (n >= 157 && n <= 159), at + "other side only 157..159");
        c.expect(e.boostRow >= -1 && e.boostRow < 147, at + "boost row");
        c.expect(e.adjustRow >= -1 && e.adjustRow < 119 && e.gradeRow >= -1 && e.gradeRow < 119,
                 at + "adjustment and grade rows");
    }
    c.expect(t.effects[160].selector == 32 && t.effects[160].adjustRow == 17 &&
                 t.effects[169].adjustRow == 26 && t.effects[165].gradeRow == -1 &&
                 t.effects[165].boostRow == -1,
             "tactics effects 160..169 fill adjustment rows 17..26 only");
    c.expect(t.effects[13].adjustRow == 32 && t.effects[61].gradeRow == 80,
             "effects 13..61 use adjustment and grade rows 32..80");
    for (const PkbBoostRow& b : t.boosts) {
        c.expect(b.kind <= 2, "boost kinds 0..2");
        c.expect(b.modifierIndex >= -1 && b.modifierIndex <= 16, "modifier indexes");
        c.expect(b.boostIndex >= -1 && b.boostIndex <= 26, "boost indexes");
        c.expect(b.playKind == -1, "no boost favours a play kind");
    }
}

template <int Lists, int Ids>
void checkSet(const Tables& t, int32_t set, const std::vector<PkbMotionListRow<Lists, Ids>>& rows,
              Checker& c) {
    const std::string at = "motion list set " + std::to_string(set) + ": ";
    c.expect(rows.size() == PkbMotionListSet::kRows, at + "53 rows");
    if (t.motions.size() != kMotions) {
        return;
    }
    for (size_t p = 0; p < rows.size(); ++p) {
        const PkbPlayRow* play = PkbPlayTable::Row(static_cast<int32_t>(p));
        int8_t a = -1;
        int8_t b = -1;
        playMotionRoles(play, &a, &b);
        c.expect(rows[p].index == p, at + "row index");
        for (const auto& list : rows[p].lists) {
            c.expect(list.tag == 255 || list.tag == p, at + "a list's tag is its play");
            for (int16_t id : list.ids) {
                c.expect(id >= -1 && id < kMotions, at + "motion ids -1 or below 1148");
                if (id < 0 || id >= kMotions) {
                    continue;
                }
                const PkbMotionRow& m = t.motions[id];
                c.expect(set == 9 ? m.roleA == 1 : (m.roleA == a && m.roleB == b),
                         at + "a listed motion has its play's roles");
            }
        }
    }
}

}  // namespace

std::vector<std::string> check(const Tables& tables) {
    Checker c;
    checkMotions(tables, c);
    checkRules(tables, c);
    checkSkillsAndEffects(tables, c);
    checkSet(tables, 1, tables.set1, c);
    checkSet(tables, 2, tables.set2, c);
    checkSet(tables, 3, tables.set3, c);
    checkSet(tables, 4, tables.set4, c);
    checkSet(tables, 5, tables.set5, c);
    checkSet(tables, 6, tables.set6, c);
    checkSet(tables, 7, tables.set7, c);
    checkSet(tables, 8, tables.set8, c);
    checkSet(tables, 9, tables.set9, c);
    c.expect(tables.behaviour.size() == PkbBehaviourTable::kRows, "448 behaviour rows");
    for (const PkbBehaviourTable::Row& row : tables.behaviour) {
        c.expect(row.bytes[4] < 44 && row.bytes[5] < 10 && row.bytes[6] < 31,
                 "behaviour rows name valid move rows and finish codes");
    }
    c.expect(tables.directions.size() == PkbDirectionVectors::kCount, "ten direction vectors");
    return c.failures;
}

namespace {

void emitBytes(std::FILE* out, const void* data, size_t size) {
    const auto* b = static_cast<const int8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        std::fprintf(out, "%s%d", i == 0 ? "" : ", ", b[i]);
    }
}

template <int Lists, int Ids>
void emitSet(std::FILE* out, const char* name,
             const std::vector<PkbMotionListRow<Lists, Ids>>& rows) {
    std::fprintf(out, "constexpr PkbMotionListRow<%d, %d> %s[%zu] = {\n", Lists, Ids, name,
                 rows.size());
    for (const auto& row : rows) {
        std::fprintf(out, "    {%u, {", row.index);
        for (int32_t l = 0; l < Lists; ++l) {
            std::fprintf(out, "%s{%u, {", l == 0 ? "" : ", ", row.lists[l].tag);
            for (int32_t k = 0; k < Ids; ++k) {
                std::fprintf(out, "%s%d", k == 0 ? "" : ", ", row.lists[l].ids[k]);
            }
            std::fprintf(out, "}}");
        }
        std::fprintf(out, "}},\n");
    }
    std::fprintf(out, "};\n\n");
}

}  // namespace

void emit(const Tables& t, std::FILE* out) {
    std::fprintf(out,
                 "// Made by tools/pkbtables; do not edit.\n"
                 "#include \"standard/pkb/judge/PkbMatchTables.h\"\n"
                 "#include \"standard/pkb/judge/PkbOutcomeJudge.h\"\n\n"
                 "namespace {\n\n");
    std::fprintf(out, "constexpr PkbMotionRow kMotions[%zu] = {\n", t.motions.size());
    for (const PkbMotionRow& m : t.motions) {
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, {", m.id, m.contestRule, m.roleA, m.tagA,
                     m.roleB, m.tagB);
        for (int32_t v = 0; v < 4; ++v) {
            const PkbMotionRow::Variant& x = m.variants[v];
            std::fprintf(out, "%s{%d, %d, %d, %d, %d, %u, %u}", v == 0 ? "" : ", ", x.animation,
                         x.mirror, x.actionKind, x.ballFlag, x.kickKind, x.timeA, x.timeB);
        }
        std::fprintf(out, "}},\n");
    }
    std::fprintf(out, "};\n\nconstexpr PkbAnimRow kAnims[%zu] = {\n", t.animations.size());
    for (const PkbAnimRow& a : t.animations) {
        std::fprintf(out, "    {%d, %d, {%d, %d}, {%d, %d}, {%d, %d}, {%u, %u}, {%d, %d}, %u},\n",
                     a.id, a.speedCode, a.pairA[0], a.pairA[1], a.pairB[0], a.pairB[1], a.unused[0],
                     a.unused[1], a.values[0], a.values[1], a.codes[0], a.codes[1], a.flag);
    }
    std::fprintf(out, "};\n\nconstexpr PkbAnimPoint kPoints[%zu][3] = {\n", t.animations.size());
    for (size_t a = 0; a < t.animations.size(); ++a) {
        std::fprintf(out, "    {");
        for (int32_t p = 0; p < 3; ++p) {
            const PkbAnimPoint& x = t.points[3 * a + p];
            std::fprintf(out, "%s{%u, %u, %u, %u, 0x%08xu, 0x%08xu}", p == 0 ? "" : ", ",
                         x.startFrame, x.endFrame, x.angle1, x.angle2, x.offset1, x.offset2);
        }
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n\nconstexpr PkbContestBand kBands[%zu][10] = {\n", t.rules.size());
    for (const RuleData& r : t.rules) {
        std::fprintf(out, "    {");
        for (int32_t b = 0; b < 10; ++b) {
            const PkbContestBand& x = r.bands[b];
            std::fprintf(out, "%s{%d, %d, {%d, %d, %d, %d}}", b == 0 ? "" : ", ", x.minDiff,
                         x.maxDiff, x.weights[0], x.weights[1], x.weights[2], x.weights[3]);
        }
        std::fprintf(out, "},\n");
    }
    std::fprintf(out,
                 "};\n\n#define PKB_BANDS(r) \\\n    {&kBands[r][0], &kBands[r][1], "
                 "&kBands[r][2], &kBands[r][3], &kBands[r][4], &kBands[r][5], \\\n     "
                 "&kBands[r][6], &kBands[r][7], &kBands[r][8], &kBands[r][9]}\n");
    std::fprintf(out, "constexpr PkbContestRule kRules[%zu] = {\n", t.rules.size());
    for (size_t i = 0; i < t.rules.size(); ++i) {
        const PkbContestRule& r = t.rules[i].rule;
        std::fprintf(out, "    {%d, 0, {%d, %d}, {", r.id, r.roles[0], r.roles[1]);
        for (int32_t k = 0; k < 4; ++k) {
            std::fprintf(out, "%s{%d, %d, %d}", k == 0 ? "" : ", ", r.acting[k].participant,
                         r.acting[k].selector, r.acting[k].weight);
        }
        std::fprintf(out, "}, %d, {", r.actingBonus);
        for (int32_t k = 0; k < 4; ++k) {
            std::fprintf(out, "%s{%d, %d, %d}", k == 0 ? "" : ", ", r.opposing[k].participant,
                         r.opposing[k].selector, r.opposing[k].weight);
        }
        std::fprintf(out, "}, %d, PKB_BANDS(%zu)},\n", r.opposingBonus, i);
    }
    std::fprintf(out, "};\n#undef PKB_BANDS\n\n");
    std::fprintf(out, "constexpr PkbSkillRow kSkills[%zu] = {\n", t.skills.size());
    for (const PkbSkillRow& s : t.skills) {
        std::fprintf(out,
                     "    {%u, {0, 0, 0}, %u, %u, %u, %u, {%u, %u}, %u, 0, {%d, %d, %d, %d}},\n",
                     s.id, s.marker, s.level, s.sideMode, s.kind, s.flags[0], s.flags[1],
                     s.effectCount, s.effects[0], s.effects[1], s.effects[2], s.effects[3]);
    }
    std::fprintf(out, "};\n\nconstexpr PkbBoostRow kBoosts[%zu] = {\n", t.boosts.size());
    for (const PkbBoostRow& b : t.boosts) {
        std::fprintf(out, "    {%d, %u, %d, %d, %d, 0, %d, 0, %d},\n", b.id, b.kind, b.boostIndex,
                     b.boostPercent, b.modifierIndex, b.playKind, b.value);
    }
    std::fprintf(out, "};\n\nconstexpr PkbEffectRow kEffects[%zu] = {\n", t.effects.size());
    for (const PkbEffectRow& e : t.effects) {
        std::fprintf(out, "    {%d, %u, %u, %u, %d, %d, %d, %d},\n", e.code, e.conditionMode,
                     e.selector, e.sideMode, e.enable, e.boostRow, e.adjustRow, e.gradeRow);
    }
    std::fprintf(out, "};\n\nconstexpr PkbAdjustRow kAdjusts[%zu] = {\n", t.adjusts.size());
    for (const PkbAdjustRow& a : t.adjusts) {
        std::fprintf(out, "    {%u, {", a.id);
        emitBytes(out, a.bytes, sizeof a.bytes);
        std::fprintf(out, "}},\n");
    }
    std::fprintf(out, "};\n\nconstexpr PkbGradeRow kGrades[%zu] = {\n", t.grades.size());
    for (const PkbGradeRow& g : t.grades) {
        std::fprintf(out, "    {%u, {", g.id);
        emitBytes(out, g.modifiers, sizeof g.modifiers);
        std::fprintf(out, "}, %u},\n", g.extra);
    }
    std::fprintf(out, "};\n\n");
    emitSet(out, "kSet1", t.set1);
    emitSet(out, "kSet2", t.set2);
    emitSet(out, "kSet3", t.set3);
    emitSet(out, "kSet4", t.set4);
    emitSet(out, "kSet5", t.set5);
    emitSet(out, "kSet6", t.set6);
    emitSet(out, "kSet7", t.set7);
    emitSet(out, "kSet8", t.set8);
    emitSet(out, "kSet9", t.set9);
    std::fprintf(out, "constexpr PkbBehaviourTable::Row kBehaviour[%zu] = {\n", t.behaviour.size());
    for (const PkbBehaviourTable::Row& row : t.behaviour) {
        std::fprintf(out, "    {{");
        for (int32_t i = 0; i < 8; ++i) {
            std::fprintf(out, "%s%u", i == 0 ? "" : ", ", row.bytes[i]);
        }
        std::fprintf(out, "}},\n");
    }
    std::fprintf(out, "};\n\nconstexpr PkbDirectionVector kDirections[%zu] = {\n",
                 t.directions.size());
    for (const PkbDirectionVector& v : t.directions) {
        std::fprintf(out, "    {%.9g, %.9g, %.9g},\n", v.x, v.y, v.z);
    }
    static const char* const kSetNames[9] = {"One", "Two",   "Three", "Four", "Five",
                                             "Six", "Seven", "Eight", "Nine"};
    std::fprintf(out, "};\n\n}  // namespace\n\n");
    for (int32_t i = 0; i < 9; ++i) {
        std::fprintf(out,
                     "PkbTableHeader<PkbMotionListSet::Set%d> PkbMotionListSet::%s() {\n"
                     "    return {53, kSet%d};\n}\n\n",
                     i + 1, kSetNames[i], i + 1);
    }
    std::fprintf(out,
                 "PkbTableHeader<PkbBehaviourTable::Row> PkbBehaviourTable::Shipped() {\n"
                 "    return {%zu, kBehaviour};\n}\n\n"
                 "PkbTableHeader<PkbDirectionVector> PkbDirectionVectors::Shipped() {\n"
                 "    return {%zu, kDirections};\n}\n\n",
                 t.behaviour.size(), t.directions.size());
    std::fprintf(out,
                 "PkbTableHeader<PkbContestRule> PkbContestRuleTable::Shipped() {\n"
                 "    return {%zu, kRules};\n}\n\n"
                 "PkbTableHeader<PkbSkillRow> PkbSkillTable::Shipped() {\n"
                 "    return {%zu, kSkills};\n}\n\n"
                 "PkbTableHeader<PkbBoostRow> PkbBoostTable::Shipped() {\n"
                 "    return {%zu, kBoosts};\n}\n\n"
                 "PkbTableHeader<PkbEffectRow> PkbEffectTable::Shipped() {\n"
                 "    return {%zu, kEffects};\n}\n\n"
                 "PkbTableHeader<PkbAdjustRow> PkbAdjustTable::Shipped() {\n"
                 "    return {%zu, kAdjusts};\n}\n\n"
                 "PkbTableHeader<PkbGradeRow> PkbGradeTable::Shipped() {\n"
                 "    return {%zu, kGrades};\n}\n\n"
                 "PkbMotionTables PkbShippedMotionTables() {\n"
                 "    PkbMotionTables t;\n"
                 "    t.motions = kMotions;\n    t.motionCount = %zu;\n"
                 "    t.animations = kAnims;\n    t.points = kPoints;\n"
                 "    t.animationCount = %zu;\n"
                 "    t.rules = kRules;\n    t.ruleCount = %zu;\n"
                 "    return t;\n}\n",
                 t.rules.size(), t.skills.size(), t.boosts.size(), t.effects.size(),
                 t.adjusts.size(), t.grades.size(), t.motions.size(), t.animations.size(),
                 t.rules.size());
}

}  // namespace pkbtables
