/*
 * Checks the seven random streams of RandomStreams, then lookups and tactic grids of the game
 * constants. The stream tests work by comparison: two streams given the same seed must run in
 * step, and a state exported or copied earlier must replay the same draws. The streams are shared
 * static state, so these tests begin with Reset, and each draw moves a stream on for whatever
 * follows. The constants tests also set up shared simulation state before they look anything up.
 * The last two tests work on the raw bytes of the live record, through Bind and Record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/GameConstants.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_types.h"
#include "standard/sim/sim_work.h"

namespace {

TEST(RandomStreams, IndicesOutsideTheSevenDrawFromStreamFive) {
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    for (int i = 0; i < RandomStreams::kStreams; ++i) {
        EXPECT_TRUE(RandomStreams::IsSeeded(i));
    }
    // Stream i is seeded with i: stream 0 re-seeded with 5 repeats stream 5.
    RandomStreams::Seed(0, 5);
    EXPECT_EQ(RandomStreams::Next(0), RandomStreams::Next(5));
    EXPECT_NE(RandomStreams::Next(1), RandomStreams::Next(2));
    RandomStreams::Seed(5, 99);
    RandomStreams::Seed(0, 99);
    // Streams 5 and 0 now share seed 99. Indices 7 and -1 both fall back to stream 5, so these
    // three lines take its first, second and third number while stream 0 keeps pace. Swapping or
    // dropping a line puts the two out of step.
    EXPECT_EQ(RandomStreams::Next(7), RandomStreams::Next(0));
    EXPECT_EQ(RandomStreams::Next(-1), RandomStreams::Next(0));
    EXPECT_EQ(RandomStreams::Next(5), RandomStreams::Next(0));
}

TEST(RandomStreams, FloatIsLowSixteenBitsOver65535) {
    EXPECT_EQ(RandomStreams::ToFloat(0xffff), 1.0f);
    EXPECT_EQ(RandomStreams::ToFloat(0x12340000), 0.0f);
    // The upper half 0xabcd is dropped and 0x8000 = 32768 remains. Because the divisor is 65535
    // and not 65536, 0xffff gives exactly 1, so the range includes both ends.
    EXPECT_FLOAT_EQ(RandomStreams::ToFloat(0xabcd8000), 32768.0f / 65535.0f);
    RandomStreams::Reset();
    RandomStreams::Seed(1, 77);
    // The same seed as stream 1, so stream 2 supplies the raw number behind each float. Both must
    // be drawn once per round.
    RandomStreams::Seed(2, 77);
    for (int k = 0; k < 100; ++k) {
        const float f = RandomStreams::NextFloat(1);
        EXPECT_EQ(f, static_cast<float>(RandomStreams::Next(2) & 0xffff) / 65535.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(RandomStreams, SeedAllKeepsTheIndexSeedAfterAnExplicitSeed) {
    RandomStreams::Reset();
    RandomStreams::Seed(3, 12345);
    RandomStreams::SeedAll();  // stream 3 was never marked seeded: seeded with 3 now
    // Stream 4 serves as the reference for seed 3. If the 12345 given to stream 3 had survived
    // SeedAll, the draws below would differ.
    RandomStreams::Seed(4, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(RandomStreams::Next(3), RandomStreams::Next(4));
    }
    // A second SeedAll leaves the streams alone.
    const uint32_t next3 = RandomStreams::Next(3);
    RandomStreams::Seed(4, 3);
    RandomStreams::SeedAll();
    EXPECT_NE(RandomStreams::Next(3), next3);
}

// Draws perStream numbers from each stream and returns them grouped by stream, stream 0 first. It
// moves every stream on, so a caller that wants the same numbers again has to put the state back
// first.
std::vector<uint32_t> DrawAll(int perStream) {
    std::vector<uint32_t> out;
    for (int n = 0; n < RandomStreams::kStreams; ++n) {
        for (int k = 0; k < perStream; ++k) {
            out.push_back(RandomStreams::Next(n));
        }
    }
    return out;
}

void Put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, the order in which the record's words are read: 353 = 0x161 is stored
        // as 61 01 00 00. The caller must leave four bytes from at onwards.
        r[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Export, draw, import, draw again: the same numbers, whatever the streams' positions (500
// draws pass the 352-word block, so both the position and the regenerated words must travel).
TEST(RandomStreams, ExportedStateReplaysTheSameNumbers) {
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    RandomStreams::Seed(5, 0xdeadbeef);
    // Spreads the 400 draws over the seven streams, 58 for stream 0 and 57 for each other one, so
    // the export happens in the middle of a block and not at its start.
    for (int k = 0; k < 400; ++k) {
        RandomStreams::Next(k % 7);
    }
    // Filled with a non-zero pattern, so that a word the export fails to write, such as the
    // reserved one, does not pass for zero.
    std::vector<uint8_t> record(RandomStreams::kStateSize, 0xcc);
    RandomStreams::ExportState(record.data());
    const std::vector<uint32_t> first = DrawAll(500);
    ASSERT_TRUE(RandomStreams::ImportState(record.data()));
    EXPECT_EQ(DrawAll(500), first);
    // The record's layout: stream 2's flag and position, and the reserved word.
    uint32_t flag = 0, pos = 0, reserved = 0xffffffff;
    std::memcpy(&flag, record.data() + 2 * RandomStreams::kStreamRecordSize, 4);
    std::memcpy(&pos, record.data() + 2 * RandomStreams::kStreamRecordSize + 4, 4);
    std::memcpy(&reserved, record.data() + RandomStreams::kStateSize - 4, 4);
    EXPECT_EQ(flag, 1u);
    // 352 itself is a valid position, one past the last word of the block; 353 is the first value
    // refused.
    EXPECT_LE(pos, 352u);
    EXPECT_EQ(reserved, 0u);
}

TEST(RandomStreams, BrokenRecordsAreRefusedWholeAndAClearedOneSeedsByIndex) {
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    std::vector<uint8_t> good(RandomStreams::kStateSize);
    RandomStreams::ExportState(good.data());
    // The damage goes into the last stream's record. An import that copied stream by stream and
    // checked as it went would already have changed streams 0 to 5 by the time it got here.
    const size_t s6 = 6 * RandomStreams::kStreamRecordSize;
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"flag 2", s6, 2},
        {"position past the block", s6 + 4, 353},
        {"negative position", s6 + 4, 0xffffffff},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        Put32(bad, c.at, c.value);
        ASSERT_TRUE(RandomStreams::ImportState(good.data()));
        const std::vector<uint32_t> expected = DrawAll(3);
        // Drawing the expected numbers moved the streams on, so the good state is loaded again
        // before the bad record is tried.
        ASSERT_TRUE(RandomStreams::ImportState(good.data()));
        EXPECT_FALSE(RandomStreams::ImportState(bad.data())) << c.what;
        EXPECT_EQ(DrawAll(3), expected) << c.what;  // no stream took anything of it
    }
    // A seeded stream with all-zero words would only ever give zeros.
    std::vector<uint8_t> zeroWords = good;
    // Skips the flag and the position, 4 bytes each, and clears the words behind them. The flag
    // still says seeded, and that makes the zeros invalid.
    std::memset(zeroWords.data() + s6 + 8, 0, RandomStreams::kStreamRecordSize - 8);
    EXPECT_FALSE(RandomStreams::ImportState(zeroWords.data()));
    EXPECT_FALSE(RandomStreams::ImportState(nullptr));

    // A cleared record: every stream starts from its index, as after SeedAll.
    const std::vector<uint8_t> cleared(RandomStreams::kStateSize, 0);
    // All-zero words are accepted here because the flags are zero too: the streams count as not
    // seeded.
    ASSERT_TRUE(RandomStreams::ImportState(cleared.data()));
    const std::vector<uint32_t> fromCleared = DrawAll(3);
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    EXPECT_EQ(DrawAll(3), fromCleared);
}

TEST(GameConstants, TablesAndLookups) {
    sim_state_clear();
    EXPECT_EQ(LevelOfValue(20), 0);
    // The values checked fit bands of 20 that include their upper end: (20 - 1) / 20 = 0, (21 - 1)
    // / 20 = 1, (100 - 1) / 20 = 4 and (101 - 1) / 20 = 5.
    EXPECT_EQ(LevelOfValue(21), 1);
    EXPECT_EQ(LevelOfValue(100), 4);
    EXPECT_EQ(LevelOfValue(101), 5);
    EXPECT_EQ(AttributeRowIndex(24), 24);
    EXPECT_EQ(AttributeRowIndex(25), 25);
    EXPECT_EQ(kAttributeTable[7].flags, 1);
    EXPECT_EQ(kAttributeTable[22].flags, 0);

    const struct {
        int type, column, month;
        int32_t id;
    } cases[] = {{0, 0, 0, 0},    {1, 0, 0, 128},  {2, 2, 0, 117},
                 {9, 0, 3, 114},  {15, 2, 0, 106}, {19, 0, 10, 131},
                 {20, 0, 4, 132}, {41, 0, 0, 115}, {42, 0, 0, 0}};
    for (const auto& c : cases) {
        // The column and month are shared state that ResidentBackgroundId reads, so they must be
        // set before each lookup. The last pair, 0 and 0, stays in force for the type 6 checks
        // after the loop.
        sim_set_resident_indices(c.column, c.month);
        EXPECT_EQ(ResidentBackgroundId(c.type), c.id) << "type " << c.type;
    }
    EXPECT_EQ(ResidentBackgroundId(6), 109);
    // Type 6 also depends on the club list: with 23 in entry 4 the id changes from 109 to 108, and
    // setting that entry's flag brings 109 back.
    sim_club_list()[4] = {23, 0, {}};
    EXPECT_EQ(ResidentBackgroundId(6), 108);
    sim_club_list()[4].flag = 1;
    EXPECT_EQ(ResidentBackgroundId(6), 109);
    EXPECT_EQ(ResidentKindValueA(2), 118);
    EXPECT_EQ(ResidentKindValueC(1), 1);

    uint8_t record[8] = {0, 3, 2, 0, 4, 4, 0, 0};
    int32_t out[6] = {};
    // Values: 2, 2, 1, 3, 0, 0 -> the smallest is 0 at pairs 4 and 5.
    EXPECT_EQ(PickWeakest(out, record), 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    const uint8_t strong[8] = {0, 2, 2, 0, 2, 2, 0, 0};
    // The count can be 0, so it has to be looked at before out is read.
    EXPECT_EQ(PickWeakest(out, strong), 0);
}

TEST(GameConstants, TacticGridMarksRangeAndSetting) {
    uint8_t manager[100] = {};
    manager[76] = 2;  // axis 0: preference 2, spread 1 -> columns 1..3 (flag adds 1: 0..4)
    manager[82] = 1;
    manager[77] = 9;  // axis 1: clamped to 5, spread 0 -> low 5, high min(4, 5) = 4
    TacticGrid grid;
    const uint8_t settings[6] = {0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(BuildTacticGrid(&grid, manager, false, settings));
    // 4 marks the chosen setting, 2 a column within the manager's range and 1 a column outside it.
    // The setting wins over the range: column 0 lies outside 1..3 and still gets 4.
    const int32_t axis0[5] = {4, 2, 2, 2, 1};
    // With low 5 above high 4 the range is empty, so no column gets 2 and just setting 1 stands
    // out.
    const int32_t axis1[5] = {1, 4, 1, 1, 1};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(grid[0][j], axis0[j]);
        EXPECT_EQ(grid[1][j], axis1[j]);
    }
    ASSERT_TRUE(BuildTacticGridDefault(&grid, manager, true));
    // The flag widens 1..3 to 0..4. No settings are passed here, and the preferred column 2
    // carries 3.
    const int32_t axis0Flag[5] = {2, 2, 3, 2, 2};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(grid[0][j], axis0Flag[j]);
    }
    EXPECT_FALSE(BuildTacticGrid(nullptr, manager, false, nullptr));
}

TEST(GameConstants, TacticGridOfASquadMarksItsActiveTactic) {
    // Without an archive the manager record is all zero: every axis allows column 0 only.
    sim_archive_release(kSimMissionSlot);
    sim_archive_release(kSimResidentSlot);
    static SquadRecord squad;
    std::memset(&squad, 0, sizeof squad);
    // Each of the three tactics gets a different column, 1, 3 or 2, on all six axes, so the marked
    // column tells which lineup and tactic the grid was built from.
    std::memset(squad.lineups[0].tactics[0].settings, 1, 6);
    std::memset(squad.lineups[0].tactics[2].settings, 3, 6);
    std::memset(squad.lineups[1].tactics[0].settings, 2, 6);
    const struct { int lineup, tactic, marked; } cases[] = {{0, 0, 1}, {0, 2, 3}, {1, 0, 2}};
    for (const auto& c : cases) {
        squad.active_lineup = c.lineup;
        squad.lineups[c.lineup].active_tactic = static_cast<uint8_t>(c.tactic);
        TacticGrid grid;
        ASSERT_TRUE(BuildTacticGridForSquad(&grid, &squad));
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 5; ++j) {
                // Column 0 is the allowed one and gets 2, the active tactic's column gets 4 and
                // the rest get 1. No tactic uses column 0, so the two marks never meet.
                const int32_t want = j == 0 ? 2 : j == c.marked ? 4 : 1;
                EXPECT_EQ(grid[i][j], want) << c.tactic << " axis " << i << " column " << j;
            }
        }
    }
    EXPECT_FALSE(BuildTacticGridForSquad(nullptr, &squad));
}

}  // namespace

// Bound to another record, the streams carry on from where they were and live in that record:
// a copy of it taken and put back later repeats the draws.
TEST(RandomStreams, RunOnTheBoundRecord) {
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    RandomStreams::Next(2);
    std::vector<uint8_t> own(RandomStreams::kStateSize);
    // Exports first, looks at the next number of stream 2, then imports to take that draw back.
    // The test now knows what stream 2 must give after the binding.
    RandomStreams::ExportState(own.data());
    const uint32_t next = RandomStreams::Next(2);
    ASSERT_TRUE(RandomStreams::ImportState(own.data()));

    std::vector<uint8_t> record(RandomStreams::kStateSize, 0xee);
    // The previous record is bound again at the end. record is a local vector, and streams still
    // bound to it would use freed memory in later tests.
    uint8_t* before = RandomStreams::Record();
    RandomStreams::Bind(record.data());
    EXPECT_EQ(RandomStreams::Record(), record.data());
    // A copy by value taken after Bind, which has replaced the 0xee filling with the running
    // state.
    const std::vector<uint8_t> copy = record;
    EXPECT_EQ(RandomStreams::Next(2), next);
    EXPECT_NE(copy, record);
    // Writing the bytes back is enough to rewind the stream, with no import call, because the
    // draws work on the bound record itself.
    std::memcpy(record.data(), copy.data(), copy.size());
    EXPECT_EQ(RandomStreams::Next(2), next);
    RandomStreams::Bind(before);
}

// A broken stream of a record is reseeded with its own index; the others continue.
TEST(RandomStreams, RepairReseedsOnlyBrokenStreams) {
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    RandomStreams::Next(3);
    std::vector<uint8_t> keep(RandomStreams::kStateSize);
    RandomStreams::ExportState(keep.data());
    const uint32_t three = RandomStreams::Next(3);
    RandomStreams::Reset();
    RandomStreams::Seed(4, 4);
    // The first number of a stream 4 seeded with its own index, which is what the repaired stream
    // has to give.
    const uint32_t four = RandomStreams::Next(4);
    ASSERT_TRUE(RandomStreams::ImportState(keep.data()));
    // The position starts at byte 4 of the stream's record, so byte 5 is its second lowest byte:
    // 0xff there makes it at least 0xff00 = 65280, far above 352. Writing through Record changes
    // the live state without the check that ImportState makes.
    RandomStreams::Record()[4 * RandomStreams::kStreamRecordSize + 5] = 0xff;  // stream 4: position
    EXPECT_FALSE(RandomStreams::IsValidState(RandomStreams::Record()));
    // The result is the number of streams reseeded.
    EXPECT_EQ(RandomStreams::RepairState(), 1);
    EXPECT_TRUE(RandomStreams::IsValidState(RandomStreams::Record()));
    EXPECT_EQ(RandomStreams::Next(3), three);
    EXPECT_EQ(RandomStreams::Next(4), four);
}
