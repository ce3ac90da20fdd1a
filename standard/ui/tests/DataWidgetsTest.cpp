/*
 * Feeds small inputs to the chart, marker, dot and disc widgets and compares what comes out with
 * hand-worked numbers; nothing is drawn. A setter takes the values, Layout or Place turns them
 * into positions and packed colours, and the results are read back as counters, radii or vertices.
 * The two style charts read raw byte records at fixed offsets, after an archive has been loaded.
 * Screen y grows downwards, so a point above the centre has the smaller y.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "standard/sim/sim_types.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/ui/DataWidgets.h"

TEST(DataWidgets, HexChartPutsEachValueOnItsAxis) {
    AbilityHexChart chart;
    // Six different values make a swapped axis visible. Going clockwise from the top, the axes
    // take inputs 0, 1, 3, 2, 5, 4, so the 40 at index 3 lands on axis 2.
    const uint8_t values[6] = {10, 20, 30, 40, 50, 60};
    chart.SetValues(1, values);
    // Top, upper right, lower right, bottom, lower left, upper left.
    const float expected[6] = {10, 20, 40, 30, 60, 50};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(chart.Radius(k), expected[k] * 0.2525f) << k;
    }
    const float white[4] = {255, 255, 255, 255};
    // At scale 1 a radius equals its value, so the vertices below are the centre (100, 50) plus or
    // minus the inputs.
    chart.SetScale(1.0f);
    chart.SetValues(0, values);
    chart.Layout(white, 100, 50);
    const WidgetVertex* v = chart.Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[1].y, 40);          // top: 10 up
    EXPECT_FLOAT_EQ(v[10].y, 50 + 30);    // triangle 3 starts at the bottom
    EXPECT_FLOAT_EQ(v[17].y, 40);         // the last triangle closes on the top
    EXPECT_EQ(v[0].colour, 0xFFC718B2u);  // scheme 0 (1, 0.7843, 0.098, 0.7) in white
    // Channels are truncated after the multiply: 128 x 0.7843 = 100.4 is stored as 0x64, and 128 x
    // 0.7 = 89.6 as 0x59, not 0x5A.
    const float half[4] = {128, 128, 128, 128};
    chart.Layout(half, 0, 0);
    EXPECT_EQ(chart.Vertices()[0].colour, 0x80640C59u);
}

TEST(DataWidgets, GridMarkerAndDot) {
    // Cells number a grid five wide, row by row: cell 7 is column 2 of row 1, hence x 22 and y 13.
    // Level 2 doubles the size to 14, while levels -3, 0 and 1 keep it at 7.
    const struct {
        int32_t cell, level, x, y, size;
    } cells[] = {{12, 0, 22, 22, 7}, {0, 1, 5, 5, 7}, {24, 2, 40, 40, 14}, {7, -3, 22, 13, 7}};
    for (const auto& c : cells) {
        GridMarker m;
        m.Place(c.cell, c.level);
        EXPECT_EQ(m.x, c.x) << c.cell;
        EXPECT_EQ(m.y, c.y) << c.cell;
        EXPECT_EQ(m.size, c.size) << c.cell;
    }
    PositionDot dot;
    dot.SetPosition(65535, 0);
    dot.SetColorIndex(2);
    const float white[4] = {255, 255, 255, 255};
    // The fraction of the origin is dropped: 100.4 plus 40 for the largest x gives 140, not 140.4.
    // A y of 0 still lies 4 pixels below the origin.
    dot.Layout(white, 100.4f, 10.0f);
    EXPECT_FLOAT_EQ(dot.ScreenX(), 140.0f);
    EXPECT_FLOAT_EQ(dot.ScreenY(), 14.0f);
    EXPECT_EQ(dot.Colour(), 0xFF0000B2u);
    WidgetVertex fan[300];
    // The fan comes back as separate triangles, so the count must divide by three; more than 30
    // vertices means at least 11 triangles.
    const int32_t n = dot.BuildFan(fan, 300);
    EXPECT_EQ(n % 3, 0);
    EXPECT_GT(n, 30);
    EXPECT_FLOAT_EQ(fan[1].x, 140.0f);
    EXPECT_FLOAT_EQ(fan[1].y, 17.0f);  // radius 3 pixels along angle 0
    // A hidden dot keeps its layout.
    dot.SetHidden(true);
    // Layout still takes effect while the dot is hidden: the origin moves from 100.4 to 0 and x
    // follows from 140 to 40.
    dot.Layout(white, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(dot.ScreenX(), 40.0f);
}

TEST(DataWidgets, GradientDiscStripRunsRoundItsCentre) {
    GradientDisc disc;
    disc.offsetX = 10;
    disc.offsetY = 5;
    disc.radius = 20;
    const float white[4] = {255, 255, 255, 255};
    // The centre is the origin plus the offsets, (110, 55); the 40 by 40 size does not shift it.
    disc.Layout(100, 50, 40, 40, white);
    EXPECT_EQ(disc.InnerColour(), 0xFFB200B2u);
    EXPECT_EQ(disc.RimColour(), 0xFFB24CB2u);
    // 25 pairs of centre and rim, 15 degrees apart, make 50 vertices. BuildStrip is given no
    // length, so the array must have room for all of them.
    WidgetVertex strip[50];
    disc.BuildStrip(strip);
    EXPECT_FLOAT_EQ(strip[0].x, 110.0f);
    EXPECT_FLOAT_EQ(strip[0].y, 55.0f);
    EXPECT_NEAR(strip[1].x, 130.0f, 1e-3f);   // angle 0
    EXPECT_NEAR(strip[13].y, 75.0f, 1e-2f);   // pair 6: 90 degrees
    EXPECT_NEAR(strip[49].x, 130.0f, 1e-2f);  // pair 24 closes the turn
    EXPECT_EQ(strip[49].colour, disc.RimColour());
}

namespace {

// Copying bytes lets a word be written at a plain byte offset, whatever the alignment of the
// record.
void PutWord(uint8_t* record, int offset, int32_t v) {
    std::memcpy(record + offset, &v, 4);
}

}  // namespace

TEST(DataWidgets, ManagerChartCountsItsRecord) {
    LoadedArchive archive(simtables::traitCategoryWorld());
    // ASSERT_EQ leaves the test at once, so no counter is compared after a failed load.
    ASSERT_EQ(archive.status, 0);
    struct Case {
        const char* name;
        uint8_t grade, byte11;
        int32_t traits[8];
        uint8_t bytes82[6];
        uint8_t bytes24[8];
        int32_t kind;
        int32_t counters[5];
    };
    const Case cases[] = {
        // Nothing set: id 0 adds nothing, kind 0 counts under E.
        {"empty", 0, 0, {}, {}, {}, 0, {0, 0, 0, 0, 1}},
        // Grade 15 adds 5 everywhere; A and C pass 20 and stop there.
        {"full",
         15,
         3,
         {38, 42, 45, 45, 45},
         {1, 2, 0, 0, 0, 3},
         {1, 0, 9, 0, 0, 0, 4, 0},
         2,
         {20, 5, 20, 16, 5}},
        // Ids clamp to 0..46 (50 reads 46, -3 reads 0, both add nothing); kinds 4..6 count
        // nowhere.
        {"clamped", 3, 2, {1, 17, 50, -3, 31}, {}, {}, 5, {1, 9, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        // Each case starts from a zeroed record, so nothing carries over from the one before. The
        // six bytes at 82 end exactly at its size of 88.
        uint8_t record[88] = {};
        record[9] = c.grade;
        record[11] = c.byte11;
        for (int i = 0; i < 8; ++i) {
            PutWord(record, 44 + 4 * i, c.traits[i]);
            record[24 + i] = c.bytes24[i];
        }
        std::memcpy(record + 82, c.bytes82, 6);
        PutWord(record, 40, c.kind);
        ManagerStyleChart chart;
        chart.SetFromManager(reinterpret_cast<const ManagerMaster*>(record));
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(chart.Counter(k), c.counters[k]) << c.name << " counter " << k;
        }
        // Top B, right C, bottom A, left D.
        const int order[4] = {1, 2, 0, 3};
        for (int k = 0; k < 4; ++k) {
            // The added 1 keeps a zero counter off the centre. At the limit of 20 the radius is 21
            // x 1.1904762 = 25. Counter E, index 4, has no axis.
            EXPECT_NEAR(chart.Radius(k), (c.counters[order[k]] + 1) * 1.1904762f, 1e-4)
                << c.name << " radius " << k;
        }
    }
    ManagerStyleChart zero;
    zero.SetFromManager(nullptr);
    EXPECT_NEAR(zero.Radius(0), 1.19f, 0.01f);
}

TEST(DataWidgets, ScoutChartCountsItsRecordAndLaysOutFourTriangles) {
    LoadedArchive archive(simtables::traitCategoryWorld());
    ASSERT_EQ(archive.status, 0);
    uint8_t record[60] = {};
    record[8] = 8;  // grade: 3 everywhere
    const int32_t traits[8] = {4, 5, 6, 16, 30, 1, 0, 0};
    for (int i = 0; i < 8; ++i) {
        PutWord(record, 28 + 4 * i, traits[i]);
    }
    record[9 + 0] = 5;   // 4 to A and C
    record[9 + 10] = 3;  // 4
    record[9 + 12] = 1;  // 2
    record[9 + 3] = 7;   // 7
    const uint8_t style[4] = {2, 4, 9, 0};
    std::memcpy(record + 24, style, 4);
    ScoutStyleChart chart;
    chart.SetFromScout(reinterpret_cast<const ScoutMaster*>(record));
    const int32_t counters[5] = {39, 9, 20, 15, 8};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(chart.Counter(k), counters[k]) << k;
    }
    // From the top the axes are A, D, C, B, a different order from the manager chart, and A has a
    // scale of its own: 39 gives 40 x 0.49019608 = 19.6.
    EXPECT_NEAR(chart.Radius(0), 40 * 0.49019608f, 1e-4);
    EXPECT_NEAR(chart.Radius(1), 16 * 0.8064516f, 1e-4);
    EXPECT_NEAR(chart.Radius(2), 21 * 0.8064516f, 1e-4);
    EXPECT_NEAR(chart.Radius(3), 10 * 0.8064516f, 1e-4);

    const float white[4] = {255, 255, 255, 255};
    chart.Layout(white, 100, 50);
    const WidgetVertex* v = chart.Vertices();
    EXPECT_EQ(v[0].colour, 0xFFB200B2u);               // centre (1, 0.7, 0, 0.7)
    EXPECT_EQ(v[1].colour, 0xFFFF00B2u);               // edge (1, 1, 0, 0.7)
    EXPECT_NEAR(v[1].y, 50 - chart.Radius(0), 1e-4);   // top
    EXPECT_NEAR(v[2].x, 100 + chart.Radius(1), 1e-4);  // right
    EXPECT_NEAR(v[11].y, v[1].y, 1e-4);                // the last triangle closes on the top

    // A reaches 50 and C 30 at most: both then draw at radius 25.
    std::memset(record + 9, 99, 15);
    chart.SetFromScout(reinterpret_cast<const ScoutMaster*>(record));
    EXPECT_EQ(chart.Counter(0), 50);
    EXPECT_EQ(chart.Counter(2), 30);
    EXPECT_NEAR(chart.Radius(0), 25.0f, 1e-3);
    EXPECT_NEAR(chart.Radius(2), 25.0f, 1e-3);
}
