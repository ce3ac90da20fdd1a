/*
 * Checks the lookups over the sound tables: effects, sheets, streams, music and voices, with ids
 * at the edges of what each table holds. Sheet states and reference counts are shared by all
 * callers, so the fixture resets them around each test. The table walks rely on a closing row
 * whose id is -1.
 */
#include <gtest/gtest.h>

#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

// The reset before a test shields it from earlier users of the table, and the one after keeps its
// states and counts from leaking out.
class BmSoundTablesTest : public ::testing::Test {
  protected:
    void SetUp() override { BmResetSheetTable(); }
    void TearDown() override { BmResetSheetTable(); }
};

TEST_F(BmSoundTablesTest, EffectsResolveOnlyOnResidentSheets) {
    struct Case {
        int32_t effect;
        int32_t sheet;  // -1: not in the table
        int32_t sheetState;
        bool found;
    };
    // An effect id is the sheet times 1000 plus a number within it: 300025 is number 25 on sheet
    // 300, and 7 is on sheet 0. The effect is found in sheet state 2 but not in 0 or 1.
    const Case cases[] = {
        {300025, 300, 2, true},  {7, 0, 2, true},        {300025, 300, 1, false},
        {899004, -1, 2, false},  {899005, 899, 2, true}, {100001, -1, 2, false},
        {100006, 100, 2, true},  {14, 0, 2, true},       {15, -1, 2, false},
        {301064, 301, 0, false}, {0, -1, 2, false},
    };
    for (const Case& c : cases) {
        // Clears the state set by the previous case, so each lookup sees just the sheet its own
        // row prepares.
        BmResetSheetTable();
        if (c.sheet >= 0)
            BmSound::SetSheetState(c.sheet, c.sheetState);
        const BmSeRow* row = BmSound::FindSe(c.effect);
        EXPECT_EQ(row != nullptr, c.found) << c.effect;
        if (row != nullptr) {
            EXPECT_EQ(row->sheet, c.sheet) << c.effect;
            EXPECT_EQ(row->id % 1000, c.effect % 1000);
        }
    }
}

TEST_F(BmSoundTablesTest, TablesHoldTheirRowsInOrder) {
    const BmSeRow* se = BmSeTable();
    int n = 0;
    while (se[n].id != -1)
        ++n;
    EXPECT_EQ(n, 242);
    EXPECT_EQ(se[0].id, 1);
    EXPECT_EQ(se[241].id, 899029);

    const BmSeSheetRow* sheets = BmSheetTable();
    const int32_t ids[] = {0, 100, 200, 300, 301, 400, 700, 899, -1};
    // One entry fewer than the ids, because the closing -1 row has no group to compare.
    const int32_t groups[] = {0, 2, 0, 2, 2, 2, 2, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sheets[i].id, ids[i]);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sheets[i].portGroup, groups[i]) << ids[i];
        EXPECT_EQ(sheets[i].resident, i == 0 ? 1 : 0) << ids[i];
    }
    EXPECT_STREQ(BmSound::FindSheet(301)->fileName, "tn_se_sheet_0301.psb");
}

TEST_F(BmSoundTablesTest, StreamAndMusicLookups) {
    // Pairs of stream id and expected file, with -1 for an id that has no row. The ids have gaps
    // while the files run on without one: 4 gives file 1 and 21 gives file 2.
    const int32_t streams[][2] = {{3, 0},  {4, 1},   {21, 2},  {22, 3},  {23, 4},
                                  {24, 5}, {25, 6},  {31, 7},  {1, -1},  {2, -1},
                                  {5, -1}, {26, -1}, {30, -1}, {32, -1}, {36, -1}};
    for (const auto& s : streams) {
        const BmStreamRow* row = BmVoice::FindStream(s[0]);
        ASSERT_EQ(row != nullptr, s[1] >= 0) << s[0];
        if (row != nullptr) {
            EXPECT_EQ(row->file, s[1]) << s[0];
        }
    }
    EXPECT_NE(BmSound::FindBgm(1), nullptr);
    EXPECT_NE(BmSound::FindBgm(15), nullptr);
    EXPECT_NE(BmSound::FindBgm(35), nullptr);
    EXPECT_EQ(BmSound::FindBgm(36), nullptr);
    EXPECT_EQ(BmSound::FindBgm(0), nullptr);
    EXPECT_EQ(BmSound::FindBgm(-1), nullptr);
}

TEST_F(BmSoundTablesTest, SheetReferenceCounts) {
    EXPECT_EQ(BmSound::AddSheetRef(300), 1);
    EXPECT_EQ(BmSound::AddSheetRef(300), 2);
    EXPECT_EQ(BmSound::ReleaseSheetRef(300), 1);
    EXPECT_EQ(BmSound::ReleaseSheetRef(300), 0);
    // A release at zero stays at zero, so an unpaired release can't drive the count negative and
    // spoil the next add.
    EXPECT_EQ(BmSound::ReleaseSheetRef(300), 0);
    EXPECT_EQ(BmSound::GetSheetRef(300), 0);
    // Sheet 55 has no row, so adding a reference reports 0 and not 1.
    EXPECT_EQ(BmSound::AddSheetRef(55), 0);
    EXPECT_EQ(BmSound::ReleaseSheetRef(55), 0);
    // -1 is also the id of the closing row, which must not be taken for a real sheet.
    EXPECT_EQ(BmSound::GetSheetRef(-1), 0);
}

TEST_F(BmSoundTablesTest, VoiceTableHas465AscendingIdsInFileOrder) {
    const BmVoiceRow* rows = BmVoiceTable();
    int n = 0;
    while (rows[n].id != -1)
        ++n;
    // Stops the test on a wrong count, since the fixed indexes up to 464 below would otherwise
    // read past a shorter table.
    ASSERT_EQ(n, 465);
    const int32_t first[] = {800101010, 800101020, 800102010, 800102020};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i].id, first[i]) << i;
    EXPECT_EQ(rows[462].id, 807384010);
    EXPECT_EQ(rows[463].id, 807384020);
    EXPECT_EQ(rows[464].id, 807385010);
    for (int i = 0; i < n; ++i) {
        // The file number equals the row index, so inserting or removing a row shifts the file of
        // every row after it.
        EXPECT_EQ(rows[i].file, i);
        EXPECT_GE(rows[i].id, 100000000);
        EXPECT_LE(rows[i].id, 999999999);
        // Strictly ascending ids also rule out duplicates; the first row has no predecessor to
        // compare with.
        if (i > 0) {
            EXPECT_GT(rows[i].id, rows[i - 1].id) << i;
        }
    }
    EXPECT_EQ(BmVoice::FindVoice(807385010), &rows[464]);
    EXPECT_EQ(BmVoice::FindVoice(0), nullptr);
    EXPECT_EQ(BmVoice::Exists(800101020), 1);
    // This id falls in the gap between 800101020 and 800102010, so a search returning the nearest
    // row would fail here.
    EXPECT_EQ(BmVoice::Exists(800101030), 0);
}

}  // namespace
