/*
 * Picks the kits of a match in dependent steps: the outfield variants, then the home goalkeeper
 * against both outfield colours, the away goalkeeper against those three, and the referee against
 * all four. A step that finds no fit falls back to a weaker rule or a fixed choice.
 * ResolveMatchKits runs this choice and turns its indices into colours.
 */
#include "standard/ui/MatchKits.h"

#include <cstdlib>
#include <initializer_list>

#include "standard/sim/sim_colour.h"

namespace {

constexpr int32_t kColours = 84;
const int32_t kKeeperFirst[4] = {79, 72, 58, 23};
const int32_t kReferee[4] = {83, 44, 16, 9};

// Groups 0 to 10 lie on a ring, with 0 also touching 9. Clash settles group 11 before it asks
// here.
bool GroupsNeighbour(int32_t g, int32_t h) {
    switch (g) {
        case 0:
            return h == 0 || h == 1 || h == 9 || h == 10;
        case 9:
            return h == 0 || h == 8 || h == 9 || h == 10;
        case 10:
            return h == 0 || h == 9 || h == 10;
        default:
            return h >= g - 1 && h <= g + 1;
    }
}

// The clash rule over groups (colour / 7) and shades (colour % 7).
bool Clash(int32_t a, int32_t b) {
    const int32_t ga = a / 7, sa = a % 7;
    const int32_t gb = b / 7, sb = b % 7;
    // Two colours of shade 0, or two of shade 6, clash whatever their groups: 0 and 35 do, as 35
    // is group 5, shade 0.
    if ((sa == 0 && sb == 0) || (sa == 6 && sb == 6)) {
        return true;
    }
    // Past the shade rule, group 11 clashes only with itself and within two shades: 83 and 81
    // (shades 6 and 4) clash, 83 and 79 (6 and 2) do not.
    if (ga == 11 || gb == 11) {
        return ga == gb && std::abs(sa - sb) <= 2;
    }
    return GroupsNeighbour(ga, gb);
}

}  // namespace

int32_t kit_colours_clash(int32_t a, int32_t b) {
    const int32_t index = a * kColours + b;
    // A negative colour or an index of 7056 and above gets the answer for (0, 0), which is 1
    // because both shades are 0.
    if (a < 0 || b < 0 || index >= kColours * kColours) {
        return Clash(0, 0) ? 1 : 0;
    }
    return Clash(a, b) ? 1 : 0;
}

int32_t kit_colours_compatible(int32_t a, int32_t b) {
    return kit_colours_clash(a, b) == 0 ? 1 : 0;
}

// Tries each rule on all four pairs before loosening it, so a weaker rule never beats a pair that
// passes a stricter one. Home variant 0 with away variant 1 is preferred. On a return of 0,
// result2 is left unwritten.
int32_t ChooseKitVariants(int32_t* result2, int32_t home0, int32_t home1, int32_t away0,
                          int32_t away1) {
    const struct {
        int32_t h, a, hv, av;
    } pairs[4] = {
        {home0, away1, 0, 1}, {home0, away0, 0, 0}, {home1, away1, 1, 1}, {home1, away0, 1, 0}};
    for (int32_t rule = 0; rule < 3; ++rule) {
        for (const auto& p : pairs) {
            const bool fits = rule == 0   ? kit_colours_compatible(p.h, p.a) != 0
                              : rule == 1 ? sim_colour_family(p.h) != sim_colour_family(p.a)
                                          : p.h != p.a;
            if (fits) {
                result2[0] = p.hv;
                result2[1] = p.av;
                return 1;
            }
        }
    }
    return 0;
}

int32_t ChooseMatchKits(MatchKitChoice* result, const MatchKitTeam* home,
                        const MatchKitTeam* away) {
    *result = MatchKitChoice{};
    if (home == nullptr) {
        return away != nullptr ? away->colours[1][2] : 83;
    }
    if (away == nullptr) {
        result->homeKeeper = home->kind == 1 ? 2 : 0;
        return 0;
    }
    int32_t v[2] = {0, 0};
    // The first call fails only when all four first colours are equal, since its last rule just
    // asks for a difference. The second colours decide then.
    if (ChooseKitVariants(v, home->colours[0][0], home->colours[1][0], away->colours[0][0],
                          away->colours[1][0]) == 0 &&
        ChooseKitVariants(v, home->colours[0][1], home->colours[1][1], away->colours[0][1],
                          away->colours[1][1]) == 0) {
        v[0] = 0;
        v[1] = 1;
    }
    result->homeVariant = v[0];
    result->awayVariant = v[1];
    const int32_t h = home->colours[v[0]][0];
    const int32_t a = away->colours[v[1]][0];
    const auto fits = [](int32_t c, std::initializer_list<int32_t> others) {
        for (int32_t o : others) {
            if (kit_colours_compatible(c, o) == 0) {
                return false;
            }
        }
        return true;
    };
    int32_t g;
    if (home->kind == 1) {
        const int32_t k0 = home->colours[0][2];
        const int32_t k1 = home->colours[1][2];
        // Home keeps its own kit 0 unless that clashes and kit 1 does not.
        const bool one = !fits(k0, {h, a}) && fits(k1, {h, a});
        result->homeKeeper = one ? 1 : 0;
        g = one ? k1 : k0;
    } else {
        int32_t i = 0;
        while (i < 4 && !fits(kKeeperFirst[i], {h, a})) {
            ++i;
        }
        if (i == 4) {
            i = 0;
        }
        result->homeKeeper = 2 + i;
        g = kKeeperFirst[i];
    }
    int32_t w;
    if (away->kind == 1) {
        const int32_t k0 = away->colours[0][2];
        const int32_t k1 = away->colours[1][2];
        // Away leans the other way: kit 1 wins when it fits, and also when neither does.
        const bool one = fits(k1, {h, a, g}) || !fits(k0, {h, a, g});
        result->awayKeeper = one ? 1 : 0;
        w = one ? k1 : k0;
    } else {
        int32_t i = 0;
        while (i < 4 && !fits(kKeeperFirst[i], {h, a, g})) {
            ++i;
        }
        // Home falls back to the first neutral kit and away to the last, so the two fallbacks
        // differ.
        if (i == 4) {
            i = 3;
        }
        result->awayKeeper = 2 + i;
        w = kKeeperFirst[i];
    }
    for (int32_t r = 0; r < 4; ++r) {
        if (fits(kReferee[r], {h, a, g, w})) {
            result->referee = r;
            return 1;
        }
    }
    result->referee = 0;
    // No referee colour passed the clash test, so one that merely differs from the four is enough;
    // index 0 stays if there is none.
    for (int32_t r = 0; r < 4; ++r) {
        const int32_t c = kReferee[r];
        if (c != h && c != a && c != g && c != w) {
            result->referee = r;
            break;
        }
    }
    return 0;
}

void ResolveMatchKits(MatchKits* kits, const MatchKitTeam* home, const MatchKitTeam* away) {
    MatchKitChoice choice;
    ChooseMatchKits(&choice, home, away);
    *kits = MatchKits{};
    const auto keeper = [](const MatchKitTeam* team, int32_t code, int32_t* out2) {
        if ((code == 0 || code == 1) && team != nullptr) {
            out2[0] = team->colours[code][2];
            out2[1] = team->colours[code][3];
        } else if (code >= 2 && code <= 5) {
            out2[0] = NeutralKeeperKitFirstColour(code - 2);
            out2[1] = NeutralKeeperKitSecondColour(code - 2);
        } else {
            out2[0] = out2[1] = 0;
        }
    };
    if (home != nullptr) {
        kits->colours[0] = home->colours[choice.homeVariant][0];
        kits->colours[1] = home->colours[choice.homeVariant][1];
    }
    if (away != nullptr) {
        kits->colours[2] = away->colours[choice.awayVariant][0];
        kits->colours[3] = away->colours[choice.awayVariant][1];
    }
    keeper(home, choice.homeKeeper, &kits->colours[4]);
    keeper(away, choice.awayKeeper, &kits->colours[6]);
}

int32_t NeutralKeeperKitFirstColour(int32_t i) {
    return kKeeperFirst[i < 0 ? 0 : (i > 3 ? 3 : i)];
}

int32_t NeutralKeeperKitSecondColour(int32_t) {
    return 83;
}

int32_t RefereeColour(int32_t i) {
    return kReferee[i < 0 ? 0 : (i > 3 ? 3 : i)];
}
