/*
 * Checks the position code tables and the pitch grid lookups built on them. The first test needs
 * no archive, as it reads fixed tables and classifies hand-made head counts per position code. The
 * second loads the sample archive first, then follows grid cells to codes, templates, weights and
 * areas.
 */
#include <gtest/gtest.h>

#include "standard/sim/sim_position.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

TEST(SimPosition, FixedTablesClampTheirCodes) {
    // Codes run 0 to 12, so 13 is read as 12 and -1 as 0.
    EXPECT_EQ(sim_position_line(13), 3);
    EXPECT_EQ(sim_position_line(-1), 0);
    EXPECT_EQ(sim_position_group(3), 1);
    EXPECT_EQ(sim_position_aptitude_param(40), 40);
    EXPECT_EQ(sim_is_aptitude_param(99), 0);  // clamps to 54
    EXPECT_EQ(sim_is_extra_param(99), 1);
    EXPECT_EQ(sim_extra_param(9), 54);
    // A position's mask includes its own bit, here bit 3.
    EXPECT_EQ(kSimPositionNeighbours[3], (1 << 1) | (1 << 2) | (1 << 3) | (1 << 6) | (1 << 12));
    const int32_t c442[13] = {1, 1, 2, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(sim_formation_id(c442), 4);
    const int32_t c343[13] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1};
    EXPECT_EQ(sim_formation_id(c343), 0);
    // A negative count adds nothing: defence is 2 + 2 + 0 = 4, where a plain sum would give 0.
    const int32_t negative[13] = {1, 2, 2, -4, 3, 2, 0, 0, 0, 0, 2, 0, 0};
    EXPECT_EQ(sim_formation_id(negative), 5);  // 4 defence, 5 midfield
}

TEST(SimPosition, GridTemplatesAndWeightsFromTheArchive) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk) << sim_archive_last_error();
    int code = -9;
    EXPECT_EQ(sim_grid_code(&code, 21, 0), 0);
    EXPECT_EQ(sim_grid_code(&code, 0, 20), 0);
    EXPECT_EQ(sim_grid_code(&code, 0, 18), 0);  // outside every position
    // A failed lookup leaves the output untouched, so -9 survives all three calls.
    EXPECT_EQ(code, -9);
    EXPECT_EQ(sim_grid_code(&code, 10, 19), 1);
    EXPECT_EQ(code, 0);

    // Nine players: two unused entries on row 18, not counted.
    int32_t counts[13];
    SimFormationEntry entries[11];
    sim_formation_template(counts, entries, 0, 9);
    int total = 0;
    for (int c : counts)
        total += c;
    EXPECT_EQ(total, 9);
    // Code 0 is also a real position, on row 19; only row 18 marks the entry as unused.
    EXPECT_EQ(entries[10].code, 0);
    EXPECT_EQ(entries[10].row, 18);
    EXPECT_EQ(entries[9].row, 18);
    EXPECT_EQ(sim_template_formation_id(0), 4);  // 4-4-2
    EXPECT_EQ(sim_template_formation_id(1), 1);  // 3-5-2
    EXPECT_EQ(sim_template_formation_id(99), sim_template_formation_id(35));

    float w[13];
    EXPECT_EQ(sim_cell_position_weights(w, 10, 19), 1);
    EXPECT_FLOAT_EQ(w[0], 1.0f);
    EXPECT_EQ(sim_cell_position_weights(w, 0, 18), 0);
    // The reference cell of a code: at least 0.4 for it, weights summing to one.
    const uint8_t* ref = sim_position_cell(5);
    // Stops the test on failure, since the checks below read the weights filled here.
    ASSERT_EQ(sim_cell_position_weights(w, ref[0], ref[1]), 1);
    EXPECT_GE(w[5], 0.4f);
    float sum = 0;
    for (float v : w)
        sum += v;
    EXPECT_NEAR(sum, 1.0f, 1e-5);

    SimPositionArea areas[13];
    sim_position_areas(areas);
    // Columns 7 to 13 of row 19, which contain the cell (10, 19) looked up above.
    EXPECT_EQ(areas[0].column, 7);
    EXPECT_EQ(areas[0].row, 19);
    EXPECT_EQ(areas[0].width, 7);
    EXPECT_EQ(areas[0].height, 1);
    EXPECT_EQ(areas[10].height, 5);
    int lo = -1, hi = -1;
    sim_line_limits(&lo, &hi, 9);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
}

}  // namespace
