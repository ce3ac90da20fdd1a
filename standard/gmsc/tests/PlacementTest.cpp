/*
 * Checks how packed 48-byte placement records unpack into arrays of 32-bit words, and how an AI
 * task derives a grid cell from such words and finds ids in a row table. Fixture builders pack a
 * description, the decoder unpacks it into a GmscPlacement, and mirroring, bounds and grid
 * placement then work on the words by index. The tests therefore share one layout: mirror flags in
 * words 1 and 2, entry counts in 3 and 4, size in 5 and 6, entries of the two sides from 14 and
 * 46. The record table is global state, set before a lookup and cleared afterwards.
 */
#include "standard/gmsc/gmsc_placement.h"

#include <cstring>

#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

TEST(Placement, DecodesFieldsAndEntries) {
    // The entry bytes 0x82 0x08 0x20 hold four fields of 32: all zero.
    stdfix::Bytes packed(48, 0);
    // Read from the top bit down, the three bytes are 100000 four times, so a field is six bits
    // wide and raw 32 stands for 0. That offset gives the signed range -32 to 31, whose two ends
    // the first side0 entry below uses.
    packed[5] = 0x82;
    packed[6] = 0x08;
    packed[7] = 0x20;
    stdfix::putU32(packed, 44, 0x00000001);
    GmscPlacement p;
    ASSERT_EQ(gmsc_placement_decode(packed.data(), &p), 1);
    for (int w = 14; w < 18; ++w) {
        EXPECT_EQ(p.words[w], 0);
    }

    stdfix::PlacementDesc d;
    d.frames = 1500;
    d.valueA = 9;
    d.flagB = true;
    d.c = 0x11;
    d.d = 0x22;
    d.kind = 0x35;
    d.width = 3;
    d.height = 5;
    d.x0 = 1;
    d.y0 = 2;
    d.x1 = 2;
    d.y1 = 4;
    d.side0 = {{-32, 31, 0, 5}, {1, 2, 3, 4}};
    d.side1 = {{-1, -2, -3, -4}};
    ASSERT_EQ(gmsc_placement_decode(stdfix::placementRecord(d).data(), &p), 1);
    EXPECT_EQ(p.words[0], 0x35 | (0x11 << 8) | (0x22 << 16));
    EXPECT_EQ(p.words[1], 0);
    EXPECT_EQ(p.words[2], 0);
    // The leading 2 and 1 are the entry counts, which follow from the lengths of the side0 and
    // side1 lists.
    const int32_t fields[] = {2, 1, 3, 5, 1, 2, 2, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p.words[3 + i], fields[i]);
    }
    EXPECT_EQ(p.words[11], 1500);
    EXPECT_EQ(p.words[12], 1);
    EXPECT_EQ(p.words[13], 9);
    const int32_t side0[] = {-32, 31, 0, 5, 1, 2, 3, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p.words[14 + i], side0[i]);
    }
    // Word 22 = 14 + 2 x 4 begins the third entry of side 0, which the count of 2 leaves out.
    // Uncounted entries read 0, not the -32 that raw zero bits would decode to.
    EXPECT_EQ(p.words[22], 0);
    const int32_t side1[] = {-1, -2, -3, -4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.words[46 + i], side1[i]);
    }
    // Bit 7 of byte 4: no A and B, whatever the first word holds.
    d.noAB = true;
    ASSERT_EQ(gmsc_placement_decode(stdfix::placementRecord(d).data(), &p), 1);
    EXPECT_EQ(p.words[12], -1);
    EXPECT_EQ(p.words[13], -1);
    EXPECT_EQ(p.words[0] & 0xFF, 0x35);
}

TEST(Placement, RefusesEmptyAndOverfullRecords) {
    struct Case {
        int32_t count0, count1;
        int32_t want;
    };
    // A side holds at most 8 entries and both share 13 places: three-byte entries from byte 5 end
    // at 5 + 13 x 3 = 44, where the last word starts. So 8 + 5 passes, while 8 + 6 is refused
    // although neither side exceeds its own limit.
    const Case cases[] = {{8, 5, 1}, {9, 0, 0}, {0, 9, 0}, {8, 6, 0}, {15, 15, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        stdfix::PlacementDesc d;
        d.count0 = c.count0;
        d.count1 = c.count1;
        GmscPlacement p;
        // A stale width: a refused record has to wipe it, so that a caller who ignores the return
        // value does not go on with the previous placement.
        p.words[5] = 77;
        EXPECT_EQ(gmsc_placement_decode(stdfix::placementRecord(d).data(), &p), c.want)
            << c.count0 << " " << c.count1;
        if (c.want == 0) {
            EXPECT_EQ(p.words[5], 0);
        }
    }
    // An empty record is not the same as one with two zero counts, which is accepted above.
    stdfix::PlacementDesc empty;
    empty.empty = true;
    GmscPlacement p;
    EXPECT_EQ(gmsc_placement_decode(stdfix::placementRecord(empty).data(), &p), 0);
    EXPECT_EQ(gmsc_placement_decode(nullptr, &p), 0);
}

TEST(Placement, TableLookupStaysInsideTheTable) {
    stdfix::PlacementDesc a;
    a.frames = 10;
    stdfix::PlacementDesc b;
    b.frames = 20;
    stdfix::PlacementDesc e;
    e.empty = true;
    const stdfix::Bytes table = stdfix::placementTable({a, e, b});
    GmscPlacement p;
    // The table is shared by the whole process, so this check relies on earlier tests having
    // cleared theirs.
    EXPECT_EQ(gmsc_placement_has_table(), 0);
    EXPECT_EQ(gmsc_placement_get(0, &p), 0);
    gmsc_placement_set_table(table.data(), static_cast<uint32_t>(table.size()));
    EXPECT_EQ(gmsc_placement_has_table(), 1);
    ASSERT_EQ(gmsc_placement_get(2, &p), 1);
    EXPECT_EQ(p.words[11], 20);
    EXPECT_EQ(gmsc_placement_get(1, &p), 0);
    EXPECT_EQ(gmsc_placement_get(3, &p), 0);
    EXPECT_EQ(p.words[11], 0);
    EXPECT_EQ(gmsc_placement_get(-1, &p), 0);
    EXPECT_EQ(gmsc_placement_get(0, nullptr), 0);
    gmsc_placement_set_table(table.data(), 95);  // record 1 cut short
    EXPECT_EQ(gmsc_placement_get(1, &p), 0);
    gmsc_placement_clear_table();
    EXPECT_EQ(gmsc_placement_has_table(), 0);
}

TEST(Placement, MirrorAndBounds) {
    stdfix::PlacementDesc d;
    d.width = 4;
    d.height = 6;
    d.x0 = 1;
    d.y0 = 2;
    d.x1 = 3;
    d.y1 = 5;
    d.side0 = {{0, 1, 2, 3}, {-4, 5, 6, -7}};
    d.side1 = {{7, 8, 9, 10}};
    GmscPlacement p;
    ASSERT_EQ(gmsc_placement_decode(stdfix::placementRecord(d).data(), &p), 1);
    GmscPlacement once;
    // A point's column x becomes width - 1 - x. Entries lie on a grid twice as fine, so theirs
    // becomes 2 x width - 1 - x.
    ASSERT_EQ(gmsc_placement_mirror(&p, &once, 1, 0), 1);
    EXPECT_EQ(once.words[1], 1);
    EXPECT_EQ(once.words[7], 2);   // 4 - 1 - 1
    EXPECT_EQ(once.words[9], 0);   // 4 - 1 - 3
    EXPECT_EQ(once.words[14], 7);  // 8 - 1 - 0
    EXPECT_EQ(once.words[16], 5);
    EXPECT_EQ(once.words[15], 1);  // y unchanged
    EXPECT_EQ(once.words[26], 7);  // an uncounted entry of side 0 is mirrored too
    GmscPlacement twice;
    ASSERT_EQ(gmsc_placement_mirror(&once, &twice, 1, 0), 1);
    // Words 0 to 2 are left out because the mirror flags record the operation and need not return
    // to their old values.
    for (int w = 3; w < kGmscPlacementWords; ++w) {
        EXPECT_EQ(twice.words[w], p.words[w]) << w;
    }
    GmscPlacement v;
    ASSERT_EQ(gmsc_placement_mirror(&p, &v, 0, 1), 1);
    EXPECT_EQ(v.words[8], 3);
    EXPECT_EQ(v.words[10], 0);
    EXPECT_EQ(v.words[15], 10);  // 12 - 1 - 1
    EXPECT_EQ(v.words[14], 0);
    // Source and destination are the same object here, so the mirror must not read a word it has
    // already replaced.
    ASSERT_EQ(gmsc_placement_mirror(&v, &v, 0, 1), 1);  // in place
    EXPECT_EQ(std::memcmp(&v.words[3], &p.words[3], sizeof(int32_t) * 75), 0);
    GmscPlacement none;
    // A flag of 2 is stored as given but moves nothing: x0 stays 1.
    ASSERT_EQ(gmsc_placement_mirror(&p, &none, 2, 0), 1);
    EXPECT_EQ(none.words[1], 2);
    EXPECT_EQ(none.words[7], 1);
    EXPECT_EQ(gmsc_placement_mirror(nullptr, &none, 1, 1), 0);

    int32_t x0, x1, y0, y1;
    ASSERT_EQ(gmsc_placement_bounds(&p, &x0, &x1, &y0, &y1), 1);
    // Both corners of each entry count: the columns are 0, 2, -4, 6, 7 and 9, the rows 1, 3, 5,
    // -7, 8 and 10.
    EXPECT_EQ(x0, -4);
    EXPECT_EQ(x1, 9);
    EXPECT_EQ(y0, -7);
    EXPECT_EQ(y1, 10);
    GmscPlacement zero{};
    // With no entries the call still succeeds and the limits keep their inverted starting values,
    // so a caller has to expect a minimum above the maximum.
    ASSERT_EQ(gmsc_placement_bounds(&zero, &x0, &x1, &y0, &y1), 1);
    EXPECT_EQ(x0, 1000000);
    EXPECT_EQ(x1, -1000000);
    EXPECT_EQ(y0, 1000000);
    EXPECT_EQ(y1, -1000000);
    EXPECT_EQ(gmsc_placement_bounds(&zero, nullptr, &x1, &y0, &y1), 0);
}

// Sets just the kind, mirror flags and size, so the grid cases need no packed record.
GmscPlacement Situation(int32_t kind, int32_t mirrorColumns, int32_t mirrorRows, int32_t w,
                        int32_t h) {
    GmscPlacement p{};
    p.words[0] = kind;
    p.words[1] = mirrorColumns;
    p.words[2] = mirrorRows;
    p.words[5] = w;
    p.words[6] = h;
    return p;
}

TEST(AiTask, GridPlacement) {
    struct Case {
        int32_t kind, mc, mr, w, h;
        int16_t column, row, clampedColumn, clampedRow;
    };
    // The grid is 9 columns by 13 rows, and a mirrored column is 9 - column - width. Clamping
    // first replaces a negative column by 4 or a negative row by 5, then pulls an overhanging
    // piece back to the edge, as in 13 - 10 = 3. The order matters: -2 with width 9 would pass the
    // edge test, and the 4 put in afterwards would overhang.
    const Case cases[] = {
        {1, 1, 0, 3, 2, 4, 5, 4, 5},    // 9 - 2 - 3
        {11, 0, 1, 2, 5, 0, -1, 0, 5},  // 13 - 9 - 5, then clamped to 5
        {2, 0, 0, 9, 10, 0, 4, 0, 3},   // 4 + 10 exceeds 13
        {35, 1, 1, 9, 1, -2, 7, 0, 7},  // column below 0 -> 4, then 4 + 9 > 9 -> 0
        {40, 0, 0, 1, 1, 0, 0, 0, 0},   // kinds of 36 or more read 0
        {25, 0, 0, 1, 1, 0, 9, 0, 9},
    };
    GmscAiTask task;
    gmsc_ai_task_init(&task, nullptr, 0);
    for (const Case& c : cases) {
        const GmscPlacement s = Situation(c.kind, c.mc, c.mr, c.w, c.h);
        gmsc_ai_task_place(&task, &s);
        EXPECT_EQ(task.column, c.column) << c.kind;
        EXPECT_EQ(task.row, c.row) << c.kind;
        EXPECT_EQ(task.mirrorColumns, c.mc);
        EXPECT_EQ(task.mirrorRows, c.mr);
        gmsc_ai_task_place_clamped(&task, &s);
        EXPECT_EQ(task.column, c.clampedColumn) << c.kind;
        EXPECT_EQ(task.row, c.clampedRow) << c.kind;
    }
}

using AiTaskRows = GmscTest;

TEST_F(AiTaskRows, RowLookups) {
    const stdfix::Bytes table = stdfix::sceneRowTable({{3, 10}, {2, 20}, {4, 12}}, 0x55);
    GmscAiTask* task = gmsc_gameai_create(table.data(), static_cast<uint32_t>(table.size()));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(gmsc_ai_task_has_rows(task), 1);
    EXPECT_EQ(gmsc_ai_task_row_count(task), 3);
    EXPECT_EQ(gmsc_ai_task_first_id(task, 1), 20);
    EXPECT_EQ(gmsc_ai_task_first_id(task, 3), -1);
    EXPECT_EQ(gmsc_ai_task_first_id(task, -1), -1);
    struct Case {
        int32_t id, found, row, offset;
    };
    // Rows are given as length and first id, so they cover 10 to 12, 20 to 21 and 12 to 15. Id 12
    // lies in two rows and the earlier one wins; 22 and 16 are one past the end of their rows.
    const Case cases[] = {{10, 1, 0, 0},  {12, 1, 0, 2},   {13, 1, 2, 1},  {21, 1, 1, 1},
                          {9, 0, -1, -1}, {22, 0, -1, -1}, {16, 0, -1, -1}};
    for (const Case& c : cases) {
        int32_t row = -1, offset = -1;
        EXPECT_EQ(gmsc_ai_task_find_id(task, &row, &offset, c.id), c.found) << c.id;
        EXPECT_EQ(row, c.row) << c.id;
        EXPECT_EQ(offset, c.offset) << c.id;
    }
    EXPECT_EQ(gmsc_ai_task_find_id(task, nullptr, nullptr, 11), 1);
    // A count larger than the table reads only the rows that fit.
    gmsc_ai_task_set_rows(task, table.data(), 8 + 16);
    // The size covers 8 header bytes and two rows of 8. Id 13 is found only in the third row, so
    // it is now missing.
    EXPECT_EQ(gmsc_ai_task_row_count(task), 2);
    EXPECT_EQ(gmsc_ai_task_find_id(task, nullptr, nullptr, 13), 0);
    gmsc_ai_task_clear_rows(task);
    EXPECT_EQ(gmsc_ai_task_has_rows(task), 0);
    EXPECT_EQ(gmsc_ai_task_row_count(task), 0);
    EXPECT_EQ(gmsc_ai_task_find_id(task, nullptr, nullptr, 10), 0);
    gmsc_ai_task_destroy(task);
    gmsc_ai_task_destroy(nullptr);
}

}  // namespace
