// The own scout's skills that lower a transfer amount or a salary.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Scout k of master table 3 (308 rows of 60 bytes: id, then the eight skill codes at byte 28)
// carries the codes of case k.
constexpr std::initializer_list<int32_t> kCodes[] = {
    {}, {4}, {9}, {10}, {13}, {15}, {1, 2, 3, 16, 17}, {5, 12},
};

simtables::World ScoutWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t{60, {}};
    for (int32_t id = 0; id < 308; ++id) {
        std::vector<uint8_t> row(60, 0);
        std::memcpy(row.data(), &id, 4);
        if (id < static_cast<int32_t>(std::size(kCodes))) {
            int at = 28;
            for (int32_t code : kCodes[id]) {
                std::memcpy(row.data() + at, &code, 4);
                at += 4;
            }
        }
        t.rows.push_back(row);
    }
    w.raw[3] = t;
    return w;
}

TEST(SimContract, ScoutDiscountBySkillTransferAndAgeClass) {
    const LoadedArchive archive(ScoutWorld());
    ASSERT_EQ(archive.status, kSimArchiveOk);
    struct Case {
        int scout;
        bool transfer;
        int age;
        bool applies;
    } cases[] = {
        {0, true, 25, false}, {0, false, 25, false},                         // no skill
        {1, true, 30, true},  {1, false, 30, false}, {2, true, 18, true},    // 4, 9
        {3, false, 21, true}, {3, false, 22, false}, {3, true, 21, false},   // 10: under 22
        {4, false, 32, true}, {4, false, 31, false},                         // 13: from 32
        {5, false, 40, true}, {5, false, 16, true},  {5, true, 25, false},   // 15: any age
        {6, true, 25, false}, {6, false, 20, false},                         // others
        {7, true, 20, true},  {7, false, 33, true},  {7, false, 25, false},  // 5 and 12
    };
    for (const Case& c : cases) {
        sim_state().own.scout_staff.staff_id = c.scout;
        EXPECT_EQ(sim_scout_discount_applies(c.transfer, c.age), c.applies)
            << "scout " << c.scout << (c.transfer ? " transfer" : " salary") << " age " << c.age;
    }
}

}  // namespace
