/*
 * Counts the skill ids of manager and scout records by class, using raw byte records and a class
 * table loaded by the LoadedArchive, which has to exist before the counting calls.
 */
#include "standard/sim/sim_staff.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Non-zero skill ids count one each under their class; ids past the table read its last row.
TEST(SimStaff, SkillIdsCountByClass) {
    LoadedArchive archive(simtables::traitCategoryWorld());
    ASSERT_EQ(archive.status, 0);
    const struct {
        const char* name;
        bool scout;
        int32_t ids[8];
        int32_t counts[5];
    } cases[] = {
        {"manager", false, {1, 6, 11, 2, 0, 0, 4, 46}, {0, 4, 1, 0, 1}},
        // 60 reads id 46 (class 1), -2 reads id 0 (class 0).
        {"manager clamped", false, {60, -2, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"scout", true, {5, 10, 29, 3, 3, 0, 0, 0}, {2, 0, 0, 2, 1}},
        // 31 reads id 29 (class 4).
        {"scout clamped", true, {31, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}},
        {"none", true, {}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The eight ids are 4-byte values starting at byte 28 in a scout's record and at byte 44
        // in a manager's, so the manager's end at 76, inside the 88 bytes.
        uint8_t record[88] = {};
        const int first = c.scout ? 28 : 44;
        for (int i = 0; i < 8; ++i) {
            std::memcpy(record + first + 4 * i, &c.ids[i], 4);
        }
        // Starting from 9 shows that the function overwrites all five counts, including those that
        // end at 0.
        int32_t out[5] = {9, 9, 9, 9, 9};
        if (c.scout) {
            sim_scout_skill_counts(out, reinterpret_cast<const ScoutMaster*>(record));
        } else {
            sim_manager_skill_counts(out, reinterpret_cast<const ManagerMaster*>(record));
        }
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(out[k], c.counts[k]) << c.name << " class " << k;
        }
    }
    // A null record is allowed and gives five zeros.
    int32_t out[5] = {9, 9, 9, 9, 9};
    sim_manager_skill_counts(out, nullptr);
    EXPECT_EQ(out[0] + out[1] + out[2] + out[3] + out[4], 0);
}

}  // namespace
