#include "tools/stdfixtures/NewGameFixtures.h"

#include <cstdint>
#include <cstring>
#include <vector>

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

}  // namespace

simtables::World sampleWorld() {
    simtables::World w = simtables::defaultWorld();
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
    return w;
}

}  // namespace stdfix
