#include "tools/stdfixtures/NewGameFixtures.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/simtables/PromotionTables.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"

namespace stdfix {

namespace {

std::vector<uint8_t> words(const std::vector<int32_t>& values) {
    std::vector<uint8_t> b;
    for (int32_t v : values) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        }
    }
    return b;
}

void put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// Master table 17, one 612-byte row a club: the club id, up to 30 contract entries of 20 bytes
// {player id, contract years (byte 4), annual salary (int32 at byte 8)} of its own players, and
// the start budget at byte 604. Eight of the dearest contracts fit the budget.
simtables::RawTable startContracts(const simtables::World& w) {
    simtables::RawTable t{612, {}};
    for (const simtables::Club& club : w.clubs) {
        std::vector<uint8_t> row(612, 0);
        put32(row, 0, club.id);
        int32_t n = 0;
        for (const simtables::Player& p : w.players) {
            if (p.club != club.id || n == 30) {
                continue;
            }
            const size_t at = 4 + 20 * static_cast<size_t>(n);
            put32(row, at, p.id);
            row[at + 4] = static_cast<uint8_t>(1 + p.id % 3);
            put32(row, at + 8, 200 + 100 * (p.id % 5));
            ++n;
        }
        put32(row, 604, 20000);
        t.rows.push_back(row);
    }
    return t;
}

// Calendar codes of `count` league days every second step from `first` (2 opening, 3 closing),
// then one more on `extra` when it is not -1.
std::vector<int> leagueDays(int first, int count, int extra) {
    std::vector<int> codes(96, 0);
    std::vector<int> steps;
    for (int k = 0; k < count; ++k) {
        steps.push_back(first + 2 * k);
    }
    if (extra >= 0) {
        steps.push_back(extra);
    }
    for (size_t k = 0; k < steps.size(); ++k) {
        codes[static_cast<size_t>(steps[k])] = k == 0 ? 2 : k + 1 == steps.size() ? 3 : 1;
    }
    return codes;
}

}  // namespace

simtables::World sampleWorld() {
    simtables::World w = simtables::defaultWorld();
    // A new game starts on step 4: every league day falls on it or later, so each league
    // plays all its rounds (34, 38 and 22) in the first season. The first division keeps clear
    // of the even steps of competition 5 from step 70.
    for (simtables::Competition& c : w.competitions) {
        if (c.id == 1) {
            c.calendar = leagueDays(4, 33, 69);
        } else if (c.id == 2) {
            c.calendar = leagueDays(5, 38, -1);
        } else if (c.id == 7 || c.id == 8 || c.id == 9) {
            c.calendar = leagueDays(5, 22, -1);
        }
    }
    // New club: managers {unused word, id, contract years, salary}, scouts {id, years, salary};
    // every contract fits the new club's budget of 15000.
    w.raw[15] = {16,
                 {words({0, 3, 2, 400}), words({0, 5, 3, 250}), words({0, 7, 4, 600}),
                  words({0, 11, 1, 900})}};
    w.raw[16] = {12,
                 {words({2, 2, 300}), words({4, 1, 500}), words({6, 3, 200}), words({8, 2, 450})}};
    // Existing club: managers and scouts {id, years, salary}.
    w.raw[18] = {
        12, {words({12, 2, 700}), words({14, 3, 500}), words({16, 1, 1200}), words({18, 2, 800})}};
    w.raw[19] = {
        12, {words({10, 2, 350}), words({12, 1, 600}), words({14, 3, 250}), words({16, 2, 400})}};
    // The clubs' start contract lists, for a game that takes one over.
    w.raw[17] = startContracts(w);
    // Training camps: 1 and 2 at home (two weeks), 5 in country 8 (three weeks), open from the
    // start (camp 0 stands for none); each with its cost byte, four ratings and its practice-match
    // clubs of division 2.
    simtables::RawTable camps{72, {}};
    for (int32_t n = 0; n < 22; ++n) {
        std::vector<uint8_t> row(72, 0);
        const bool open = n == 1 || n == 2 || n == 5;
        row[0] = open ? 1 : 0;
        const int32_t country = n <= 2 ? 1 : 8;
        const int32_t place = 10 + n;
        const int32_t type = n % 10;
        std::memcpy(row.data() + 4, &country, 4);
        std::memcpy(row.data() + 8, &place, 4);
        std::memcpy(row.data() + 12, &type, 4);
        row[16] = static_cast<uint8_t>(3 + n);
        row[17] = static_cast<uint8_t>(1 + n % 9);
        row[18] = 3;
        row[19] = 5;
        const uint16_t rating4 = 4;
        std::memcpy(row.data() + 20, &rating4, 2);
        const int32_t clubs[6] = {25, 19, 20, 15, 27, 31};
        std::memcpy(row.data() + 24, clubs, sizeof clubs);
        camps.rows.push_back(row);
    }
    w.raw[74] = camps;
    // The promotions and the plans that stock them.
    simtables::addPromotionTables(w);
    // The edit player's parameter distributions.
    w.raw[78] = editParameterDistributions();
    return w;
}

simtables::World staffCandidateWorld() {
    simtables::World w = sampleWorld();
    simtables::RawTable rows{8, {}};
    // Rows {player, manager}: the filler rows 0..3 (no manager), then player 4.
    const int32_t pairs[5][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 500}};
    for (const auto& pair : pairs) {
        std::vector<uint8_t> row(8);
        std::memcpy(row.data(), &pair[0], 4);
        std::memcpy(row.data() + 4, &pair[1], 4);
        rows.rows.push_back(row);
    }
    w.raw[94] = rows;
    return w;
}

simtables::World cupFinalWorld() {
    simtables::World w = sampleWorld();
    // {line-up options, yellow limit, two legs, third place, no draws, away goals}: one match.
    const std::vector<uint8_t> rules = {18, 3, 2, 0, 0, 1, 1, 0};
    std::vector<int> calendar(96, 0);
    calendar[kCupFinalStep] = 2;
    w.competitions.push_back({12, 2, 1, 1, 4, 3, 2, rules, calendar, 0});
    return w;
}

}  // namespace stdfix
