#include "tools/stdfixtures/NewGameFixtures.h"

#include <cstdint>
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
    return w;
}

}  // namespace stdfix
