/*
 * Tests the record blocks behind the graph lists on their own, without an app or a menu. Blocks
 * built in each variant's layout go through SetRecords, which fixes the count, the sums and the
 * scale; bar lengths then depend on that scale, so they can only be asked for afterwards.
 */
#include "standard/menu/info/ManagementGraphRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A block of the variant's layout: the records, then the count after 50 slots.
std::vector<int32_t> Block(ManagementGraphKind kind,
                           const std::vector<std::vector<int32_t>>& rows) {
    // Kind B has two words a record, which puts its count at index 100; the others have three and
    // keep it at 150.
    const size_t words = kind == ManagementGraphKind::kB ? 2 : 3;
    std::vector<int32_t> b(50 * words + 1, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Stops at the shorter of row and layout, so a surplus word cannot spill into the next
        // record.
        for (size_t k = 0; k < words && k < rows[i].size(); ++k) {
            b[i * words + k] = rows[i][k];
        }
    }
    b[50 * words] = static_cast<int32_t>(rows.size());
    return b;
}

TEST(ManagementGraphRecords, EachVariantTakesTheFirstScaleAboveItsLargestValue) {
    using K = ManagementGraphKind;
    struct Case {
        K kind;
        std::vector<std::vector<int32_t>> rows;
        uint32_t scale;
    };
    // What is measured differs by kind. A uses the magnitude of value 2, so -300000 takes 500000;
    // D uses the sum, so 30000 + 10000 = 40000 takes 50000; C stays at 32 whatever its records
    // hold.
    const Case cases[] = {
        {K::kB, {{1, 20000}, {2, 5000}}, 30000},
        {K::kB, {{1, 19999}}, 20000},
        {K::kB, {{1, 0}}, 10000},
        {K::kB, {{1, 100000}}, 100000},  // none exceeds it: the last
        {K::kB, {{1, -1}}, 100000},      // unsigned: the largest there is
        {K::kB, {}, 10000},
        {K::kA, {{1, 9999, 0}}, 10000},
        {K::kA, {{1, 10000, 0}}, 100000},  // a value equal to a threshold takes the next
        {K::kA, {{1, 200, -300000}}, 500000},
        {K::kA, {{1, 4500000, 1}}, 5000000},
        {K::kA, {{1, 6000000, 1}}, 5000000},
        {K::kC, {{1, 5000000, 5000000}}, 32},
        {K::kC, {}, 32},
        {K::kD, {{1, 30000, 10000}, {2, 1, 2}}, 50000},
        {K::kD, {{1, 60000, 40000}}, 100000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.kind) << " rows " << k.rows.size());
        ManagementGraphRecords r;
        const std::vector<int32_t> block = Block(k.kind, k.rows);
        r.SetRecords(k.kind, block.data());
        EXPECT_EQ(r.Count(), static_cast<int32_t>(k.rows.size()));
        EXPECT_EQ(r.Scale(), k.scale);
    }
}

TEST(ManagementGraphRecords, RecordsKeepTheirSumsAndBarsStopAtTheScale) {
    ManagementGraphRecords r;
    std::vector<int32_t> block = Block(ManagementGraphKind::kD, {{3, 12000, 3000}, {4, 1, -5}});
    block[150] = 99;  // a count past the 50 slots
    r.SetRecords(ManagementGraphKind::kD, block.data());
    // The count is cut from 99 to 50, which keeps the reader from running over the end of the
    // block.
    EXPECT_EQ(r.Count(), 50);
    EXPECT_EQ(r.Record(0).label, 3);
    EXPECT_EQ(r.Record(0).sum, 15000);
    EXPECT_EQ(r.Record(1).sum, -4);
    EXPECT_EQ(r.Scale(), 100000u);  // the negative sum, unsigned
    EXPECT_EQ(r.BarValue(15000), 15000u);
    EXPECT_EQ(r.BarValue(200000), 100000u);
    int32_t d[10];
    // Digits come lowest first and inner zeros are kept, so 4072 gives 2, 7, 0, 4. The return
    // value says how many entries of d were written.
    ASSERT_EQ(ManagementGraphRecords::Digits(4072, 6, d), 4);
    EXPECT_EQ(d[0], 2);
    EXPECT_EQ(d[1], 7);
    EXPECT_EQ(d[2], 0);
    EXPECT_EQ(d[3], 4);
    EXPECT_EQ(ManagementGraphRecords::Digits(0, 3, d), 1);
    // The second argument caps the digits: seven are cut to three.
    EXPECT_EQ(ManagementGraphRecords::Digits(1234567, 3, d), 3);
}

}  // namespace
